#pragma once

#include "main/logwindow/logwindowservices.h"

#include <functional>

namespace velorin {

class MDIForm1;
struct Globals;
struct WindowKind;

// The log window as the openers know it: Form23 inside, Form85 outside,
// token 23. It keeps its own place and size (LogTop, LogLeft, LogWidth,
// LogHeight, normal state only), so the opener keeps none for it.
WindowKind LogWindowKind(Globals &g, std::function<LogWindowServices()> services);

// Registers the log window with the main window's openers as
// "OpenAdvancedLog". `services` gives each new window its reach into the rest of
// the program.
void RegisterLogWindow(MDIForm1 &main, Globals &g, std::function<LogWindowServices()> services);

} // namespace velorin
