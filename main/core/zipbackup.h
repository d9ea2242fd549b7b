#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QTemporaryDir;

namespace velorin {

// The data folder's own backup folder: backups and restores go there.
QString ProgramBackupFolder(const QString &dataPath);
// Makes `folder` when it is the data folder's own backup folder (a new
// installation's settings name it before it exists); other folders are the
// operator's and are never made.
void MakeIfProgramBackupFolder(const QString &dataPath, const QString &folder);

// A backup archive is named after the logbook file and the other way round:
// "My.Log.db" <-> "My.Log.zip" (the name up to its last ".").
QString BackupArchiveName(const QString &logbookFile);
// The logbook an archive takes: the logbook in use, wherever it is kept, when
// the archive bears its name (a file of that name in the Databases folder
// may be another logbook); else the archive's name, in the Databases folder.
QString LogbookFileForArchive(const QString &archivePath, const QString &logbookInUse = {});

// Moves a finished archive to `to`: first beside it under a passing name
// (a copy where another file system lies between, the source kept until the
// copy is whole), then over an older archive there in one step, so a
// failure leaves the older one as it was and the new one where it was.
struct ArchivePlacement
{
    enum class Stage { Done, Move, Replace };
    Stage stage = Stage::Done;
    QString error; // the reason, for a failed stage

    bool ok() const { return stage == Stage::Done; }
};
ArchivePlacement PlaceArchive(const QString &from, const QString &to);

// An archive staged in its work folder that could not reach its folder goes
// to `keptAs`, or beside it under a name of its own when only that place is
// in the way; where it is now. When its folder takes nothing, the work folder
// is kept with the archive in it under the name the next start's sweep
// leaves (KeptArchivePath). Never a place the message could not name.
QString KeepUnplacedArchive(QTemporaryDir &work, const QString &staging, const QString &keptAs);
// The operator's line after a failed placing: "The backup was kept as ...".
QString ArchiveKeptText(const QString &keptAt);

// One file of the backup and the progress line shown while it is added.
struct BackupItem
{
    QString progressLine;
    QString fileName;
    bool required = false; // the logbook; support databases may be missing
    bool traced = false;   // its addition goes to the trace: "Log to zip: " + name
};

// The logbook, and unless silent the four support databases.
QList<BackupItem> BackupItems(const QString &logbookFile, bool silent);

struct BackupResult
{
    enum class Stage { Done, ArchivePath, Prepare, Compress, Cancelled };
    Stage stage = Stage::Done;
    QString error;
    QStringList added;   // names inside the archive
    QStringList skipped; // support databases that were not there

    bool ok() const { return stage == Stage::Done; }
};

// Progress while writing: the fraction done (0..1); return false to cancel.
using BackupProgress = std::function<bool(double fraction)>;

// Writes the files of sourceFolder into a new archive beside archivePath
// and puts it in place only when complete, so a failed or cancelled backup
// leaves an earlier archive untouched. Databases are copied first through
// SQLite, so the archive holds one committed moment of each (journal and
// write-ahead log honoured) even while the program keeps writing; a support
// database that cannot be read is listed in `skipped`. The copies stand
// beside the databases and are gone from the folder once open, so a killed
// backup leaves none of them behind. The archive is the user's alone (0600)
// and is synced to the disk, with its folder, when it replaces the old one.
BackupResult WriteBackupArchive(const QString &archivePath, const QString &sourceFolder,
                                const QList<BackupItem> &items,
                                const BackupProgress &progress = {});

// The operator's message for a failed backup, empty for success or cancel.
QString BackupFailureMessage(const BackupResult &result, const QString &archivePath,
                             const QString &sourceFolder);

} // namespace velorin
