#pragma once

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
    // The timer behind the beats (stopped while out of sight).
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
    void onTimeout();

    QWidget &m_window;
    QTimer *m_timer; // the window's own, as its other timers are
    bool m_started = false;
    QPointer<QWidget> m_host, m_top;
    QPointer<QMdiArea> m_area;
};

} // namespace velorin
