#pragma once

#include <QString>

namespace velorin {

struct Globals;

// Makes the current log usable after the logbook or the current log changed:
// a log without a style gets "All fields", a style without default QSL flags
// gets "N"; sets the current style and its two QSL defaults; rebuilds LogTemp.
// False as soon as a step fails (the logbook cannot be opened, for one).
bool CheckLogIntegrity(const QString &logbookPath, Globals &g);

enum class DeleteLogResult { Deleted, NoRecords, Failed };

inline QString NoRecordsToDeleteText()
{
    return QStringLiteral("No records found to delete.");
}
inline QString LogDeletedText()
{
    return QStringLiteral("Log has been deleted.");
}
// The main window's caption once a deletion made "Main" current again.
inline QString LogOnlyCaption(const QString &logName)
{
    return QStringLiteral("Velorin (") + logName + QLatin1Char(')');
}

// Removes the contacts of the current log and its LogList row unless it is
// "Main" (log names compared without regard to letter case), in one
// transaction; "Main" becomes current and the switch is told.
// NoRecords, with nothing changed, when MainLog is empty or no log of that
// name exists; Failed, with nothing changed, when a statement fails.
DeleteLogResult DeleteCurrentLog(const QString &logbookPath, Globals &g);

// Removes every contact and every LogList row but "Main".
bool DeleteAllLogs(const QString &logbookPath, Globals &g);

// Writes the MixW program path into the first LogList row; false when there
// is none or the logbook cannot be written.
bool StoreMixWPath(const QString &logbookPath, const QString &path);

// Empties the spot table, then resets the folder counts.
bool DeleteSpots(const QString &spotListPath, Globals &g);

// Empties the spot list to fetch it again: the service is asked from its
// first spot on, so the spots it sent before come back.
bool EmptySpotListToRefetch(const QString &spotListPath, Globals &g);

// Sets every folder's count to 0 and tells the changed counts.
bool DeleteSpotCounts(const QString &spotListPath, Globals &g);

} // namespace velorin
