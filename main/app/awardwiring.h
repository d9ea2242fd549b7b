#pragma once

#include "main/app/wiringfwd.h"

namespace velorin::awards {
struct AwardContactsRequest;
}

namespace velorin {

struct AwardFormHost;

// The award windows on the main window's openers: the DXCC award window
// ("OpenDXCCAward", command 1188), WAS Status ("OpenWASStatus", 1183), WAS
// Award ("OpenWASAward", 1184) and the WAZ Summary ("OpenWAZSummary", 1179).
void WireAwards(MDIForm1 &window, Globals &g, StationServices &s);

// Opens the log window on the contacts behind an award cell; false when no
// log window came up.
bool ShowAwardContacts(MDIForm1 &window, Globals &g, const awards::AwardContactsRequest &request);

// The filled award forms open through the main window, which also says
// what went wrong.
AwardFormHost AwardFormHostOf(MDIForm1 &window);

} // namespace velorin
