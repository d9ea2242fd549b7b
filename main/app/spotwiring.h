#pragma once

#include "main/spots/sendspot.h"

namespace velorin {

struct Globals;
class StationServices;

// Starts the spot intake and binds it to the web and packet-node servers'
// events, once both servers and the callsign control are there. A second
// call changes nothing.
void StartSpotIntake(StationServices &services, Globals &g);

// What SendSpot needs of the servers, the callsign control and the spot
// list, for every window's send command. The Send DX Spot dialog comes in
// through StationServices::sendSpotDialog.
spots::SendSpotServices SendSpotServicesFor(StationServices &services, Globals &g);

} // namespace velorin
