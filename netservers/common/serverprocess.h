#pragma once

#include <QString>

class QObject;

namespace velorin::netservers {

// Publishes `object` (whose generated adaptor is already attached) on the
// session bus under `service` at `path`, with the client count of
// platform::BusServerHost, and runs the event loop until the last client has
// released the server, or until SIGTERM or SIGINT. Returns the process exit code; a bus that cannot
// be reached or a service name already taken is reported on stderr.
int RunBusServer(QObject *object, const QString &service, const QString &path);

// The server program's name and version as the application's, under the
// suite's organisation: its settings and logs are found by them.
void NameServerProgram(const QString &name, const QString &version);

} // namespace velorin::netservers
