/*
 * Runs MorseEngine::tick() from a single-shot timer that is aimed anew after each tick, because a
 * tick may change the length of the next. The engine must already have text from send() when
 * start() is called, and a halted engine ends the cycle.
 */
#include "rigserver/keying/morseticker.h"

namespace tavrix::keying {

using Clock = std::chrono::steady_clock;

MorseTicker::MorseTicker(MorseEngine &engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    m_timer.setObjectName(QStringLiteral("HiTime1"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MorseTicker::fire);
}

void MorseTicker::start()
{
    m_deadline = Clock::now() + std::chrono::milliseconds(qMax(1, m_engine.interval()));
    aim();
}

void MorseTicker::stop()
{
    m_timer.stop();
}

void MorseTicker::setInterval(int ms)
{
    m_engine.setInterval(ms);
}

void MorseTicker::aim()
{
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - Clock::now()).count();
    // Rounds to the nearest millisecond; a deadline already past gives 0, a tick as soon as the
    // event loop allows.
    m_timer.start(int(qMax<qint64>(0, (left + 500) / 1000)));
}

void MorseTicker::fire()
{
    m_engine.tick();
    if (m_engine.halted()) {
        // Cleared before the signal, and no new aim follows it, so a slot may start the next run.
        m_engine.clearHalted();
        Q_EMIT halted();
        return;
    }
    const auto unit = std::chrono::milliseconds(qMax(1, m_engine.interval()));
    // Counted from the old deadline, not from now: with 33 ms units a tick 5 ms late is followed
    // by a wait of 28 ms.
    m_deadline += unit;
    // Far behind (the machine stalled): start afresh rather than rush.
    if (m_deadline + unit < Clock::now())
        m_deadline = Clock::now() + unit;
    aim();
}

} // namespace tavrix::keying
