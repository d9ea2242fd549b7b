#pragma once

#include "main/modes/digital/modewindowkind.h"
#include "main/modes/psk/pskwindow.h"

namespace velorin::modes::psk {

// Registers the PSK window (Form401, outside twin Form402, token 400 as the
// RTTY window's) with the main window's openers as "OpenPSK"; `links` is
// asked each time the window opens.
void RegisterPskWindow(MDIForm1 &window, Globals &g,
                       std::function<std::unique_ptr<PskLinks>()> links);

// The loaded PSK window (inside or outside), or none.
Form401 *LoadedPskWindow(const WindowOpener &opener);

} // namespace velorin::modes::psk
