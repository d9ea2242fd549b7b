/*
 * Records which modem window is open or active in the shared DigitalMode and tells the rig desk;
 * window 0 also clears the active flag and the mode.
 */
#include "main/modes/digital/modemwindowstate.h"

#include "main/core/globals.h"
#include "main/radio/rigdesk.h"

namespace velorin::modes {

void SetOpenDigitalWindow(Globals &g, int window)
{
    radio::RigDesk desk(g);
    g.DigitalMode->setOpenWindow(qint16(window));
    desk.modemWindow(window);
    if (window == 0) {
        g.DigitalMode->setWindowActive(false);
        desk.modemMode({});
    }
}

void ModemWindowActivated(Globals &g)
{
    g.DigitalMode->setWindowActive(true);
    radio::RigDesk(g).modemTuning(true);
}

} // namespace velorin::modes
