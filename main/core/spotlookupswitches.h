#pragma once

namespace velorin {

// The look-ups the spot intake runs on each new spot: the spotter's place
// (and whether the spotter dialog fills it in by itself) and the state and
// county of US stations. The settings table fills them at the start; the
// spotter dialogs, the Awards panel and the Spots settings change them.
class SpotLookupSwitches
{
public:
    bool LookupSpotter() const { return m_lookupSpotter; }
    void setLookupSpotter(bool on) { m_lookupSpotter = on; }

    bool SpotterAuto() const { return m_spotterAuto; }
    void setSpotterAuto(bool on) { m_spotterAuto = on; }

    // The Awards panel turns it on for this run only; Spots Settings keeps
    // its choice when it closes.
    bool SpotWASCountyLookup() const { return m_countyLookup; }
    void setCountyLookup(bool on) { m_countyLookup = on; }

private:
    // The settings table fills the stored values without telling anyone.
    friend struct SpotLookupSettingFields;

    bool m_lookupSpotter = false;
    bool m_spotterAuto = false;
    bool m_countyLookup = false;
};

} // namespace velorin
