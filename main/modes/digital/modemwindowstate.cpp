#include "main/modes/digital/modemwindowstate.h"

#include "main/core/globals.h"

namespace velorin::modes {

void SetOpenDigitalWindow(Globals &g, int window)
{
    g.OpenDigitalWindow = qint16(window);
    g.Rig.iModemWindow = window;
    if (window == 0) {
        g.DigitalModeWindowActive = false;
        g.Rig.sModemMode.clear();
    }
}

void ModemWindowActivated(Globals &g)
{
    g.DigitalModeWindowActive = true;
    g.Rig.bModemTuning = true;
}

} // namespace velorin::modes
