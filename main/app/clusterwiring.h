#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The cluster terminals and the Send DX Spot dialog: the Telnet window is
// registered with the main window's openers, the dialog fills SendSpot's
// seam, and the main window's telnet and packet-node hooks reach the servers.
void WireClusterWindows(MDIForm1 &window, StationServices &services, Globals &g);

} // namespace velorin
