/*
 * Recognises the pending card mark and turns pending contacts into sent ones, using one prepared
 * UPDATE for all ids inside a single transaction.
 */
#include "main/logbook/qslsentmark.h"

#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QSqlQuery>
#include <QVariant>

namespace velorin {

bool IsPendingQslSent(const QString &mark)
{
    return mark.compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
}

int MarkPendingQslSent(const QString &logbookPath, const QList<qint64> &ids, const QDateTime &when)
{
    if (ids.isEmpty())
        return 0;
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return -1;
    QSqlDatabase db = c.db();
    if (!db.transaction())
        return -1;
    QSqlQuery q(db);
    const bool dated = when.isValid();
    // The test for 'P' sits in the WHERE clause, so a contact already sent, or an id given twice,
    // matches no row and keeps its first sent date.
    q.prepare(dated ? QStringLiteral("UPDATE MainLog SET qsl_sent = 'Y', qsl_sent_date = ? "
                                     "WHERE id = ? AND qsl_sent = 'P' COLLATE NOCASE")
                    : QStringLiteral("UPDATE MainLog SET qsl_sent = 'Y' WHERE id = ? AND "
                                     "qsl_sent = 'P' COLLATE NOCASE"));
    const QString date = dated ? MainLogDateTimeText(when) : QString();
    int n = 0;
    for (const qint64 id : ids) {
        // Values bind in order of their question marks: the date, if any, comes before the id.
        if (dated)
            q.addBindValue(date);
        q.addBindValue(id);
        if (!q.exec()) {
            db.rollback();
            return -1;
        }
        // Counts rows really changed, which can be fewer than the ids passed.
        n += q.numRowsAffected();
    }
    if (!db.commit()) {
        db.rollback();
        return -1;
    }
    return n;
}

} // namespace velorin
