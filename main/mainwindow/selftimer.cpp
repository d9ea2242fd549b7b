/*
 * Wraps a QTimer that exists only while the object should tick. Both setters delete it and build a
 * new one from the stored values, so a change takes effect at once and begins a full new interval.
 * Each tick goes through elapsedFor, which turns the system's milliseconds into seconds since the
 * start point.
 */
#include "main/mainwindow/selftimer.h"

#include <QDeadlineTimer>
#include <QTimer>

namespace velorin {

SelfTimer::SelfTimer(QObject *parent) : QObject(parent) {}

SelfTimer::~SelfTimer()
{
    StopTimer();
}

void SelfTimer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    StopTimer();
    StartTimer();
}

void SelfTimer::setInterval(qint32 milliseconds)
{
    if (milliseconds < 0)
        return;
    StopTimer();
    m_interval = milliseconds;
    StartTimer();
}

bool SelfTimer::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void SelfTimer::StartTimer()
{
    // An existing timer blocks a second one, so callers must call StopTimer first.
    if (m_timer || !m_enabled || m_interval == 0)
        return;
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &SelfTimer::TimerTick);
    m_timer->start(m_interval);
}

void SelfTimer::StopTimer()
{
    delete m_timer;
    m_timer = nullptr;
}

double SelfTimer::elapsedFor(quint32 tickMilliseconds)
{
    const double now = tickMilliseconds / 1000.0;
    // A start point of 0 means none is set. Ticks at 5000 and 6250 after a reset report 0 and
    // 1.25.
    if (m_startPoint > 0)
        return now - m_startPoint;
    m_startPoint = now;
    return 0;
}

void SelfTimer::TimerTick()
{
    // The system's millisecond count, wrapping at 2^32 like the tick count.
    const auto ms = quint32(QDeadlineTimer::current().deadline() & 0xffffffffLL);
    emit Timer(elapsedFor(ms));
}

} // namespace velorin
