#include "netservers/common/serverfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

namespace velorin::netservers {

ServerFolders ResolveServerFolders(const QString &documentsFolder, const QString &programFolder)
{
    const QString suite = documentsFolder + QLatin1String("/Quorvane/Velorin");
    if (!documentsFolder.isEmpty() && QFileInfo(suite + QLatin1String("/Databases")).isDir())
        return {suite, suite + QLatin1String("/Logs")};
    QString base = programFolder;
    const qsizetype at = base.indexOf(QLatin1String("/Velorin"));
    if (at > 0)
        base = base.left(at);
    const QString data = base + QLatin1String("/Velorin");
    return {data, data + QLatin1String("/Controls")};
}

ServerFolders DefaultServerFolders()
{
    return ResolveServerFolders(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                QCoreApplication::applicationDirPath());
}

qint32 SecondsSinceMidnight()
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

} // namespace velorin::netservers
