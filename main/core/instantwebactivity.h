#pragma once

namespace velorin {

// Whether the instant web page is building its pages for a call: the WAS
// status window's look-up waits until it is done, as both move the focus
// call. A Build marks the one build.
class InstantWebActivity
{
public:
    bool building() const { return m_building; }

    class Build
    {
    public:
        explicit Build(InstantWebActivity &activity) : m_activity(activity)
        {
            m_activity.m_building = true;
        }
        ~Build() { m_activity.m_building = false; }
        Build(const Build &) = delete;
        Build &operator=(const Build &) = delete;

    private:
        InstantWebActivity &m_activity;
    };

private:
    bool m_building = false;
};

} // namespace velorin
