/*
 * Copies, moves and deletes contacts in the logbook and lists those held after a cut. The three
 * transfers differ only in the statement they hand to InTransaction, which opens the logbook, runs
 * it for each id and commits or rolls back the whole. Held contacts stay in MainLog under the name
 * from HoldingLogName, so they are found by a query and not from memory. IdListText and
 * ParseIdList turn a list of ids into text and back.
 */
#include "main/logwindow/grid/contacttransfer.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin {

namespace {

// Runs `work` for each id inside one transaction on the logbook.
template <typename Work>
TransferResult InTransaction(const QString &path, const QList<qint64> &ids, Work work)
{
    // `work` reports in two ways: a text in `error` ends the transfer and rolls it back, while a
    // result of 0 without a text only puts the id under `missing` and lets the rest go on. A
    // positive result is the id of the written row.
    TransferResult r;
    DbConnection c(path);
    if (!c.isOpen()) {
        r.error = c.errorText().isEmpty() ? QStringLiteral("The logbook cannot be opened.")
                                          : c.errorText();
        return r;
    }
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        r.error = db.lastError().text();
        return r;
    }
    for (const qint64 id : ids) {
        QString error;
        const qint64 written = work(db, id, error);
        if (!error.isEmpty()) {
            db.rollback();
            // A fresh result is returned because `r` may already list ids whose changes were just
            // rolled back.
            TransferResult failed;
            failed.error = error;
            return failed;
        }
        if (written > 0)
            r.ids << written;
        else
            r.missing << id;
    }
    if (!db.commit()) {
        r.error = db.lastError().text();
        db.rollback();
        // After a failed commit nothing is stored, so neither list may name a row.
        r.ids.clear();
        r.missing.clear();
    }
    return r;
}

// The names come from the table itself, so a column added to MainLog is copied without a change
// here. "id" is left out so that the database assigns a new one, and "log_name" because the copy
// gets the target's name.
QStringList CopyColumns(const QSqlDatabase &db)
{
    QStringList out;
    for (const ColumnInfo &c : TableColumns(db, QStringLiteral("MainLog")))
        if (c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 &&
            c.name.compare(QLatin1String("log_name"), Qt::CaseInsensitive) != 0)
            out << QuoteIdentifier(c.name);
    return out;
}

} // namespace

// Waiting rows are recognised by this exact name alone. If it changed, rows cut before would stay
// in the logbook but no longer be listed by HeldContactIds.
QString HoldingLogName()
{
    return QStringLiteral("xyzzy1943");
}

TransferResult CopyContactsToLog(const QString &path, const QList<qint64> &ids,
                                 const QString &logName)
{
    QString sql;
    return InTransaction(path, ids, [&](QSqlDatabase &db, qint64 id, QString &error) -> qint64 {
        // Built at the first id, when the connection is open, and reused for the others. With the
        // columns id, log_name, call and band, and quoting left out, it reads "INSERT INTO MainLog
        // (log_name, call, band) SELECT ?, call, band FROM MainLog WHERE id = ?".
        if (sql.isEmpty()) {
            const QString cols = CopyColumns(db).join(QStringLiteral(", "));
            sql = QStringLiteral("INSERT INTO MainLog (log_name, %1) SELECT ?, %1 FROM MainLog "
                                 "WHERE id = ?")
                      .arg(cols);
        }
        QSqlQuery q(db);
        q.prepare(sql);
        q.addBindValue(logName);
        q.addBindValue(id);
        if (!q.exec()) {
            error = q.lastError().text();
            return 0;
        }
        // For an id without a row the statement succeeds but inserts nothing. The count must be
        // tested first, as lastInsertId could still give the row of an earlier insert.
        return q.numRowsAffected() == 1 ? q.lastInsertId().toLongLong() : 0;
    });
}

TransferResult MoveContactsToLog(const QString &path, const QList<qint64> &ids,
                                 const QString &logName)
{
    return InTransaction(path, ids, [&](QSqlDatabase &db, qint64 id, QString &error) -> qint64 {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE MainLog SET log_name = ? WHERE id = ?"));
        q.addBindValue(logName);
        q.addBindValue(id);
        if (!q.exec()) {
            error = q.lastError().text();
            return 0;
        }
        return q.numRowsAffected() == 1 ? id : 0;
    });
}

TransferResult DeleteContacts(const QString &path, const QList<qint64> &ids)
{
    return InTransaction(path, ids, [](QSqlDatabase &db, qint64 id, QString &error) -> qint64 {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("DELETE FROM MainLog WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec()) {
            error = q.lastError().text();
            return 0;
        }
        return q.numRowsAffected() == 1 ? id : 0;
    });
}

QList<qint64> HeldContactIds(const QString &path)
{
    QList<qint64> out;
    ForEachRow(path, QStringLiteral("SELECT id FROM MainLog WHERE log_name = ? ORDER BY id"),
               {HoldingLogName()}, [&](const QSqlQuery &q) { out << q.value(0).toLongLong(); });
    return out;
}

QString IdListText(const QList<qint64> &ids)
{
    QString out;
    for (const qint64 id : ids)
        out += QString::number(id) + QStringLiteral("\r\n");
    return out;
}

// Splitting at LF leaves the CR on each line, which trimmed() removes. "12", "abc" and "7" on
// three lines give 12 and 7: a line that is no number is skipped without an error, and duplicates
// are kept.
QList<qint64> ParseIdList(const QString &text)
{
    QList<qint64> out;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = line.trimmed().toLongLong(&ok);
        if (ok)
            out << id;
    }
    return out;
}

} // namespace velorin
