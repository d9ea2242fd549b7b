#include "platform/datafolder.h"

#include <QDir>
#include <QStandardPaths>

namespace velorin::platform {

QString SuiteDataFolder(const QString &documentsFolder)
{
    return documentsFolder + QStringLiteral("/Quorvane/Velorin");
}

QString UserDocumentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    // A desktop that names the home folder itself keeps the suite apart.
    const QString home = QDir::homePath();
    if (folder.isEmpty() || QDir(folder) == QDir(home))
        folder = home + QStringLiteral("/Documents");
    return folder;
}

QString SuiteLogFolder(const QString &documentsFolder)
{
    if (documentsFolder.isEmpty())
        return {};
    const QString logs = SuiteDataFolder(documentsFolder) + QStringLiteral("/Logs");
    return QDir().mkpath(logs) ? logs : QString();
}

} // namespace velorin::platform
