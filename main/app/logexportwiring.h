#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The log export's commands and windows: the Export window (modal), the
// duplicate finder, the spot-data backup, the prefix grids and the logbook
// restore from a ZIP backup.
void WireLogExport(MDIForm1 &window, Globals &g);

} // namespace velorin
