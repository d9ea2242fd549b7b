/*
 * Opens its own connection to the logbook for the length of the call, and puts the caller's work
 * between transaction() and commit().
 */
#include "main/logbook/export/logbooktransaction.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>

namespace velorin {

bool InLogbookTransaction(const QString &logbookPath,
                          const std::function<bool(QSqlDatabase &db, QString *error)> &work,
                          QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        *error = c.errorText();
        return false;
    }
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    // Here the message is left to the work itself; nothing fills it in when the work returns
    // false.
    if (!work(db, error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace velorin
