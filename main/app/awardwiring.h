#pragma once

namespace velorin {

class MDIForm1;
class StationServices;
struct Globals;
struct AwardFormHost;

// The award windows on the main window's openers: the DXCC award window
// ("OpenDXCCAward", command 1188).
void WireAwards(MDIForm1 &window, Globals &g, StationServices &s);

// The filled award forms open through the main window, which also says
// what went wrong.
AwardFormHost AwardFormHostOf(MDIForm1 &window);

} // namespace velorin
