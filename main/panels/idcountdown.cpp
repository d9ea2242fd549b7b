/*
 * Keeps the countdown's state apart from any widget: startStop flips it and resets it on a start,
 * and while running tick moves it one second on every other call.
 */
#include "main/panels/idcountdown.h"

namespace velorin::panels {

QString IdCountdown::time() const
{
    return QStringLiteral("%1:%2").arg(m_minutes).arg(m_seconds, 2, 10, QLatin1Char('0'));
}

QString IdCountdown::startStop()
{
    m_running = !m_running;
    if (!m_running)
        return time();
    m_digitColor = 0;
    m_minutes = 9;
    m_seconds = 30;
    m_overrun = false;
    return QStringLiteral("9:30");
}

IdCountdown::Tick IdCountdown::tick()
{
    Tick t;
    m_halfTick = !m_halfTick;
    if (!m_running) {
        t.display = QStringLiteral("9:30");
        return t;
    }
    if (m_halfTick) {
        if (m_overrun) {
            if (++m_seconds > 59) {
                ++m_minutes;
                m_seconds = 0;
            }
        } else if (--m_seconds < 0) {
            // From 9:00 the seconds reach -1 here, giving 8:59.
            --m_minutes;
            m_seconds = 59;
        }
        if (m_seconds < 11 && m_minutes < 1)
            m_digitColor = 2;
        // Counting up begins at 0:01, so ended is set once per run.
        if (m_minutes == 0 && m_seconds == 0) {
            m_overrun = true;
            t.ended = true;
        }
        t.display = time();
        return t;
    }
    // Between seconds a bare colon replaces the digits, which makes them blink.
    t.display = m_flash && m_overrun ? QStringLiteral(":") : time();
    return t;
}

} // namespace velorin::panels
