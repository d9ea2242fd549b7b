#include "main/core/widgets/sightclock.h"
#include "main/core/widgets/tests/mdidesk.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using velorin::SightClock;

namespace {

constexpr int kBeatMs = 250;

// The clock belongs to the first sub-window.
struct Desk : velorin::testing::MdiDesk
{
    SightClock *clock = nullptr;
    QElapsedTimer sinceStart;
    QList<qint64> beats;

    Desk()
    {
        area->setActiveSubWindow(formHost);
        clock = new SightClock(*form, kBeatMs);
        sinceStart.start();
        QObject::connect(clock, &SightClock::beat, clock,
                         [this] { beats << sinceStart.elapsed(); });
        clock->start();
    }
    qint64 now() const { return sinceStart.elapsed(); }
};

// Runs a waiting event loop, as the program's own, for `ms`.
void RunLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Near(qint64 t, const QList<qint64> &moments, qint64 within)
{
    for (const qint64 m : moments)
        if (qAbs(t - m) <= within)
            return true;
    return false;
}

} // namespace

// Beside a tick of the program's (twice a second, as the main window's), the
// clock's beats come in that tick's turns: the thread is woken for them by
// nothing of the clock's own. Alone, the clock still beats at least every
// three intervals, and a turn an event brings once a beat is due takes it.
TEST(SightClock, BeatsComeInTheTurnsOtherEventsBringAndWithoutThemStillCome)
{
    Desk d;
    RunLoop(600);
    QList<qint64> ticks;
    QTimer mainTick;
    QObject::connect(&mainTick, &QTimer::timeout, [&] { ticks << d.now(); });
    mainTick.start(500);
    RunLoop(1000);
    d.beats.clear();
    RunLoop(2600);
    ticks << d.now(); // the loop's own end is a turn as well
    mainTick.stop();
    ASSERT_GE(d.beats.size(), 3);
    // A loaded machine may keep a turn late enough for the clock's own wake
    // once; a clock of its own would wake the thread at every other beat.
    int alone = 0;
    for (const qint64 beat : d.beats)
        alone += Near(beat, ticks, 40) ? 0 : 1;
    EXPECT_LE(alone, 1) << alone << " of " << d.beats.size() << " beats woke the thread alone";

    // No other timer: the clock wakes the thread itself.
    d.beats.clear();
    const qint64 aloneFrom = d.now();
    RunLoop(2600);
    ASSERT_GE(d.beats.size(), 3);
    EXPECT_LE(d.beats.first() - aloneFrom, 3 * kBeatMs + 250);
    for (int i = 1; i < d.beats.size(); ++i) {
        EXPECT_GE(d.beats.at(i) - d.beats.at(i - 1), kBeatMs - 5);
        EXPECT_LE(d.beats.at(i) - d.beats.at(i - 1), 3 * kBeatMs + 250);
    }

    // An event due after the interval is followed in its own turn.
    const qint64 lastBeat = d.beats.last();
    qint64 eventAt = -1;
    QTimer::singleShot(qMax(0, kBeatMs + 80 - int(d.now() - lastBeat)), [&] { eventAt = d.now(); });
    RunLoop(2 * kBeatMs);
    ASSERT_GE(eventAt, 0);
    EXPECT_TRUE(Near(eventAt, d.beats, 100)) << "the event at " << eventAt << " ms got no beat";
}

// Under a maximised sibling or in a minimised main window the clock neither
// beats nor keeps a timer; back in front its next beat comes at once.
TEST(SightClock, OutOfSightNoBeatsAndBackInSightOneAtOnce)
{
    Desk d;
    RunLoop(600);
    ASSERT_FALSE(d.beats.isEmpty());
    EXPECT_TRUE(d.clock->timer()->isActive());

    d.area->setActiveSubWindow(d.otherHost);
    d.otherHost->showMaximized();
    RunLoop(700);
    EXPECT_FALSE(d.clock->timer()->isActive());
    d.beats.clear();
    RunLoop(1200);
    EXPECT_TRUE(d.beats.isEmpty()) << d.beats.size() << " beats under the maximised sibling";

    d.otherHost->showNormal();
    const qint64 back = d.now();
    d.area->setActiveSubWindow(d.formHost);
    RunLoop(400);
    ASSERT_FALSE(d.beats.isEmpty()) << "no beat as the window came back in front";
    EXPECT_LE(d.beats.first() - back, 300);

    d.main.showMinimized();
    RunLoop(700);
    d.beats.clear();
    RunLoop(1000);
    EXPECT_TRUE(d.beats.isEmpty());
    d.main.showNormal();
    RunLoop(300);
    EXPECT_FALSE(d.beats.isEmpty());
}

// A beat that runs an event loop of its own (a question to the operator) is
// not beaten into again; the clock goes on once it returns.
TEST(SightClock, ABeatAskingAQuestionIsNotEnteredAgain)
{
    Desk d;
    int depth = 0, deepest = 0, asked = 0;
    QObject::connect(d.clock, &SightClock::beat, d.clock, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (asked++ == 1)
            RunLoop(3 * kBeatMs);
        --depth;
    });
    RunLoop(2000);
    EXPECT_EQ(deepest, 1);
    EXPECT_GE(asked, 4) << "the clock stopped after the question";
}
