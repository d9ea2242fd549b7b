#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QMdiArea;
class QWidget;

namespace velorin {

// A window's own clock that runs only while the window can be seen: a beat
// that finds it minimised, hidden or under a maximised sibling stops the
// clock, and the window's restoring, showing or its sibling stepping aside
// starts it again. What the beats hand to other windows must come by its own
// events: nothing may wait for the window to show.
//
// A beat falls due an interval after the last one and is taken in the next
// turn of the window thread's event loop (the main tick, a caret, input, a
// server's answer): the clock wakes the thread itself only when no turn came
// for three intervals. Whatever changes comes with a turn: a turn an interval
// or more after the last beat takes a beat, an earlier one leaves the change
// to the next turn that does.
class SightClock : public QObject
{
    Q_OBJECT

public:
    SightClock(QWidget &window, int intervalMs);

    // The clock runs from now on while the window is in sight; stop() ends
    // that until the next start().
    void start();
    void stop();
    bool started() const { return m_started; }
    // The timer that wakes the thread when no turn came (active exactly
    // while the clock runs: started and in sight).
    QTimer *timer() { return m_timer; }

    // Shown, not minimised, and no maximised sibling in front of it.
    static bool InSight(const QWidget &window);

signals:
    void beat();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void look();
    void onTurn();
    void takeBeat();
    bool inSight() const;

    QWidget &m_window;
    const int m_interval;
    QTimer *m_timer; // the window's own, as its other timers are
    QElapsedTimer m_sinceBeat;
    bool m_started = false;
    bool m_dueNow = false;
    bool m_beating = false;
    QPointer<QWidget> m_host, m_top;
    QPointer<QMdiArea> m_area;
};

} // namespace velorin
