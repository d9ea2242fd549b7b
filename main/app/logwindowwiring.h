#pragma once

#include "main/app/wiringfwd.h"

#include <memory>

namespace velorin {

class LogWindowServices;
class NotepadServices;
namespace quicklog {
class QuickLogServices;
}

// The log window's reach into the program: the callsign control, the radio,
// the main window's hooks and the windows it opens.
std::unique_ptr<LogWindowServices> ProgramLogWindowServices(StationServices &s, MDIForm1 &window,
                                                            Globals &g);
std::unique_ptr<NotepadServices> ProgramNotepadServices(StationServices &s, MDIForm1 &window);
std::unique_ptr<quicklog::QuickLogServices> ProgramQuickLogServices(StationServices &s,
                                                                    MDIForm1 &window, Globals &g);

} // namespace velorin
