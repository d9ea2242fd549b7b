#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace velorin {

// Shows a warning to the operator (a message box in the program, a
// recorder in tests).
using WarningSink = std::function<void(const QString &)>;

// Writes a compacted copy of a database to `workFile` (a left-over file there
// is replaced) with VACUUM INTO. False, with `error` set and no work file
// left, when the source is no usable database or the copy failed.
bool CompactDatabaseInto(const QString &databasePath, const QString &workFile,
                         QString *error = nullptr);

// Where Move_Files copies the work file before it renames it over the database.
QString CompactionStagedFile(const QString &databasePath);

// Removes what a compaction cut short leaves: the work file with its journal
// and write-ahead files, and the copy staged beside the database. The paths
// removed.
QStringList RemoveCompactionLeftovers(const QString &workFile, const QString &databasePath);

// The compaction's work file: "<data folder>/Databases/spottemp.db".
QString SpotCompactionWorkFile(const QString &dataPath);
// The maintenance utility's work file: "<data folder>/Databases/logtemp.db".
QString LogbookCompactionWorkFile(const QString &dataPath);

// What killed compactions of the spot list and the logbook left, and only
// that: the two work files with their journals, and the copies staged
// beside the two databases. The paths removed.
QStringList RemoveStaleCompactionFiles(const QString &dataPath, const QString &spotListPath,
                                       const QString &logbookPath);

// Deletes a left-over work file, compacts the spot list into it with
// VACUUM INTO and hands over to Move_Files; the work file goes either way.
// False when any step failed; the spot list is then as it was.
bool CompactSpotDatabase(const QString &dataPath, const QString &spotListPath,
                         const WarningSink &warn);

// Replaces a database (the spot list, a logbook) by the work file: the work
// file is checked, copied beside the database and renamed over it, so the old
// file goes only once a complete copy is in place. The work file stays. False
// when the database was not replaced.
bool Move_Files(const QString &workFile, const QString &databasePath, const WarningSink &warn);

} // namespace velorin
