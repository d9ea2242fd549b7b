#pragma once

#include "main/app/wiringfwd.h"
#include <functional>

namespace velorin {

// The log dialogs Open Log, New Log and Save Log As with the openers: by
// their opener names (main window commands, log window commands) and by
// their form names (Ctrl+O, Ctrl+N). Each is modal; Open Log and New Log
// check the log afterwards.
void WireLogFiles(MDIForm1 &window, Globals &g);

// The main window's caption names the logbook and the current log.
void ShowCurrentLogInCaption(MDIForm1 &window, const Globals &g);

// Registers a modal dialog with the openers: `run` shows it and returns
// when it has closed.
void RegisterModal(MDIForm1 &window, const char *opener, const char *form, const char *caption,
                   std::function<void()> run);

} // namespace velorin
