#pragma once

#include "main/logwindow/logwindowservices.h"

#include <functional>

namespace velorin {

class MDIForm1;
struct Globals;

// Registers the log window with the main window's openers as
// "OpenAdvancedLog" (Form23 inside, Form85 outside, token 23, placement
// keys Log*). `services` gives each new window its reach into the rest of
// the program.
void RegisterLogWindow(MDIForm1 &main, Globals &g, std::function<LogWindowServices()> services);

} // namespace velorin
