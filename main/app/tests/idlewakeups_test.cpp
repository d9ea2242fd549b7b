// The wired program at rest: with only its main window, after each of several
// starts, the window thread is woken by its main tick alone; in the layout of
// a first start a showing clock adds its second and paints its face alone.
// Counted in process (timer events and paints by receiver, and the thread's
// own count of the times it slept and was woken), not timed.
#include "main/app/tests/wiredstart.h"
#include "main/core/focuscallstate.h"
#include "main/core/widgets/sightclock.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/spots/manager/headerclock.h"
#include "main/spots/manager/spotmanager.h"
#include "testsupport/waitfor.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QTimerEvent>

namespace {

// What woke the window thread while it counted: timer events by receiver,
// and each return from a wait of the event loop.
class WakeCount : public QObject
{
public:
    WakeCount()
    {
        m_switchesAtStart = VoluntarySwitches();
        qApp->installEventFilter(this);
    }
    ~WakeCount() override { qApp->removeEventFilter(this); }

    int timerEvents() const
    {
        int n = 0;
        for (const int c : byReceiver)
            n += c;
        return n;
    }
    QString receivers() const
    {
        QStringList out;
        for (auto it = byReceiver.cbegin(); it != byReceiver.cend(); ++it)
            out << it.key() + QLatin1Char(' ') + QString::number(it.value());
        return out.join(QStringLiteral(", "));
    }

    // The times the window thread slept and was woken, as the kernel
    // counts them for it.
    int wakes() const { return int(VoluntarySwitches() - m_switchesAtStart); }
    static qint64 VoluntarySwitches()
    {
        QFile status(QStringLiteral("/proc/thread-self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        return 0;
    }
    QMap<QString, int> byReceiver;
    // Paints by widget, a paint of a widget inside the counted ones by
    // the nearest named one.
    QMap<QString, int> paints;
    // The widest part of each widget a paint covered.
    QMap<QString, int> widestPaint;
    QObject *ignored = nullptr;
    int updateRequests = 0;
    QString paintList() const
    {
        QStringList out;
        for (auto it = paints.cbegin(); it != paints.cend(); ++it)
            out << it.key() + QLatin1Char(' ') + QString::number(it.value());
        return out.join(QStringLiteral(", "));
    }

protected:
    qint64 m_switchesAtStart = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++updateRequests;
        if (event->type() == QEvent::Paint) {
            const QString name = QString::fromLatin1(watched->metaObject()->className()) +
                                 QLatin1Char('/') + watched->objectName();
            ++paints[name];
            int &widest = widestPaint[name];
            widest = std::max(widest, static_cast<QPaintEvent *>(event)->rect().width());
        }
        if (event->type() == QEvent::Timer && watched != ignored && watched->thread() == thread()) {
            QString name = QString::fromLatin1(watched->metaObject()->className());
            if (!watched->objectName().isEmpty())
                name += QLatin1Char('/') + watched->objectName();
            if (watched->parent())
                name += QStringLiteral(" in ") +
                        QString::fromLatin1(watched->parent()->metaObject()->className());
            const int id = static_cast<QTimerEvent *>(event)->timerId();
            for (const auto &t : QAbstractEventDispatcher::instance()->registeredTimers(watched))
                if (t.timerId == id)
                    name += QStringLiteral(" every ") + QString::number(t.interval) +
                            QStringLiteral(" ms");
            ++byReceiver[name];
        }
        return false;
    }
};

// The layouts that were asked for while it counted, by widget.
class LayoutCount : public QObject
{
public:
    LayoutCount() { qApp->installEventFilter(this); }
    ~LayoutCount() override { qApp->removeEventFilter(this); }
    QMap<QString, int> requests;
    QString list() const
    {
        QStringList out;
        for (auto it = requests.cbegin(); it != requests.cend(); ++it)
            out << it.key() + QLatin1Char(' ') + QString::number(it.value());
        return out.join(QStringLiteral(", "));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++requests[QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char('/') +
                       watched->objectName()];
        return false;
    }
};

constexpr int kIdleStarts = 6;
constexpr int kIdleCountMs = 3000;

} // namespace

// The main tick runs twice a second; nothing else may keep the window thread
// awake once the start is over, whichever way the servers' answers came in.
TEST(IdleWakeUps, AfterEachStartOnlyTheMainTickWakesTheWindowThread)
{
    REQUIRE_CLEAN_SESSION_BUS();
    for (int run = 0; run < kIdleStarts; ++run) {
        SCOPED_TRACE(run);
        auto start = std::make_unique<WiredStart>();
        start->skipExpressSetup();
        // The main window only: no window of the first start reopens.
        start->g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                                QStringLiteral("False"));
        start->window->load();
        ASSERT_FALSE(start->window->startupFailed()) << start->trace().toStdString();
        ASSERT_TRUE(start->comesReady());
        // The start's own steps (the reopening, the one-off repairs) end.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !start->window->tick().startStepWaiting(); }, kWaitMs));
        QTest::qWait(1500);
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());

        WakeCount count;
        QEventLoop rest;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &rest, &QEventLoop::quit);
        count.ignored = &end;
        end.start(kIdleCountMs);
        rest.exec();

        // Two ticks a second, one more for the tick already due at the
        // start of the count; anything else fires at most once (a due
        // time), never again and again; the thread sleeps between.
        const int ticks = 2 * kIdleCountMs / 1000 + 1;
        for (auto it = count.byReceiver.cbegin(); it != count.byReceiver.cend(); ++it)
            EXPECT_LE(it.value(), it.key().contains(QLatin1String("Timer1 in")) ? ticks : 1)
                << count.receivers().toStdString();
        EXPECT_LE(count.wakes(), ticks + 2) << count.receivers().toStdString();
        start->window->close();
        start.reset();
        ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs)) << "the servers did not end";
    }
}

// What woke the window thread and what was painted in one count at rest.
// A count never spans the turn of a minute: the windows' HHMM boxes and the
// status bar's UTC time are then rightly painted anew.
std::unique_ptr<WakeCount> CountAtRest()
{
    // What is already queued (a paint asked for) is not the rest.
    EXPECT_TRUE(velorin::testing::DrainPostedEvents());
    // A busy machine can stretch a count over the turn: it is counted again.
    for (int attempt = 0;; ++attempt) {
        const int second = QTime::currentTime().second();
        if (second >= 60 - kIdleCountMs / 1000 - 2)
            QTest::qWait((61 - second) * 1000);
        const int minute = QTime::currentTime().minute();
        auto count = std::make_unique<WakeCount>();
        QEventLoop rest;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &rest, &QEventLoop::quit);
        count->ignored = &end;
        end.start(kIdleCountMs);
        rest.exec();
        if (QTime::currentTime().minute() == minute || attempt == 3)
            return count;
    }
}

// The status bar's date and time: a count that saw them change saw the bar
// rightly laid out at the turn of a minute.
QString ClockPanes(const MDIForm1 &window)
{
    const velorin::MainStatusBar &bar = window.statusPanes();
    return bar.paneText(velorin::MainStatusBar::Date) + QLatin1Char(' ') +
           bar.paneText(velorin::MainStatusBar::Time);
}

// The wired program started as a first start lays it out, on a screen wide
// enough for the DX Spot Manager beside the main window.
::testing::AssertionResult StartsInTheFirstStartsLayout(WiredStart &start)
{
    start.skipExpressSetup();
    start.window->resize(1400, 900);
    start.window->load();
    if (start.window->startupFailed())
        return ::testing::AssertionFailure() << start.trace().toStdString();
    if (!start.comesReady())
        return ::testing::AssertionFailure() << "the station never came ready";
    return ::testing::AssertionSuccess();
}

// The log window opened from the first start's layout once the spot manager
// has reopened there.
::testing::AssertionResult OpensTheLogWindow(WiredStart &start, velorin::Form23 *&log)
{
    using velorin::spots::manager::Form6;
    if (!QTest::qWaitFor([&] { return start.window->findChild<Form6 *>(); }, kWaitMs))
        return ::testing::AssertionFailure() << "the spot manager did not reopen";
    // The start's own steps (the reopening) end first.
    if (!QTest::qWaitFor([&] { return !start.window->tick().startStepWaiting(); }, kWaitMs) ||
        !velorin::testing::DrainPostedEvents())
        return ::testing::AssertionFailure() << "the start's steps did not end";
    if (!start.window->OpenAdvancedLog())
        return ::testing::AssertionFailure() << "the log window did not open";
    if (!QTest::qWaitFor(
            [&] {
                return (log = start.window->findChild<velorin::Form23 *>(QStringLiteral("Form23")));
            },
            kWaitMs))
        return ::testing::AssertionFailure() << "no log window came";
    return ::testing::AssertionSuccess();
}

// A first start reopens the DX Spot Manager beside the main window, and
// operators keep that layout: its clock adds one wake and one paint of its
// own face a second; under a maximised log window or in a minimised main
// window it paints nothing and asks for no paint, and the paint that
// uncovers it comes at once.
TEST(IdleWakeUps, InTheFirstStartsLayoutOnlyAShowingClockAddsToTheMainTick)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(StartsInTheFirstStartsLayout(start));
    using velorin::spots::manager::Form6;
    using velorin::spots::manager::HeaderClock;
    ASSERT_TRUE(QTest::qWaitFor([&] { return start.window->findChild<Form6 *>(); }, kWaitMs));
    QTest::qWait(1500);
    auto *clock = start.window->findChild<Form6 *>()->findChild<HeaderClock *>();
    ASSERT_TRUE(clock);
    const int ticks = 2 * kIdleCountMs / 1000 + 1;
    const int seconds = kIdleCountMs / 1000 + 1;
    const QString clockFace = QStringLiteral("velorin::spots::manager::HeaderClock/Label6");

    {
        SCOPED_TRACE("the spot manager beside the main window");
        const auto count = CountAtRest();
        for (auto it = count->byReceiver.cbegin(); it != count->byReceiver.cend(); ++it)
            EXPECT_LE(it.value(), it.key().contains(QLatin1String("Timer1 in")) ? ticks : 1)
                << count->receivers().toStdString();
        EXPECT_LE(count->wakes(), ticks + seconds + 2) << count->receivers().toStdString();
        // The clock's face alone, once a second: nothing behind or beside it.
        EXPECT_EQ(QStringList(count->paints.keys()), QStringList{clockFace})
            << count->paintList().toStdString();
        EXPECT_LE(count->paints.value(clockFace), seconds);
        // Within a minute only the seconds change: the digits before them
        // are not drawn again.
        EXPECT_LT(2 * count->widestPaint.value(clockFace), clock->width());
    }

    ASSERT_TRUE(start.window->OpenAdvancedLog());
    QMdiSubWindow *log = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QMdiSubWindow *sub : start.window->mdiArea()->subWindowList())
                if (sub->widget() && sub->widget()->objectName() == QLatin1String("Form23"))
                    log = sub;
            return log != nullptr;
        },
        kWaitMs));
    log->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clock->showing(); }, kWaitMs));
    QTest::qWait(1500); // what the covering set going ends before the count
    {
        SCOPED_TRACE("the log window maximised over the spot manager");
        const auto count = CountAtRest();
        // The log window's own 250 ms tick beside the main tick.
        const int logTicks = 4 * kIdleCountMs / 1000 + 1;
        for (auto it = count->byReceiver.cbegin(); it != count->byReceiver.cend(); ++it)
            EXPECT_LE(it.value(), it.key().contains(QLatin1String("Form23"))      ? logTicks
                                  : it.key().contains(QLatin1String("Timer1 in")) ? ticks
                                                                                  : 1)
                << count->receivers().toStdString();
        EXPECT_LE(count->wakes(), ticks + logTicks + 2) << count->receivers().toStdString();
        EXPECT_TRUE(count->paints.isEmpty()) << count->paintList().toStdString();
        EXPECT_EQ(count->updateRequests, 0);
    }

    // Uncovered, the face is painted by the uncovering itself, not at the
    // next beat.
    start.window->Timer1()->stop();
    WakeCount uncovered;
    auto *manager =
        qobject_cast<QMdiSubWindow *>(start.window->findChild<Form6 *>()->parentWidget());
    ASSERT_TRUE(manager);
    log->showNormal();
    start.window->mdiArea()->setActiveSubWindow(manager);
    EXPECT_TRUE(QTest::qWaitFor([&] { return uncovered.paints.value(clockFace) > 0; }, kWaitMs))
        << uncovered.paintList().toStdString();
    start.window->Timer1()->start(500);

    start.window->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !clock->showing(); }, kWaitMs));
    QTest::qWait(1500); // what the minimising set going ends before the count
    {
        SCOPED_TRACE("the main window minimised");
        const auto count = CountAtRest();
        EXPECT_TRUE(count->paints.isEmpty()) << count->paintList().toStdString();
        EXPECT_EQ(count->updateRequests, 0);
    }
    start.window->showNormal();
    start.window->close();
}

// The log window under a maximised spot manager, or in a minimised main
// window, runs no clock of its own; a call handed over meanwhile still
// reaches its entry at once, and its clock runs again as it comes to the front.
TEST(IdleWakeUps, ACoveredLogWindowRunsNoClockAndStillTakesWhatIsHandedToIt)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(StartsInTheFirstStartsLayout(start));
    using velorin::Form23;
    using velorin::spots::manager::Form6;
    Form23 *log = nullptr;
    ASSERT_TRUE(OpensTheLogWindow(start, log));
    auto *logHost = qobject_cast<QMdiSubWindow *>(log->parentWidget());
    auto *manager =
        qobject_cast<QMdiSubWindow *>(start.window->findChild<Form6 *>()->parentWidget());
    ASSERT_TRUE(logHost && manager);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->Timer1()->isActive(); }, kWaitMs));
    auto *callBox = log->findChild<QLineEdit *>(QStringLiteral("Calltext"));
    ASSERT_TRUE(callBox);

    start.window->mdiArea()->setActiveSubWindow(manager);
    manager->showMaximized();
    QTest::qWait(1500);
    {
        SCOPED_TRACE("the spot manager maximised over the log window");
        const auto count = CountAtRest();
        for (auto it = count->byReceiver.cbegin(); it != count->byReceiver.cend(); ++it)
            EXPECT_FALSE(it.key().contains(QLatin1String("Form23")))
                << count->receivers().toStdString();
        EXPECT_FALSE(log->Timer1()->isActive());
    }
    velorin::Globals &g = start.g;
    g.focus().setCall(QStringLiteral("DL1ABC"));
    g.focus().handOver(velorin::FocusHandOver::Window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return callBox->text() == QLatin1String("DL1ABC"); }, 2000))
        << "the covered log window took " << callBox->text().toStdString();
    EXPECT_FALSE(log->Timer1()->isActive());

    manager->showNormal();
    start.window->mdiArea()->setActiveSubWindow(logHost);
    EXPECT_TRUE(QTest::qWaitFor([&] { return log->Timer1()->isActive(); }, kWaitMs))
        << "the log window's clock runs again in front";

    start.window->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !log->Timer1()->isActive(); }, kWaitMs));
    start.window->showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return log->Timer1()->isActive(); }, kWaitMs));
    start.window->close();
}

// With the log window in front and the caret in its call box, the window's
// beats come in the main tick's turns (its own timer never wakes the thread),
// and the caret's blink repaints the call box alone, not the entry area and
// the window behind it.
TEST(IdleWakeUps, InFrontTheLogWindowBeatsWithTheMainTickAndTheCaretPaintsItsBoxAlone)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(StartsInTheFirstStartsLayout(start));
    using velorin::Form23;
    Form23 *log = nullptr;
    ASSERT_TRUE(OpensTheLogWindow(start, log));
    auto *logHost = qobject_cast<QMdiSubWindow *>(log->parentWidget());
    ASSERT_TRUE(logHost);
    QTest::qWait(500);
    start.window->mdiArea()->setActiveSubWindow(logHost);
    logHost->showMaximized();
    auto *callBox = log->findChild<QLineEdit *>(QStringLiteral("Calltext"));
    ASSERT_TRUE(callBox);
    start.window->activateWindow();
    callBox->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return callBox->hasFocus(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log->Timer1()->isActive(); }, kWaitMs));
    QTest::qWait(1500);
    ASSERT_TRUE(log->Timer1()->isActive() && callBox->hasFocus());

    QSignalSpy beats(log->clock(), &velorin::SightClock::beat);
    const auto count = CountAtRest();
    // A thread kept from its turns by a loaded machine may need the clock's
    // own wake once or twice; a clock of its own would wake it a dozen times.
    for (auto it = count->byReceiver.cbegin(); it != count->byReceiver.cend(); ++it)
        if (it.key().contains(QLatin1String("Form23")))
            EXPECT_LE(it.value(), 2) << count->receivers().toStdString();
    // A beat with each turn of the main tick (at least every other
    // interval): counted against the turns that came, which a busy machine
    // thins out, not against the clock.
    int mainTurns = 0;
    for (auto it = count->byReceiver.cbegin(); it != count->byReceiver.cend(); ++it)
        if (it.key().contains(QLatin1String("Timer1 in")) &&
            !it.key().contains(QLatin1String("Form23")))
            mainTurns += it.value();
    EXPECT_GE(mainTurns, 1) << count->receivers().toStdString();
    EXPECT_GE(beats.size(), mainTurns - 1) << count->receivers().toStdString();
    EXPECT_GE(count->paints.value(QStringLiteral("QLineEdit/Calltext")), 1)
        << count->paintList().toStdString();
    for (const QString &painted : count->paints.keys())
        for (const char *behind : {"EntryArea", "VSViewPort1", "Form23", "QMdiSubWindow"})
            EXPECT_FALSE(painted.contains(QLatin1String(behind)))
                << count->paintList().toStdString();
    start.window->close();
}

// A radio whose reports change nothing the operator sees (the same frequency,
// mode and split, a signal level that moves no bar) costs the window thread
// no layout and no paint: in the first start's layout only the spot
// manager's clock paints its face, once a second.
TEST(IdleWakeUps, AReportThatChangesNothingPaintsAndLaysOutNothing)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(StartsInTheFirstStartsLayout(start));
    using velorin::spots::manager::Form6;
    ASSERT_TRUE(QTest::qWaitFor([&] { return start.window->findChild<Form6 *>(); }, kWaitMs));
    const auto polls = [&sim] { return int(sim.radio().received.count("IF;")); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return start.window->statusPanes().paneText(velorin::MainStatusBar::Frequency) ==
                   QStringLiteral("A = 14.025.00     M = USB");
        },
        kWaitMs))
        << start.window->statusPanes().paneText(velorin::MainStatusBar::Frequency).toStdString();
    const int settled = polls() + 6;
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= settled; }, kWaitMs));

    const QString clockFace = QStringLiteral("velorin::spots::manager::HeaderClock/Label6");
    // A count that saw the turn of a minute is taken again.
    bool counted = false;
    for (int attempt = 0; attempt < 3 && !counted; ++attempt) {
        // A paint asked for before the count is not the report's.
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        const QString clock = ClockPanes(*start.window);
        LayoutCount layouts;
        WakeCount count;
        const int from = polls();
        ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= from + 12; }, 4 * kWaitMs));
        if (ClockPanes(*start.window) != clock)
            continue;
        QStringList painted = count.paints.keys();
        painted.removeAll(clockFace);
        EXPECT_TRUE(painted.isEmpty()) << count.paintList().toStdString();
        EXPECT_TRUE(layouts.requests.isEmpty()) << layouts.list().toStdString();
        counted = true;
    }
    EXPECT_TRUE(counted) << "every count fell on the turn of a minute";
    start.window->close();
}

// A step of the dial repaints the frequency pane; the status bar is not laid
// out again while the new text needs no other size than the last.
TEST(IdleWakeUps, ADialStepRepaintsTheFrequencyPaneAndLaysOutNoBar)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(StartsInTheFirstStartsLayout(start));
    const auto polls = [&sim] { return int(sim.radio().received.count("IF;")); };
    const auto shows = [&](const char *text) {
        return QTest::qWaitFor(
            [&] {
                return start.window->statusPanes().paneText(velorin::MainStatusBar::Frequency) ==
                       QLatin1String(text);
            },
            kWaitMs);
    };
    ASSERT_TRUE(shows("A = 14.025.00     M = USB"))
        << start.window->statusPanes().paneText(velorin::MainStatusBar::Frequency).toStdString();
    const int settled = polls() + 6;
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= settled; }, kWaitMs));

    // The first step takes the band plan's mode there.
    sim.radio().frequencyHz += 100;
    ASSERT_TRUE(shows("A = 14.025.10     M = CW"))
        << start.window->statusPanes().paneText(velorin::MainStatusBar::Frequency).toStdString();
    const int moved = polls() + 3;
    ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= moved; }, kWaitMs));

    // The clock panes lay the bar out at the turn of a minute: a step whose
    // count saw one is taken again.
    const char *const steps[] = {"A = 14.025.20     M = CW", "A = 14.025.30     M = CW",
                                 "A = 14.025.40     M = CW"};
    bool counted = false;
    for (const char *const step : steps) {
        const QString clock = ClockPanes(*start.window);
        LayoutCount layouts;
        WakeCount count;
        sim.radio().frequencyHz += 100;
        ASSERT_TRUE(shows(step)) << start.window->statusPanes()
                                        .paneText(velorin::MainStatusBar::Frequency)
                                        .toStdString();
        const int from = polls();
        ASSERT_TRUE(QTest::qWaitFor([&] { return polls() >= from + 3; }, kWaitMs));
        if (ClockPanes(*start.window) != clock)
            continue;
        EXPECT_GE(count.paints.value(QStringLiteral("QLabel/StatusPane0")), 1)
            << count.paintList().toStdString();
        for (const QString &laidOut : layouts.requests.keys())
            EXPECT_FALSE(laidOut.startsWith(QLatin1String("QStatusBar")) ||
                         laidOut.contains(QLatin1String("MDIForm1")))
                << layouts.list().toStdString();
        counted = true;
        break;
    }
    EXPECT_TRUE(counted) << "every step fell on the turn of a minute";
    start.window->close();
}
