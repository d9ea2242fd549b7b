#pragma once

#include <QtGlobal>
#include <algorithm>
#include <utility>

namespace velorin {

// The band spotter windows of this run: where the first one is open (0 none,
// 1 the MDI child, 2 the outside window), how many are counted open, the
// highest number an extra one's caption carried, whether one was loaded
// before, and whether one is the window the operator works in (the wheel
// and direct tuning follow it then).
class BandSpotterWindows
{
public:
    qint16 state() const { return m_state; }
    void opened(bool outside) { m_state = outside ? 2 : 1; }
    // A window closed: it is no longer counted nor the one worked in.
    void closed()
    {
        m_state = 0;
        m_count = qint16(std::max(0, m_count - 1));
        m_active = false;
    }

    bool active() const { return m_active; }
    void setActive(bool active) { m_active = active; }

    qint16 count() const { return m_count; }
    qint16 highestNumber() const { return m_highestNumber; }
    // All windows were closed to open them on the other side.
    void forgetCount() { m_count = 0; }
    // One more window is counted open.
    void countOne() { ++m_count; }
    // The extra window opened carries the next number.
    void numberExtra() { ++m_highestNumber; }
    // The first window of a fresh set opened.
    void countFirst()
    {
        m_count = 1;
        m_highestNumber = 1;
    }
    // No caption numbered below the count.
    void raiseNumberToCount() { m_highestNumber = std::max(m_highestNumber, m_count); }

    // True the first time of the run only: later windows start held.
    bool firstLoad() { return !std::exchange(m_loadedBefore, true); }

private:
    qint16 m_state = 0;
    qint16 m_count = 0;
    qint16 m_highestNumber = 0;
    bool m_loadedBefore = false;
    bool m_active = false;
};

} // namespace velorin
