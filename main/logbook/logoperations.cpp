/*
 * Checks and empties the logbook and the spot list, and keeps the shared state in Globals in step
 * with them. Each function opens its own connection by path. The log deletions change the database
 * in one transaction and touch Globals only after the commit, so a failed deletion leaves the
 * current log as it was. The spot functions build on each other: EmptySpotListToRefetch calls
 * DeleteSpots, which calls DeleteSpotCounts.
 */
#include "main/logbook/logoperations.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

// The log that both deletions switch to and whose LogList entry they keep. CreateEmptyLogbook
// lists a log of this name.
const QString MainLogName = QStringLiteral("Main");

// Reads a text column of the first row whose key matches (log and style
// names compare without regard to letter case); Null gives `fallback` and is
// stored back in its place.
bool RepairNullText(QSqlDatabase &db, const QString &table, const QString &keyColumn,
                    const QString &key, const QString &column, const QString &fallback,
                    QString *value, bool *found)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral(
            "SELECT rowid, %1 FROM %2 WHERE %3 = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(QuoteIdentifier(column), QuoteIdentifier(table), QuoteIdentifier(keyColumn)));
    q.addBindValue(key);
    if (!q.exec())
        return false;
    *found = q.next();
    // A missing row is no failure: the result is true, `found` is false and `value` stays
    // untouched.
    if (!*found)
        return true;
    // Only Null is repaired; an empty text counts as a value and is returned as it is.
    if (!q.value(1).isNull()) {
        *value = q.value(1).toString();
        return true;
    }
    // The update goes by rowid, so it changes just the row that was read, even when several names
    // match.
    const qint64 rowid = q.value(0).toLongLong();
    q.finish();
    q.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                  .arg(QuoteIdentifier(table), QuoteIdentifier(column)));
    q.addBindValue(fallback);
    q.addBindValue(rowid);
    if (!q.exec())
        return false;
    *value = fallback;
    return true;
}

} // namespace

// Looks up the log's style first and then that style's QSL defaults, so setStyle must come before
// the LogConfig look-ups that use g.Log.style(). A log or style not in its table leaves the values
// in Globals alone. The fallback "All fields" finds the built-in 'All Fields' because names are
// compared without letter case.
bool CheckLogIntegrity(const QString &logbookPath, Globals &g)
{
    {
        DbConnection c(logbookPath);
        if (!c.isOpen())
            return false;
        QSqlDatabase db = c.db();
        QString style;
        bool found = false;
        if (!RepairNullText(db, QStringLiteral("LogList"), QStringLiteral("Log_Name"),
                            g.Log.logName(), QStringLiteral("log_style"),
                            QStringLiteral("All fields"), &style, &found))
            return false;
        if (found)
            g.Log.setStyle(style);
        QString received, sent;
        bool styleFound = false;
        if (!RepairNullText(db, QStringLiteral("LogConfig"), QStringLiteral("style_name"),
                            g.Log.style(), QStringLiteral("qsl_received"), QStringLiteral("N"),
                            &received, &styleFound))
            return false;
        if (styleFound) {
            // Each default follows its own repair: a refused repair of the
            // sent flag leaves the received one read.
            g.Log.setQslDefaults(g.Log.qslSent(), received);
            if (!RepairNullText(db, QStringLiteral("LogConfig"), QStringLiteral("style_name"),
                                g.Log.style(), QStringLiteral("qsl_sent"), QStringLiteral("N"),
                                &sent, &styleFound))
                return false;
            g.Log.setQslDefaults(sent, received);
        }
        QSqlQuery q(db);
        // The count itself is not used; the query only proves that MainLog can be read.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM MainLog")))
            return false;
    }
    // LogTemp's rebuild is no test of the log: a logbook that takes no
    // writes keeps the old table, and its log is there all the same.
    RecreateLogTemp(logbookPath);
    return true;
}

// NoRecords has two causes: MainLog holds no contact of any log, or the current name has neither
// contacts nor a LogList entry. A listed log without contacts counts as Deleted as long as another
// log has some.
DeleteLogResult DeleteCurrentLog(const QString &logbookPath, Globals &g)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return DeleteLogResult::Failed;
    QSqlDatabase db = c.db();
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT 1 FROM MainLog LIMIT 1")))
            return DeleteLogResult::Failed;
        if (!q.next())
            return DeleteLogResult::NoRecords;
    }
    // Log names compare without regard to letter case here as in every other
    // look-up of a log, so the log found is the log deleted.
    bool ok = db.transaction();
    QSqlQuery q(db);
    int removed = 0;
    bool listed = false;
    if (ok) {
        q.prepare(QStringLiteral("DELETE FROM MainLog WHERE log_name = ? COLLATE NOCASE"));
        q.addBindValue(g.Log.logName());
        ok = q.exec();
        removed = ok ? q.numRowsAffected() : 0;
    }
    // Must be read before the LogList row goes; afterwards a listed log could not be told from an
    // unknown name.
    if (ok) {
        q.prepare(QStringLiteral("SELECT 1 FROM LogList WHERE Log_Name = ? COLLATE NOCASE"));
        q.addBindValue(g.Log.logName());
        ok = q.exec();
        listed = ok && q.next();
    }
    if (ok) {
        // The second condition spares the log Main: deleting it removes its contacts but keeps its
        // entry.
        q.prepare(QStringLiteral("DELETE FROM LogList WHERE Log_Name = ? COLLATE NOCASE AND "
                                 "Log_Name <> ? COLLATE NOCASE"));
        q.addBindValue(g.Log.logName());
        q.addBindValue(MainLogName);
        ok = q.exec();
    }
    if (!ok || !db.commit()) {
        TraceAlways(QStringLiteral("DeleteCurrentLog: ") +
                    (q.lastError().isValid() ? q.lastError().text() : db.lastError().text()));
        db.rollback();
        return DeleteLogResult::Failed;
    }
    // A name that matches no log deleted nothing: not reported as deleted.
    if (removed == 0 && !listed)
        return DeleteLogResult::NoRecords;
    // Deleted contacts are a change of the log like any other: the backups
    // and the latest contacts follow.
    ContactsWritten(g.Log);
    // The name is set before the switch is told, so whoever reacts to it finds the new log.
    g.Log.setLogName(MainLogName);
    g.Log.tellLogSwitched();
    return DeleteLogResult::Deleted;
}

// Removes the contacts of all logs, those of Main included, and all LogList entries but Main's.
bool DeleteAllLogs(const QString &logbookPath, Globals &g)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    QSqlDatabase db = c.db();
    bool ok = db.transaction();
    QSqlQuery q(db);
    ok = ok && q.exec(QStringLiteral("DELETE FROM MainLog"));
    if (ok) {
        // Null needs its own test: in SQL, Null <> 'Main' is not true, so unnamed entries would
        // survive the comparison alone.
        q.prepare(QStringLiteral(
            "DELETE FROM LogList WHERE Log_Name IS NULL OR Log_Name <> ? COLLATE NOCASE"));
        q.addBindValue(MainLogName);
        ok = q.exec();
    }
    if (!ok || !db.commit()) {
        TraceAlways(QStringLiteral("DeleteAllLogs: ") + q.lastError().text());
        db.rollback();
        return false;
    }
    ContactsWritten(g.Log);
    g.Log.setLogName(MainLogName);
    g.Log.tellLogSwitched();
    return true;
}

// The path is kept in the LogList row with the lowest rowid, whichever log is current. With
// LogList empty, min(rowid) is Null, no row matches and the result is false.
bool StoreMixWPath(const QString &logbookPath, const QString &path)
{
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return false;
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("UPDATE LogList SET MixWPath = ? "
                             "WHERE rowid = (SELECT min(rowid) FROM LogList)"));
    // Cut to the declared VARCHAR(100), a length SQLite does not enforce: of 130 characters the
    // first 100 are stored.
    q.addBindValue(path.left(100));
    if (!q.exec()) {
        TraceAlways(QStringLiteral("StoreMixWPath: ") + q.lastError().text());
        return false;
    }
    return q.numRowsAffected() == 1;
}

bool DeleteSpots(const QString &spotListPath, Globals &g)
{
    bool ok = false;
    {
        DbConnection c(spotListPath);
        if (c.isOpen()) {
            QSqlQuery q(c.db());
            ok = q.exec(QStringLiteral("DELETE FROM spots"));
            if (!ok)
                TraceAlways(QStringLiteral("DeleteSpots: ") + q.lastError().text());
        }
    }
    // DeleteSpotCounts stands first so that it runs whatever became of the delete; the result is
    // true only when both succeeded.
    return DeleteSpotCounts(spotListPath, g) && ok;
}

// The last web spot number goes back to 0 even when the delete failed.
bool EmptySpotListToRefetch(const QString &spotListPath, Globals &g)
{
    g.SpotList->tell(SpotListState::FolderCounts);
    const bool ok = DeleteSpots(spotListPath, g);
    g.SpotList->setLastWebSpotNumber(0);
    return ok;
}

// The folders stay and only their counts change; the change is told only after the update has
// succeeded.
bool DeleteSpotCounts(const QString &spotListPath, Globals &g)
{
    DbConnection c(spotListPath);
    if (!c.isOpen())
        return false;
    QSqlQuery q(c.db());
    if (!q.exec(QStringLiteral("UPDATE folders SET count = 0")))
        return false;
    g.SpotList->tell(SpotListState::FolderCounts);
    return true;
}

} // namespace velorin
