#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The rows of the main window's routing table that reach the radio
// control, the servers, the logbook and the backups, and the command
// states of the bars.
void WireMainCommands(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g);

} // namespace velorin
