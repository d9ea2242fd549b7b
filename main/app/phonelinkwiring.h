#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

namespace phonelink {
class PhoneLink;
}

// The phone app's link, bound to the radio, the keyer, the rotor, the log
// sync and the site; the radio's pushes to the phone. The main window's
// outside links (and Program Settings) start its server.
phonelink::PhoneLink &WirePhoneLink(MDIForm1 &window, StationWeb &web, StationServices &services,
                                    Globals &g);

} // namespace velorin
