/*
 * Clears the tested mark of a call's spots over a short-lived database connection of its own, then
 * asks for the retest.
 */
#include "main/core/spotretest.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin {

void ResetSpotTested(Globals &g, const QString &spotListPath, const QString &call)
{
    // Numbers the connections, since adding one under a name in use would replace the other.
    static QAtomicInt counter;
    const QString name =
        QStringLiteral("velorin-spot-retest-%1").arg(counter.fetchAndAddRelaxed(1));
    // Opening a missing file would make SQLite create an empty database there.
    if (!spotListPath.isEmpty() && QFileInfo::exists(spotListPath)) {
        {
            // The inner block destroys the database and query objects before removeDatabase, which
            // warns while a connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(spotListPath);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
            if (db.open()) {
                QSqlQuery q(db);
                // A spot's call may have come in lower case (a program's spot).
                q.prepare(
                    QStringLiteral("UPDATE spots SET tested = 0 WHERE dx = ? COLLATE NOCASE"));
                q.addBindValue(call);
                if (!q.exec())
                    DebugTrace(QStringLiteral("ResetSpotTested: ") + q.lastError().text());
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    g.SpotList->askRetest();
}

} // namespace velorin
