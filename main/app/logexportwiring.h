#pragma once

#include "main/app/wiringfwd.h"

#include <QString>

namespace velorin {

// The log export's commands and windows: the Export window (modal), the
// duplicate finder, the spot-data backup, the prefix grids and the logbook
// restore from a ZIP backup.
void WireLogExport(MDIForm1 &window, Globals &g);
// A command of the log export (1054), duplicates (1088) and spot-data
// backup (1199) and the prefix grids; true when handled.
bool RunLogExportCommand(MDIForm1 &window, Globals &g, int id);
// Restores the logbook from a ZIP backup at the next start.
void RestoreLogbookFromZip(MDIForm1 &window, Globals &g, bool quiet, const QString &startFolder);

} // namespace velorin
