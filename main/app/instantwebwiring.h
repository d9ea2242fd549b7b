#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The Instant Web Page window (Form7, outside Form80) with its opener,
// bound to the callsign control, the site's clip count, the announcer and
// the log window.
void WireInstantWebPage(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g);

} // namespace velorin
