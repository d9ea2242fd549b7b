#pragma once

#include <QString>

#include "main/app/wiringfwd.h"

namespace velorin {

struct StartOutcome;

// Where the program's own files lie: its folder and the shipped databases.
struct ProgramFolders
{
    QString programFolder;
    QString shippedDatabases;

    // The running program's folder and its Databases folder.
    static ProgramFolders fromRunningProgram();
};

// Connects the main window's start-up, tick and shutdown hooks to the
// subsystems that exist: the database preparation, the three bus servers,
// the callsign control and the time-zone data. Returns what the window now
// holds (owned by the window).
StationServices &
WireStartupHooks(MDIForm1 &window, Globals &g,
                 const ProgramFolders &folders = ProgramFolders::fromRunningProgram());

// The box of a start that cannot go on, shown before any window exists:
// another copy running is a warning, any other failure its text alone.
void ShowStartOutcome(const StartOutcome &outcome);

} // namespace velorin
