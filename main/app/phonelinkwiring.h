#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The phone app's link: the server behind StartupHooks::startMobile (and
// Program Settings), bound to the radio, the keyer, the rotor, the log sync
// and the site; the radio's pushes to the phone.
void WirePhoneLink(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g);

} // namespace velorin
