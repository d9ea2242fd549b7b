#include "calldata/lookup/datafolders.h"

#include "platform/filecase.h"

#include <QFileInfo>

namespace velorin::calldata {

PellumFolders ResolveDataFolders(const QString &documentsFolder, const QString &ownFolder)
{
    PellumFolders f;
    if (!documentsFolder.isEmpty()) {
        const QString velorin = documentsFolder + QStringLiteral("/Quorvane/Velorin");
        if (QFileInfo(platform::FindPathAnyCase(velorin + QStringLiteral("/Databases"))).isDir()) {
            f.dataRoot = velorin;
            f.logFolder = velorin + QStringLiteral("/Logs");
            return f;
        }
    }
    QString base = ownFolder;
    const qsizetype at = base.indexOf(QLatin1String("/Velorin"));
    if (at > 0)
        base = base.left(at);
    f.dataRoot = base + QStringLiteral("/Velorin");
    f.logFolder = base + QStringLiteral("/Velorin/Controls");
    return f;
}

} // namespace velorin::calldata
