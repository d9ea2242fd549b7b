#pragma once

#include "main/modes/rtty/rttywindow.h"

#include <functional>

namespace velorin {
class MDIForm1;
class WindowOpener;
struct Globals;
} // namespace velorin

namespace velorin::modes::rtty {

// Registers the RTTY window (Form400, outside twin Form104, token 400) with
// the main window's openers; `links` is asked each time the window opens.
void RegisterRttyWindow(MDIForm1 &window, Globals &g, std::function<RttyLinks()> links);

// The loaded RTTY window (inside or outside), or none.
Form400 *LoadedRttyWindow(const WindowOpener &opener);

} // namespace velorin::modes::rtty
