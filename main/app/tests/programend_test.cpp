// The program's end in the wired program: File > Exit ends the event loop
// whatever free-standing windows are open, and none of them stays.
#include "wiredstart.h"

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kProgramEndGuardMs = 60000;

QList<QWidget *> ShownTopLevels(const QWidget *except = nullptr)
{
    QList<QWidget *> shown;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != except && top->isVisible())
            shown << top;
    return shown;
}

QAction *MenuAction(QWidget &window, int commandId)
{
    for (QAction *a : window.findChildren<QAction *>())
        if (!a->menu() && a->property("commandId").toInt() == commandId)
            return a;
    return nullptr;
}

// The operator's File > Exit, from within the program's own event loop; the
// guard only ends a loop that the exit left running, noting what stayed.
int ExitFromTheEventLoop(QAction &exit, QStringList *stayed = nullptr)
{
    QTimer::singleShot(0, &exit, &QAction::trigger);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [stayed] {
        for (QWidget *top : ShownTopLevels()) {
            if (stayed)
                *stayed << top->objectName() + QLatin1Char(' ') + top->windowTitle();
            top->hide();
        }
        QApplication::exit(1);
    });
    guard.start(kProgramEndGuardMs);
    const int ended = QApplication::exec();
    guard.stop();
    return ended;
}

} // namespace

TEST(ProgramEnd, ExitEndsTheEventLoopWithEveryFreeStandingWindowOpen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    s.g.outside().setText(QLatin1String(kEveryOutsideToken));
    velorin::testing::ModalDialogCloser closer;
    QStringList freeStanding;
    for (const QString &opener : s.window->opener().registeredOpeners()) {
        const QList<QWidget *> before = ShownTopLevels();
        if (!s.window->opener().open(opener))
            continue;
        QTest::qWait(0);
        for (QWidget *top : ShownTopLevels(s.window.get()))
            if (!before.contains(top) && !freeStanding.contains(opener))
                freeStanding << opener;
    }
    closer.stop();
    ASSERT_TRUE(freeStanding.contains(QStringLiteral("OpenConnectionTest")))
        << freeStanding.join(u' ').toStdString();
    ASSERT_TRUE(freeStanding.contains(QStringLiteral("OpenMap")))
        << freeStanding.join(u' ').toStdString();

    QAction *exit = MenuAction(*s.window, velorin::CommandId::Exit);
    ASSERT_TRUE(exit);
    QStringList stayed;
    const int ended = ExitFromTheEventLoop(*exit, &stayed);
    EXPECT_EQ(ended, 0) << "still open: " << stayed.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(stayed.isEmpty());
    EXPECT_TRUE(ShownTopLevels().isEmpty());
    EXPECT_TRUE(s.window->isHidden());
}

namespace {

// The windows open at File > Exit.
struct OpenAtExit
{
    const char *name;
    bool everyWindow; // else the log window alone
    bool outside;     // the windows that can stand outside the main window do
};

void PrintTo(const OpenAtExit &row, std::ostream *os)
{
    *os << row.name;
}

class SettingsAtExit : public ::testing::TestWithParam<OpenAtExit>
{};

} // namespace

// The closing closes the settings store once every window is closed: each
// window stores its settings as it closes, and nothing (a window's
// destructor, the program-wide state at the exit) writes one after.
TEST_P(SettingsAtExit, NoSettingIsWrittenAfterTheClosingClosedTheStore)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const OpenAtExit row = GetParam();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    if (row.outside)
        s.g.outside().setText(QLatin1String(kEveryOutsideToken));
    const QStringList openers = row.everyWindow ? s.window->opener().registeredOpeners()
                                                : QStringList{QStringLiteral("OpenAdvancedLog")};
    velorin::testing::ModalDialogCloser closer;
    for (const QString &opener : openers)
        if (s.window->opener().open(opener))
            QTest::qWait(0);
    closer.stop();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return s.window->opener().loadedForm(row.outside ? QStringLiteral("Form85")
                                                             : QStringLiteral("Form23"));
        },
        kWaitMs));

    QAction *exit = MenuAction(*s.window, velorin::CommandId::Exit);
    ASSERT_TRUE(exit);
    ASSERT_EQ(ExitFromTheEventLoop(*exit), 0);
    // As the program's main goes on: the windows are destroyed with the
    // main window, then the exit releases the program-wide state.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.window.reset();

    EXPECT_TRUE(s.g.Settings->isClosed());
    EXPECT_EQ(s.g.Settings->writesAfterClose(), QStringList())
        << s.g.Settings->writesAfterClose().join(u' ').toStdString();
    // The log window's own settings were stored as it closed.
    const SettingsStore reread(s.g.Settings->fileName(),
                               velorin::platform::DataProtection::Backend::KeyFileOnly);
    for (const char *key : {"ALQSLNow", "LogWidth"})
        EXPECT_TRUE(reread.contains(QStringLiteral("Settings"), QLatin1String(key))) << key;
}

INSTANTIATE_TEST_SUITE_P(ProgramEnd, SettingsAtExit,
                         ::testing::Values(OpenAtExit{"LogWindow", false, false},
                                           OpenAtExit{"EveryWindowInside", true, false},
                                           OpenAtExit{"EveryWindowOutside", true, true}),
                         [](const ::testing::TestParamInfo<OpenAtExit> &info) {
                             return std::string(info.param.name);
                         });

// Started with "nowindows", the program reopens nothing, and the operator's
// "Restore Previous Windows" is as it was stored for the next start.
TEST(ProgramEnd, TheNoWindowsSwitchKeepsRestorePreviousWindowsForTheNextStart)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    s.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                       QStringLiteral("K1ABC"));
    s.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                       QStringLiteral("True"));
    // With no keys stored the spot manager is the window a start reopens.
    s.g.NoWindows = true;
    ASSERT_TRUE(s.loadsReadyWithoutExpressSetup());
    for (int tick = 0; tick < 10; ++tick)
        s.window->tick().Timer1_Timer();
    EXPECT_FALSE(s.window->opener().loadedForm(QStringLiteral("Form6")));

    QAction *exit = MenuAction(*s.window, velorin::CommandId::Exit);
    ASSERT_TRUE(exit);
    ASSERT_EQ(ExitFromTheEventLoop(*exit), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.window.reset();
    const SettingsStore reread(s.g.Settings->fileName(),
                               velorin::platform::DataProtection::Backend::KeyFileOnly);
    EXPECT_EQ(reread.get(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart")),
              QStringLiteral("True"));
}
