#pragma once

#include "main/radio/registrationfwd.h"

#include <QString>
#include <memory>

namespace velorin::radio {

namespace tuner {
class TunerWindow;
}

// The beacon clock of the callsign-data control and the web server's time
// look-up, for the Tuner's beacon captions and its Beacons tool.
class TuningServices
{
public:
    virtual ~TuningServices() = default;
    virtual qint16 beaconBaseSlot() = 0;
    virtual void setBeaconBandOffset(qint16 offset) = 0;
    virtual QString beaconData(qint16 slot, qint16 field) = 0;
    // Hands the clock's slot changes (slot, call, entity) to the Tuner.
    virtual void onBeaconChange(tuner::TunerWindow &tuner) = 0;
    virtual void startTimeFind(const QString &timeServer) = 0;
    // Hands the web server's new local time to the Tuner.
    virtual void onNewLocalTime(tuner::TunerWindow &tuner) = 0;
};

// Registers the Tuner, the Morse Code window and the band plan editor with
// the main window's openers and ties them to the radio control.
void RegisterTuningWindows(MDIForm1 &window, Globals &g, RadioControl &radio,
                           std::shared_ptr<TuningServices> services);

// Their commands (1025 deferred Tuner, 1033 Morse Code, 1084 band plan);
// false for any other.
bool TuningWindowCommand(MDIForm1 &window, int id);

} // namespace velorin::radio
