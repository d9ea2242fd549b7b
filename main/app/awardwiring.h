#pragma once

#include "main/app/wiringfwd.h"

namespace velorin::awards {
struct AwardContactsRequest;
}

namespace velorin {

struct AwardFormHost;

// Every window of every award (main/awards/awards.h) on the main window's
// opener and its menu command, built with the services the program gives.
void WireAwards(MDIForm1 &window, Globals &g, StationServices &s);

// Opens the log window on the contacts behind an award cell; false when no
// log window came up.
bool ShowAwardContacts(MDIForm1 &window, Globals &g, const awards::AwardContactsRequest &request);
// Opens the log window on one call's contacts, on the band and in the mode
// group of `filter` ("band,modegroup"); the call becomes the focus call.
bool ShowAwardCallContacts(MDIForm1 &window, Globals &g, const QString &call,
                           const QString &filter);

// The filled award forms open through the main window, which also says
// what went wrong.
AwardFormHost AwardFormHostOf(MDIForm1 &window);

} // namespace velorin
