#pragma once

namespace velorin {

class MDIForm1;
class StationServices;
struct Globals;

// The frame's own parts on the main window: speech, alert pop-ups, context
// help, the fldigi link, Worked Before, the log sidebar and the links to
// outside programs.
void WireFrame(MDIForm1 &window, Globals &g, StationServices &s);

} // namespace velorin
