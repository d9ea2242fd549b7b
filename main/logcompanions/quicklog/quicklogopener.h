#pragma once

#include "main/logcompanions/quicklog/quicklogservices.h"

#include <functional>
#include <memory>

namespace velorin {

class MDIForm1;
struct Globals;
struct WindowKind;

namespace quicklog {

class Form65;

// The Quick Log as the openers know it: Form65 inside, Form81 outside,
// tokens 65 and 23 (outside with the log window too). It places itself
// (the settings MiniLogLeft, MiniLogTop), so the opener keeps no placement for it.
WindowKind QuickLogKind(Globals &g, std::function<std::unique_ptr<QuickLogServices>()> services);

// Registers the Quick Log as "OpenBasicLog": the Quick Log command, the
// preferred log window and Ctrl+F12 open it.
void RegisterQuickLog(MDIForm1 &main, Globals &g,
                      std::function<std::unique_ptr<QuickLogServices>()> services);

// The open Quick Log (either form); nullptr when none is.
Form65 *LiveQuickLog(MDIForm1 &main);

} // namespace quicklog
} // namespace velorin
