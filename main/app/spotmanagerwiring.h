#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "main/app/wiringfwd.h"

namespace velorin {

// Registers the DX Spot Manager with the openers (View command, "|6|" twin,
// reopening of last run's windows) and gives it the intake, the rules, the
// radio and the callsign control of the running program.
void WireSpotManager(MDIForm1 &window, StationServices &s, Globals &g,
                     const QString &programFolder);

// The spot manager grid's current row as the Notepad sums it up: "DX Call",
// "Frequency", "Note", "Time" and "Date"; nullopt without a window or row.
std::optional<QStringList> CurrentSpotForNotepad(MDIForm1 &window);

} // namespace velorin
