#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The station web site window (Form20, outside Form45) and the waiting list
// window (vlListManager, outside Form100) with the openers, bound to the web
// server, the radio, the callsign control and the site; and the log sync
// (the hook getSyncLog).
void WireLiveWindows(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g);

} // namespace velorin
