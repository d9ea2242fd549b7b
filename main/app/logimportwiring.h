#pragma once

#include "main/app/wiringfwd.h"

namespace velorin {

// The log import's commands and windows: the Import window (modal), then
// the Import Editor when the import asked for it; the Log Update window the
// main tick opens after a LoTW import.
void WireLogImport(MDIForm1 &window, Globals &g, StationServices &services);
struct ImportChoice;
// A command of the log import (1053 the Import window, 1090 LoTW users,
// 1207 the Import Editor); true when handled. `lastChoice` holds the Import
// window's format and file for its next opening.
bool RunLogImportCommand(MDIForm1 &window, Globals &g, StationServices &services,
                         ImportChoice &lastChoice, int id);

// Once for each logbook, after the main window shows: contacts stored under
// an entity that had ended by their date get the entity of their date. The
// log is read on a worker; the count repaired goes to the trace.
void StartEntityDateRepair(StationServices &services, Globals &g);

// Once for each logbook, after the main window shows: contacts stored with
// their entity's own zones while their call's prefix has zones of its own
// get the prefix's zones. Read and written on a worker, in one transaction;
// the count repaired goes to the trace.
void StartZoneRepair(StationServices &services, Globals &g);

} // namespace velorin
