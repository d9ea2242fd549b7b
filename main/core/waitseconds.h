#pragma once

#include <QtGlobal>

namespace velorin {

// Waits the given seconds while the event loop keeps running: timers,
// server events and the operator's input are handled meanwhile, so a
// handler may be entered again while it waits (see ReentryGuard). A
// negative wait returns at once; false when seconds * 1000 does not fit in
// 32 bits (nothing is waited then).
bool WaitSeconds(qint32 seconds);

// Marks a handler as running for its scope. A second entry while the
// first one waits finds entered() false and must leave at once, so shared
// state is never worked on twice at the same time.
class ReentryGuard
{
public:
    explicit ReentryGuard(bool &busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~ReentryGuard()
    {
        if (m_entered)
            m_busy = false;
    }
    ReentryGuard(const ReentryGuard &) = delete;
    ReentryGuard &operator=(const ReentryGuard &) = delete;

    bool entered() const { return m_entered; }

private:
    bool &m_busy;
    bool m_entered;
};

} // namespace velorin
