/*
 * Starts the Dunmere bus server: the server object is built from the default folders and settings
 * path, and its start error, if it has one, goes to stderr with exit code 1; otherwise the bus
 * loop's result is the exit code.
 */
#include "dunmereadaptor.h"
#include "netservers/common/serverprocess.h"
#include "netservers/common/serversettings.h"
#include "netservers/dunmere/dunmereserver.h"
#include "platform/coredumps.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // First of all: no core dump, and no other process reads its memory.
    velorin::platform::SwitchOffCoreDumps();
    using namespace velorin::netservers;
    QCoreApplication app(argc, argv);
    NameServerProgram(QStringLiteral("Dunmere"), clsTNC::version());

    clsTNC tnc(DunmereSetup{DefaultServerFolders(),
                            ServerSettings::defaultPath(QStringLiteral("Dunmere"))});
    if (!tnc.startedOk()) {
        std::fprintf(stderr, "Dunmere cannot start: %s\n", qPrintable(tnc.startError()));
        return 1;
    }
    // The adaptor is attached before the bus loop begins.
    new DunmereAdaptor(&tnc);
    return RunBusServer(&tnc, QStringLiteral("org.quorvane.Dunmere"), QStringLiteral("/clsTNC"));
}
