#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// A linked program's contacts and focus call (the radio server's log-record
// and focus events) reach the logbook and the open log window.
void WireLinkedProgramLog(MDIForm1 &window, StationServices &services, Globals &g);

} // namespace velorin
