#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// Program Settings and Spots Settings: the settings commands of the main
// window and the log window, and the web server's live status.
void WireSettingsDialogs(MDIForm1 &window, StationServices &services, Globals &g);

} // namespace velorin
