/*
 * Examines a logbook database, compacts it and adds the single-field indexes it lacks.
 * CompactAndRepair() leads: it runs the integrity check of RepairLogbook(), and only when that
 * finds nothing does CompactLogbook() write a compacted copy to the work file, which Move_Files()
 * then puts in the logbook's place. IsValidLogbook() and CheckIndexes() stand alone. Connections
 * here are local objects that end with their scope, so none of them is open when the copy replaces
 * the logbook.
 */
#include "utilities/maintenance/logbookchecks.h"

#include "main/core/dbcompaction.h"
#include "main/core/dbconnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin::maintenance {

namespace {

// A missing table makes the statement fail and so counts as having no rows.
bool HasRows(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(QuoteIdentifier(table))) &&
           q.next();
}

} // namespace

bool IsValidLogbook(const QString &logbookPath)
{
    if (CheckDatabaseFile(logbookPath) != DatabaseFileState::Valid)
        return false;
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    const QSqlDatabase db = c.db();
    if (!TableExists(db, QStringLiteral("MainLog")))
        return false;
    QSqlQuery q(db);
    // MainLog may be empty: a count of 0 passes, as the query only has to run. LogList and
    // LogConfig need at least one row each.
    return HasRows(db, QStringLiteral("LogList")) && HasRows(db, QStringLiteral("LogConfig")) &&
           q.exec(QStringLiteral("SELECT COUNT(*) FROM MainLog"));
}

// Reads only and repairs nothing: a sound database answers with the single row "ok" and gives an
// empty list, otherwise each row becomes an error.
QList<EngineError> RepairLogbook(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return {{1, c.errorText()}};
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return {{q.lastError().nativeErrorCode().toInt(), q.lastError().text()}};
    QList<EngineError> errors;
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (line != QLatin1String("ok"))
            errors.append({11, line}); // SQLITE_CORRUPT
    }
    return errors;
}

// `status` is called unchecked and has to be callable; CompactAndRepair() passes its `say`, which
// copes with an empty one.
bool CompactLogbook(const QString &logbookPath, const QString &workFile,
                    const std::function<void(const QString &)> &status)
{
    const auto fail = [&] {
        status(QStringLiteral("Error encountered in compact phase."));
        return false;
    };
    {
        // Lives only in this block, so this connection is gone again before the compaction starts.
        DbConnection c(logbookPath);
        if (!c.isOpen())
            return fail();
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("SELECT sqlite_version()")) || !q.next())
            return fail();
        const QString version = q.value(0).toString();
        if (!q.exec(QStringLiteral("PRAGMA encoding")) || !q.next())
            return fail();
        // SQLite's own numbers for its text encodings (SQLITE_UTF8 = 1 ...).
        const QString encoding = q.value(0).toString();
        const int order = encoding == QLatin1String("UTF-8")      ? 1
                          : encoding == QLatin1String("UTF-16le") ? 2
                                                                  : 3;
        status(QFileInfo(logbookPath).absoluteFilePath() + QStringLiteral(", version ") + version);
        status(QStringLiteral("  CollatingOrder = ") + QString::number(order));
    }
    // A leftover from an earlier run has to go first; if it cannot be deleted the compaction is
    // not tried.
    if (QFileInfo::exists(workFile) && !QFile::remove(workFile))
        return fail();
    status(QStringLiteral("Deleted ") + workFile);
    QString error;
    if (!CompactDatabaseInto(logbookPath, workFile, &error)) {
        status(error);
        return fail();
    }
    // Opening the copy is the last test before it may replace the logbook; the connection ends on
    // return, ahead of the move.
    DbConnection copy(workFile);
    if (!copy.isOpen())
        return fail();
    return true;
}

CompactionReport CompactAndRepair(const QString &logbookPath, const QString &workFile,
                                  const std::function<void(const QString &)> &status)
{
    const auto say = [&status](const QString &line) {
        if (status)
            status(line);
    };
    CompactionReport report;
    say(QStringLiteral("Repairing logbook database"));
    const QList<EngineError> errors = RepairLogbook(logbookPath);
    if (!errors.isEmpty()) {
        // One box per error, in the order the check found them.
        for (const EngineError &e : errors)
            report.repairErrors
                << QStringLiteral("Repair unsuccessful!\nError number: %1\n").arg(e.number) +
                       e.description;
    } else {
        say(QStringLiteral("Compacting logbook database"));
        if (CompactLogbook(logbookPath, workFile, say)) {
            say(QStringLiteral("Copying logbook file"));
            // What Move_Files() has to say is kept in the report for the caller, while the status
            // line gets a plain sentence on failure.
            if (!Move_Files(workFile, logbookPath,
                            [&report](const QString &w) { report.messages << w; }))
                say(QStringLiteral("The compacted copy did not replace the logbook; "
                                   "the logbook is as it was."));
            // A whole copy of the logbook is not left lying about either way.
            QFile::remove(workFile);
        }
    }
    say(QStringLiteral("Done"));
    return report;
}

// Each name doubles as the column that CheckIndexes() builds an index on, so it has to name a
// column of MainLog.
QStringList RequiredIndexFields()
{
    return {QStringLiteral("Call"), QStringLiteral("Log_Name"), QStringLiteral("Mode"),
            QStringLiteral("Band"), QStringLiteral("DXCC"),     QStringLiteral("QSL_Received")};
}

IndexCheck CheckIndexes(const QString &logbookPath)
{
    IndexCheck result;
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        result.error = c.errorText();
        return result;
    }
    QSqlDatabase db = c.db();
    // An index counts whatever its name when it covers exactly one field.
    QSet<QString> indexed;
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("SELECT name FROM pragma_index_list('MainLog')"))) {
        result.error = list.lastError().text();
        return result;
    }
    QStringList names;
    while (list.next())
        names << list.value(0).toString();
    for (const QString &name : names) {
        QSqlQuery info(db);
        info.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?)"));
        info.addBindValue(name);
        if (!info.exec())
            continue;
        QStringList columns;
        while (info.next())
            columns << info.value(0).toString();
        // An index on Call and Band together satisfies neither field. Names are compared in lower
        // case, so a column "CALL" serves "Call".
        if (columns.size() == 1)
            indexed.insert(columns.first().toLower());
    }
    QStringList missing;
    for (const QString &field : RequiredIndexFields())
        if (!indexed.contains(field.toLower()))
            missing << field;
    if (missing.isEmpty()) {
        result.statusLine = QStringLiteral("All necessary indexes are present, no changes made.");
        return result;
    }
    if (!db.transaction()) {
        result.error = db.lastError().text();
        return result;
    }
    // One transaction for all: with Call and Mode indexed, four are created, from
    // "MainLog_Log_Name" to "MainLog_QSL_Received", and if one fails none stays.
    for (const QString &field : missing) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE INDEX %1 ON MainLog (%2)")
                        .arg(QuoteIdentifier(QStringLiteral("MainLog_") + field),
                             QuoteIdentifier(field)))) {
            result.error = q.lastError().text();
            db.rollback();
            return result;
        }
    }
    if (!db.commit()) {
        result.error = db.lastError().text();
        db.rollback();
        return result;
    }
    // Filled only after the commit, so it never lists an index that was rolled back.
    result.added = missing;
    result.statusLine = QStringLiteral("Indexes have been successfully added.");
    return result;
}

} // namespace velorin::maintenance
