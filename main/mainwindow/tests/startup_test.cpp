/*
 * Runs the main window's start-up from load() to the first activation and checks what it leaves
 * behind. A test stores settings through a MainWindowFixture, takes a window from makeWindow() and
 * puts hooks into its fakes. load() then runs the numbered stages, reading the settings into the
 * shared Globals f.g and calling the hooks, so what a test wants the load to see must be in place
 * before it. Results are read from the window, from f.g, from the trace and from lists the hooks
 * fill. Tests of a restart close and destroy one window before they make the next from the same
 * settings.
 */
#include "fixture.h"
#include "main/mainwindow/tests/testdesktop.h"

#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/startupstage.h"
#include "main/mainwindow/statusbar.h"
#include "testsupport/realfldigi.h"
#include "testsupport/refusedport.h"
#include "testsupport/xmlrpcpeer.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <utility>

using namespace velorin;
using velorin::testing::MainWindowFixture;
using velorin::testing::TempFolder;

TEST(Startup, EmptyDataFolderRunsEveryStageInOrderAndActivates)
{
    MainWindowFixture f;
    // The other tests leave this switch as the fixture sets it, which means no splash; here the
    // splash is wanted, so that its closing can be seen.
    f.g.NoSplash = false;
    auto w = f.makeWindow();
    w->load();
    EXPECT_FALSE(w->startupFailed());
    EXPECT_FALSE(f.g.LoadErrorDetected);
    // A failed start ends the program with 1 (see StartupFailure); -1 means that nothing asked for
    // an end.
    EXPECT_EQ(f.endedWith, -1);
    // The comparison covers order and repeats, not just membership: the numbers do not rise
    // steadily, and 100 and 25 each come twice. A stage that is added, dropped or moved in the
    // load has to be changed here as well.
    const QList<int> expected = {100, 101, 102, 31,  0,   100, 8,  9,   10,  11, 12,  13,  14,
                                 141, 142, 143, 144, 145, 16,  17, 171, 172, 18, 181, 182, 183,
                                 184, 185, 186, 19,  20,  21,  22, 23,  24,  25, 25};
    EXPECT_EQ(w->stagesRun(), expected);
    // A stage number does not identify one text: 25 is the last number run, yet Stage25Line below
    // shows the same number with another text.
    EXPECT_EQ(w->stage().text, QStringLiteral("Set up DDE"));
    ASSERT_NE(w->splash(), nullptr) << "the splash stays up until the first activation";
    // load() leaves the timer stopped and Form_Activate starts it, so no tick can come in between
    // the load and the first activation.
    EXPECT_FALSE(w->Timer1()->isActive());

    w->show();
    w->Form_Activate();
    EXPECT_TRUE(w->firstActivationDone());
    EXPECT_EQ(w->splash(), nullptr);
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 500);
    // Menus, tool bars and the status panes exist; on a first run only the
    // menu bar and the main tool bar show.
    EXPECT_NE(w->menuBar()->findChild<QMenu *>(QStringLiteral("mnuFile")), nullptr);
    EXPECT_TRUE(w->commandBars().toolBar(3)->isVisible());
    for (int n : {2, 4, 5, 12})
        EXPECT_FALSE(w->commandBars().toolBar(n)->isVisible()) << n;
    EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Radio Waiting..."));
    // property() gives an invalid value for a name that was not set and toInt() turns that into 0,
    // so this also proves that the action carries its number.
    EXPECT_EQ(w->commandBars().action(CommandId::About)->property("commandId").toInt(), 57664);
}

TEST(Startup, NoSplashSwitchShowsNoSplashAndActivationClosesNothing)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    w->load();
    // With no splash there is a null pointer here, and both activations below have to cope with
    // it.
    EXPECT_EQ(w->splash(), nullptr);
    w->Form_Activate();
    w->Form_Activate(); // a second activation repeats only the harmless steps
    EXPECT_TRUE(w->Timer1()->isActive());
}

TEST(Startup, FirstActivationRunsOnceWhileItsBoxIsOpen)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    // A false answer makes the first activation report the missing logbook, which is what opens
    // the box. The hook stays with the window's fake although the handle used to set it is a
    // temporary.
    DatabaseFake(*w).on.checkLogIntegrity = [](const QString &) { return false; };
    int greeted = 0;
    ServerFake(*w).on.greetServers = [&greeted] { ++greeted; };
    QStringList spoken;
    // The two flags are folded into the text, so one list comparison checks the words, the hints
    // and the number of calls. A call with escape true and accept false ends in " [Esc]" alone.
    SpeechFake(*w).on.speakDialog = [&spoken](const QString &text, bool escape, bool accept) {
        spoken << text + (escape ? QStringLiteral(" [Esc]") : QString()) +
                      (accept ? QStringLiteral(" [Enter]") : QString());
    };
    w->load();
    w->show();
    // While the box waits for the operator, the start fallback and the
    // window's activation come in again.
    w->messageBox = [&](const QString &text, int, int) {
        // The text is recorded before the nested activations, so a box opened by one of them would
        // appear as a further entry. The first activation must be marked as begun before its box
        // opens: otherwise each nested call would open the next box, without end.
        f.boxes << text;
        w->Form_Activate();
        w->Form_Activate();
        return int(QMessageBox::Ok);
    };
    w->Form_Activate();
    EXPECT_EQ(f.boxes, QStringList{QStringLiteral("Main logbook not found in current log file.  "
                                                  "Reverting to Main")});
    // The box's text is offered to the speech first, with the Escape hint.
    EXPECT_EQ(spoken, QStringList{QStringLiteral("Main logbook not found in current log file.  "
                                                 "Reverting to Main [Esc]")});
    // Three activations have come in by now, one from outside and two from within the box, and the
    // servers were greeted by one of them.
    EXPECT_EQ(greeted, 1);
    EXPECT_TRUE(w->firstActivationDone());
    EXPECT_TRUE(w->Timer1()->isActive());
    // Later activations repeat only the harmless steps.
    w->Form_Activate();
    EXPECT_EQ(f.boxes.size(), 1);
    EXPECT_EQ(greeted, 1);
}

// Nothing need activate the shown window (no window manager, the focus kept
// elsewhere): its first activation runs on the event loop's first turn, once,
// and an activation that comes as well repeats only the harmless steps.

// The greeting is the one the settings hold, their default too when the
// operator never set one; the No Audio switch or an emptied greeting keeps
// the start silent.
TEST(Startup, FirstActivationSpeaksTheGreetingOfTheSettings)
{
    // The stored member keeps two kinds of empty apart: with nullptr nothing is stored and the
    // default greeting applies, while "" stores an emptied greeting, which is silent.
    struct Case
    {
        const char *name;
        const char *stored; // nullptr: never stored
        bool noAudio;
        QStringList spoken;
    };
    const Case cases[] = {
        {"default", nullptr, false, {QStringLiteral("Hello Ann")}},
        {"own", "Good evening", false, {QStringLiteral("Good evening")}},
        {"emptied", "", false, {}},
        {"no audio", nullptr, true, {}},
    };
    for (const Case &c : cases) {
        MainWindowFixture f;
        // The default greeting takes the first word of the name only: "Ann Lee" gives "Hello Ann".
        // The "own" case shows that a stored greeting is spoken as it stands, without the name.
        f.setSetting("MyName", QStringLiteral("Ann Lee"));
        if (c.stored)
            f.setSetting("SpeakGreeting", QString::fromLatin1(c.stored));
        if (c.noAudio)
            f.setSetting("NoAudio", QStringLiteral("True"));
        auto w = f.makeWindow();
        QStringList spoken;
        // Hooked in before load(), so that anything spoken too early, during the load, would end
        // up in the list as well.
        SpeechFake(*w).on.speakQueued = [&spoken](const QString &text) { spoken << text; };
        w->load();
        ASSERT_FALSE(w->startupFailed()) << c.name;
        // Speech is switched on between the load and the activation because load() leaves it
        // unavailable here, and the activation is the step that speaks. Without this line the
        // cases that expect words would find an empty list.
        f.g.Sound.setSpeechAvailable(true);
        w->show();
        w->Form_Activate();
        ASSERT_TRUE(w->firstActivationDone()) << c.name;
        EXPECT_EQ(spoken, c.spoken) << c.name;
    }
}
TEST(Startup, ShownWindowActivatesOnTheFirstTurnOnceWhateverActivatesIt)
{
    for (const bool activationEventToo : {false, true}) {
        MainWindowFixture f;
        auto w = f.makeWindow();
        int greeted = 0;
        // Greeting the servers belongs to the steps that run once, so its count tells how often
        // the full first activation ran, which firstActivationDone() alone cannot show.
        ServerFake(*w).on.greetServers = [&greeted] { ++greeted; };
        w->load();
        w->showAtStart();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->firstActivationDone()) << "the activation waits for the event loop";
        if (activationEventToo) {
            // sendEvent delivers at once and does not take ownership, so an event on the stack is
            // right. The window gets this activation before the queued one has its turn in
            // processEvents(), and the queued one must then not greet again.
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(w.get(), &activate);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->firstActivationDone()) << activationEventToo;
        EXPECT_EQ(greeted, 1) << activationEventToo;
        EXPECT_TRUE(w->Timer1()->isActive());
        EXPECT_EQ(w->splash(), nullptr);
    }
}

TEST(Startup, StartupValuesAreSetWhateverWasStored)
{
    MainWindowFixture f;
    // Stored but empty, and still not taken as it is: the load replaces it with "xxxx", as checked
    // below.
    f.setSetting("ModemPort", QString());
    f.g.Devel = true;
    auto w = f.makeWindow();
    // Set after the window is made and before the load, so the false expected below can only come
    // from load() itself.
    f.g.AllowPings = true;
    w->load();
    EXPECT_FALSE(f.g.AllowPings);
    EXPECT_EQ(f.g.ModemPort, QStringLiteral("xxxx"));
    EXPECT_FALSE(f.g.Sound.speechAvailable()) << "no speech engine yet";
    EXPECT_TRUE(f.trace().contains(QStringLiteral("Text to speech initialization has "
                                                  "encountered an error.")));
}

// The DX Atlas link is ready only for an installed DX Atlas; a start that
// never stored the link's settings has none (their default names none).
TEST(Startup, DXAtlasIsReadyOnlyForTheProgramOfTheSettings)
{
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "program stored" : "never stored");
        MainWindowFixture f;
        const QString program = f.tmp.file(QStringLiteral("DxAtlas.exe"));
        if (stored) {
            // The load looks for the program on disk, so the file has to exist; an empty one is
            // enough, as nothing is written to it.
            QFile file(program);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The path stands between the two bars, after the group of Y and N letters.
            f.setSetting("DXAtlasParms", QStringLiteral("YNYY|") + program + QLatin1Char('|'));
        }
        auto w = f.makeWindow();
        f.start(*w, 10);
        // What the DX Atlas command's visibility and the tick's focus
        // following ask.
        EXPECT_EQ(f.g.DXAtlasEnabled, stored);
    }
}

// A program path the file system cannot answer for leaves the link as the
// settings have it; only a missing program turns it off.
TEST(Startup, DXAtlasStaysReadyWhenItsProgramCannotBeChecked)
{
    // The two cases fail in different ways. The short name is simply not there. The long one has
    // 300 letters and ".exe", 304 characters, more than the 255 that common file systems allow, so
    // the check ends in an error and not in a plain "not found".
    const struct
    {
        const char *what;
        QString name;
        bool ready;
    } cases[] = {
        {"missing", QStringLiteral("DxAtlas.exe"), false},
        {"name too long", QString(300, QLatin1Char('d')) + QStringLiteral(".exe"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowFixture f;
        f.setSetting("DXAtlasParms",
                     QStringLiteral("YNYY|") + f.tmp.file(c.name) + QLatin1Char('|'));
        auto w = f.makeWindow();
        f.start(*w, 10);
        EXPECT_EQ(f.g.DXAtlasEnabled, c.ready);
    }
}

TEST(Startup, TheAutomationObjectComesFirstOfAll)
{
    MainWindowFixture f;
    // The splash is allowed, so that its absence inside the hook is due to the order of steps and
    // not to the switch.
    f.g.NoSplash = false;
    f.setSetting("ModemPort", QStringLiteral("/dev/ttyS3"));
    auto w = f.makeWindow();
    struct Seen
    {
        // The start values are the ones that make the expectations below fail, so a member the
        // hook never filled cannot pass by accident.
        bool called = false, stageEmpty = false, splashShown = true, settingsRead = true;
    } seen;
    // The state is copied while load() is inside the hook; once load() returns, the stage and the
    // settings have moved on and no longer tell what came first.
    OutsideFake(*w).on.createExternal = [&] {
        seen.called = true;
        seen.stageEmpty = !w->stage().number.has_value() && w->stage().text.isEmpty();
        seen.splashShown = w->splash() != nullptr;
        seen.settingsRead = f.g.ModemPort == QLatin1String("/dev/ttyS3");
    };
    w->load();
    ASSERT_FALSE(w->startupFailed());
    ASSERT_TRUE(seen.called);
    EXPECT_TRUE(seen.stageEmpty) << "before any stage is recorded";
    EXPECT_FALSE(seen.splashShown) << "before the splash";
    EXPECT_FALSE(seen.settingsRead) << "before the settings";
    // Shows that the stored port does reach the Globals later in the load. Without this, the false
    // seen inside the hook could also mean that the setting was never read.
    EXPECT_EQ(f.g.ModemPort, QStringLiteral("/dev/ttyS3"));
}

TEST(Startup, TheRadiosFirstFrequencyIsAwaitedFromStageTen)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    QList<int> stages;
    // The stage is read at the moment of the signal, with -1 in place of a missing number. The
    // one-element list also proves that the signal comes just once.
    QObject::connect(w.get(), &MDIForm1::firstFrequencyAwaited, w.get(),
                     [&] { stages << w->stage().number.value_or(-1); });
    w->load();
    EXPECT_EQ(stages, QList<int>{10});
}

namespace {

// One way to make the start fail. The arrange function either stores a bad setting or makes a fake
// throw. The traceLine is the text the trace must contain, in the order stage number, stage text,
// "Startup", error number, error text, source.
struct FailureCase
{
    const char *name;
    std::function<void(MainWindowFixture &, MDIForm1 &)> arrange;
    const char *traceLine;
};

// A stored value that the stage reading it cannot convert.
FailureCase storedValueCase(const char *name, const char *key, const char *value,
                            const char *traceLine)
{
    // The lambda and the case keep the bare pointers, so name, key, value and traceLine must
    // outlive the call; string literals do.
    return {name,
            [key, value](MainWindowFixture &f, MDIForm1 &) {
                f.setSetting(key, QString::fromLatin1(value));
            },
            traceLine};
}

// Ends after the error number, with a blank, so the message text that follows is left open while a
// longer number such as 130 would not match.
constexpr const char *Stage9Line =
    "9 Set Main window size, position, toolbars. variables Startup 13 ";
constexpr const char *Stage25Line =
    "25 Set up speech engine, HTTP, VelorinLive and propagation Startup 13 ";

} // namespace

class StartupFailure : public ::testing::TestWithParam<FailureCase>
{};

TEST_P(StartupFailure, WritesTheStageEndsTheProgramAndWritesNoSettings)
{
    // A window that failed to load must still be closable and destructible, and neither step may
    // write the half-read settings over the operator's file.
    MainWindowFixture f;
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    auto w = f.makeWindow();
    // Comes after makeWindow(), because the hooks belong to the window's fakes, and before load(),
    // which runs into the arranged fault.
    GetParam().arrange(f, *w);
    // Taken after arrange(), since that may itself store a setting, and before load(), so that a
    // write by the failing start shows up as a difference.
    const QByteArray before = f.tmp.readFile(QStringLiteral("Velorin.ini"));
    ::testing::internal::CaptureStderr();
    w->load();
    const std::string err = ::testing::internal::GetCapturedStderr();

    // The fixture notes the exit code and the test runs on, which is what allows the checks after
    // the failure.
    EXPECT_EQ(f.endedWith, 1);
    EXPECT_TRUE(w->startupFailed());
    EXPECT_TRUE(f.g.LoadErrorDetected);
    EXPECT_TRUE(f.trace().contains(QString::fromLatin1(GetParam().traceLine)))
        << f.trace().toStdString();
    const QString stderrText = QString::fromStdString(err);
    EXPECT_TRUE(stderrText.contains(QStringLiteral("Velorin could not start")))
        << stderrText.toStdString();
    EXPECT_TRUE(stderrText.contains(f.tmp.file(QStringLiteral("Logs/vllog.txt"))))
        << stderrText.toStdString();
    // The failure shows no box: the program ends at once.
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('\n')).toStdString();

    // The window is closed and destroyed and the settings handle is dropped before the file is
    // read again, so a write at any of these points would be noticed. The window goes first, while
    // the settings it may still use exist.
    w->close();
    w.reset();
    f.g.Settings.reset();
    EXPECT_EQ(f.tmp.readFile(QStringLiteral("Velorin.ini")), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stages, StartupFailure,
    ::testing::Values(
        FailureCase{"BandPlanBinding",
                    [](MainWindowFixture &, MDIForm1 &w) {
                        // This hook sets its own stage before it throws, and the expected line
                        // carries that stage. StartupError brings its own number, 3024, and its
                        // own source, "Database", and both reach the trace unchanged.
                        DatabaseFake(w).on.prepareDatabases = [](MDIForm1 &form) {
                            form.setStage(4, QStringLiteral("Open BandPlan.mdb"));
                            throw StartupError(3024, QStringLiteral("Could not find BandPlan.db"),
                                               QStringLiteral("Database"));
                        };
                    },
                    "4 Open BandPlan.mdb Startup 3024 Could not find BandPlan.db Database"},
        storedValueCase("LettersInTunerSize", "TunerSize", "big", Stage9Line),
        storedValueCase("LettersInMobilePort", "MobilePort", "30x01", Stage25Line),
        // No number at all, though the text reads as one.
        storedValueCase("NotANumberInMobilePort", "MobilePort", "nan", Stage25Line),
        storedValueCase("InfinityInAShowFlag", "ShowBandbar", "inf", Stage9Line),
        // Before the first stage the line begins with the empty stage.
        FailureCase{"AutomationObjectThrows",
                    [](MainWindowFixture &, MDIForm1 &w) {
                        // An exception without a number of its own is reported as 440 with
                        // "Velorin" as the source. No stage is set yet, so the stage number and
                        // text are both empty and only the two blanks after them remain, which is
                        // why the expected line starts with two spaces.
                        OutsideFake(w).on.createExternal = [] {
                            throw std::runtime_error("bus refused the object");
                        };
                    },
                    "  Startup 440 bus refused the object Velorin"},
        FailureCase{"LogListThrows",
                    [](MainWindowFixture &, MDIForm1 &w) {
                        // The hook sets no stage, so the number and text in the expected line are
                        // those that the load recorded before it called the hook.
                        DatabaseFake(w).on.loadLogList = [](MDIForm1 &) {
                            throw std::runtime_error("no log list");
                        };
                    },
                    "19 Find latest 4 contacts in logbook.mdb Startup 440 no log list Velorin"},
        FailureCase{"ServerHookThrows",
                    [](MainWindowFixture &, MDIForm1 &w) {
                        // The return type is spelled out because a lambda that only throws would
                        // be deduced as void and would not fit a hook that returns a number. A
                        // server that is merely missing leaves the start running; an exception
                        // from the same hook ends it.
                        ServerFake(w).on.createRigServer = []() -> int {
                            throw std::runtime_error("connector broke");
                        };
                    },
                    "12 Init Tavrix Startup 440 connector broke Velorin"}),
    [](const ::testing::TestParamInfo<FailureCase> &i) { return std::string(i.param.name); });

// A fraction in a stored whole number rounds half to even, as the settings
// loader rounds it for the same key.
TEST(Startup, ThePhoneLinkPortRoundsAsTheSettingsLoaderRoundsIt)
{
    // 30000.5 lies halfway and goes down to the even 30000, while 30001.5 goes up to the even
    // 30002; rounding halves upwards would give 30001 for the first. The third value shows that
    // blanks around the number are ignored.
    for (const auto &[stored, port] :
         {std::pair{"30000.5", 30000}, std::pair{"30001.5", 30002}, std::pair{" 4000 ", 4000}}) {
        SCOPED_TRACE(stored);
        MainWindowFixture f;
        f.setSetting("MobileEnabled", QStringLiteral("1"));
        f.setSetting("MobilePort", QString::fromLatin1(stored));
        auto w = f.makeWindow();
        // -1 remains if the link is never started, so a missing call cannot be mistaken for a
        // port.
        qint32 started = -1;
        OutsideFake(*w).on.startMobile = [&started](qint32 p) { started = p; };
        w->load();
        EXPECT_FALSE(w->startupFailed());
        EXPECT_EQ(started, port);
    }
}

// The VoIP link starts on the VoIP option the settings loader gave the
// program: with "noinit" it keeps its start value, whatever the file holds.
TEST(Startup, TheVoipLinkStartsOnTheLoadedVoipOption)
{
    for (const bool noInit : {false, true}) {
        SCOPED_TRACE(noInit);
        MainWindowFixture f;
        // Switched on in both rounds and asserted after the load, so that a VoIP link that stays
        // off is due to the VoIP option and not to this one.
        f.setSetting("VelorinLive", QStringLiteral("True"));
        f.setSetting("VoIPEnabled", QStringLiteral("True"));
        f.g.NoInit = noInit;
        auto w = f.makeWindow();
        bool started = false;
        OutsideFake(*w).on.startVoip = [&started] { started = true; };
        w->load();
        EXPECT_FALSE(w->startupFailed());
        ASSERT_TRUE(f.g.VelorinLive);
        EXPECT_EQ(f.g.Live.voipEnabled(), !noInit);
        // Compared with the loaded option and not with the stored text, which is "True" in both
        // rounds.
        EXPECT_EQ(started, f.g.Live.voipEnabled());
    }
}

TEST(Startup, TheSkinIsTheOneTheSettingsLoaderRead)
{
    // Style and palette belong to the whole application and not to the window, so a skin put on
    // here would stay for the tests that follow. Both are kept to be put back after each round.
    const QString styleBefore = QApplication::style()->name();
    const QPalette paletteBefore = QApplication::palette();
    const QColor dark(45, 45, 48); // the window colour of skin 2
    // "1.5" becomes skin 2 by the rounding of halves to even. "many" is no number and gives skin 0
    // without failing the start, unlike letters in TunerSize, which end it.
    for (const auto &[stored, dressed] : {std::pair{"2", true}, std::pair{"2.0", true},
                                          std::pair{"1.5", true}, std::pair{"many", false}}) {
        SCOPED_TRACE(stored);
        MainWindowFixture f;
        f.setSetting("SkinIndex", QString::fromLatin1(stored));
        auto w = f.makeWindow();
        w->load();
        EXPECT_FALSE(w->startupFailed());
        EXPECT_EQ(f.g.SkinIndex, dressed ? 2 : 0);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window) == dark, dressed);
        // The style is put back before the palette, because setting a style can change the
        // palette. The checks above use EXPECT so that a failed one still gets here; an ASSERT
        // would leave the test with the skin still on.
        QApplication::setStyle(styleBefore);
        QApplication::setPalette(paletteBefore);
    }
}

TEST(Startup, MissingServersLeaveTheStartupRunningAndTheStationComesReady)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    // No server hook is set, so the servers count as missing, and the station becomes ready
    // without waiting for them.
    f.start(*w, 2);
    EXPECT_FALSE(w->startupFailed());
    EXPECT_TRUE(f.g.StationReady);
}

TEST(Startup, ServersThatAnswerAreNotCountedMissing)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    // A 0 from these three hooks means that the server was created. The station then waits for
    // confirmation, which never comes here, so it stays not ready.
    ServerFake(*w).on.createWebServer = [] { return 0; };
    ServerFake(*w).on.createRigServer = [] { return 0; };
    ServerFake(*w).on.initTnc = [] { return 0; };
    f.start(*w, 3);
    EXPECT_FALSE(f.g.StationReady) << "ready only once the servers confirm";
}

TEST(Startup, CorruptCommandBarLayoutStillCompletesWithTheFirstRunBars)
{
    MainWindowFixture f;
    // Saved in a group of its own, apart from the Settings group that the other options use.
    f.g.Settings->save(QStringLiteral("VelorinBars"), QStringLiteral("Bars"),
                       QStringLiteral("%%%not a layout%%%"));
    auto w = f.makeWindow();
    w->load();
    w->show();
    EXPECT_FALSE(w->startupFailed());
    EXPECT_TRUE(w->commandBars().toolBar(3)->isVisible());
    // Bar 3 visible and bar 4 hidden is the first-run picture, so the unreadable layout was
    // dropped as a whole and not applied in part.
    EXPECT_FALSE(w->commandBars().toolBar(4)->isVisible());
}

TEST(Startup, CommandBarLayoutComesBackAtTheNextStart)
{
    MainWindowFixture f;
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    {
        // The inner block destroys the first window before the second is made; the layout can
        // reach the second only through the settings.
        auto w = f.makeWindow();
        f.start(*w, 0);
        // Both bars are turned to the opposite of the first-run state, so finding them this way
        // after the restart cannot be the default.
        w->commandBars().toolBar(4)->setVisible(true);
        w->commandBars().toolBar(3)->setVisible(false);
        w->close();
    }
    auto w = f.makeWindow();
    f.start(*w, 0);
    EXPECT_TRUE(w->commandBars().toolBar(4)->isVisible());
    EXPECT_FALSE(w->commandBars().toolBar(3)->isVisible());
}

// The bar status texts and Show flags: a repaired status and a Show flag the
// operator changed are stored at exit and read back at the next start; the
// main tool bar's status is stored empty by an exit only.
TEST(Startup, BarStatusAndShowFlagsAreWrittenBackAndReadAtTheNextStart)
{
    MainWindowFixture f;
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    f.setSetting("ToolbarStatus", QStringLiteral("1,2,3,4,5"));
    f.setSetting("ShowBandbar", QStringLiteral("True"));
    // The band bar is shown, so its status is repaired during the start: "-1,-1,-1,1,10" becomes
    // "1,1,1". The mode bar's text below also begins with -1 but stays untouched, because that bar
    // is not shown.
    f.setSetting("BandbarStatus", QStringLiteral("-1,-1,-1,1,10"));
    f.setSetting("ModebarStatus", QStringLiteral("-1,4,4")); // not shown: kept
    f.setSetting("RigbarStatus", QStringLiteral("1,7,7"));
    const auto stored = [&f](const char *key) {
        return f.g.Settings->get(QStringLiteral("Settings"), QString::fromLatin1(key));
    };
    {
        auto w = f.makeWindow();
        f.start(*w, 0);
        // A save from a settings dialog keeps the main tool bar's status.
        ASSERT_TRUE(w->SaveGlobalSettings());
        EXPECT_EQ(stored("ToolbarStatus"), QStringLiteral("1,2,3,4,5"));
        EXPECT_EQ(stored("BandbarStatus"), QStringLiteral("1,1,1"));
        // Program Settings' tool bar boxes change the flags while running.
        f.g.ShowLogbar = true;
        // Changed in the Globals only, after the load. The file learns of it through the save at
        // close(), which the table below checks.
        f.g.ShowToolbar = false;
        w->close();
    }
    // LiveControlStatus and ShowModebar are not stored by this test, so their rows show what an
    // exit writes for options that the operator never set.
    const std::pair<const char *, const char *> expected[] = {
        {"ToolbarStatus", ""},
        {"BandbarStatus", "1,1,1"},
        {"ModebarStatus", "-1,4,4"},
        {"RigbarStatus", "1,7,7"},
        {"ShowBandbar", "True"},
        {"ShowLogbar", "True"},
        {"ShowToolbar", "False"},
        {"ShowModebar", "False"},
        {"LiveControlStatus", "1,-1,-1,0,10"}};
    for (const auto &[key, text] : expected)
        EXPECT_EQ(stored(key), QString::fromLatin1(text)) << key;

    // Plays the part of a new process: only the folder, the splash switch, the trace file and a
    // settings store travel over, so whatever else the next window knows must have been read back.
    Globals fresh;
    fresh.DataPath = f.g.DataPath;
    fresh.NoSplash = true;
    // A new store opened on the same file, not the old handle, so the values come from what was
    // written to disk.
    fresh.Settings = std::make_shared<SettingsStore>(
        f.tmp.file(QStringLiteral("Velorin.ini")), platform::DataProtection::Backend::KeyFileOnly);
    fresh.TraceFile = f.g.TraceFile;
    f.g = std::move(fresh);
    auto w = f.makeWindow();
    f.start(*w, 0);
    const MainWindowOptions &o = w->options();
    // In this list 0 is the main tool bar, 1 the band bar and 5 the log bar. The empty status here
    // is the one written at exit; it had been "1,2,3,4,5".
    EXPECT_EQ(o.bars[0].status, QString());
    EXPECT_FALSE(o.bars[0].show);
    EXPECT_EQ(o.bars[1].status, QStringLiteral("1,1,1"));
    EXPECT_TRUE(o.bars[5].show) << o.bars[5].showKey;
    EXPECT_TRUE(f.g.ShowLogbar);
    EXPECT_EQ(f.g.RigbarStatus, QStringLiteral("1,7,7"));
}

// "noinit" fixes the loader's first group only: the options the staged load
// reads itself come from the file, and the next save writes them back as
// they were.
TEST(Startup, NoInitStillReadsTheStagedOptionsAndKeepsThemStored)
{
    for (const bool noInit : {false, true}) {
        SCOPED_TRACE(noInit);
        MainWindowFixture f;
        const std::pair<const char *, const char *> options[] = {
            {"MyCall", "K1ABC"},     {"UseMMTTY", "1"},       {"logAllCaps", "True"},
            {"ButtonText", "False"}, {"ShowBandbar", "True"}, {"BandbarStatus", "1,5,5"},
            {"MobileEnabled", "1"},  {"MobilePort", "30123"}};
        for (const auto &[key, text] : options)
            f.setSetting(key, QString::fromLatin1(text));
        f.g.NoInit = noInit;
        auto w = f.makeWindow();
        qint32 phonePort = -1;
        OutsideFake(*w).on.startMobile = [&phonePort](qint32 p) { phonePort = p; };
        w->load();
        ASSERT_FALSE(w->startupFailed());
        EXPECT_EQ(f.g.UseMMTTY.engine(), 1);
        EXPECT_TRUE(f.g.LogAllCaps);
        EXPECT_FALSE(f.g.ButtonText);
        EXPECT_EQ(phonePort, 30123);
        // The save is the critical step: an option that the load had skipped would still hold its
        // start value in the Globals and would now be written over the operator's entry.
        ASSERT_TRUE(w->SaveGlobalSettings());
        for (const auto &[key, text] : options)
            EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QString::fromLatin1(key)),
                      QString::fromLatin1(text))
                << key;
    }
}

TEST(Startup, MainWindowSavedOutsideEveryScreenOpensOnScreen)
{
    MainWindowFixture f;
    f.setSetting("MainLeft", QStringLiteral("-900000"));
    f.setSetting("MainTop", QStringLiteral("900000"));
    f.setSetting("MainWidth", QStringLiteral("12000"));
    f.setSetting("MainHeight", QStringLiteral("9000"));
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
    // A window number between the bars means that this window opens outside the main one. With 8
    // listed the map is loaded as Form84, without it as Form8.
    f.setSetting("MoveOutside", QStringLiteral("|8|"));
    f.setSetting("MapOpen", QStringLiteral("True"));
    f.setSetting("MapLeft", QStringLiteral("-900000"));
    f.setSetting("MapTop", QStringLiteral("900000"));
    auto w = f.makeWindow();
    f.start(*w, 8);
    const QRect screen = w->screen()->availableGeometry();
    // Only the top left corner has to be on the screen; a window larger than the screen may still
    // reach beyond it.
    EXPECT_TRUE(screen.contains(w->frameGeometry().topLeft()));
    QWidget *map = w->opener().loadedForm(QStringLiteral("Form84"));
    ASSERT_TRUE(map) << "a window saved off screen is reopened too";
    EXPECT_TRUE(screen.contains(map->frameGeometry().topLeft()));
}

// Five restarts: the main window and the window it reopens keep their
// place and size, inside the main window and outside it.
TEST(Startup, MainAndReopenedWindowsKeepPlaceAndSizeOverFiveRestarts)
{
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "outside" : "inside");
        MainWindowFixture f;
        f.setSetting("MyCall", QStringLiteral("K1ABC"));
        f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
        f.setSetting("MoveOutside", outside ? QStringLiteral("|8|") : QStringLiteral("||"));
        QRect mainWanted, mapWanted;
        // Run 0 sets the places and runs 1 to 5 check them, so the window is started six times.
        for (int run = 0; run <= 5; ++run) {
            SCOPED_TRACE(run);
            // Fresh Globals make sure that the place comes from the settings and not from memory
            // left by the run before. The settings store itself is kept, unlike in the bar status
            // test.
            if (run > 0) {
                Globals fresh;
                fresh.DataPath = f.g.DataPath;
                fresh.NoSplash = true;
                fresh.Settings = f.g.Settings;
                fresh.TraceFile = f.g.TraceFile;
                f.g = std::move(fresh);
            }
            auto w = f.makeWindow();
            f.start(*w, 8);
            if (run == 0) {
                w->setGeometry(210, 160, 900, 700);
                // The map is opened by hand in run 0 only; in later runs the start has to reopen
                // it, or loadedForm() finds nothing.
                ASSERT_TRUE(w->OpenMap());
            }
            QWidget *map = w->opener().loadedForm(outside ? QStringLiteral("Form84")
                                                          : QStringLiteral("Form8"));
            ASSERT_TRUE(map);
            if (run == 0) {
                map->setGeometry(outside ? QRect(400, 300, 500, 350) : QRect(40, 30, 420, 260));
                mainWanted = w->frameGeometry();
                // Outside, the map is a window of its own and is measured with its frame on the
                // screen; inside, its geometry within the parent is compared.
                mapWanted = outside ? map->frameGeometry() : map->geometry();
            }
            // The wanted places stay those of run 0. An error of one frame width per restart would
            // add up over the runs, where a comparison with the run before could miss a small
            // step.
            EXPECT_EQ(w->frameGeometry(), mainWanted);
            EXPECT_EQ(outside ? map->frameGeometry() : map->geometry(), mapWanted);
            w->close();
        }
    }
}

TEST(Startup, FldigiIsLookedForOnItsPortWithoutWaitingAndStartedOnlyWhenSilent)
{
    // fldigi answering on the port of the settings, or nothing there (an
    // fldigi elsewhere does not count).
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "answers" : "silent");
        velorin::testing::XmlRpcPeer fldigi;
        fldigi.faultUnknown = false;
        fldigi.values[QStringLiteral("fldigi.name")] = "fldigi";
        // A port that refuses connections, so the look gets its answer quickly and does not depend
        // on what else runs on the machine.
        const velorin::testing::RefusedPort silent;
        const int port = running ? fldigi.serverPort() : silent.port();
        MainWindowFixture f;
        f.setSetting("UseMMTTY", QStringLiteral("3"));
        f.setSetting("FldigiPath", QStringLiteral("/opt/fldigi/bin/fldigi"));
        f.setSetting("FldigiPort", QString::number(port));
        auto w = f.makeWindow();
        QStringList started;
        velorin::testing::TestDesktopOf(*w).on.startProgram = [&started](const QString &path) {
            // Marks a start through the call without arguments. Fldigi must be given its address
            // and port, so such an entry would make the comparison at the end fail.
            started << QStringLiteral("without arguments ") + path;
            return true;
        };
        velorin::testing::TestDesktopOf(*w).on.startProgramWith =
            [&started](const QString &path, const QStringList &arguments) {
                started << path + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
                return true;
            };
        f.start(*w, 0);
        w->OpenRTTY();
        w->OpenRTTY(); // again while the first look goes on
        // A look in progress is a child object of the window with this name, and it is gone once
        // the answer has been dealt with. Counting these children shows both that one is running
        // and when it has ended.
        const auto looks = [&w] {
            return w->findChildren<QObject *>(QStringLiteral("FldigiCheck")).size();
        };
        EXPECT_EQ(looks(), 1) << "one look at a time";
        // No events have been handled since OpenRTTY() was called, so the answer cannot have come
        // in yet; a program started by now would have been started blindly.
        EXPECT_TRUE(started.isEmpty()) << "decided only when the look answers";
        // Runs the event loop until the look is over, for ten seconds at most. Waiting for the
        // look and not for a start serves both rounds, as an fldigi that answers leads to no start
        // at all.
        EXPECT_TRUE(QTest::qWaitFor([&] { return looks() == 0; }, 10000));
        EXPECT_EQ(started, running ? QStringList{}
                                   : QStringList{QStringLiteral("/opt/fldigi/bin/fldigi "
                                                                "--xmlrpc-server-address 127.0.0.1 "
                                                                "--xmlrpc-server-port %1")
                                                     .arg(port)});
    }
}

// The program and port are those of the settings as they stand: their
// defaults when none was stored, the operator's when the Station Settings
// changed them in this run.
TEST(Startup, FldigiIsStartedFromTheSettingsOfThisRun)
{
    for (const bool changedInRun : {false, true}) {
        SCOPED_TRACE(changedInRun ? "changed in this run" : "never stored");
        const velorin::testing::RefusedPort silent;
        MainWindowFixture f;
        f.setSetting("UseMMTTY", QStringLiteral("3"));
        // The unchanged round still stores the port, so that an fldigi running on the default port
        // of the test machine cannot answer. The path is left unstored, and the default
        // /usr/bin/fldigi is expected.
        if (!changedInRun)
            f.setSetting("FldigiPort", QString::number(silent.port()));
        auto w = f.makeWindow();
        QStringList started;
        velorin::testing::TestDesktopOf(*w).on.startProgramWith =
            [&started](const QString &path, const QStringList &arguments) {
                started << path + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
                return true;
            };
        f.start(*w, 0);
        QString program = QStringLiteral("/usr/bin/fldigi");
        if (changedInRun) {
            program = QStringLiteral("/home/op/fldigi/fldigi");
            // Set in the Globals after the start and never saved, so the starter must read them
            // when OpenRTTY() runs; values remembered from the load would give the wrong command
            // line.
            f.g.FldigiPath = program;
            f.g.FldigiPort = silent.port();
        }
        const QString expected =
            program + QStringLiteral(" --xmlrpc-server-address 127.0.0.1 --xmlrpc-server-port ") +
            QString::number(silent.port());
        w->OpenRTTY();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !started.isEmpty(); }, 10000));
        EXPECT_EQ(started, QStringList{expected});
    }
}

TEST(Startup, EveryCallerOfTheFldigiStarterHearsTheOutcome)
{
    MainWindowFixture f;
    const velorin::testing::RefusedPort silent;
    f.setSetting("FldigiPort", QString::number(silent.port()));
    auto w = f.makeWindow();
    velorin::testing::TestDesktopOf(*w).on.startProgramWith =
        [](const QString &, const QStringList &) { return true; };
    QList<bool> heard;
    // No program (the operator emptied the path): false at once.
    f.g.FldigiPath.clear();
    w->startFldigiUnlessRunning(QString(), [&](bool ok) { heard << ok; });
    // Checked without running the event loop: with no program to start, the callback comes before
    // the call returns. The list is then cleared so that the two later answers are counted from
    // zero.
    EXPECT_EQ(heard, QList<bool>{false});
    heard.clear();
    // A second caller during the look (the RTTY window while the start-up
    // looks) is not left waiting.
    w->startFldigiUnlessRunning(QStringLiteral("/opt/fldigi/bin/fldigi"),
                                [&](bool ok) { heard << ok; });
    w->startFldigiUnlessRunning(QStringLiteral("/opt/fldigi/bin/fldigi"),
                                [&](bool ok) { heard << ok; });
    // The second call joined a look that was already under way, and both callbacks must still be
    // called. If only one were kept, the list would stop at one entry and the wait would run out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 2; }, 10000));
    EXPECT_EQ(heard, (QList<bool>{true, true}));
}
