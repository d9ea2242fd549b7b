#include "main/app/startupwiring.h"
#include "main/core/globals.h"
#include "main/core/programstart.h"
#include "main/core/runmarker.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/itemchoice.h"
#include "main/mainwindow/mainwindow.h"
#include "main/radio/busserverlink.h"
#include "platform/coredumps.h"
#include "platform/tlsthreadstate.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before anything reads a password.
    velorin::platform::SwitchOffCoreDumps();
    velorin::platform::SkipTlsCleanupAtExit();
    // No Qt::AA_ShareOpenGLContexts here: it would bring up GL at every start.
    // The first web pane makes the shared context (CreateWebPane).
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationName(QStringLiteral("Velorin"));
    QApplication::setApplicationVersion(QStringLiteral(VELORIN_VERSION_TEXT));

    using namespace velorin;
    ComboBoxesPickOnlyOnPurpose(&app);
    MenusTakeNoMiddleButton(&app);
    const HeldKeyGuard heldKeys;
    // Servers a crashed run left behind end once no live client holds them.
    for (const char *service :
         {"org.quorvane.Nimbrel", "org.quorvane.Dunmere", "org.quorvane.Tavrix"})
        radio::closeLeftoverServer(QLatin1String(service));

    Globals &g = globals();
    const StartEnvironment env{GetMyDocumentsFolder(), QApplication::applicationDirPath(),
                               QApplication::arguments().mid(1).join(QLatin1Char(' ')),
                               DefaultSettingsPath()};
    const StartOutcome outcome = PrepareStart(env, g);
    switch (outcome.kind) {
    case StartOutcome::Kind::Started:
        break;
    case StartOutcome::Kind::AlreadyRunning:
    case StartOutcome::Kind::StartError:
        ShowStartOutcome(outcome);
        return 1;
    }
    g.Settings = std::make_shared<SettingsStore>(DefaultSettingsPath());
    const RunMarker running(g.DataPath + QStringLiteral("/Logs/Velorin.running"));
    g.LastRunEndedCleanly = running.lastRunEndedCleanly();

    int ended = 0;
    {
        MDIForm1 mainWindow(g);
        WireStartupHooks(mainWindow, g);
        mainWindow.load();
        mainWindow.showAtStart();
        ended = QApplication::exec();
    }
    // Every window is gone. The closing closed the store (an end without it
    // closes it here); the program-wide state keeps none for the exit.
    if (!g.Settings->isClosed())
        g.Settings->close();
    if (const QStringList late = g.Settings->writesAfterClose(); !late.isEmpty())
        DebugTrace(QStringLiteral("Settings written after the closing, not kept: ") +
                   late.join(QStringLiteral(", ")));
    g.Settings.reset();
    return ended;
}
