/*
 * Packs the logbook and its support databases into one zip archive and finds a place for an
 * archive that cannot go where it was meant to. WriteBackupArchive copies each database into a
 * work folder, zips the copies into a hidden part file beside the target, and renames that over
 * the old archive; a failure or cancel before the rename leaves the old archive as it was.
 * PlaceArchive moves a finished archive in the same manner, and KeepUnplacedArchive uses it to try
 * one place after another. The hidden names must keep to the patterns of RemoveStaleWorkFiles,
 * which clears them after a killed run.
 */
#include "main/core/zipbackup.h"

#include "main/core/tracelog.h"
#include "main/core/workfiles.h"
#include "platform/filecase.h"
#include "platform/privatefile.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zip.h>

namespace velorin {

QString ProgramBackupFolder(const QString &dataPath)
{
    return dataPath + QStringLiteral("/Backup");
}

void MakeIfProgramBackupFolder(const QString &dataPath, const QString &folder)
{
    // Both paths are made absolute and cleaned, so "/data/./Backup/" counts as "/data/Backup". Any
    // other folder is not created, even when it is missing.
    const QString own = ProgramBackupFolder(dataPath);
    if (QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(own).absoluteFilePath()))
        QDir().mkpath(own);
}

QString BackupArchiveName(const QString &logbookFile)
{
    // Only the last suffix goes: "my.log.db" gives "my.log.zip", which LogbookFileForArchive turns
    // back into "my.log.db".
    return QFileInfo(logbookFile).completeBaseName() + QStringLiteral(".zip");
}

ArchivePlacement PlaceArchive(const QString &from, const QString &to)
{
    // An archive already in its place counts as placed.
    if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath())
        return {};
    // A rename onto a link would replace the link itself and leave the file it points to as it
    // was.
    if (QFileInfo(to).isSymLink())
        return {ArchivePlacement::Stage::Replace, platform::LinkRefusedText(to)};
    // The passing name is one the next start's sweep knows: a move cut short
    // leaves nothing it would not clear.
    const QString passing = QFileInfo(to).absolutePath() + QStringLiteral("/.") +
                            QFileInfo(to).fileName() + QLatin1Char('.') +
                            QUuid::createUuid().toString(QUuid::Id128).left(6) +
                            QStringLiteral(".part");
    // QFile::rename falls back to copying when the two paths are on different file systems. That
    // slow part runs under the hidden name in the target's own folder, so the last rename stays
    // within one file system and `to` never shows half an archive.
    QFile source(from);
    if (!source.rename(passing)) {
        QFile::remove(passing);
        return {ArchivePlacement::Stage::Move, source.errorString()};
    }
    // POSIX rename replaces the older archive in one step.
    if (std::rename(QFile::encodeName(passing).constData(), QFile::encodeName(to).constData()) !=
        0) {
        // errno is read first, before another call can change it. The archive then goes back to
        // `from`, because KeepUnplacedArchive tries the same staging file again under other names.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::rename(passing, from);
        return {ArchivePlacement::Stage::Replace, reason};
    }
    return {};
}

QString KeepUnplacedArchive(QTemporaryDir &work, const QString &staging, const QString &keptAs)
{
    if (PlaceArchive(staging, keptAs).ok()) {
        // The archive has left the work folder by now, so nothing worth keeping goes with it.
        work.remove();
        return keptAs;
    }
    // Beside its place under a name of its own ("Logbook.kept-20270101-101500.zip"),
    // when only the place itself is in the way.
    const QFileInfo place(keptAs);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    // A name already taken gets "-2" up to "-9" after the stamp. exists() follows links and says
    // no for a dangling one, hence the second test. If a free name cannot be filled, the loop
    // ends: the trouble is then not the name, and another would not help.
    for (int n = 1; n <= 9; ++n) {
        const QString beside = place.absolutePath() + QLatin1Char('/') + place.completeBaseName() +
                               QStringLiteral(".kept-") + stamp +
                               (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()) +
                               QStringLiteral(".zip");
        if (QFileInfo::exists(beside) || QFileInfo(beside).isSymLink())
            continue;
        if (PlaceArchive(staging, beside).ok()) {
            work.remove();
            return beside;
        }
        break;
    }
    // Its folder takes nothing: the archive stays in its work folder under
    // the name the next start's sweep leaves there.
    work.setAutoRemove(false);
    // The answer is the path where the archive really lies, since the operator is told it: the
    // staging name if this rename fails.
    const QString marked = KeptArchivePath(staging);
    return QFile::rename(staging, marked) ? marked : staging;
}

QString ArchiveKeptText(const QString &keptAt)
{
    return QStringLiteral("The backup was kept as ") + QDir::toNativeSeparators(keptAt) +
           QLatin1Char('.');
}

QString LogbookFileForArchive(const QString &archivePath, const QString &logbookInUse)
{
    // "LOGBOOK.zip" with "/data/Logbook.db" in use answers "/data/Logbook.db", in the spelling of
    // the file in use. Without a match the answer is a bare file name, with no folder.
    const QString named = QFileInfo(archivePath).completeBaseName() + QStringLiteral(".db");
    const QFileInfo inUse(logbookInUse);
    if (!logbookInUse.isEmpty() && inUse.fileName().compare(named, Qt::CaseInsensitive) == 0)
        return inUse.absoluteFilePath();
    return named;
}

QList<BackupItem> BackupItems(const QString &logbookFile, bool silent)
{
    // The logbook comes first and is the whole list for a silent backup. The support databases are
    // bare names, which WriteBackupArchive looks up in its source folder.
    QList<BackupItem> items{
        {QStringLiteral("Compressing Logbook database"), logbookFile, true, true}};
    if (silent)
        return items;
    items.append({QStringLiteral("Compressing Spotter Distance database"),
                  QStringLiteral("SpotterDistance.db"), false});
    items.append(
        {QStringLiteral("Compressing SpotterList database"), QStringLiteral("SpotList.db"), false});
    items.append(
        {QStringLiteral("Compressing Bandplan database"), QStringLiteral("BandPlan.db"), false});
    items.append(
        {QStringLiteral("Compressing Antennas database"), QStringLiteral("Antennas.db"), false});
    return items;
}

namespace {

// A database copy open for reading, its file already unlinked.
struct SnapshotFile
{
    QString name;
    // Owned: the destructor closes it unless the pointer was set to null, as it is after a move or
    // once a zip source has taken the stream.
    std::FILE *stream = nullptr;
    bool traced = false;
    SnapshotFile(QString n, std::FILE *f, bool t) : name(std::move(n)), stream(f), traced(t) {}
    SnapshotFile(SnapshotFile &&o) noexcept
        : name(std::move(o.name)), stream(o.stream), traced(o.traced)
    {
        // Without this both objects would close the same stream, for instance when the vector
        // grows and moves its elements.
        o.stream = nullptr;
    }
    SnapshotFile(const SnapshotFile &) = delete;
    SnapshotFile &operator=(const SnapshotFile &) = delete;
    SnapshotFile &operator=(SnapshotFile &&) = delete;
    ~SnapshotFile()
    {
        if (stream)
            std::fclose(stream);
    }
};

// A consistent copy of a live database: SQLite reads one committed moment,
// through its journal or write-ahead log, while other connections go on.
bool snapshotDatabase(const QString &source, const QString &copy, QString *error)
{
    // Qt keeps connections by name and replaces one when its name is used again, so each snapshot
    // takes a new number.
    static QAtomicInt counter;
    const QString name = QStringLiteral("backup-snapshot-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        // The inner block ends the lives of the query and the connection object before
        // removeDatabase, which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(source);
        // A writer holding the lock is waited for up to 5 seconds before the snapshot fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (db.open()) {
            QSqlQuery q(db);
            // SQLite refuses VACUUM INTO a file that already has content, so `copy` must name a
            // new or empty one.
            ok = q.prepare(QStringLiteral("VACUUM INTO ?"));
            if (ok) {
                q.addBindValue(copy);
                ok = q.exec();
            }
            if (!ok)
                *error = q.lastError().text();
            q.finish();
            db.close();
        } else {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Flushes a file or folder to the disk, so a rename that follows (or went
// before) survives a power cut.
bool syncToDisk(const QString &path, bool folder)
{
    // A descriptor open for reading is enough for fsync, and a folder cannot be opened for writing
    // at all.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

struct CallbackState
{
    // Points to the caller's function, which may be empty and must live as long as the archive is
    // being written.
    const BackupProgress *progress;
    bool cancelled = false;
};

void onProgress(zip_t *, double fraction, void *ud)
{
    auto *state = static_cast<CallbackState *>(ud);
    // The caller cancels by answering false. The flag is never set back, and onCancel hands it to
    // libzip at its next question.
    if (*state->progress && !(*state->progress)(fraction))
        state->cancelled = true;
}

int onCancel(zip_t *, void *ud)
{
    return static_cast<CallbackState *>(ud)->cancelled ? 1 : 0;
}

QString zipError(zip_t *za)
{
    // The text belongs to the archive handle, so it must be fetched before zip_discard frees that
    // handle.
    return QString::fromLocal8Bit(zip_strerror(za));
}

} // namespace

BackupResult WriteBackupArchive(const QString &archivePath, const QString &sourceFolder,
                                const QList<BackupItem> &items, const BackupProgress &progress)
{
    BackupResult result;
    const QFileInfo target(archivePath);
    if (target.fileName().isEmpty() || !target.dir().exists()) {
        result.stage = BackupResult::Stage::ArchivePath;
        result.error = QStringLiteral("The folder does not exist.");
        return result;
    }
    if (target.isSymLink()) {
        result.stage = BackupResult::Stage::Prepare;
        result.error = platform::LinkRefusedText(archivePath);
        return result;
    }

    // The new archive grows beside the old one and replaces it when complete;
    // the copies of the databases stand beside them, in the data folder.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    // Both objects remove what they made when they go out of scope, so the early returns below
    // need no clean-up of their own.
    QTemporaryDir snapshot(WorkFolderTemplate(sourceFolder, QStringLiteral("backup")));
    if (!part.open() || !snapshot.isValid()) {
        result.stage = BackupResult::Stage::Prepare;
        result.error = part.isOpen() ? snapshot.errorString() : part.errorString();
        return result;
    }
    // Closing keeps the file's name and its automatic removal; libzip opens it again by path.
    part.close();

    // Copy every database first: one moment of each, taken without yielding.
    // A copy is unlinked as soon as it is open for reading: a killed backup
    // leaves no copy of the logbook behind.
    std::vector<SnapshotFile> sources;
    for (const BackupItem &item : items) {
        // filePath gives an absolute name back unchanged, so the logbook may lie outside the
        // source folder while the bare names are looked up inside it.
        const QString source =
            platform::FindPathAnyCase(QDir(sourceFolder).filePath(item.fileName));
        // From here to the end of the loop a required item's failure ends the backup, while
        // another item is listed in `skipped` and the loop goes on.
        if (!QFileInfo(source).isFile()) {
            if (item.required) {
                result.stage = BackupResult::Stage::Compress;
                result.error = QStringLiteral("File not found: ") + source;
                return result;
            }
            result.skipped << item.fileName;
            DebugTrace(QStringLiteral("Backup skips missing ") + source);
            continue;
        }
        const QString copy = snapshot.filePath(QFileInfo(source).fileName());
        QString error;
        if (!snapshotDatabase(source, copy, &error)) {
            if (item.required) {
                result.stage = BackupResult::Stage::Compress;
                result.error =
                    QStringLiteral("Cannot read ") + source + QStringLiteral(": ") + error;
                return result;
            }
            // A support database that cannot be read does not stop the
            // logbook's backup; the trace says which.
            result.skipped << item.fileName;
            TraceAlways(QStringLiteral("Backup skips unreadable ") + source + QStringLiteral(": ") +
                        error);
            continue;
        }
        SnapshotFile file{QFileInfo(source).fileName(),
                          std::fopen(QFile::encodeName(copy).constData(), "rb"), item.traced};
        // An unlinked file stays readable through its open stream and its space is freed at the
        // close. Removing it before the check below also clears a copy that could not be opened.
        QFile::remove(copy);
        if (!file.stream) {
            if (item.required) {
                result.stage = BackupResult::Stage::Compress;
                result.error = QStringLiteral("Cannot read the copy of ") + source;
                return result;
            }
            result.skipped << item.fileName;
            continue;
        }
        sources.push_back(std::move(file));
    }

    int error = 0;
    zip_t *za =
        zip_open(QFile::encodeName(part.fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        result.stage = BackupResult::Stage::Prepare;
        result.error = QString::fromLocal8Bit(zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return result;
    }
    // libzip calls back during zip_close, so `state` has to stay in scope until then. The 0.01
    // asks for a report about every one percent of progress.
    CallbackState state{&progress};
    zip_register_progress_callback_with_state(za, 0.01, onProgress, nullptr, &state);
    zip_register_cancel_callback_with_state(za, onCancel, nullptr, &state);

    for (SnapshotFile &copy : sources) {
        const QByteArray name = copy.name.toUtf8();
        // From offset 0, with -1 for everything to the end of the file. If no source is made, the
        // stream stays with `copy`, whose destructor closes it.
        zip_source_t *src = zip_source_filep(za, copy.stream, 0, -1);
        if (src)
            copy.stream = nullptr; // the source closes it
        if (!src ||
            zip_file_add(za, name.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes the source over only when it succeeds; after a failure it is
            // still ours to free.
            if (src)
                zip_source_free(src);
            result.stage = BackupResult::Stage::Compress;
            result.error = zipError(za);
            zip_discard(za);
            return result;
        }
        if (copy.traced)
            DebugTrace(QStringLiteral("Log to zip: ") + QString::fromUtf8(name));
        result.added << QString::fromUtf8(name);
    }

    // The adds above only queue their entries; reading, compressing and writing happen here, so a
    // cancel or a read error shows up at this call. A failed zip_close leaves the handle open,
    // hence zip_discard.
    if (zip_close(za) < 0) {
        const bool cancelled =
            state.cancelled || zip_error_code_zip(zip_get_error(za)) == ZIP_ER_CANCELLED;
        result.stage = cancelled ? BackupResult::Stage::Cancelled : BackupResult::Stage::Compress;
        result.error = zipError(za);
        zip_discard(za);
        return result;
    }
    // A cancel can arrive with the last progress report, too late for libzip to stop. The finished
    // part file is then dropped and the old archive stays.
    if (state.cancelled) {
        result.stage = BackupResult::Stage::Cancelled;
        return result;
    }
    // The archive holds the log: the user's alone. It is on the disk before
    // it replaces the old one.
    const QByteArray partName = QFile::encodeName(part.fileName());
    // The flush must come before the rename: otherwise a power cut could leave the new name on a
    // file whose contents never reached the disk.
    if (::chmod(partName.constData(), 0600) != 0 || !syncToDisk(part.fileName(), false)) {
        result.stage = BackupResult::Stage::Compress;
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // rename() replaces the old archive in one step.
    if (std::rename(QFile::encodeName(part.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        result.stage = BackupResult::Stage::Compress;
        result.error = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    // Up to here each failure lets the part file be deleted. Now its name has become the
    // archive's, and there is nothing left to remove.
    part.setAutoRemove(false);
    // The folder's entry for the new archive is on the disk too.
    if (!syncToDisk(target.absolutePath(), true))
        TraceAlways(QStringLiteral("Backup: the folder could not be synced: ") +
                    target.absolutePath());
    // A folder that could not be synced is only traced, as the new archive already stands in its
    // place and the backup counts as made.
    DebugTrace(QStringLiteral("Backed up files to ") + archivePath);
    return result;
}

QString BackupFailureMessage(const BackupResult &result, const QString &archivePath,
                             const QString &sourceFolder)
{
    const QString gap = QStringLiteral("\r\n\r\n");
    // Done and Cancelled give an empty text: neither is a failure to report. The switch has no
    // default, so a compiler can warn when a new stage is not handled here.
    switch (result.stage) {
    case BackupResult::Stage::ArchivePath:
        return QStringLiteral("Log back up failed to find the back up path. Please check the path "
                              "in File>Settings>Program>Backup.") +
               gap + QStringLiteral("Back up path: ") + archivePath + gap +
               QStringLiteral("Source path: ") + sourceFolder;
    case BackupResult::Stage::Prepare:
        return QStringLiteral("Your back up failed preparing to zip the file.") + gap +
               QStringLiteral("Error: 2 ") + result.error + gap +
               QStringLiteral("Source path (temp): ") + archivePath;
    case BackupResult::Stage::Compress:
        return QStringLiteral("Your back up failed while zipping the files.") + gap +
               QStringLiteral("Error in: 3 ") + archivePath + gap + result.error;
    case BackupResult::Stage::Done:
    case BackupResult::Stage::Cancelled:
        break;
    }
    return {};
}

} // namespace velorin
