#pragma once

#include "main/core/hookmembers.h"
#include "main/radio/registrationfwd.h"

#include <QString>
#include <functional>

class QObject;

namespace velorin::radio::map {

// What the map windows need beyond the radio control: the callsign
// control's beacon schedule and its beacon clock.
struct MapServices
{
    std::function<int()> beaconSlots;
    std::function<QString(int slot, int item)> beaconData;
    // Hands the beacon clock's changes (the call of the beacon now sending)
    // to a receiver.
    std::function<void(QObject *receiver, std::function<void(const QString &call)>)> onBeaconChange;
    using Members = MemberList<&MapServices::beaconSlots, &MapServices::beaconData,
                               &MapServices::onBeaconChange>;
};

// Registers the great circle map ("OpenMap", Form8 / Form84, placement
// "Map") and the Detail Map (Form19, placement "DetailMap") with the main
// window's openers and ties the map to the radio server's rotor.
void RegisterMapWindows(MDIForm1 &window, Globals &g, RadioControl &radio, MapServices services);

} // namespace velorin::radio::map
