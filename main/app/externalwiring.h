#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// Outside programs' automation: the External objects on the session bus
// (made at the first load stage), bound to the radio, the speech, the
// cluster links, the logbook and the spot list; and the program's one bus
// name, which the text link and External share.
void WireExternal(MDIForm1 &window, StationServices &services, Globals &g);
// The External object on the session bus, made once.
void CreateExternalHost(MDIForm1 &window, StationServices &services, Globals &g);
// The cluster lines the spot rules choose reach the External objects.
void FollowRuleEngineLines(MDIForm1 &window, StationServices &services);

} // namespace velorin
