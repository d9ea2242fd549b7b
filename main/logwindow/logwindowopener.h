#pragma once

#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/notepad/notepad.h"

#include <functional>
#include <memory>

namespace velorin {

class MDIForm1;
class Form23;
struct Globals;
struct WindowKind;
class LogViewState;

// The log window as the openers know it: Form23 inside, Form85 outside,
// token 23. It keeps its own place and size (LogTop, LogLeft, LogWidth,
// LogHeight, normal state only), so the opener keeps none for it.
WindowKind LogWindowKind(Globals &g, LogViewState &view,
                         std::function<std::unique_ptr<LogWindowServices>()> services);

// Registers the log window with the main window's openers as
// "OpenAdvancedLog". `services` gives each new window its reach into the rest of
// the program.
void RegisterLogWindow(MDIForm1 &main, Globals &g,
                       std::function<std::unique_ptr<LogWindowServices>()> services);

// The log window that is open (the child or its outside twin); nullptr when
// none is.
Form23 *LiveLogWindow(MDIForm1 &main);

// Registers the Notepad ("Form74", a child of the main window without a
// twin): Ctrl+P, the reopening at start and the spot manager open it.
void RegisterNotepad(MDIForm1 &main, Globals &g,
                     std::function<std::unique_ptr<NotepadServices>()> services);
// The open Notepad; nullptr when it is closed.
Form74 *LoadedNotepad(MDIForm1 &main);

} // namespace velorin
