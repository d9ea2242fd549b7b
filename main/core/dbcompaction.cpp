/*
 * Rebuilds an SQLite file without its unused space and puts the result in the old file's place.
 * CompactDatabaseInto writes the copy to a work file, then Move_Files checks it, stages it beside
 * the database and renames it into place; CompactSpotDatabase runs both in that order for the spot
 * list. The path helpers are shared with the cleanup functions, so a name changed there changes
 * for writer and cleaner alike.
 */
#include "main/core/dbcompaction.h"

#include "main/core/dbconnection.h"
#include "main/core/tracelog.h"
#include "main/core/workfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

namespace velorin {

QString SpotCompactionWorkFile(const QString &dataPath)
{
    return dataPath + QStringLiteral("/Databases/spottemp.db");
}

QString LogbookCompactionWorkFile(const QString &dataPath)
{
    return dataPath + QStringLiteral("/Databases/logtemp.db");
}

bool CompactDatabaseInto(const QString &databasePath, const QString &workFile, QString *error)
{
    // Failures from here on leave through this helper, so a half-written work file does not stay
    // behind. The error text is optional.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        QFile::remove(workFile);
        return false;
    };
    // VACUUM INTO refuses a target that already holds data, so a left-over file has to go first.
    if (QFileInfo::exists(workFile) && !QFile::remove(workFile))
        return fail(QStringLiteral("cannot delete ") + workFile);
    QString detail;
    // A missing file comes back without detail, hence the "not found" text built here.
    if (CheckDatabaseFile(databasePath, &detail) != DatabaseFileState::Valid)
        return fail(detail.isEmpty() ? databasePath + QStringLiteral(" not found") : detail);
    DbConnection c(databasePath);
    if (!c.isOpen())
        return fail(c.errorText());
    QSqlQuery q(c.db());
    // The target of VACUUM INTO is an SQL expression, so the path can be bound and a quote in it
    // needs no escaping.
    q.prepare(QStringLiteral("VACUUM INTO ?"));
    q.addBindValue(workFile);
    if (!q.exec())
        return fail(q.lastError().text());
    // A whole copy of the database: the user's alone, whatever the umask.
    MakePrivate(workFile);
    return true;
}

QString CompactionStagedFile(const QString &databasePath)
{
    return databasePath + QStringLiteral(".new");
}

QStringList RemoveCompactionLeftovers(const QString &workFile, const QString &databasePath)
{
    QStringList removed;
    // SQLite appends its suffixes to the full file name: "logtemp.db" has "logtemp.db-wal" beside
    // it.
    QStringList paths{workFile, workFile + QStringLiteral("-journal"),
                      workFile + QStringLiteral("-wal"), workFile + QStringLiteral("-shm")};
    // Without this test an empty path would name a file ".new" in the current folder.
    if (!databasePath.isEmpty())
        paths << CompactionStagedFile(databasePath);
    for (const QString &path : std::as_const(paths)) {
        const QFileInfo info(path);
        // exists() follows links and is false for a dangling one; isSymLink() catches that case.
        if ((info.exists() || info.isSymLink()) && QFile::remove(path))
            removed << path;
    }
    return removed;
}

QStringList RemoveStaleCompactionFiles(const QString &dataPath, const QString &spotListPath,
                                       const QString &logbookPath)
{
    return RemoveCompactionLeftovers(SpotCompactionWorkFile(dataPath), spotListPath) +
           RemoveCompactionLeftovers(LogbookCompactionWorkFile(dataPath), logbookPath);
}

bool CompactSpotDatabase(const QString &dataPath, const QString &spotListPath,
                         const WarningSink &warn)
{
    const QString work = SpotCompactionWorkFile(dataPath);
    QString error;
    if (!CompactDatabaseInto(spotListPath, work, &error)) {
        TraceAlways(QStringLiteral("CompactSpotDatabase: ") + error);
        return false;
    }
    const bool moved = Move_Files(work, spotListPath, warn);
    // A whole copy of the spot list is not left for the next start to find.
    QFile::remove(work);
    return moved;
}

bool Move_Files(const QString &workFile, const QString &databasePath, const WarningSink &warn)
{
    if (!QFileInfo::exists(workFile)) {
        if (warn)
            warn(workFile + QStringLiteral(" not found!"));
        return false;
    }
    if (!QFileInfo::exists(databasePath)) {
        if (warn)
            warn(databasePath + QStringLiteral(" not found!"));
        return false;
    }
    if (CheckDatabaseFile(workFile) != DatabaseFileState::Valid) {
        TraceAlways(QStringLiteral("Move_Files: the compacted copy failed its check; ") +
                    databasePath + QStringLiteral(" kept"));
        return false;
    }
    // rename(2) cannot cross file systems, and the work file may lie on another one than the
    // database. The copy is therefore staged in the database's own folder.
    const QString staged = CompactionStagedFile(databasePath);
    // A staged copy from an interrupted run goes first. The size comparison below catches a new
    // copy that was cut short.
    QFile::remove(staged);
    // The copy would keep the work file's mode; the logbook stays private.
    if (!CopyPrivate(workFile, staged) || QFileInfo(staged).size() != QFileInfo(workFile).size()) {
        QFile::remove(staged);
        TraceAlways(QStringLiteral("Move_Files: could not copy ") + workFile +
                    QStringLiteral("; ") + databasePath + QStringLiteral(" kept"));
        return false;
    }
    // rename(2) replaces the old file in one step.
    if (std::rename(QFile::encodeName(staged).constData(),
                    QFile::encodeName(databasePath).constData()) != 0) {
        QFile::remove(staged);
        TraceAlways(QStringLiteral("Move_Files: could not replace ") + databasePath);
        return false;
    }
    return true;
}

} // namespace velorin
