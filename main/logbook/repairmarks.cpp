/*
 * Keeps a table of finished one-off repairs inside the logbook, one row per repair name, and
 * returns freed heap memory to the system. A caller asks LogbookRepairDone first, runs its repair,
 * then calls MarkLogbookRepairDone.
 */
#include "main/logbook/repairmarks.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <malloc.h>

namespace velorin {

namespace {
const QString kMarksTable = QStringLiteral("RepairsDone");
} // namespace

bool LogbookRepairDone(const QString &logbookPath, const QString &repair)
{
    // A logbook without the table has no repair marked.
    return SelectsAnyRow(logbookPath,
                         QStringLiteral("SELECT 1 FROM ") + kMarksTable +
                             QStringLiteral(" WHERE Name = ? COLLATE NOCASE"),
                         {repair});
}

bool MarkLogbookRepairDone(const QString &logbookPath, const QString &repair, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    QSqlQuery q(c.db());
    // The table must exist before the INSERT is prepared, as SQLite checks table names at that
    // point; && keeps this order and stops at the first failure.
    const bool ok =
        q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kMarksTable +
               QStringLiteral(" (Name VARCHAR(50) PRIMARY KEY COLLATE NOCASE, Done DATETIME)")) &&
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO ") + kMarksTable +
                  QStringLiteral(" (Name, Done) VALUES (?, datetime('now'))"));
    if (ok) {
        q.addBindValue(repair);
        if (q.exec())
            return true;
    }
    // Reached from a failed create, prepare or insert alike; the query still holds the error of
    // whichever came last.
    if (error)
        *error = q.lastError().text();
    return false;
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}

} // namespace velorin
