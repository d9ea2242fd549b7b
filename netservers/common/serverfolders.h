#pragma once

#include <QString>

namespace velorin::netservers {

// Where a network server keeps its data and its log file.
struct ServerFolders
{
    QString dataFolder;
    QString logFolder;
};

// The data folder of the suite in the user's documents when its Databases
// folder exists ("Logs" beside it); otherwise the Velorin folder beside the
// program ("Controls" under it).
ServerFolders ResolveServerFolders(const QString &documentsFolder, const QString &programFolder);

// The same for this user and this executable.
ServerFolders DefaultServerFolders();

// Seconds since local midnight, as the servers' time-out members count.
qint32 SecondsSinceMidnight();

} // namespace velorin::netservers
