/*
 * Reads the newest contacts through ForEachRow and turns each row into a LatestContact, reporting
 * success apart from the list.
 */
#include "main/logbook/latestcontacts.h"

#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QSqlQuery>

namespace velorin {

QList<LatestContact> ReadLatestContacts(const QString &logbookPath, int count, bool *ok)
{
    QList<LatestContact> out;
    const bool read = ForEachRow(
        logbookPath,
        NewestContactsSql(QStringLiteral("time_start, call, band, mode"), QStringLiteral("1")),
        {count, count}, [&](const QSqlQuery &q) {
            // Values are taken by position, so 0 to 3 must follow the column list time_start,
            // call, band, mode above.
            out.append({ParseMainLogDateTime(q.value(0).toString()), q.value(1).toString(),
                        q.value(2).toString(), q.value(3).toString()});
        });
    if (ok)
        *ok = read;
    return out;
}

} // namespace velorin
