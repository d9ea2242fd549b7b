#include "main/logwindow/grid/qslmarks.h"

#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin {

QslChecks QslChecksFor(const QString &s, const QString &r)
{
    // ADIF enumerations: an imported "y" is the query's and the award
    // windows' confirmation too, so the marks read it the same way.
    const auto is = [](const QString &v, QLatin1String flag) {
        return v.compare(flag, Qt::CaseInsensitive) == 0;
    };
    const bool rY = is(r, QLatin1String("Y"));
    const bool sY = is(s, QLatin1String("Y"));
    const bool sP = is(s, QLatin1String("P"));
    QslChecks c;
    if (rY && sP) {
        c.py = c.sentP = c.received = true;
    } else if (rY && sY) {
        c.yy = c.sentY = c.received = true;
    } else {
        c.received = rY;
        c.sentY = sY;
        c.sentP = sP;
    }
    return c;
}

QVariantMap QslItemWrite(QslItem item, bool set, const QDate &today)
{
    const QVariant t = MainLogDateText(today);
    const QVariant null{};
    const QString n = QStringLiteral("N");
    switch (item) {
    case QslItem::SentReceivedYY:
        if (set)
            return {{"qsl_sent", "Y"},
                    {"qsl_received", "Y"},
                    {"qsl_received_date", t},
                    {"qsl_sent_date", t}};
        return {{"qsl_sent", n},
                {"qsl_received", n},
                {"qsl_received_date", null},
                {"qsl_sent_date", null}};
    case QslItem::SentReceivedPY:
        if (set)
            return {{"qsl_sent", "P"}, {"qsl_received", "Y"}, {"qsl_received_date", t}};
        return {{"qsl_sent", n},
                {"qsl_sent_date", null},
                {"qsl_received", n},
                {"qsl_received_date", null}};
    case QslItem::SentP:
        return {{"qsl_sent", set ? QStringLiteral("P") : n}, {"qsl_sent_date", null}};
    case QslItem::SentY:
        return {{"qsl_sent", set ? QStringLiteral("Y") : n}, {"qsl_sent_date", set ? t : null}};
    case QslItem::ReceivedY:
        return {{"qsl_received", set ? QStringLiteral("Y") : n},
                {"qsl_received_date", set ? t : null}};
    }
    return {};
}

bool WriteContactColumns(const QString &logbookPath, qint64 id, const QVariantMap &values,
                         QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    QStringList sets;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        sets << QuoteIdentifier(it.key()) + QStringLiteral(" = ?");
    QSqlQuery q(c.db());
    q.prepare(
        QStringLiteral("UPDATE MainLog SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.addBindValue(it.value());
    q.addBindValue(id);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    return q.numRowsAffected() == 1;
}

} // namespace velorin
