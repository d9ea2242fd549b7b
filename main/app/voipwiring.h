#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The SIP voice link (StartupHooks::startVoip, updateVoIPLevels; the radio
// control's connectVoIP, voipLineBusy, hangUpVoIP), bound to the site's
// account fields, speech and the announcement queue.
void WireVoip(MDIForm1 &window, StationWeb &web, StationServices &services, Globals &g);

} // namespace velorin
