#pragma once

namespace velorin {

struct Globals;
class MDIForm1;
class StationServices;

// Program Settings and Spots Settings: the settings commands of the main
// window and the log window, and the web server's live status.
void WireSettingsDialogs(MDIForm1 &window, StationServices &services, Globals &g);

} // namespace velorin
