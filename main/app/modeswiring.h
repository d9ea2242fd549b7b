#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

namespace radio {
class RadioControl;
}

// Registers the digital-mode windows with the main window and ties them to
// the radio control, the callsign control and the contact writer.
void WireModeWindows(MDIForm1 &window, Globals &g, StationServices &s, radio::RadioControl &radio);

} // namespace velorin
