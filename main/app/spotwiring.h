#pragma once

#include "main/spots/sendspot.h"

#include <memory>

namespace velorin {

struct Globals;
class StationServices;
class InternetState;
class QuickFilterState;

// Starts the spot intake and binds it to the web and packet-node servers'
// events, once both servers and the callsign control are there. A second
// call changes nothing.
void StartSpotIntake(StationServices &services, Globals &g, const QuickFilterState &filter,
                     InternetState &internet);

// Brings the spot list's rule and folder tables up to date and starts the
// notify rule engine with the active profile; its spot list follows
// `filter`. A second call changes nothing.
void StartRuleEngine(StationServices &s, Globals &g, const QuickFilterState &filter);

// What SendSpot needs of the servers, the callsign control and the spot
// list, for every window's send command. The Send DX Spot dialog comes in
// through StationServices::sendSpotDialog.
std::shared_ptr<spots::SendSpotServices> SendSpotServicesFor(StationServices &services, Globals &g);
// The same for the windows that keep a sender: each send asks anew.
std::shared_ptr<spots::SpotSending> SpotSendingOf(StationServices &services, Globals &g);

} // namespace velorin
