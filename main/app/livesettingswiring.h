#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// Command 1074's Live Settings window (modal) with the opener
// "OpenLiveSettings".
void WireLiveSettings(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g);

} // namespace velorin
