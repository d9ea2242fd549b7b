#pragma once

namespace velorin {

struct Globals;
class StationServices;

// Starts the spot intake and binds it to the web and packet-node servers'
// events, once both servers and the callsign control are there. A second
// call changes nothing.
void StartSpotIntake(StationServices &services, Globals &g);

} // namespace velorin
