#include "main/spots/cleanupspots.h"

#include "main/logbook/dbconnection.h"
#include "main/spots/spotfields.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::spots {

double PresentLongTime(const QDateTime &utc)
{
    const QDateTime t = utc.toUTC();
    return LongTime(t.date(), {t.time().hour(), t.time().minute()});
}

qint32 CleanUpSpots(const QString &spotListPath, const CleanUpLimits &limits, double now,
                    QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return -1;
    };
    DbConnection conn(spotListPath);
    if (!conn.isOpen())
        return fail(conn.errorText());
    QSqlDatabase db = conn.db();
    if (!db.transaction())
        return fail(db.lastError().text());
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM spots")) || !q.next()) {
        const QString why = q.lastError().text();
        db.rollback();
        return fail(why);
    }
    const qint64 total = q.value(0).toLongLong();
    const qint64 room = total - qMax(0, limits.minSpotsRetain);
    if (room <= 0) {
        db.rollback();
        return 0;
    }
    // The candidates in table order; a row whose time cannot be read stays.
    q.prepare(
        QStringLiteral("DELETE FROM spots WHERE rowid IN (SELECT rowid FROM spots WHERE keep = 0 "
                       "AND CAST(longtime AS REAL) > 0 AND (CAST(longtime AS REAL) < ? "
                       "OR CAST(longtime AS REAL) > ?) ORDER BY rowid LIMIT ?)"));
    // Older than the limit, or more than two minutes ahead.
    q.addBindValue(now - limits.maxAgeMinutes);
    q.addBindValue(now + 2);
    q.addBindValue(room);
    if (!q.exec()) {
        const QString why = q.lastError().text();
        db.rollback();
        return fail(why);
    }
    const qint32 deleted = qint32(q.numRowsAffected());
    if (!db.commit()) {
        const QString why = db.lastError().text();
        db.rollback();
        return fail(why);
    }
    return deleted;
}

} // namespace velorin::spots
