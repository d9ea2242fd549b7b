#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

namespace voip {
class VoipLink;
}

// The SIP voice link (the radio control's connectVoIP, voipLineBusy,
// hangUpVoIP), bound to the site's account fields, speech and the
// announcement queue; the main window's outside links start it.
voip::VoipLink &WireVoip(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g);

} // namespace velorin
