/*
 * Starts the Nimbrel bus server: a server whose start failed prints its reason to stderr and ends
 * with 1, otherwise the bus loop's result becomes the exit code.
 */
#include "netservers/common/serverprocess.h"
#include "netservers/common/serversettings.h"
#include "netservers/nimbrel/nimbrelserver.h"
#include "nimbreladaptor.h"
#include "platform/coredumps.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // First of all: no core dump, and no other process reads its memory.
    velorin::platform::SwitchOffCoreDumps();
    using namespace velorin::netservers;
    // Comes before the server, whose timers and socket need an application object for their
    // events.
    QCoreApplication app(argc, argv);
    NameServerProgram(QStringLiteral("Nimbrel"), clsWeb::version());

    clsWeb web(NimbrelSetup{DefaultServerFolders(),
                            ServerSettings::defaultPath(QStringLiteral("Nimbrel"))});
    if (!web.startedOk()) {
        std::fprintf(stderr, "Nimbrel cannot start: %s\n", qPrintable(web.startError()));
        return 1;
    }
    new ClsWebAdaptor(&web);
    return RunBusServer(&web, QStringLiteral("org.quorvane.Nimbrel"), QStringLiteral("/clsWeb"));
}
