#pragma once

namespace velorin {

// The station web site service and its VoIP line as switched on: the
// service follows the stored "VelorinLive" at the start and is switched by
// the status pane and Program Settings; the VoIP switch is a setting the
// VoIP page changes. Commands, the S-meter test and the VoIP link ask them.
class LiveService
{
public:
    bool enabled() const { return LiveServiceEnabled; }
    void switchOn(bool on) { LiveServiceEnabled = on; }

    bool voipEnabled() const { return pVoIPEnabled; }
    void enableVoip(bool on) { pVoIPEnabled = on; }

private:
    // The settings table fills the stored VoIP switch without telling anyone.
    friend struct LiveServiceSettingFields;

    bool LiveServiceEnabled = false;
    bool pVoIPEnabled = false;
};

} // namespace velorin
