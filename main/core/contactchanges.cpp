/*
 * Passes on the news of changed contacts, within the program through the open logbook's notices,
 * and between programs through a one-row stamp in the logbook database that is written by one
 * function and used up by another.
 */
#include "main/core/contactchanges.h"

#include "main/core/dbconnection.h"
#include "main/core/openlogbook.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin {

namespace {
const QString kOutsideChangesTable = QStringLiteral("ChangedOutside");
} // namespace

void ContactsWritten(OpenLogbook &log, GridListing listing)
{
    log.markChanged();
    log.tellLogbookChanged();
    if (listing == GridListing::Relist)
        log.tellContactsChanged();
}

bool StampContactsChangedOutside(const QString &logbookPath, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    QSqlQuery q(c.db());
    // The name is the primary key, so a repeated stamp replaces the row instead of adding a second
    // one.
    if (q.exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kOutsideChangesTable +
            QStringLiteral(" (Name VARCHAR(50) PRIMARY KEY COLLATE NOCASE, Changed DATETIME)")) &&
        q.exec(QStringLiteral("INSERT OR REPLACE INTO ") + kOutsideChangesTable +
               QStringLiteral(" (Name, Changed) VALUES ('Contacts', datetime('now'))")))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

bool TakeContactsChangedOutside(const QString &logbookPath)
{
    DbConnection c(logbookPath);
    // A logbook that was never stamped has no such table, which counts as no change.
    if (!c.isOpen() || !c.db().tables().contains(kOutsideChangesTable, Qt::CaseInsensitive))
        return false;
    QSqlQuery q(c.db());
    // A DELETE that matches nothing still succeeds, so the row count tells whether a stamp was
    // there.
    return q.exec(QStringLiteral("DELETE FROM ") + kOutsideChangesTable +
                  QStringLiteral(" WHERE Name = 'Contacts'")) &&
           q.numRowsAffected() > 0;
}

} // namespace velorin
