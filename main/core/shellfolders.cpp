/*
 * Translates a shell folder number into a QStandardPaths location and returns that location's
 * writable path.
 */
#include "main/core/shellfolders.h"

#include <QStandardPaths>

namespace velorin {

std::optional<QString> GetSpecialFolderPath(qint32 folder)
{
    QStandardPaths::StandardLocation location;
    switch (folder) {
    case SpecialFolderDesktop:
        location = QStandardPaths::DesktopLocation;
        break;
    case SpecialFolderPersonal:
        location = QStandardPaths::DocumentsLocation;
        break;
    case SpecialFolderAppData:
        location = QStandardPaths::GenericConfigLocation;
        break;
    case SpecialFolderLocalAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    default:
        return std::nullopt;
    }
    // The folder need not exist: QStandardPaths names the place without creating it, so a caller
    // that writes there must create it first.
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace velorin
