#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The frame's own parts on the main window: speech, alert pop-ups, context
// help, the fldigi link, Worked Before, the log sidebar and the links to
// outside programs.
void WireFrame(MDIForm1 &window, Globals &g, StationServices &s);

} // namespace velorin
