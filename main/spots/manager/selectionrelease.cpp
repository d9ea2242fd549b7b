/*
 * Runs a single-shot timer against the time since the last activity and emits released() when the
 * idle time is over. restart() starts the clock, while a changed setting or running state only
 * plans the timer anew on the same clock.
 */
#include "main/spots/manager/selectionrelease.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"

#include <QTimer>
#include <algorithm>
#include <climits>

namespace velorin::spots::manager {

SelectionRelease::SelectionRelease(const Globals &g, int tickMs, QObject *parent)
    : QObject(parent), m_g(g), m_tickMs(tickMs), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &SelectionRelease::timeUp);
}

void SelectionRelease::restart()
{
    m_sinceActivity.start();
    schedule();
}

void SelectionRelease::followSettings()
{
    if (m_g.Settings && m_g.Settings->revision() != m_revision)
        schedule();
}

void SelectionRelease::setRunning(bool running)
{
    m_running = running;
    schedule();
}

// Five minutes at a tick of 1000 ms give (300 + 1) * 1000 = 301000 ms; the arithmetic is 64-bit so
// long times do not overflow.
qint64 SelectionRelease::due() const
{
    // More ticks than the minutes times 60.
    return (qint64(m_minutes) * 60 + 1) * m_tickMs;
}

void SelectionRelease::schedule()
{
    if (m_g.Settings)
        m_revision = m_g.Settings->revision();
    m_minutes = m_g.Settings
                    ? StoredWhole(*m_g.Settings, QStringLiteral("DXSMReleaseTime"), 0).value_or(0)
                    : 0;
    if (m_minutes < 1 || !m_running) {
        m_timer->stop();
        return;
    }
    // Overdue time is clamped to 0 and fires at once.
    m_timer->start(int(std::clamp<qint64>(due() - m_sinceActivity.elapsed(), 0, INT_MAX)));
}

void SelectionRelease::timeUp()
{
    // The setting may have changed during the wait; if time is left, the timer just started here
    // carries on.
    schedule();
    if (m_minutes < 1 || m_sinceActivity.elapsed() < due())
        return;
    emit released();
    restart();
}

} // namespace velorin::spots::manager
