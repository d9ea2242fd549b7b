#pragma once

#include <QString>
#include <functional>

namespace velorin {

// Shows a warning to the operator (a message box in the program, a
// recorder in tests).
using WarningSink = std::function<void(const QString &)>;

// The compaction's work file: "<data folder>/Databases/spottemp.db".
QString SpotCompactionWorkFile(const QString &dataPath);

// Deletes a left-over work file, compacts the spot list into it with
// VACUUM INTO and hands over to Move_Files. False when any step failed; the
// spot list is then as it was.
bool CompactSpotDatabase(const QString &dataPath, const QString &spotListPath,
                         const WarningSink &warn);

// Replaces the spot list by the work file: the work file is checked, copied
// beside the spot list and renamed over it, so the old file goes only once a
// complete copy is in place. The work file stays. False when the spot list
// was not replaced.
bool Move_Files(const QString &workFile, const QString &spotListPath, const WarningSink &warn);

} // namespace velorin
