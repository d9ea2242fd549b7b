/*
 * Edits and counts the award links of a logbook, and thins out temp70, through SQL built as
 * SqlText. Every edit goes through InTransaction, which opens its own connection, commits when the
 * work succeeds and otherwise rolls back and reports the error. Run adds up the rows touched in
 * the LinkEdit the caller gets back. CountAwardLinks only reads, so it needs no transaction.
 */
#include "main/awards/awardlinkedits.h"

#include "main/awards/awardcategories.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <functional>

namespace velorin::awards {

namespace {

// Runs the statements in one transaction on a connection of its own.
LinkEdit InTransaction(const QString &logbookPath, const char *what,
                       const std::function<bool(QSqlDatabase &, LinkEdit &)> &work)
{
    LinkEdit edit;
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    if (!c.isOpen()) {
        edit.error = c.errorText();
        return edit;
    }
    if (!db.transaction()) {
        edit.error = db.lastError().text();
        return edit;
    }
    // A commit that fails takes the same path as failed work. Work that matches no row still
    // succeeds, with changed at 0.
    if (work(db, edit) && db.commit()) {
        edit.ok = true;
        return edit;
    }
    // The error text is read before the rollback, which could replace the connection's last error.
    // Text already set by Run is kept, since it names the statement that failed.
    if (edit.error.isEmpty())
        edit.error = db.lastError().text();
    db.rollback();
    // Earlier statements may have added to the count before a later one failed; the rollback
    // undoes them, so the count goes back to 0.
    edit.changed = 0;
    DebugTrace(QLatin1String(what) + QStringLiteral(": ") + edit.error);
    return edit;
}

bool Run(QSqlDatabase &db, const SqlText &text, LinkEdit &edit)
{
    QSqlQuery q(db);
    if (!text.prepare(q) || !q.exec()) {
        edit.error = q.lastError().text();
        return false;
    }
    // Qt gives -1 when the number of rows is unknown; max keeps that from lowering the total.
    edit.changed += std::max(0, q.numRowsAffected());
    return true;
}

// Runs one statement in a transaction of its own.
LinkEdit RunAlone(const QString &logbookPath, const char *what, const SqlText &text)
{
    return InTransaction(logbookPath, what,
                         [&text](QSqlDatabase &db, LinkEdit &e) { return Run(db, text, e); });
}

// Filters on the log stored in the link itself, not the contact's log. For all logs the text is
// empty and adds no condition.
SqlText LinkLogFilter(const LogScope &scope)
{
    SqlText t;
    if (!scope.allLogs)
        t.bind(QStringLiteral(" AND log_name = ? COLLATE NOCASE"), scope.currentLog);
    return t;
}

} // namespace

LinkEdit MarkContactsSubmitted(const QString &logbookPath, const QList<qint64> &callLinks,
                               const QDate &date, const LogScope &scope)
{
    return InTransaction(logbookPath, "MarkContactsSubmitted", [&](QSqlDatabase &db, LinkEdit &e) {
        for (qint64 link : callLinks) {
            if (link <= 0)
                continue;
            SqlText t;
            t.bind(QStringLiteral("UPDATE AwardLink SET Sub = 1, SubDate = ?"), StoredDate(date));
            // Sub = 0 keeps the date of links submitted earlier. It also makes a contact listed
            // twice count once, as the second pass finds its links already marked.
            t.bind(QStringLiteral(" WHERE Sub = 0 AND CallLink = ?"), link);
            t << LinkLogFilter(scope);
            if (!Run(db, t, e))
                return false;
        }
        return true;
    });
}

LinkEdit DeleteUnsubmittedLinks(const QString &logbookPath, qint32 slot, const LogScope &scope)
{
    SqlText t;
    t.bind(QStringLiteral("DELETE FROM AwardLink WHERE Sub = 0 AND AwardRef = ?"), slot);
    t << LinkLogFilter(scope);
    return RunAlone(logbookPath, "DeleteUnsubmittedLinks", t);
}

LinkEdit DeleteContactLink(const QString &logbookPath, qint64 callLink, qint32 slot)
{
    SqlText t;
    // The subquery picks the lowest rowid, so one link goes even if the contact has several in the
    // slot. With no match it yields null, and nothing is deleted.
    t << QStringLiteral("DELETE FROM AwardLink WHERE rowid = (SELECT rowid FROM AwardLink");
    t.bind(QStringLiteral(" WHERE CallLink = ?"), callLink);
    t.bind(QStringLiteral(" AND AwardRef = ? ORDER BY rowid LIMIT 1)"), slot);
    return RunAlone(logbookPath, "DeleteContactLink", t);
}

LinkEdit UnsubmitContact(const QString &logbookPath, qint64 callLink, qint32 viewOffset)
{
    SqlText t;
    t << QStringLiteral("UPDATE AwardLink SET Sub = 0, SubDate = NULL");
    // The last digit of AwardRef is the view. An offset of 2 gives the digits 0 and 2, and 3 gives
    // 1 and 3; 0 or 1 gives the same digit twice, which does no harm in IN.
    t.bind(QStringLiteral(" WHERE AwardRef % 10 IN (?"), viewOffset % 2);
    t.bind(QStringLiteral(", ?)"), viewOffset);
    t.bind(QStringLiteral(" AND COALESCE(Sub, 0) <> 0 AND CallLink = ?"), callLink);
    return RunAlone(logbookPath, "UnsubmitContact", t);
}

LinkEdit RemoveDuplicateContactRows(const QString &logbookPath)
{
    // The same condition picks the rows to delete and the rows to keep. If contact 40 has pending
    // rows 3, 5 and 8, MIN keeps 3 and the others go; a row both submitted and checked is in
    // neither set. The brackets keep the OR from taking in the rowid test added below.
    const QString pending =
        QStringLiteral(" FROM temp70 WHERE length(Call) > 0 AND (Sub = 0 OR Chk = 0)");
    SqlText t;
    t << QStringLiteral("DELETE") << pending
      << QStringLiteral(" AND rowid NOT IN (SELECT MIN(rowid)") << pending
      << QStringLiteral(" GROUP BY CallLink)");
    return RunAlone(logbookPath, "RemoveDuplicateContactRows", t);
}

std::optional<int> CountAwardLinks(const QString &logbookPath, qint32 slot, bool submitted,
                                   const LogScope &scope)
{
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    if (!c.isOpen()) {
        DebugTrace(QStringLiteral("CountAwardLinks: ") + c.errorText());
        return std::nullopt;
    }
    SqlText t;
    // A null Sub meets neither test, so such a link is in neither count.
    t << (submitted ? QStringLiteral("SELECT count(*) FROM AwardLink WHERE Sub <> 0")
                    : QStringLiteral("SELECT count(*) FROM AwardLink WHERE Sub = 0"));
    t.bind(QStringLiteral(" AND AwardRef = ?"), slot);
    t << LinkLogFilter(scope);
    QSqlQuery q(db);
    if (!t.prepare(q) || !q.exec() || !q.next()) {
        DebugTrace(QStringLiteral("CountAwardLinks: ") + q.lastError().text());
        return std::nullopt;
    }
    return q.value(0).toInt();
}

} // namespace velorin::awards
