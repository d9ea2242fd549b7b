#pragma once

#include "main/app/stationweb.h"
#include "main/app/wiringfwd.h"

namespace velorin {

// Fills the main window's station-service hooks; call after the other
// wirings (it builds on the connectors, the callsign control and the live
// switch they set up).
StationWeb &WireStationWeb(MDIForm1 &window, StationServices &services, Globals &g);

} // namespace velorin
