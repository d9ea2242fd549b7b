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
        QStringLiteral("SELECT time_start, call, band, mode FROM MainLog ORDER BY "
                       "time_start DESC LIMIT ?"),
        {count}, [&](const QSqlQuery &q) {
            out.append({ParseMainLogDateTime(q.value(0).toString()), q.value(1).toString(),
                        q.value(2).toString(), q.value(3).toString()});
        });
    if (ok)
        *ok = read;
    return out;
}

} // namespace velorin
