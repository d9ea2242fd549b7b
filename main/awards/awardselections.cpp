/*
 * Writes the contacts chosen in temp70 back to AwardLink as the links of one slot.
 * SaveAwardSelections first reads which entities have a contact, then deletes the slot's old
 * links, then inserts the new ones, all in one transaction. The slot and log scope come from the
 * EntityTableState recorded when the table was built.
 */
#include "main/awards/awardselections.h"

#include "main/awards/awardtables.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

// The entities whose rows now hold a contact.
bool ChosenEntities(QSqlDatabase &db, QSet<qint32> &out, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(
            QStringLiteral("SELECT DISTINCT COALESCE(DXCC, 0) FROM temp70 WHERE CallLink > 0"))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        out.insert(q.value(0).toInt());
    return true;
}

// Placeholders are positional, so the values must be added in the order their marks appear: slot,
// link log, contact logs, kept entities. The subquery on MainLog is what spares links to contacts
// outside the scope or gone from the log.
SqlText DeleteStatement(const EntityTableState &s, const QSet<qint32> &kept)
{
    SqlText t;
    t.bind(QStringLiteral("DELETE FROM AwardLink WHERE AwardRef = ?"), s.slot);
    if (!s.scope.allLogs)
        t.bind(QStringLiteral(" AND log_name = ? COLLATE NOCASE"), s.scope.currentLog);
    t << QStringLiteral(" AND CallLink IN (SELECT id FROM MainLog WHERE 1 = 1")
      << ContactLogCondition(s.scope, QStringLiteral("log_name"));
    if (!kept.isEmpty()) {
        QStringList marks;
        for (qint32 dxcc : kept) {
            marks << QStringLiteral("?");
            t.values << dxcc;
        }
        t << QStringLiteral(" AND COALESCE(dxcc, 0) NOT IN (") << marks.join(QStringLiteral(", "))
          << QStringLiteral(")");
    }
    t << QStringLiteral(")");
    return t;
}

} // namespace

SaveResult SaveAwardSelections(const QString &logbookPath, const EntityTableState &state)
{
    SaveResult result;
    // Integer division drops the view digit: 70909 gives 7090 and is saved, 70910 gives 7091 and
    // is skipped. A skip counts as success.
    if (!state.valid || state.slot / 10 > 7090) {
        result.ok = result.skipped = true;
        return result;
    }
    DbConnection c(logbookPath);
    QSqlDatabase db = c.db();
    if (!c.isOpen()) {
        result.error = c.errorText();
        return result;
    }
    QSet<qint32> chosen;
    if (!EnsureAwardEntityTable(db, &result.error) || !db.transaction()) {
        if (result.error.isEmpty())
            result.error = db.lastError().text();
        return result;
    }
    QSqlQuery insert(db);
    bool fine = ChosenEntities(db, chosen, &result.error) &&
                Exec(db, DeleteStatement(state, state.hiddenEntities - chosen), &result.error);
    if (fine) {
        // COALESCE turns a null Sub into 0, so the Sub = 0 tests used on the links elsewhere will
        // find the new ones.
        fine = insert.prepare(QStringLiteral(
            "INSERT INTO AwardLink (AwardRef, CallLink, Sub, SubDate, Chk, ChkDate, F1, F2, F3, "
            "log_name) SELECT ?, CallLink, COALESCE(Sub, 0), SubDate, COALESCE(Chk, 0), ChkDate, "
            "COALESCE(MultiQSO, 0), 0, 0, ? FROM temp70 WHERE CallLink > 0 ORDER BY rowid"));
        insert.addBindValue(state.slot);
        insert.addBindValue(state.scope.currentLog);
        fine = fine && insert.exec();
        if (fine)
            result.written = insert.numRowsAffected();
        else if (result.error.isEmpty())
            result.error = insert.lastError().text();
    }
    if (fine && db.commit()) {
        result.ok = true;
        return result;
    }
    // An empty error here means the commit failed, so the text comes from the connection.
    if (result.error.isEmpty())
        result.error = db.lastError().text();
    db.rollback();
    DebugTrace(QStringLiteral("SaveAwardSelections: ") + result.error);
    return result;
}

QString SaveFailedMessage(const QString &error)
{
    return QStringLiteral("The award selections could not be saved; the award links are as "
                          "they were.\r\n\r\n") +
           error;
}

} // namespace velorin::awards
