#pragma once

#include <QString>

namespace velorin::netservers {

// Where a network server keeps its data and its log file.
struct ServerFolders
{
    QString dataFolder;
    QString logFolder;
};

// The data folder of the suite in the user's documents ("Logs" in it); never
// beside the program, which may be read-only.
ServerFolders ResolveServerFolders(const QString &documentsFolder);

// The same for this user, its log folder made when missing.
ServerFolders DefaultServerFolders();

// Seconds since local midnight, as the servers' time-out members count.
qint32 SecondsSinceMidnight();

} // namespace velorin::netservers
