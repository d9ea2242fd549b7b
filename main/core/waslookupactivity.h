#pragma once

namespace velorin {

// Whether the WAS status window is looking a call up: the instant web page
// waits until it is done, as both move the focus call. A Scope marks one
// look-up; nested ones count once.
class WasLookupActivity
{
public:
    bool busy() const { return m_running > 0; }

    class Scope
    {
    public:
        explicit Scope(WasLookupActivity &activity) : m_activity(activity)
        {
            ++m_activity.m_running;
        }
        ~Scope() { --m_activity.m_running; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        WasLookupActivity &m_activity;
    };

private:
    int m_running = 0;
};

} // namespace velorin
