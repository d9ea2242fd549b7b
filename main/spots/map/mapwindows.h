#pragma once

#include "main/radio/registrationfwd.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace velorin {
class QuickFilterState;
}

namespace velorin::radio::map {

// What the map windows need beyond the radio control: the callsign
// control's beacon schedule and its beacon clock.
class MapServices
{
public:
    virtual ~MapServices() = default;
    virtual int beaconSlots() = 0;
    virtual QString beaconData(int slot, int item) = 0;
    // Hands the beacon clock's changes (the call of the beacon now sending)
    // to a receiver, for as long as it lives.
    virtual void onBeaconChange(QObject *receiver,
                                std::function<void(const QString &call)> changed) = 0;
};

// Registers the great circle map ("OpenMap", Form8 / Form84, placement
// "Map") and the Detail Map (Form19, placement "DetailMap") with the main
// window's openers and ties the map to the radio server's rotor.
// Every window opened shares `services` and follows `filter`.
void RegisterMapWindows(MDIForm1 &window, Globals &g, RadioControl &radio, QuickFilterState &filter,
                        std::shared_ptr<MapServices> services);

} // namespace velorin::radio::map
