#include "dunmereadaptor.h"
#include "netservers/common/serverprocess.h"
#include "netservers/common/serversettings.h"
#include "netservers/dunmere/dunmereserver.h"
#include "platform/coredumps.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    // First of all: no core dump, and no other process reads its memory.
    velorin::platform::SwitchOffCoreDumps();
    using namespace velorin::netservers;
    QCoreApplication app(argc, argv);
    NameServerProgram(QStringLiteral("Dunmere"), clsTNC::version());

    clsTNC tnc(DunmereSetup{DefaultServerFolders(),
                            ServerSettings::defaultPath(QStringLiteral("Dunmere"))});
    new DunmereAdaptor(&tnc);
    return RunBusServer(&tnc, QStringLiteral("org.quorvane.Dunmere"), QStringLiteral("/clsTNC"));
}
