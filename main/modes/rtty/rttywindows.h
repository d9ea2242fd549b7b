#pragma once

#include "main/modes/digital/modewindowkind.h"
#include "main/modes/rtty/rttywindow.h"

namespace velorin::modes::rtty {

// Registers the RTTY window (Form400, outside twin Form104, token 400) with
// the main window's openers; `links` is asked each time the window opens.
void RegisterRttyWindow(MDIForm1 &window, Globals &g,
                        std::function<std::unique_ptr<RttyLinks>()> links);

// The loaded RTTY window (inside or outside), or none.
Form400 *LoadedRttyWindow(const WindowOpener &opener);

} // namespace velorin::modes::rtty
