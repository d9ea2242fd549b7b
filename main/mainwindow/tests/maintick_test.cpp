/*
 * Drives the main window's periodic tick and its status bar from outside, with the radio, cluster,
 * web, speech and clock links replaced by fakes that count or record calls. A test starts a window
 * through the fixture, puts globals and the tick's own state where it wants them, runs the tick by
 * hand and reads back pane texts, pictures and recorded calls. Time moves only as far as a test
 * moves its faked clocks: one gives the wall time, the other monotonic seconds for the radio's
 * retry delay. The pane click tests go through the window's click handler and answer its message
 * boxes from a lambda. The last part builds a window in which each step of the tick has work, to
 * pin the order of the steps and the places where a tick ends early.
 */
#include "fixture.h"
#include "main/mainwindow/tests/ticktesting.h"

#include "main/core/clusterlinkstate.h"
#include "main/core/internetstate.h"
#include "main/core/rigwrite.h"
#include "main/core/spotliststate.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/modalanswer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace velorin;
using velorin::testing::MainWindowFixture;
using velorin::testing::ReplaceTickRequest;
using velorin::testing::TestClockOf;
using velorin::testing::TestLinksOf;

namespace {

// The fixture is declared ahead of the window, so the window is destroyed first, while the globals
// and fakes it uses still exist. The window has already been started when a test gets it, so
// start-up work such as a first radio set-up may have left counters or a retry time behind; tests
// that depend on these reset them first.
struct Started
{
    MainWindowFixture f;
    std::unique_ptr<MDIForm1> w;

    Started()
    {
        w = f.makeWindow();
        f.start(*w, 2);
    }
    QString radioPane() const { return w->statusPanes().paneText(MainStatusBar::Radio); }
    PanePicture radioPicture() const { return w->statusPanes().panePicture(MainStatusBar::Radio); }
    // Unlike a bare Timer1_Timer(), the fixture's tick also lets the radio set-up that the tick
    // has queued finish before it returns. Tests that count set-ups or read the pane's result
    // right afterwards need this one; those that look inside a single tick call Timer1_Timer()
    // themselves.
    void tick() const { MainWindowFixture::tick(*w); }
    // The express set-up as the window shows it: open from its showing
    // until `closed` tells it was closed.
    void fakeExpressSetup(int &shown, std::function<void(bool cancelled)> *closed = nullptr)
    {
        Globals &g = f.g;
        // The fake keeps a reference to `shown` and the plain pointer `closed`, so both have to
        // live as long as the window may tick. Without `closed` the set-up can't be closed again:
        // bExpressSetupOpen stays true after the first showing.
        RadioFake(*w).on.expressSetup = [&g, &shown, closed](std::function<void(bool)> whenClosed) {
            ++shown;
            g.bExpressSetupOpen = true;
            if (closed)
                *closed = [&g, whenClosed = std::move(whenClosed)](bool cancelled) {
                    // The flag goes down before the callback runs, so whatever the tick does on
                    // closing already finds the set-up closed.
                    g.bExpressSetupOpen = false;
                    whenClosed(cancelled);
                };
        };
    }
};

} // namespace

// The name comes from the setting whose key ends in the radio's letter: letter A reads RigNameA,
// and the pane shows that name in place of the letter.
TEST(MainTick, ConnectedRadioShowsItsNameOnline)
{
    Started s;
    s.f.setSetting("RigNameA", QStringLiteral("IC-7300 Shack"));
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("A");
    WritableRig(s.f.g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(s.f.g).sRigPort = QStringLiteral("/dev/ttyUSB0");
    WritableRig(s.f.g).bRadioOK = true;
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig IC-7300 Shack Online"));
    EXPECT_EQ(s.radioPicture(), PanePicture::On);

    // bRadioOK stays true here. Paused polling alone turns the pane to "Radio Pause" and its
    // picture off, so the pause takes precedence over a radio that is online.
    s.f.g.RadioServer->setPollingOn(false);
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Radio Pause"));
    EXPECT_EQ(s.radioPicture(), PanePicture::Off);
}

// The radio pane's words reach the radio server: polling goes off with
// "Radio Pause" and on again after it, the mode is asked while polled; the
// CW pitch follows every good set-up and the server's confirmation, which
// also sets up the PTT port; with no radio chosen the CW settings go over
// once; the S-meter is switched as the radio's set-up says once every
// server has answered.
TEST(MainTick, TheRadioPaneTellsTheRadioServer)
{
    // The recorders below are plain locals captured by reference, and they are installed after the
    // start, so calls made while the window started are not counted.
    Started s;
    QList<bool> polling;
    int modesAsked = 0, cwSettings = 0, pitches = 0, confirmed = 0;
    QList<bool> meter;
    RadioFake(*s.w).on.setRadioPolling = [&](bool on) { polling << on; };
    RadioFake(*s.w).on.askRigMode = [&] { ++modesAsked; };
    RadioFake(*s.w).on.passCwSettings = [&] { ++cwSettings; };
    RadioFake(*s.w).on.setPassiveCwPitch = [&] { ++pitches; };
    RadioFake(*s.w).on.radioConfirmed = [&] { ++confirmed; };
    RadioFake(*s.w).on.setSignalMeterOn = [&](bool on) { meter << on; };
    // A set-up that returns 1 counts as good, one that returns 0 as failed; the retry tests
    // further down rely on the 0.
    RadioFake(*s.w).on.setUpRig = [] { return 1; };
    Globals &g = s.f.g;

    WritableRig(g).sRigModel = QStringLiteral("none");
    // Three ticks with the same state and still one call: the CW settings go over when the pane's
    // text changes to "Rig not selected", not on each tick that finds no radio.
    for (int i = 0; i < 3; ++i)
        s.tick();
    EXPECT_EQ(cwSettings, 1) << "once, as the pane comes to say so";
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig not selected"));

    WritableRig(g).sRadioLetter = QStringLiteral("A");
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    WritableRig(g).sRigPort = QStringLiteral("/dev/ttyUSB0");
    WritableRig(g).bSignalMeterOn = true;
    // Zero lies before the faked 100 seconds, so the set-up is due on the next tick, whatever
    // retry time the start has left behind.
    s.w->tick().s.lRigRetryAt = 0;
    TestClockOf(s.w->tick()).on.monotonicSeconds = [] { return qint64(100); };
    s.tick();
    EXPECT_EQ(pitches, 1) << "after the good set-up";
    WritableRig(g).bRadioOK = true;
    // Puts the tick back to the moment before confirmation: the radio's answer is still to be
    // handled, the three servers have answered, and the step that follows their answers has not
    // run yet. The two ticks after this must confirm once and switch the meter once, so both steps
    // have to mark themselves as done.
    s.w->tick().s.bRigOKPending = true;
    s.w->tick().s.bRigOK = s.w->tick().s.bWebOK = s.w->tick().s.bTNCOK = true;
    s.w->tick().s.bServersConfirmed = false;
    s.tick();
    s.tick();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(meter, QList<bool>{true});
    EXPECT_GE(modesAsked, 1);
    ASSERT_FALSE(polling.isEmpty());
    EXPECT_TRUE(polling.last());

    g.RadioServer->setPollingOn(false);
    // The count so far is kept because the number of mode requests up to here is left open, at
    // least one; what matters is that the paused tick adds none.
    const int asked = modesAsked;
    s.tick();
    EXPECT_FALSE(polling.last());
    EXPECT_EQ(modesAsked, asked) << "no mode asked of a paused radio";
    EXPECT_EQ(s.radioPane(), QStringLiteral("Radio Pause"));
    g.RadioServer->setPollingOn(true);
    s.tick();
    EXPECT_TRUE(polling.last());
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig A Online"));
}

// No name is stored for letter B, so the pane falls back to the letter itself: "Rig B Online".
TEST(MainTick, ConnectedRadioWithoutANameShowsItsLetter)
{
    Started s;
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("B");
    WritableRig(s.f.g).sRigModel = QStringLiteral("FT-991");
    WritableRig(s.f.g).bRadioOK = true;
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig B Online"));
}

TEST(MainTick, SilentFldigiIsShownNotOnline)
{
    Started s;
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("A");
    WritableRig(s.f.g).sRigModel = QStringLiteral("fldigi");
    WritableRig(s.f.g).bRadioOK = true;
    s.tick();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig A Online"));
    // A radio that is not OK would normally be set up again by the tick. The silent flag has to
    // hold that back, which the zero count of set-ups below proves, and it also gives the pane a
    // text of its own instead of "Waiting".
    s.w->tick().s.bFldigiSilent = true;
    WritableRig(s.f.g).bRadioOK = false;
    int setUps = 0;
    RadioFake(*s.w).on.setUpRig = [&] { return ++setUps; };
    s.tick();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig A: fldigi silent"));
    EXPECT_EQ(s.radioPicture(), PanePicture::Off);
    EXPECT_EQ(setUps, 0) << "the link's own polls find fldigi back";
    // Both flags are put back by hand, as no real link runs here. The pane must return to "Online"
    // on the next tick without a set-up in between.
    s.w->tick().s.bFldigiSilent = false;
    WritableRig(s.f.g).bRadioOK = true;
    s.tick();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig A Online"));
}

TEST(MainTick, NoRadioSelectedShowsNotSelected)
{
    Started s;
    WritableRig(s.f.g).sRigModel = QStringLiteral("none");
    // The Tuner's dial, tuned with no radio, is no radio frequency.
    WritableRig(s.f.g).lFrequency = 1400000;
    // The frequency is in units of ten hertz, so 1400000 would read 14000.00. The pane's text is
    // kept from before the tick because the test asks only that the tick leaves it alone, whatever
    // the start has put there.
    const QString frequencyPane = s.w->statusPanes().paneText(MainStatusBar::Frequency);
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig not selected"));
    EXPECT_EQ(s.radioPicture(), PanePicture::Off);
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Frequency), frequencyPane);
    EXPECT_NE(s.w->statusPanes().panePicture(MainStatusBar::Frequency), PanePicture::On);
}

// Traces the retry of a silent radio by numbers: a try at second 1000 fails, the tick at 1003 is
// too early, the one at 1006 tries again. Four more ticks, six seconds apart, bring the count to
// six failures, and with the sixth comes the question to the operator.
TEST(MainTick, RadioThatDoesNotAnswerWaitsAndIsRetriedAfterTheDelay)
{
    Started s;
    int attempts = 0;
    RadioFake(*s.w).on.setUpRig = [&attempts] {
        ++attempts;
        return 0;
    };
    // Just before midnight: the retry still comes after the delay.
    QDateTime clock = QDateTime(QDate(2026, 12, 16), QTime(23, 59, 58));
    // The wall clock and the monotonic one move together here, but the wall time passes midnight
    // on the first step, from 23:59:58 to 00:00:01. A delay reckoned from the time of day would go
    // wrong there; the monotonic seconds don't jump.
    qint64 steady = 1000;
    TestClockOf(s.w->tick()).on.now = [&clock] { return clock; };
    TestClockOf(s.w->tick()).on.monotonicSeconds = [&steady] { return steady; };
    s.w->tick().s.lRigRetryAt = 0;
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("A");
    WritableRig(s.f.g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(s.f.g).sRigPort = QStringLiteral("/dev/ttyUSB0");
    s.tick();
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig A Waiting"));
    EXPECT_EQ(s.radioPicture(), PanePicture::Off);
    EXPECT_FALSE(s.f.g.Rig().bRadioOK);
    // Three seconds are less than the retry delay and six are enough, so the test fixes the delay
    // only to that range and not to an exact value.
    clock = clock.addSecs(3);
    steady += 3;
    s.tick();
    EXPECT_EQ(attempts, 1) << "not before the retry delay";
    clock = clock.addSecs(3);
    steady += 3;
    s.tick();
    EXPECT_EQ(attempts, 2);

    int dialogs = 0;
    RadioFake(*s.w).on.rigNotResponding = [&dialogs] { ++dialogs; };
    for (int i = 0; i < 4; ++i) {
        clock = clock.addSecs(6);
        steady += 6;
        s.tick();
    }
    EXPECT_EQ(attempts, 6);
    EXPECT_EQ(dialogs, 1) << "the sixth failure in a row";

    // A radio another program drives has no port: it is tried on every
    // tick, also while the retries of the others are stopped.
    WritableRig(s.f.g).sRigPort = QStringLiteral("none");
    // With the port "none" and the retries stopped the tick starts nothing, so the count stays at
    // six.
    s.f.g.RigRetryStopped = true;
    s.tick();
    EXPECT_EQ(attempts, 6);
    // Only the manufacturer changes. The monotonic clock has not moved since the sixth try and the
    // retries are still stopped, yet the set-up runs: for such a radio neither the delay nor the
    // stop applies.
    WritableRig(s.f.g).iRigManufacturer = 10;
    s.tick();
    EXPECT_EQ(attempts, 7);
}

// A radio left switched off, ticked as the program ticks (twice a second):
// the ticks that wait out the retry delay are no failures, so the
// not-responding question comes with the sixth failed set-up, not sooner.
TEST(MainTick, TheWaitsBetweenFailedSetUpsDoNotBringTheQuestionSooner)
{
    Started s;
    int attempts = 0;
    int dialogs = 0;
    int attemptsAtDialog = 0;
    // The count is shared by the fake and the loop below, which is why it is captured by
    // reference. The question's fake copies it at the moment it is called, so a question that
    // comes too early shows as a number below six.
    RadioFake(*s.w).on.setUpRig = [&attempts] {
        ++attempts;
        return 0;
    };
    RadioFake(*s.w).on.rigNotResponding = [&] {
        ++dialogs;
        attemptsAtDialog = attempts;
    };
    qint64 steady = 1000;
    TestClockOf(s.w->tick()).on.monotonicSeconds = [&steady] { return steady; };
    s.w->tick().s.lRigRetryAt = 0;
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("A");
    WritableRig(s.f.g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(s.f.g).sRigPort = QStringLiteral("/dev/ttyUSB0");
    // The start's own set-up may have failed already: it counts.
    attempts = s.w->tick().s.vRigRetryCount;
    // Two ticks for each second, like the running program. The second has to move on inside the
    // loop: with a standing clock the retry delay would never pass, the count would never reach
    // six and the loop would not end. If the start has left a count of 1, five more failures make
    // the six.
    while (attempts < 6) {
        s.tick();
        s.tick();
        ++steady;
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(attemptsAtDialog, 6) << "the sixth failure in a row";

    // A radio that sets up but never answers: the 51st idle tick asks.
    RadioFake(*s.w).on.setUpRig = [&attempts] {
        ++attempts;
        return 1;
    };
    dialogs = 0;
    int ticks = 0;
    // The limit of 200 ticks only keeps a tick that never asks from hanging the test; the check of
    // `dialogs` then fails instead.
    while (dialogs == 0 && ticks < 200) {
        s.tick();
        ++ticks;
        if (ticks % 2 == 0)
            ++steady;
    }
    EXPECT_EQ(dialogs, 1);
    // Just a lower bound. The good set-up has to come before the idle ticks are counted, and the
    // ticks spent until then come on top of the 51, so the exact sum is left open.
    EXPECT_GT(ticks, 51);
}

// The set-up waits on the radio server: the tick only starts it, what came
// in while the server was asked is handled before the result is shown, and
// a tick in between starts no second set-up.
TEST(MainTick, TheRadioSetUpRunsBetweenTurnsOfTheEventLoop)
{
    Started s;
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("A");
    WritableRig(s.f.g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(s.f.g).sRigPort = QStringLiteral("/dev/ttyUSB0");
    s.w->tick().s.lRigRetryAt = 0;
    TestClockOf(s.w->tick()).on.monotonicSeconds = [] { return qint64(100); };
    QStringList order;
    // While the set-up runs, the fake posts a call to the window that writes down the radio pane's
    // text. That call stands for anything that arrives while the server is being asked, and the
    // text it finds tells whether the result was already on show.
    RadioFake(*s.w).on.setUpRig = [&] {
        order << QStringLiteral("set-up");
        // Comes while the server is asked: handled before the result.
        QMetaObject::invokeMethod(
            s.w.get(), [&] { order << QStringLiteral("during: ") + s.radioPane(); },
            Qt::QueuedConnection);
        return 0;
    };
    s.w->tick().Timer1_Timer();
    EXPECT_TRUE(order.isEmpty()) << "not inside the tick";
    // The flag is up from the tick that starts the set-up until its result is in. The second
    // Timer1_Timer() below falls in that span and must see it, otherwise "set-up" would stand in
    // the list twice.
    EXPECT_TRUE(s.w->tick().s.bRadioIniting);
    const QString before = s.radioPane();
    s.w->tick().Timer1_Timer();
    // Delivers queued calls only. Timers don't fire from here, so no further tick can slip in
    // between the set-up and its result and blur the order.
    for (int turn = 0; turn < 4; ++turn)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(order, (QStringList{QStringLiteral("set-up"), QStringLiteral("during: ") + before}))
        << order.join(QLatin1String(", ")).toStdString();
    EXPECT_FALSE(s.w->tick().s.bRadioIniting);
    EXPECT_EQ(s.radioPane(), QStringLiteral("Rig A Waiting"));
    EXPECT_EQ(s.radioPicture(), PanePicture::Off);
    EXPECT_FALSE(s.f.g.Rig().bRadioOK);
}

// The window is built by hand here because Started would activate it already. With the model
// "none" a tick that got as far as the radio would write "Rig not selected", so the unchanged
// "Radio Waiting..." proves that it stopped before.
TEST(MainTick, NothingHappensBeforeTheFirstActivationOrWhileSpotsAreHeld)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    w->load();
    WritableRig(f.g).sRigModel = QStringLiteral("none");
    w->tick().Timer1_Timer();
    EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Radio Waiting..."));
    w->Form_Activate();
    // After the activation the tick does run, but held spots end it ahead of the radio's part. The
    // hold has to be set before the next tick, or the pane would change.
    f.g.SpotList->setHold(true);
    w->tick().Timer1_Timer();
    EXPECT_EQ(w->statusPanes().paneText(MainStatusBar::Radio), QStringLiteral("Radio Waiting..."));
}

// Follows one tick into several panes: 1402500 in units of ten hertz becomes 14025.00, the mode is
// shown in capitals, 9:05 becomes "0905 UTC". The date pane has the day and month in capitals
// without a year, while the kept UTC date text has mixed case and the year.
TEST(MainTick, FrequencyPaneAndClockPanes)
{
    Started s;
    s.f.g.TimeZone.useOffset(0);
    TestClockOf(s.w->tick()).on.now = [] {
        return QDateTime(QDate(2026, 12, 16), QTime(9, 5, 0), Qt::UTC);
    };
    s.f.g.FrequencyFormat = 0; // the pane follows the operator's style
    WritableRig(s.f.g).lFrequency = 1402500;
    WritableRig(s.f.g).sMode = QStringLiteral("cw");
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Frequency),
              QStringLiteral("A = 14025.00     M = CW"));
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Time), QStringLiteral("0905 UTC"));
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Date), QStringLiteral("16 DEC"));
    EXPECT_EQ(s.f.g.UtcDateText, QStringLiteral("16 Dec 2026"));
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Net), QStringLiteral("Net Waiting..."));
}

// The tick keeps the settings it read, and follows each change made to them.
TEST(MainTick, DatePaneFollowsTheLocalTimeSettingAsItChanges)
{
    Started s;
    // The clock runs one hour ahead of UTC, so 09:05 local is 08:05 UTC. "0905 LOC" can therefore
    // come only from the local time, not from the UTC clock under another label.
    QDateTime clock(QDate(2026, 12, 16), QTime(9, 5, 0), Qt::OffsetFromUTC, 3600);
    TestClockOf(s.w->tick()).on.now = [&clock] { return clock; };
    const char *const panes[] = {"16 DEC", "0905 LOC", "16 DEC"};
    // As the log window's Local Time command switches it, without a save.
    const bool local[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        s.f.g.UseLocalTime = local[i];
        // One second further in each round, so that each tick meets a new second while the minute
        // stays 0905 for the expected text.
        clock = clock.addSecs(1);
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Date), QLatin1String(panes[i]))
            << local[i];
    }
}

TEST(MainTick, DaylightSavingChangeWhileRunningTakesTheZoneDataAgain)
{
    Started s;
    int refreshed = 0;
    // The fake plays the database's answer after the change to summer time: it puts the zone at
    // two hours and counts the call.
    DatabaseFake(*s.w).on.updateTimeData = [&] {
        ++refreshed;
        s.f.g.TimeZone.useOffset(2);
        return true;
    };
    const QDate day(2026, 3, 29);
    // The clock first sees the winter offset.
    TestClockOf(s.w->tick()).on.now = [day] {
        return QDateTime(day, QTime(1, 59, 58), Qt::OffsetFromUTC, 3600);
    };
    s.w->tick().Timer1_Timer();
    // The first tick may itself have taken the zone data again, since the faked zone can differ
    // from the one the window started with. Count and offset are therefore put back to the winter
    // state before the part that is measured.
    refreshed = 0;
    s.f.g.TimeZone.useOffset(1);
    TestClockOf(s.w->tick()).on.now = [day] {
        return QDateTime(day, QTime(1, 59, 59), Qt::OffsetFromUTC, 3600);
    };
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Time), QStringLiteral("0059 UTC"));
    EXPECT_EQ(refreshed, 0);
    // From 01:59:59 at +1 hour to 03:00:00 at +2 hours is a single second: 00:59:59 UTC, then
    // 01:00:00 UTC. The jump of the offset from 3600 to 7200 seconds is what makes the tick ask
    // for the zone data, once.
    TestClockOf(s.w->tick()).on.now = [day] {
        return QDateTime(day, QTime(3, 0, 0), Qt::OffsetFromUTC, 7200);
    };
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Time), QStringLiteral("0100 UTC"));
}

TEST(MainTick, ClockTakesUtcFromTheMomentNotFromAKeptOffset)
{
    Started s;
    struct Case
    {
        QDateTime local;
        double keptOffsetHours; // stale: kept from before a zone change
        const char *time;
        const char *datePane;
        const char *dateText;
    };
    // Each local time crosses to UTC by its own offset. 23:30 less 5:30 hours gives 18:00 on the
    // same day; 00:15 less one hour gives 23:15 on the last day of the old year; 17:30 plus seven
    // hours gives 00:30 on the first day of the new one. A clock that used the kept offset would
    // miss all three.
    const Case cases[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::OffsetFromUTC, 19800), -7, "1800 UTC",
         "31 DEC", "31 Dec 2026"},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 15), Qt::OffsetFromUTC, 3600), 0, "2315 UTC",
         "31 DEC", "31 Dec 2026"},
        {QDateTime(QDate(2026, 12, 31), QTime(17, 30), Qt::OffsetFromUTC, -25200), 2, "0030 UTC",
         "1 JAN", "1 Jan 2027"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.time);
        TestClockOf(s.w->tick()).on.now = [&c] { return c.local; };
        // The last seen offset is set to that of the case, so the tick finds no zone change and
        // has no reason to refresh the zone data. Otherwise the stale offset set on the next line
        // could be replaced before the clock reads it.
        s.w->tick().s.lastUtcOffsetSeconds = c.local.offsetFromUtc();
        s.f.g.TimeZone.useOffset(c.keptOffsetHours);
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Time), QLatin1String(c.time));
        EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Date), QLatin1String(c.datePane));
        EXPECT_EQ(s.f.g.UtcDateText, QLatin1String(c.dateText));
    }
}

// The log editing the open dialogs ask for takes the advanced window only
// for a 1; a request by command takes it for anything but 0.
TEST(MainTick, PreferredLogWindowForTheOpenDialogsAndForARequestByCommand)
{
    Started s;
    QStringList opened;
    // Replaces what the window does on the request, so the tick's wish to open a log window is
    // recorded by name and no real window has to load.
    ReplaceTickRequest(s.w->tick(), &MainTick::openWindow,
                       [&opened](const QString &name) { opened << name; });
    // The case without a stored value has to stay first, because the later ones write to the same
    // settings and none of them takes the value out again. "1.5" shows the two rules apart: it is
    // not 1, so the dialogs get the basic window, and it is not 0, so the command gets the
    // advanced one. "many" is no number and counts as 1 in both.
    const struct
    {
        const char *stored; // nullptr: never stored
        const char *logEdit;
        const char *byCommand;
    } cases[] = {{nullptr, "OpenAdvancedLog", "OpenAdvancedLog"},
                 {"1", "OpenAdvancedLog", "OpenAdvancedLog"},
                 {"0", "OpenBasicLog", "OpenBasicLog"},
                 {"2", "OpenBasicLog", "OpenAdvancedLog"},
                 // Converted as the settings loader converts it.
                 {"1.0", "OpenAdvancedLog", "OpenAdvancedLog"},
                 {"1.5", "OpenBasicLog", "OpenAdvancedLog"},
                 {"many", "OpenAdvancedLog", "OpenAdvancedLog"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "unset");
        if (c.stored)
            s.f.setSetting("LogPreferred", QLatin1String(c.stored));
        opened.clear();
        // The two requests run one after the other. The log editing opens on the tick right after
        // its flag is set, while the request by command is a deferred one and needs three ticks,
        // hence the loop.
        s.w->tick().s.bStartLogEdit = true;
        s.w->tick().Timer1_Timer();
        s.w->tick().s.bOpenLog.pending = true;
        for (int tick = 0; tick < 3; ++tick)
            s.w->tick().Timer1_Timer();
        EXPECT_EQ(opened, (QStringList{QLatin1String(c.logEdit), QLatin1String(c.byCommand)}));
        // The same rule asked directly, without a tick: the helper functions must name the same
        // opener as the tick did. Here an unset value is passed in as "1".
        EXPECT_EQ(
            PreferredLogOpener(StoredLogPreferred(QString::fromLatin1(c.stored ? c.stored : "1"))),
            QLatin1String(c.logEdit));
    }
}

// A pending request is counted through two ticks and acted on in the third. Looking up the loaded
// form after two ticks and again after three catches an opening that comes too soon as well as one
// that doesn't come.
TEST(MainTick, DeferredOpenComesOnTheThirdTick)
{
    Started s;
    s.w->tick().s.bOpenMap.pending = true;
    s.w->tick().Timer1_Timer();
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(s.w->opener().loadedForm(QStringLiteral("Form8")), nullptr);
    s.w->tick().Timer1_Timer();
    EXPECT_NE(s.w->opener().loadedForm(QStringLiteral("Form8")), nullptr);
}

// The arguments are the A frequency, whether split is on, the B frequency, the mode and the number
// format. The offset is B less A: 1402700 - 1402500 = 200, shown as 2.00, and with the two
// exchanged -2.00. With split on and B at zero the text stops after A, leaving out the mode too.
TEST(FrequencyPaneText, SplitAndNoSplit)
{
    EXPECT_EQ(FrequencyPaneText(1402500, true, 1402700, QStringLiteral("cw"), 0),
              QStringLiteral("A = 14025.00     B = 14027.00     O = 2.00     M = CW"));
    EXPECT_EQ(FrequencyPaneText(1402700, true, 1402500, QStringLiteral("cw"), 0),
              QStringLiteral("A = 14027.00     B = 14025.00     O = -2.00     M = CW"));
    EXPECT_EQ(FrequencyPaneText(1402500, true, 0, QStringLiteral("cw"), 0),
              QStringLiteral("A = 14025.00"));
    EXPECT_EQ(FrequencyPaneText(1420000, false, 0, QStringLiteral("usb"), 0),
              QStringLiteral("A = 14200.00     M = USB"));
}

TEST(StatusPaneClick, RadioPaneReportsTheRadioAndDataPanesDoNothing)
{
    Started s;
    QStringList shown;
    // The box is answered with OK each time. That matters only for the third box, where OK starts
    // the retry; the first two merely report.
    int answer = QMessageBox::Ok;
    s.w->messageBox = [&](const QString &text, int, int) {
        shown << text;
        return answer;
    };
    WritableRig(s.f.g).sRigModel = QStringLiteral("none");
    for (int id : {MainStatusBar::Frequency, MainStatusBar::Date, MainStatusBar::Time,
                   MainStatusBar::CapsLock, MainStatusBar::NumLock, MainStatusBar::Radio})
        s.w->StatusBar_PaneClick(id); // radio "none": nothing either
    EXPECT_TRUE(shown.isEmpty());

    WritableRig(s.f.g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(s.f.g).bServerReady = true;
    WritableRig(s.f.g).bRadioOK = true;
    s.w->StatusBar_PaneClick(MainStatusBar::Radio);
    // Offline while the retries still run, the click only says so. The offer to retry comes once
    // RigRetryStopped is set, as the next click shows.
    WritableRig(s.f.g).bRadioOK = false;
    s.w->StatusBar_PaneClick(MainStatusBar::Radio);
    s.f.g.RigRetryStopped = true;
    s.w->tick().s.lRigRetryAt = 999;
    // Gives the retry something to undo. Rotors 0, 1 and 3 are marked ready, index 2 is left out,
    // and the rotor is then switched off. After the click none may be ready, the rotor must be
    // enabled again and its number be 0.
    for (const std::size_t ready : {0, 1, 3})
        s.f.g.Antennas.rotorOpened(ready, qint16(ready + 1));
    s.f.g.Antennas.useRxAntenna(2, 0, QString());
    s.f.g.Antennas.enableRotor(false);
    s.w->StatusBar_PaneClick(MainStatusBar::Radio);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Rig (IC-7300) is online."),
                                  QStringLiteral("Rig (IC-7300) is offline."),
                                  QStringLiteral("Rig (IC-7300) is offline. Retry connection?\n\n"
                                                 "(This will also reinitialize the rotors.)")}));
    EXPECT_FALSE(s.f.g.RigRetryStopped);
    // From 999 back to 0: the next tick must not wait out a delay once the operator has asked for
    // the retry.
    EXPECT_EQ(s.w->tick().s.lRigRetryAt, 0);
    // The retry sets the rotors up again too.
    EXPECT_EQ(s.f.g.Antennas.rotorsReady(), (std::array<bool, 4>{}));
    EXPECT_TRUE(s.f.g.Antennas.rotorEnabled());
    EXPECT_EQ(s.f.g.Antennas.rotorNumber(), 0);
}

TEST(StatusPaneClick, LivePaneSwitchesTheProgramsValueAndTheStoredOne)
{
    Started s;
    s.f.g.VelorinLive = true;
    QList<bool> told;
    s.w->hooks.setLiveStatus = [&told](bool live) { told << live; };
    QString last;
    s.w->messageBox = [&last](const QString &text, int, int) {
        last = text;
        return int(QMessageBox::Yes);
    };
    // The text is set by hand so that the change to "Live Waiting..." after the click can be seen.
    // The question itself follows the program's value, which is true at this point.
    s.w->statusPanes().setPaneText(MainStatusBar::Live, QStringLiteral("Live On"));
    s.w->StatusBar_PaneClick(MainStatusBar::Live);
    EXPECT_EQ(last, QStringLiteral("VelorinLive is on, do you want to disable it?"));
    // The exit writes the program's value again: it must be the new one.
    EXPECT_FALSE(s.f.g.VelorinLive);
    EXPECT_EQ(s.f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("VelorinLive")),
              QStringLiteral("False"));
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Live), QStringLiteral("Live Waiting..."));
    // The second click finds the value the first one has just switched off, so it asks the
    // opposite question, and the Yes turns it on again. The recorded states, off and then on, show
    // that each switch is passed on once.
    s.w->StatusBar_PaneClick(MainStatusBar::Live);
    EXPECT_EQ(last, QStringLiteral("VelorinLive is off. Do you want it enabled?"));
    EXPECT_TRUE(s.f.g.VelorinLive);
    EXPECT_EQ(told, (QList<bool>{false, true}));
}

TEST(StatusPaneClick, TncPaneSendsTheConnectWordsOfTheSettingsNow)
{
    Started s;
    s.f.g.TNCModel = QStringLiteral("KPC3");
    s.f.g.PacketNode = QStringLiteral("N1ABC-5");
    s.f.g.PacketConnect = QStringLiteral("C");
    s.f.g.PacketDisconnect = QStringLiteral("B");
    QStringList sent;
    ClusterFake(*s.w).on.sendTextToTnc = [&sent](const QString &t) { sent << t; };
    QString last;
    s.w->messageBox = [&last](const QString &text, int, int) {
        last = text;
        return int(QMessageBox::Ok);
    };
    // As the TNC's answer on its port and the node's connect text set them.
    s.f.g.Cluster->setTncConnected(true);
    // With the TNC connected and no node yet, OK sends the connect word, a space and the node.
    // Once the node is connected, the same click sends the disconnect word in the same form. Both
    // end in line feed and then carriage return, in that order.
    s.w->StatusBar_PaneClick(MainStatusBar::Tnc);
    EXPECT_EQ(last, QStringLiteral("TNC (KPC3) is online.\n\nConnect to Packet Cluster now?"));
    s.f.g.Cluster->setPacketNodeConnected(true);
    s.w->StatusBar_PaneClick(MainStatusBar::Tnc);
    EXPECT_EQ(sent,
              (QStringList{QStringLiteral("C N1ABC-5\n\r"), QStringLiteral("B N1ABC-5\n\r")}));
}

// The pane connects to the node on the port its entry names, as the Telnet
// window's Connect does; a port that is no number connects nothing.
TEST(StatusPaneClick, TelnetPaneConnectsOnTheNodesPortAndDisconnectsWithQ)
{
    Started s;
    // Five entries parted by "^", the last three empty. An entry reads host|port@name: the first
    // gives the host dx.example, the port 7300 and the name N1ONE, which the question uses.
    s.f.g.TelnetURL = QStringLiteral("dx.example|7300@N1ONE^dx2.example|7000@N2TWO^^^");
    QString host;
    int port = 0;
    QString sent;
    ClusterFake(*s.w).on.telnetConnect = [&](const QString &h, int p) {
        host = h;
        port = p;
    };
    ClusterFake(*s.w).on.telnetSend = [&](const QString &t) { sent = t; };
    WindowKind telnet = NamedWindowKind(QStringLiteral("OpenTelnet"), QStringLiteral("Telnet"),
                                        QStringLiteral("Form64"));
    // Stands in for the real Telnet window. The pane's code looks for the text boxes by their
    // object names, so the stub must carry those names; LocalText is the one that gets the focus.
    telnet.create = [] {
        auto *form = new QWidget;
        (new QPlainTextEdit(form))->setObjectName(QStringLiteral("RemoteText"));
        (new QPlainTextEdit(form))->setObjectName(QStringLiteral("LocalText"));
        return form;
    };
    s.w->opener().registerWindow(telnet);
    int answer = QMessageBox::Cancel;
    QString last;
    s.w->messageBox = [&](const QString &text, int, int) {
        last = text;
        return answer;
    };
    s.w->StatusBar_PaneClick(MainStatusBar::Telnet);
    EXPECT_EQ(last, QStringLiteral("Telnet is closed.\n\nConnect to N1ONE now?"));
    EXPECT_EQ(s.f.g.TelnetNode.current(), 1);
    // The Telnet window moved to the second node: the pane asks about that one.
    s.f.g.TelnetNode.choose(2);
    s.w->StatusBar_PaneClick(MainStatusBar::Telnet);
    EXPECT_EQ(last, QStringLiteral("Telnet is closed.\n\nConnect to N2TWO now?"));
    // Back to the first node before the click that connects, so that host and port below are those
    // of N1ONE.
    s.f.g.TelnetNode.choose(1);
    EXPECT_EQ(port, 0) << "Cancel connects nothing";
    EXPECT_EQ(s.w->opener().loadedForm(QStringLiteral("Form64")), nullptr);
    answer = QMessageBox::Ok;
    s.w->StatusBar_PaneClick(MainStatusBar::Telnet);
    EXPECT_EQ(host, QStringLiteral("dx.example"));
    EXPECT_EQ(port, 7300);
    // The Telnet window shows, ready for typing to the node.
    QWidget *form = s.w->opener().loadedForm(QStringLiteral("Form64"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    QWidget *local = form->findChild<QWidget *>(QStringLiteral("LocalText"));
    ASSERT_TRUE(local);
    // The window's focus widget is asked for and not the application's, so the check doesn't
    // depend on which window the desktop has made active.
    EXPECT_EQ(local->window()->focusWidget(), local);
    // The faked connect changes no pane, so the text of an open connection is set by hand. The
    // click then takes the way out: it sends "Q" and sets the pane to closed at once.
    s.w->statusPanes().setPaneText(MainStatusBar::Telnet, QStringLiteral("Telnet On"));
    s.w->StatusBar_PaneClick(MainStatusBar::Telnet);
    EXPECT_EQ(sent, QStringLiteral("Q"));
    EXPECT_EQ(s.w->statusPanes().paneText(MainStatusBar::Telnet), QStringLiteral("Telnet Closed"));
    EXPECT_EQ(s.w->statusPanes().panePicture(MainStatusBar::Telnet), PanePicture::Off);

    // An entry whose port is no number: the operator is told, nothing connects.
    s.f.g.TelnetURL = QStringLiteral("dx.example|telnet@N1ONE^^^^");
    // Cleared because the earlier connect left 7300 in it; otherwise a zero below would say
    // nothing about this click. The operator's answer is still OK, so only the bad port can stop
    // the connect.
    port = 0;
    s.w->StatusBar_PaneClick(MainStatusBar::Telnet);
    EXPECT_EQ(last, QStringLiteral("Port of N1ONE must be a number from 1 to 65535: telnet"));
    EXPECT_EQ(port, 0);
}

// Closed in any way but by its Done button ("Set Up Later", Cancel, the
// close box), the express set-up leaves the operator the help's overview.
// While it is open the tick rests; it goes on once the window has closed.
TEST(MainTick, ExpressSetupOnceOnAStationWithoutRadiosThenHelpUnlessCancelled)
{
    // Each round gets a window of its own, since the set-up is shown once and a second showing in
    // the same window would not come.
    for (const bool cancelled : {false, true}) {
        Started s;
        int shown = 0;
        QString help;
        std::function<void(bool)> closed;
        s.fakeExpressSetup(shown, &closed);
        ReplaceTickRequest(s.w->tick(), &MainTick::showHelp,
                           [&help](const QString &topic) { help = topic; });
        // This signal serves as a sign of life for the tick. It comes once in ten ticks, so the
        // twelve below would bring at least one if the tick ran on behind the open set-up.
        QSignalSpy refreshes(&s.w->tick(), &MainTick::refreshCommandStates);
        WritableRig(s.f.g).sRigModel = QStringLiteral("none");
        s.w->tick().s.bRigOKPending = true;
        for (int i = 0; i < 12; ++i)
            s.w->tick().Timer1_Timer();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(refreshes.count(), 0) << "the tick rests behind the window";
        EXPECT_TRUE(help.isEmpty()) << "nothing before the window closes";
        ASSERT_TRUE(closed);
        // Runs the callback that the tick handed over on showing the set-up. A false brings the
        // help's overview page, a true brings none.
        closed(cancelled);
        EXPECT_EQ(help, cancelled ? QString() : QStringLiteral("::/Overview.htm"));
        for (int i = 0; i < 10; ++i)
            s.w->tick().Timer1_Timer();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(refreshes.count(), 1) << "the tick goes on once it has closed";
    }
}

// The settings of the condition are kept between ticks: a write to the
// store in between (the settings windows, the express set-up itself) holds.
// "Don't Show Again" counts in every form the start-up reads as on.
TEST(MainTick, ExpressSetupFollowsItsSettingsWrittenBetweenTicks)
{
    // `blocking` is written first and must keep the set-up away, `allowing` is written next and
    // must let it come on the following tick. The last case blocks by a radio stored under letter
    // B, although the current model is "none".
    struct Case
    {
        const char *key;
        const char *blocking, *allowing;
    };
    const Case cases[] = {{"ExpressSetupOff", "True", "False"},
                          {"ExpressSetupOff", "true", "0"},
                          {"ExpressSetupOff", "-1", "False"},
                          {"ExpressSetupOff", "1", "false"},
                          {"CurrentRigB", "IC-7300", "none"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.blocking);
        Started s;
        int shown = 0;
        s.fakeExpressSetup(shown);
        WritableRig(s.f.g).sRigModel = QStringLiteral("none");
        s.f.setSetting(c.key, QLatin1String(c.blocking));
        // Set once for both ticks. The tick that is blocked must not use up the chance, or the
        // changed setting would come too late.
        s.w->tick().s.bRigOKPending = true;
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(shown, 0);
        s.f.setSetting(c.key, QLatin1String(c.allowing));
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(shown, 1);
    }
}

TEST(MainTick, NoExpressSetupWhileTheProgramCloses)
{
    Started s;
    int shown = 0;
    s.fakeExpressSetup(shown);
    WritableRig(s.f.g).sRigModel = QStringLiteral("none");
    s.w->tick().s.bRigOKPending = true;
    // The same conditions as for a normal showing, with only the shutdown flag on top. The tick
    // must put the set-up off and not drop it, for it has to come once the flag is down again.
    s.f.g.ShuttingDown = true; // e.g. while the exit backup runs
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(shown, 0);
    s.f.g.ShuttingDown = false; // the backup was refused: the program goes on
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(shown, 1);
}

TEST(MainTick, HourlyBackupOfferAndQsoStatusPostedEveryFourthSecond)
{
    Started s;
    s.f.g.BackupAutoType = 1;
    s.f.g.VelorinLive = true;
    int offers = 0, flashes = 0;
    s.w->hooks.offerLogbookBackup = [&offers] { ++offers; };
    WebFake(*s.w).on.sendFlash = [&flashes] { ++flashes; };
    QDateTime clock = s.w->tick().s.LastBackupOffer;
    // Moves on to the next full minute. From 10:20:35.250, for example, 60000 - 35000 - 250 =
    // 24750 milliseconds lead to 10:21:00.000. The nine ticks then see the seconds 0 to 8, which
    // makes the count of posts certain.
    clock = clock.addMSecs(60000 - clock.time().second() * 1000 - clock.time().msec());
    TestClockOf(s.w->tick()).on.now = [&clock] { return clock; };
    s.f.g.TimeZone.useOffset(0);
    s.w->internet().setLiveStatus(4); // QSO
    for (int i = 0; i < 9; ++i) {
        s.w->tick().Timer1_Timer();
        clock = clock.addSecs(1);
    }
    EXPECT_EQ(flashes, 2) << "seconds 4 and 8 of 0 to 8";
    EXPECT_EQ(offers, 0);
    // The clock already stands nine seconds on, so this puts it more than an hour past the last
    // offer. Two ticks follow: the first offers the backup, the second must not offer it again.
    clock = clock.addSecs(3600);
    s.w->tick().Timer1_Timer();
    clock = clock.addSecs(1);
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(offers, 1);
}

// The web spots are due as soon as more minutes than the interval have
// passed, not a whole minute later; while the window hold is on the poll is
// only put off.
TEST(MainTick, WebSpotsAreDueOnceTheIntervalHasPassed)
{
    Started s;
    s.f.g.WebClusterUpdateIntervalMins = 7;
    s.f.g.AutoWebUpdate = true;
    QDateTime clock = s.w->tick().s.LastBackupOffer;
    TestClockOf(s.w->tick()).on.now = [&clock] { return clock; };
    QSignalSpy due(s.f.g.SpotList.get(), &SpotListState::spotsDue);
    // The last update is set by hand, which gives the due time exactly: seven minutes are 420
    // seconds, so second 420 is not yet due and second 421 is.
    const QDateTime last = clock.addSecs(1);
    s.f.g.SpotList->setLastUpdate(last);
    const auto tickAt = [&](int secondsAfterLast) {
        clock = last.addSecs(secondsAfterLast);
        s.w->tick().Timer1_Timer();
    };
    tickAt(420);
    EXPECT_EQ(due.size(), 0) << "seven minutes are not more than seven";
    tickAt(421);
    ASSERT_EQ(due.size(), 1);
    // The update time moves to the moment of the signal and not to that of the arrival of spots,
    // so the next interval counts from here.
    EXPECT_EQ(s.f.g.SpotList->lastUpdate(), clock);

    s.f.g.SpotList->setWindowHold(true);
    const QDateTime held = clock;
    // Counted from the last signal and not from `last`, which is why tickAt isn't used. The poll
    // is due by time, but the window hold keeps the signal back; the update time still moves on,
    // so a whole interval has to pass before the next try.
    clock = held.addSecs(421);
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(due.size(), 1);
    EXPECT_EQ(s.f.g.SpotList->lastUpdate(), clock);
}

// A click of the mouse on a pane, sent through the window system to the
// pane in the shown main window, acts once.
TEST(StatusPaneClick, ARealClickOnEachPaneActsOnce)
{
    Started s;
    QStringList shown;
    s.w->messageBox = [&shown](const QString &text, int, int) {
        shown << text;
        return int(QMessageBox::No);
    };
    int netAsked = 0;
    // Takes the question and leaves it unanswered, so the net pane has no box to show; its click
    // is proved by the count at the end.
    s.w->hooks.activeConnection = [&netAsked](const std::function<void(bool)> &) { ++netAsked; };
    // These values choose the branch each pane takes: live status off, a TNC that is not
    // connected, no Telnet entry and a radio that is online. The box texts in the table depend on
    // them.
    s.f.g.VelorinLive = false;
    s.f.g.TNCModel = QStringLiteral("KPC3");
    s.f.g.TelnetURL.clear();
    WritableRig(s.f.g).sRigModel = QStringLiteral("IC-7300");
    WritableRig(s.f.g).bServerReady = true;
    WritableRig(s.f.g).bRadioOK = true;
    s.w->resize(1200, 700);
    s.w->show();
    // A mouse event reaches a pane only where it really lies, so the window has to be on screen
    // and laid out before the first click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.w.get()));
    QSignalSpy clicks(&s.w->statusPanes(), &MainStatusBar::paneClicked);
    const struct
    {
        int pane;
        QStringList boxes;
    } panes[] = {
        {MainStatusBar::Frequency, {}},
        {MainStatusBar::Net, {}}, // asked of the connection check, once
        {MainStatusBar::Live, {QStringLiteral("VelorinLive is off. Do you want it enabled?")}},
        {MainStatusBar::Telnet, {QStringLiteral("Telnet URL not specified.")}},
        {MainStatusBar::Tnc, {QStringLiteral("TNC (KPC3) is offline.\n\nRestart TNC?")}},
        {MainStatusBar::Radio, {QStringLiteral("Rig (IC-7300) is online.")}},
        {MainStatusBar::Date, {}},
        {MainStatusBar::Time, {}},
        {MainStatusBar::CapsLock, {}},
        {MainStatusBar::NumLock, {}},
    };
    for (const auto &p : panes) {
        SCOPED_TRACE(p.pane);
        shown.clear();
        clicks.clear();
        StatusPane *pane = s.w->statusPanes().pane(p.pane);
        ASSERT_TRUE(pane);
        ASSERT_TRUE(pane->isVisible());
        QTest::mouseClick(pane, Qt::LeftButton, {}, pane->rect().center());
        ASSERT_EQ(clicks.size(), 1);
        EXPECT_EQ(clicks.at(0).at(0).toInt(), p.pane);
        EXPECT_EQ(shown, p.boxes);
        // The right and the middle button are no click of the pane.
        shown.clear();
        for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton})
            QTest::mouseClick(pane, other, {}, pane->rect().center());
        // Nor is a press dragged off the pane before it is let go.
        QTest::mousePress(pane, Qt::LeftButton, {}, pane->rect().center());
        // The point (-3, -3) lies outside the pane's upper left corner. The press began on the
        // pane, but letting go outside must not count, so the signal count stays at the one real
        // click.
        QTest::mouseRelease(pane, Qt::LeftButton, {}, QPoint(-3, -3));
        EXPECT_EQ(clicks.size(), 1);
        EXPECT_TRUE(shown.isEmpty());
    }
    EXPECT_EQ(netAsked, 1);
}

TEST(StatusPaneClick, NetPaneAsksWithoutWaitingAndOnlyOnceAtATime)
{
    Started s;
    QStringList shown;
    s.w->messageBox = [&shown](const QString &text, int, int) {
        shown << text;
        return int(QMessageBox::Cancel);
    };
    // Keeps the answers to be given later, so the test decides when the connection check ends and
    // can click again while it is still open.
    std::vector<std::function<void(bool)>> asked;
    s.w->hooks.activeConnection = [&asked](std::function<void(bool)> answer) {
        asked.push_back(std::move(answer));
    };
    const QString connectedText = QStringLiteral("Velorin is connected to the Internet.");
    const struct
    {
        bool connected;
        QStringList boxes;
    } cases[] = {{true, {connectedText}},
                 // not connected: the offer to connect, declined here
                 {false, {QStringLiteral("Velorin is not connected to the Web.\n\nConnect now?")}}};
    s.w->internet().setOffline(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connected);
        asked.clear();
        shown.clear();
        s.w->StatusBar_PaneClick(MainStatusBar::Net);
        s.w->StatusBar_PaneClick(MainStatusBar::Net); // while the answer is awaited
        // Two clicks and one question: the second click is dropped while the first still waits, so
        // no second box can come up for it.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(shown.isEmpty()) << "nothing shown before the answer";
        asked[0](c.connected);
        EXPECT_EQ(shown, c.boxes);
        s.w->StatusBar_PaneClick(MainStatusBar::Net); // answered: may ask again
        EXPECT_EQ(asked.size(), 2u);
        // The second question is answered too. Left open, it would make the next case's first
        // click be dropped as a repeat.
        asked[1](c.connected);
    }
}

TEST(MainTick, ChangedCallbookHandsTheCallsignControlItsSettingsOnceTheSettingsClose)
{
    Started s;
    int inits = 0;
    ServerFake(*s.w).on.initPellum = [&] { ++inits; };
    QStringList firstPages;
    // Plays the settings dialog from opening to closing within one call. The tick in the middle
    // finds the changed callbook but also the open dialog, and must leave the flag set for later.
    s.w->hooks.stationSettings = [&](const QString &page) {
        firstPages << page;
        s.f.g.SettingsDialogOpen = true;
        s.f.g.CallbookChanged = true;
        s.w->tick().Timer1_Timer(); // paused while the dialog is open
        s.f.g.SettingsDialogOpen = false;
    };
    const int before = inits;
    s.w->commandBars().action(CommandId::StationSettings)->trigger();
    EXPECT_EQ(firstPages, QStringList{QString()});
    EXPECT_EQ(inits, before);
    // The first tick after the dialog hands over the settings and clears the flag. The tick after
    // that finds it cleared, so the count rises by one in all.
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(inits, before + 1);
    EXPECT_FALSE(s.f.g.CallbookChanged);
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(inits, before + 1);
}

TEST(MainTick, SpokenStepsAndTheFldigiPoll)
{
    Started s;
    QStringList said;
    int polls = 0;
    TestWindowSpeech &speech = SpeechFake(*s.w);
    TestFrameLinks &frame = FrameFake(*s.w);
    speech.on.speakActiveWindow = [&](const QString &c) { said << QStringLiteral("window ") + c; };
    speech.on.speakCurrentRig = [&] { said << QStringLiteral("rig"); };
    speech.on.speakRigFrequency = [&] { said << QStringLiteral("frequency"); };
    frame.on.pollFldigi = [&] { ++polls; };
    TestLinksOf(s.w->tick()).on.activeCaption = [] { return QStringLiteral("Log - Main"); };
    s.f.g.Sound.setSpeechAvailable(true);
    s.f.g.SpeakControl = QStringLiteral("|awc||rs|");
    WritableRig(s.f.g).sRigModel = QStringLiteral("fldigi");
    WritableRig(s.f.g).sRadioLetter = QStringLiteral("A");
    WritableRig(s.f.g).lFrequency = 1402500;
    s.w->tick().Timer1_Timer();
    // The second tick tells the two kinds of step apart: the poll of fldigi runs on each tick and
    // reaches two, while window, radio and frequency are spoken only on a change and stay at one
    // each.
    s.w->tick().Timer1_Timer(); // nothing changed: nothing said again
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(said, (QStringList{"window Log - Main", "rig", "frequency"}));
    WritableRig(s.f.g).lFrequency = 702000;
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(said.last(), QStringLiteral("frequency"));
    // The three of the first tick and one for the new frequency; neither the window nor the radio
    // is spoken again because of it.
    EXPECT_EQ(said.size(), 4);
    // What the box with the focus holds is read out when it changes.
    speech.on.speakQueued = [&](const QString &text) { said << QStringLiteral("value ") + text; };
    QWidget form;
    auto *box = new QLineEdit(QStringLiteral("DL1ABC"), &form);
    form.show();
    // Without an active window the application has no focus widget, and the tick would find no box
    // to read.
    QApplication::setActiveWindow(&form);
    box->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }));
    s.w->tick().Timer1_Timer();
    s.w->tick().Timer1_Timer();
    // Two ticks and one new entry: the box's text is read when the focus comes to it and kept, so
    // it is spoken again only when it differs, as with DL1ABD below.
    EXPECT_EQ(said.size(), 5);
    EXPECT_EQ(said.last(), QStringLiteral("value DL1ABC"));
    box->setText(QStringLiteral("DL1ABD"));
    s.w->tick().Timer1_Timer();
    EXPECT_EQ(said.last(), QStringLiteral("value DL1ABD"));
}

TEST(MainTick, TheBandSpotterHasTheFocusWhileItIsTheActiveWindow)
{
    Started s;
    QString active = QStringLiteral("Form62");
    TestLinksOf(s.w->tick()).on.activeFormName = [&active] { return active; };
    // Set beforehand so that the first tick has something to clear; a value that was false from
    // the start would prove nothing.
    s.f.g.BandSpotters.setActive(true);
    s.w->tick().Timer1_Timer();
    EXPECT_FALSE(s.f.g.BandSpotters.active()) << "no band spotter open";
    s.f.g.BandSpotters.opened(true);
    active = QStringLiteral("Form79");
    s.w->tick().Timer1_Timer();
    EXPECT_TRUE(s.f.g.BandSpotters.active());
    s.f.g.SpotList->setHold(true); // the step runs before the held spots end the tick
    // Form23 is no band spotter, so the focus must be given up even with the spots held. If this
    // step came after the hold, the band spotter would keep a focus it has lost.
    active = QStringLiteral("Form23");
    s.w->tick().Timer1_Timer();
    EXPECT_FALSE(s.f.g.BandSpotters.active());
}

TEST(MainTick, ADymoSheetClosesTheLabelDesigner)
{
    Started s;
    int closes = 0;
    ReplaceTickRequest(s.w->tick(), &MainTick::closeLabelDesigner, [&closes] { ++closes; });
    // Both conditions are needed: the designer is loaded and the sheet size is 2. Each of the
    // other rows misses one of them and must close nothing.
    const struct
    {
        bool loaded;
        qint16 sheet;
        int closes;
    } cases[] = {{true, 2, 1}, {true, 0, 0}, {true, 1, 0}, {false, 2, 0}};
    for (const auto &c : cases) {
        closes = 0;
        s.f.g.Report.setLabelDesignerLoaded(c.loaded);
        s.f.g.Reports.setLabelSheetSize(c.sheet);
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(closes, c.closes) << c.loaded << " " << c.sheet;
    }
}

// Once the packet-node server has answered, the tick opens its port, or
// lets the port go with a word for each radio on the same port.
TEST(MainTick, PacketNodePortIsSetUpUnlessARadioUsesIt)
{
    struct Case
    {
        const char *name;
        QStringList radioPorts; // radios A, B and C
        QStringList boxes;
        int setUps;
    };
    const QString port = QStringLiteral("/dev/ttyUSB1");
    const auto conflict = [&](const char *letter) {
        return QStringLiteral("TNC on port ") + port +
               QStringLiteral(" disconnected due to port conflict with radio ") +
               QLatin1String(letter) + QLatin1Char('.');
    };
    // A port of "none" takes part in no conflict. Where two radios use the TNC's port, each gets a
    // box of its own, in the order of their letters.
    const Case cases[] = {
        {"own port", {"/dev/ttyUSB0", "none", "/dev/ttyS0"}, {}, 1},
        {"radio B", {"/dev/ttyUSB0", port, "none"}, {conflict("B")}, 0},
        {"radios A and C", {port, "none", port}, {conflict("A"), conflict("C")}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Started s;
        ASSERT_TRUE(s.f.g.StationReady);
        int setUps = 0;
        QStringList spoken;
        ClusterFake(*s.w).on.setUpTncPort = [&] { ++setUps; };
        SpeechFake(*s.w).on.speakDialog = [&](const QString &text, bool, bool) { spoken << text; };
        for (int i = 0; i < 3; ++i)
            s.f.g.Rigs[i].RigPort = c.radioPorts[i];
        s.f.g.TNCPort.choose(port);
        s.f.boxes.clear();
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(setUps, 0) << "not before the server has answered";
        // Two ticks follow the server's answer. The pending set-up must be used up by the first,
        // so that the port is opened once, or the conflict told once, and not again on the second.
        s.w->tick().packetNodeAnswered();
        s.w->tick().Timer1_Timer();
        s.w->tick().Timer1_Timer();
        EXPECT_EQ(setUps, c.setUps);
        EXPECT_EQ(s.f.boxes, c.boxes);
        EXPECT_EQ(spoken, c.boxes);
        // After a conflict the port in use reads "none", while the port the operator chose is kept
        // apart from it. The checks on saving below rest on this difference.
        EXPECT_EQ(s.f.g.TNCPort.port(), c.boxes.isEmpty() ? port : QStringLiteral("none"));
        EXPECT_FALSE(s.w->tick().tncPortPending());
        // The port is let go for this run only: the exit keeps it stored.
        ASSERT_TRUE(s.w->SaveGlobalSettings());
        EXPECT_EQ(StoredSetting(*s.f.g.Settings, QStringLiteral("TNCPort")), port);
        // A second set of globals stands for the next start of the program: the saved text is put
        // into its field just as a stored setting is, and must give the full port again.
        Globals next;
        ASSERT_TRUE(SetSettingField(*GlobalSettingKey(QStringLiteral("TNCPort")), next,
                                    StoredSetting(*s.f.g.Settings, QStringLiteral("TNCPort"))));
        EXPECT_EQ(next.TNCPort.port(), port) << "the next start opens it again";
        // A port the operator chooses again counts at once.
        s.f.g.TNCPort.choose(port);
        EXPECT_EQ(s.f.g.TNCPort.port(), port);
    }
}

// The port conflict's warning does not hold the tick: the port is let go
// and the next ticks run while the box is still on screen.
TEST(MainTick, APortConflictWarningDoesNotHoldTheTick)
{
    Started s;
    MainTick &t = s.w->tick();
    const QString port = QStringLiteral("/dev/ttyUSB1");
    s.f.g.Rigs[0].RigPort = port;
    s.f.g.TNCPort.choose(port);
    t.packetNodeAnswered();
    // Puts the real, modal notice box in place of the recorder, because the test is about what
    // goes on while such a box is on screen.
    s.w->noticeBox = s.f.windowNotice;
    s.w->show();
    QSignalSpy refreshes(&t, &MainTick::refreshCommandStates);
    QString portWhileShown;
    // Minus one stays only if the box never came up, which keeps that case apart from a box during
    // which no tick got through.
    int refreshesWhileShown = -1;
    // Has to exist before the tick that brings the box up. It waits for a message box whose text
    // speaks of the port conflict, does its work while the box is open and then presses OK.
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) { return box.text().contains(QStringLiteral("port conflict")); },
        [&](QMessageBox &box) {
            portWhileShown = s.f.g.TNCPort.port();
            // The tick is run from inside the open box, so it has to bear being entered again.
            // Twelve ticks are enough to hold at least one command refresh, which comes once in
            // ten.
            for (int i = 0; i < 12; ++i)
                t.Timer1_Timer();
            refreshesWhileShown = int(refreshes.count());
            box.button(QMessageBox::Ok)->click();
        });
    t.Timer1_Timer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, 5000));
    EXPECT_EQ(portWhileShown, QStringLiteral("none"));
    EXPECT_GT(refreshesWhileShown, 0);
}

// Once every server has answered, the program goes online when the
// operator wants that at start, and only then.
TEST(MainTick, ConnectOnStartGoesOnlineOnceTheServersHaveAnswered)
{
    for (const bool connectOnStart : {false, true}) {
        SCOPED_TRACE(connectOnStart);
        // Built without Started, since the setting must be stored before the window starts and
        // reads it, and the fakes must be in place before the start to see a dial made during it.
        MainWindowFixture f;
        f.setSetting("ConnectOnStart", connectOnStart ? "True" : "False");
        auto w = f.makeWindow();
        int dials = 0;
        QStringList order;
        ServerFake(*w).on.connectToInternet = [&](std::function<void(bool)> done) {
            ++dials;
            order << QStringLiteral("dial");
            if (done)
                done(true);
        };
        // The web server hears of the connection before the dial-up.
        QObject::connect(&w->tick(), &MainTick::webConnectionStatus, w.get(), [&](bool on) {
            order << QStringLiteral("web status ") + QString::number(on);
        });
        f.start(*w, 6);
        ASSERT_EQ(f.g.ConnectOnStart, connectOnStart);
        ASSERT_TRUE(f.g.StationReady);
        // More ticks after everything has been answered: a second dial would show here, as the
        // program may go online by itself only once.
        for (int i = 0; i < 3; ++i)
            w->tick().Timer1_Timer();
        EXPECT_EQ(dials, connectOnStart ? 1 : 0);
        const QStringList expected =
            connectOnStart ? QStringList{"web status 1", "dial"} : QStringList{};
        EXPECT_EQ(order, expected);
    }
}

namespace {

// The names must match the entries of the expected lists in the order test below. The switch has
// no default branch, so a compiler can point out an enumerator that was left out; a value outside
// the enumeration gives an empty name.
const char *StepName(RadioTickStep step)
{
    switch (step) {
    case RadioTickStep::NewDXFocus:
        return "radio focus";
    case RadioTickStep::CwHoldStart:
        return "CW hold start";
    case RadioTickStep::CwHoldRelease:
        return "CW hold release";
    case RadioTickStep::Rotor:
        return "rotor";
    }
    return "";
}

// A started window in which every step of the tick has work, each telling
// `done` when it runs.
struct BusyTick
{
    Started s;
    QStringList done;
    bool reopenOpens = false;
    bool dxAtlasFails = false;

    BusyTick()
    {
        Globals &g = s.f.g;
        TestRadioStages &radio = RadioFake(*s.w);
        TestWindowSpeech &speech = SpeechFake(*s.w);
        TestFrameLinks &frame = FrameFake(*s.w);
        TestStationWebLinks &web = WebFake(*s.w);
        TestClusterLinks &cluster = ClusterFake(*s.w);
        TestServerStages &servers = ServerFake(*s.w);
        MainTick &t = s.w->tick();
        radio.on.radioTick = [this](RadioTickStep step) { done << QLatin1String(StepName(step)); };
        ReplaceTickRequest(t, &MainTick::openWindow,
                           [this](const QString &name) { done << QStringLiteral("open ") + name; });
        TestLinksOf(t).on.activeFormName = [this] {
            done << QStringLiteral("band spotter");
            return QStringLiteral("Form23");
        };
        // Marks the set-up as open and drops the callback, so in this window it stays open for
        // good and the tick ends here.
        radio.on.expressSetup = [this, &g](std::function<void(bool)>) {
            done << QStringLiteral("express");
            g.bExpressSetupOpen = true;
        };
        speech.on.speakCurrentRig = [this] { done << QStringLiteral("rig spoken"); };
        radio.on.setUpRig = [this] {
            done << QStringLiteral("set up rig");
            return 1;
        };
        web.on.sendFlash = [this] { done << QStringLiteral("clock"); };
        radio.on.radioConfirmed = [this] { done << QStringLiteral("radio confirmed"); };
        cluster.on.setUpTncPort = [this] { done << QStringLiteral("packet node"); };
        servers.on.initPellum = [this] { done << QStringLiteral("callsign control"); };
        TestLinksOf(t).on.closeSplash = [this] { done << QStringLiteral("splash closed"); };
        // The returned value tells the tick whether a window was reopened. A true ends the tick at
        // this point, which leaves the remaining steps for a later one.
        TestLinksOf(t).on.reopenStep = [this] {
            done << QStringLiteral("reopen");
            return reopenOpens;
        };
        QObject::connect(&t, &MainTick::webConnectionStatus, &t, [this](bool connected) {
            done << QStringLiteral("web status ") + QString::number(connected);
        });
        servers.on.connectToInternet = [this](std::function<void(bool)>) {
            done << QStringLiteral("online");
        };
        radio.on.setSignalMeterOn = [this](bool) { done << QStringLiteral("S-meter"); };
        frame.on.updateMainCaption = [this] { done << QStringLiteral("caption"); };
        // The step is written down before the throw, so the list is the same with and without the
        // failure, and a missing rotor or label designer entry shows that the failure ended the
        // tick.
        frame.on.followFocusOnDXAtlas = [this](const QString &) {
            done << QStringLiteral("DX Atlas");
            if (dxAtlasFails)
                throw std::runtime_error("DX Atlas is gone");
        };
        ReplaceTickRequest(t, &MainTick::closeLabelDesigner,
                           [this] { done << QStringLiteral("label designer"); });

        g.BandSpotters.opened(false);
        // Pending with two ticks already counted, so the very next tick is the third and opens the
        // map.
        t.s.bOpenMap = {true, 2};
        g.Sound.setSpeechAvailable(true);
        WritableRig(g).sRadioLetter = QStringLiteral("A");
        WritableRig(g).sRigModel = QStringLiteral("IC-7300");
        WritableRig(g).sRigPort = QStringLiteral("/dev/ttyUSB0");
        // A radio that is not OK, a retry time of 0 and a monotonic clock at 100 together make the
        // set-up due in the first tick.
        WritableRig(g).bRadioOK = false;
        t.s.lRigRetryAt = 0;
        TestClockOf(t).on.monotonicSeconds = [] { return qint64(100); };
        g.VelorinLive = true;
        s.w->internet().setLiveStatus(0);
        // No clock second is -1, so the tick takes the current second for a new one and runs its
        // clock step.
        t.s.vLastSecond = -1;
        t.s.bStartLogEdit = true;
        t.s.bRigOKPending = true;
        g.TNCPort.choose(QStringLiteral("/dev/ttyUSB1"));
        t.packetNodeAnswered();
        g.CallbookChanged = true;
        t.s.bStartupPending = true;
        g.OpenWindowsOnStart = true;
        // Nothing is loading and each server has answered, but the confirmation is still to come.
        // That opens the way for the later steps, from reopening the windows to going online and
        // switching the S-meter.
        t.s.bWindowLoading = false;
        t.s.bServersConfirmed = false;
        t.s.bRigOK = t.s.bWebOK = t.s.bTNCOK = true;
        g.ConnectOnStart = true;
        g.focus().setCall(QStringLiteral("DL1ABC"));
        g.Report.setLabelDesignerLoaded(true);
        g.Reports.setLabelSheetSize(2);
    }
};

} // namespace

// The steps of one tick come in their fixed order; held spots, the express
// set-up and a window reopened end the tick where they come; a failing
// station step still leaves the rotor and the label designer their turn.
TEST(MainTick, StepsComeInTheirOrderAndEndTheTickWhereTheyHold)
{
    // These four steps come ahead of the check for held spots, so they stand in the expected list
    // of each case. The later steps depend on how the tick ends.
    const QStringList early = {"radio focus", "CW hold start", "band spotter", "CW hold release"};
    const QStringList rest = {"open OpenMap",
                              "rig spoken",
                              "clock",
                              "open OpenAdvancedLog",
                              "radio confirmed",
                              "packet node",
                              "callsign control",
                              "splash closed",
                              "reopen",
                              "web status 1",
                              "online",
                              "S-meter",
                              "caption",
                              "DX Atlas",
                              "rotor",
                              "label designer"};
    // Cut just behind "reopen", so the step that ends the tick is still in the list: it stands at
    // index 8, which gives nine entries.
    const QStringList untilReopen = rest.mid(0, rest.indexOf(QStringLiteral("reopen")) + 1);
    enum class Stop { None, SpotsHeld, NoRadio, WindowReopened, DXAtlasFails };
    // The radio's set-up starts in its place and runs in a later turn of
    // the event loop, so the tick never waits on the radio server.
    const struct
    {
        Stop stop;
        QStringList steps;
        bool setUpStarted;
    } cases[] = {
        {Stop::None, early + rest, true},
        {Stop::SpotsHeld, early, false},
        {Stop::NoRadio, early + QStringList{"express"}, false},
        {Stop::WindowReopened, early + untilReopen, true},
        {Stop::DXAtlasFails, early + rest, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.stop));
        // One busy window for each case and one tick in it. The steps use up their flags as they
        // run, so a second tick would give a different list.
        BusyTick b;
        b.s.f.g.SpotList->setHold(c.stop == Stop::SpotsHeld);
        b.reopenOpens = c.stop == Stop::WindowReopened;
        b.dxAtlasFails = c.stop == Stop::DXAtlasFails;
        if (c.stop == Stop::NoRadio)
            WritableRig(b.s.f.g).sRigModel = QStringLiteral("none");
        b.s.w->tick().Timer1_Timer();
        EXPECT_EQ(b.done, c.steps);
        // Only now does the queued set-up of the radio run. Its entry must come behind all the
        // steps of the tick, and must be missing where the tick ended before the radio's turn.
        QCoreApplication::processEvents();
        EXPECT_EQ(b.done, c.steps + (c.setUpStarted ? QStringList{"set up rig"} : QStringList{}));
    }
}

TEST(StatusPane, TheLabelShowsTheLastTextAndPictureWhateverOrderTheyCameIn)
{
    QStatusBar statusBar;
    MainStatusBar bar(&statusBar);
    bar.CreateStatusPanes();
    // The same pane object is watched through all the steps, so anything left over from an earlier
    // text or picture would show in it.
    const StatusPane *net = bar.pane(MainStatusBar::Net);
    ASSERT_NE(net, nullptr);
    struct Step
    {
        PanePicture picture; // None: the text alone
        const char *text;    // null: the picture alone
    };
    // The tick sets a pane to what it shows most of the time, then a change.
    const Step steps[] = {{PanePicture::On, "Net OK"},        {PanePicture::On, "Net OK"},
                          {PanePicture::Off, nullptr},        {PanePicture::None, "Net <Waiting>"},
                          {PanePicture::On, "Net <Waiting>"}, {PanePicture::None, "Net OK"}};
    PanePicture picture = PanePicture::Neutral;
    QString text;
    for (const Step &step : steps) {
        if (step.picture != PanePicture::None)
            bar.setPanePicture(MainStatusBar::Net, picture = step.picture);
        if (step.text)
            bar.setPaneText(MainStatusBar::Net, text = QLatin1String(step.text));
        EXPECT_EQ(bar.paneText(MainStatusBar::Net), text);
        EXPECT_EQ(bar.panePicture(MainStatusBar::Net), picture);
        // A new bar that gets only the final picture and text serves as the measure: the pane with
        // a history must look the same as one that was set once.
        QStatusBar freshBar;
        MainStatusBar fresh(&freshBar);
        fresh.CreateStatusPanes();
        fresh.setPanePicture(MainStatusBar::Net, picture);
        fresh.setPaneText(MainStatusBar::Net, text);
        EXPECT_EQ(net->text(), fresh.pane(MainStatusBar::Net)->text()) << text.toStdString();
        EXPECT_EQ(net->picture(), fresh.pane(MainStatusBar::Net)->picture()) << text.toStdString();
        // Shown as typed: no markup is made of it.
        EXPECT_EQ(net->text(), text);
        EXPECT_EQ(net->picture(), picture);
    }
}
