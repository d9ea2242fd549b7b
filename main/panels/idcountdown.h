#pragma once

#include <QString>

namespace velorin::panels {

// The station-identification countdown: 9:30 down to 0:00 in whole seconds
// on every second half-second tick, then counting up. Pure state; the
// panel shows what it says.
class IdCountdown
{
public:
    struct Tick
    {
        QString display;
        bool ended = false; // 0:00 was reached on this tick
    };

    // Start or Stop; the text the display shows afterwards.
    QString startStop();
    // A 500 ms tick (the timer runs only while counting).
    Tick tick();
    void setFlash(bool on) { m_flash = on; }

    bool running() const { return m_running; }
    bool overrun() const { return m_overrun; }
    int digitColor() const { return m_digitColor; } // 0 normal, 2 warning
    QString time() const;                           // "9:30", "0:05", "12:07"

private:
    bool m_running = false;
    int m_minutes = 0;
    int m_seconds = 0;
    bool m_overrun = false;
    bool m_halfTick = false;
    bool m_flash = false;
    int m_digitColor = 0;
};

} // namespace velorin::panels
