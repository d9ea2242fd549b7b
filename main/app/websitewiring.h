#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The station web site's transfer windows with the openers: Restore Logbook
// (modal), the connection test and the recorder meter (modeless), and the
// upload of a logbook backup ZIP after the backup.
void WireWebsite(MDIForm1 &window, StationWeb &web, Globals &g);

} // namespace velorin
