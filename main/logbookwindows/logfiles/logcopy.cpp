/*
 * Saves contacts under a new log name, and fills LogTemp with a selection that such a copy can
 * read from. The column list is read from MainLog at run time, so both statements follow the table
 * as it is. Each function does its writing in one transaction on its own connection, and a failure
 * inside it goes through `fail`, which rolls back and passes on the reason. For a selection,
 * LogTemp has to be filled before the copy is made.
 */
#include "main/logbookwindows/logfiles/logcopy.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (q.exec())
        while (q.next())
            names << q.value(0).toString();
    return names;
}

bool isColumn(const QString &column, const char *name)
{
    return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Ends a transaction that failed: rolls back and keeps the first reason.
bool fail(QSqlDatabase &db, const QString &reason, QString *error)
{
    db.rollback();
    if (error)
        *error = reason.isEmpty() ? db.lastError().text() : reason;
    DebugTrace(QStringLiteral("Log copy: ") + (error ? *error : reason));
    return false;
}

} // namespace

LogCopyResult CopyToNewLog(const QString &logbookPath, const LogCopyRequest &request)
{
    // Starts out as Failed with nothing copied, so an early return only has to add the error text.
    LogCopyResult r;
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        r.error = c.errorText();
        return r;
    }
    QSqlDatabase db = c.db();
    const QStringList columns = columnsOf(db, QStringLiteral("MainLog"));
    if (columns.isEmpty()) {
        r.error = QStringLiteral("The logbook has no contact table.");
        return r;
    }
    if (!db.transaction()) {
        r.error = db.lastError().text();
        return r;
    }
    QSqlQuery q(db);
    // NOCASE makes "Field Day" and "FIELD DAY" the same name, and the second is refused as
    // NameInUse, with no error text.
    q.prepare(QStringLiteral("SELECT 1 FROM LogList WHERE Log_Name = ? COLLATE NOCASE LIMIT 1"));
    q.addBindValue(request.newName);
    if (!q.exec()) {
        fail(db, q.lastError().text(), &r.error);
        return r;
    }
    if (q.next()) {
        db.rollback();
        r.outcome = LogCopyOutcome::NameInUse;
        return r;
    }
    q.finish();
    q.prepare(
        QStringLiteral("INSERT INTO LogList (Log_Name, Comment, log_style) VALUES (?, ?, ?)"));
    q.addBindValue(request.newName);
    q.addBindValue(request.comment);
    q.addBindValue(request.style);
    if (!q.exec()) {
        fail(db, q.lastError().text(), &r.error);
        return r;
    }

    // Every column but the id, by name; the log name is the new one.
    QStringList targets, sources;
    // Both lists grow in step, so position n of one feeds position n of the other. Columns id,
    // call and log_name give the targets call, log_name and the sources call, ?. Leaving out id
    // lets SQLite assign new ones.
    for (const QString &column : columns) {
        if (isColumn(column, "id"))
            continue;
        targets << QuoteIdentifier(column);
        sources << (isColumn(column, "log_name") ? QStringLiteral("?") : QuoteIdentifier(column));
    }
    QString sql = QStringLiteral("INSERT INTO MainLog (%1) SELECT %2 FROM ")
                      .arg(targets.join(QLatin1Char(',')), sources.join(QLatin1Char(',')));
    if (request.source == LogCopySource::Selection) {
        sql += QStringLiteral("LogTemp ORDER BY rowid");
    } else {
        // The LogList row is already inserted at this point; the rollback in `fail` takes it out
        // again.
        if (request.logs.isEmpty()) {
            fail(db, QStringLiteral("No logbooks selected."), &r.error);
            return r;
        }
        const QStringList marks(request.logs.size(), QStringLiteral("?"));
        sql += QStringLiteral("MainLog WHERE log_name COLLATE NOCASE IN (%1) ORDER BY id")
                   .arg(marks.join(QLatin1Char(',')));
    }
    q.prepare(sql);
    // Bound first because its placeholder is in the select list, ahead of those in the WHERE
    // clause. Two source logs give IN (?,?), filled in the order of `logs`.
    q.addBindValue(request.newName);
    if (request.source == LogCopySource::Logs)
        for (const QString &log : request.logs)
            q.addBindValue(log);
    if (!q.exec()) {
        fail(db, q.lastError().text(), &r.error);
        return r;
    }
    r.copied = q.numRowsAffected();
    if (!db.commit()) {
        fail(db, {}, &r.error);
        // The count was taken before the commit, and nothing of it was stored.
        r.copied = 0;
        return r;
    }
    r.outcome = LogCopyOutcome::Saved;
    return r;
}

bool CopySelectedToLogTemp(const QString &logbookPath, const QList<qint64> &ids, int *missing,
                           QString *error)
{
    if (missing)
        *missing = 0;
    if (!RecreateLogTemp(logbookPath)) {
        if (error)
            *error = QStringLiteral("The selection table could not be made.");
        return false;
    }
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    QSqlDatabase db = c.db();
    QStringList columns;
    for (const QString &column : columnsOf(db, QStringLiteral("MainLog")))
        columns << QuoteIdentifier(column);
    if (columns.isEmpty() || !db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("DELETE FROM LogTemp")))
        return fail(db, q.lastError().text(), error);
    const QString list = columns.join(QLatin1Char(','));
    q.prepare(
        QStringLiteral("INSERT INTO LogTemp (%1) SELECT %1 FROM MainLog WHERE id = ?").arg(list));
    int gone = 0;
    for (const qint64 id : ids) {
        q.addBindValue(id);
        if (!q.exec())
            return fail(db, q.lastError().text(), error);
        // A contact that is gone inserts no row. The loop carries on, so the count covers the
        // whole selection: with ids 5, 9, 7 and 9 deleted, `gone` is 1, and the rollback below
        // drops 5 and 7 too.
        if (q.numRowsAffected() != 1)
            ++gone;
    }
    if (missing)
        *missing = gone;
    if (gone > 0)
        return fail(db, QStringLiteral("%1 of the selected contacts no longer exist.").arg(gone),
                    error);
    if (!db.commit())
        return fail(db, {}, error);
    return true;
}

} // namespace velorin
