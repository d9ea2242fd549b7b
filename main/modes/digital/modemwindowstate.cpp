#include "main/modes/digital/modemwindowstate.h"

#include "main/core/globals.h"
#include "main/radio/rigdesk.h"

namespace velorin::modes {

void SetOpenDigitalWindow(Globals &g, int window)
{
    g.OpenDigitalWindow = qint16(window);
    radio::RigDesk(g).modemWindow(window);
    g.DigitalModeKind = qint16(window);
    if (window == 0) {
        g.DigitalModeWindowActive = false;
        radio::RigDesk(g).modemMode({});
    }
}

void ModemWindowActivated(Globals &g)
{
    g.DigitalModeWindowActive = true;
    radio::RigDesk(g).modemTuning(true);
}

} // namespace velorin::modes
