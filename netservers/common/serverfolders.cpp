/*
 * Derives a server's data folder from the user's documents folder, with its logs in a Logs
 * subfolder, and gives the time of day in whole seconds.
 */
#include "netservers/common/serverfolders.h"

#include "platform/datafolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>

namespace velorin::netservers {

ServerFolders ResolveServerFolders(const QString &documentsFolder)
{
    const QString suite = platform::SuiteDataFolder(documentsFolder);
    return {suite, suite + QLatin1String("/Logs")};
}

ServerFolders DefaultServerFolders()
{
    const QString documents = platform::UserDocumentsFolder();
    platform::SuiteLogFolder(documents); // the trace log's folder, made when missing
    return ResolveServerFolders(documents);
}

qint32 SecondsSinceMidnight()
{
    // Integer division drops the milliseconds: 00:01:30.900 is 90900 ms and gives 90.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000;
}

} // namespace velorin::netservers
