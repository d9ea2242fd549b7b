#pragma once

#include <QObject>

class QTimer;

namespace velorin {

// A timer object that needs no window: raises Timer on every tick with the
// seconds since its start point. Runs on the thread that created it.
class SelfTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(qint32 Interval READ Interval WRITE setInterval)

public:
    explicit SelfTimer(QObject *parent = nullptr);
    ~SelfTimer() override;

    bool Enabled() const { return m_enabled; }
    // Stores the value and restarts the timer (which starts nothing when false).
    void setEnabled(bool enabled);

    qint32 Interval() const { return m_interval; }
    // A negative value changes nothing; 0 stops the timer.
    void setInterval(qint32 milliseconds);

    // The next tick becomes the new start point.
    void Reset() { m_startPoint = 0; }

    bool isRunning() const;

    // Seconds of the tick time (exact to the millisecond) minus the start
    // point; the first tick after a reset reports 0. Public for tests.
    double elapsedFor(quint32 tickMilliseconds);

signals:
    void Timer(double seconds);

private:
    void StartTimer();
    void StopTimer();
    void TimerTick();

    bool m_enabled = true;
    qint32 m_interval = 0;
    double m_startPoint = 0;
    QTimer *m_timer = nullptr;
};

} // namespace velorin
