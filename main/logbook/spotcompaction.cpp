/*
 * Shrinks the spot list by having SQLite write a fresh copy to a work file, then putting that copy
 * in the original's place. CompactSpotDatabase builds the work file and ends in Move_Files, which
 * checks it again before anything touches the spot list. Failed steps return early, ahead of the
 * final rename, so the old file stays in use.
 */
#include "main/logbook/spotcompaction.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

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

bool CompactSpotDatabase(const QString &dataPath, const QString &spotListPath,
                         const WarningSink &warn)
{
    const QString work = SpotCompactionWorkFile(dataPath);
    // VACUUM INTO refuses a target that already holds data, so a work file that cannot be deleted
    // ends the run here.
    if (QFileInfo::exists(work) && !QFile::remove(work))
        return false;
    if (CheckDatabaseFile(spotListPath) != DatabaseFileState::Valid)
        return false;
    {
        // The inner block destroys the query and the connection object before Move_Files replaces
        // the file they were opened on.
        DbConnection c(spotListPath);
        if (!c.isOpen())
            return false;
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("VACUUM INTO ?"));
        q.addBindValue(work);
        if (!q.exec()) {
            TraceAlways(QStringLiteral("CompactSpotDatabase: ") + q.lastError().text());
            QFile::remove(work);
            return false;
        }
    }
    return Move_Files(work, spotListPath, warn);
}

bool Move_Files(const QString &workFile, const QString &spotListPath, const WarningSink &warn)
{
    if (!QFileInfo::exists(workFile)) {
        if (warn)
            warn(workFile + QStringLiteral(" not found!"));
        return false;
    }
    if (!QFileInfo::exists(spotListPath)) {
        if (warn)
            warn(spotListPath + QStringLiteral(" not found!"));
        return false;
    }
    if (CheckDatabaseFile(workFile) != DatabaseFileState::Valid) {
        TraceAlways(QStringLiteral("Move_Files: the compacted copy failed its check; ") +
                    spotListPath + QStringLiteral(" kept"));
        return false;
    }
    // The staged copy sits in the spot list's own folder because rename cannot cross file systems,
    // and the work file may be on another one.
    const QString staged = spotListPath + QStringLiteral(".new");
    QFile::remove(staged);
    // Comparing sizes catches a copy that was cut short.
    if (!QFile::copy(workFile, staged) || QFileInfo(staged).size() != QFileInfo(workFile).size()) {
        QFile::remove(staged);
        TraceAlways(QStringLiteral("Move_Files: could not copy ") + workFile +
                    QStringLiteral("; ") + spotListPath + QStringLiteral(" kept"));
        return false;
    }
    // rename(2) replaces the old file in one step.
    if (std::rename(QFile::encodeName(staged).constData(),
                    QFile::encodeName(spotListPath).constData()) != 0) {
        QFile::remove(staged);
        TraceAlways(QStringLiteral("Move_Files: could not replace ") + spotListPath);
        return false;
    }
    return true;
}

} // namespace velorin
