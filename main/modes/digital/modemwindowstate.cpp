#include "main/modes/digital/modemwindowstate.h"

#include "main/core/globals.h"
#include "main/radio/rigdesk.h"

namespace velorin::modes {

void SetOpenDigitalWindow(Globals &g, int window)
{
    radio::RigDesk desk(g);
    g.OpenDigitalWindow = qint16(window);
    desk.modemWindow(window);
    g.DigitalModeKind = qint16(window);
    if (window == 0) {
        g.DigitalModeWindowActive = false;
        desk.modemMode({});
    }
}

void ModemWindowActivated(Globals &g)
{
    g.DigitalModeWindowActive = true;
    radio::RigDesk(g).modemTuning(true);
}

} // namespace velorin::modes
