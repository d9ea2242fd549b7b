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

// Moves the grid of each loaded spot manager (1 last, 2 next, 3 previous,
// 4 first), as the radio's telephone keys ask.
void MoveSpotManagerGrids(MDIForm1 &window, int move);

// The spot manager grid's current row as the Notepad sums it up: "DX Call",
// "Frequency", "Note", "Time" and "Date"; nullopt without a window or row.
std::optional<QStringList> CurrentSpotForNotepad(MDIForm1 &window);

} // namespace velorin
