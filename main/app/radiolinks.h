#pragma once

#include "main/app/wiringfwd.h"

#include <memory>

namespace velorin::radio {
class RadioControlLinks;
}

namespace velorin {

// What the radio control asks of the running program: a linked program's
// contacts and focus call reach the logbook and the open log window, the
// radio's keys and events reach the speech, the pop-ups, the phone and VoIP
// links, the spot manager and the main window. Each part is found when the
// radio asks: most come up after the radio control.
std::unique_ptr<radio::RadioControlLinks> StationRadioLinks(MDIForm1 &window,
                                                            StationServices &services, Globals &g);

} // namespace velorin
