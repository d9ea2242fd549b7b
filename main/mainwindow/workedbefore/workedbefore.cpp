/*
 * Finds a call's earlier contacts in the logbook and works out what is shown and handed on about
 * them. The query returns the rows newest first, and the summary relies on that order, since it
 * takes the first usable value it meets. Marking looks at one row at a time and needs no order.
 * Nothing is kept between calls.
 */
#include "main/mainwindow/workedbefore/workedbefore.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>

namespace velorin {

// The log's name matches in any letter case, but the call must match exactly.
QList<WorkedBeforeRow> QueryWorkedBefore(const QString &logbookPath, const QString &logName,
                                         const QString &call)
{
    QList<WorkedBeforeRow> rows;
    // `julianday` turns the stored text into a number, so times written with "T" or with a blank
    // sort together; a time it can't read gives NULL and comes last. The numbers passed to
    // `q.value` below follow the column order of this SELECT, so both must change together.
    ForEachRow(logbookPath,
               QStringLiteral("SELECT call, time_start, band, mode, qsl_received, "
                              "qsl_received_date, his_name, qth, yl, his_email, id FROM MainLog "
                              "WHERE log_name = ? COLLATE NOCASE AND call = ? "
                              "ORDER BY julianday(time_start) DESC"),
               {logName, call}, [&](const QSqlQuery &q) {
                   WorkedBeforeRow r;
                   r.call = q.value(0).toString();
                   r.timeStart = q.value(1).toString();
                   r.band = q.value(2).toString();
                   r.mode = q.value(3).toString();
                   r.qslReceived = q.value(4).toString();
                   r.qslReceivedDate = q.value(5);
                   r.name = q.value(6);
                   r.qth = q.value(7);
                   r.yl = q.value(8);
                   r.email = q.value(9);
                   r.id = q.value(10).toLongLong();
                   rows.append(r);
               });
    return rows;
}

namespace {

// NULL and empty text both count as nothing entered, so the search goes on to an older contact.
bool hasText(const QVariant &v)
{
    return !v.isNull() && !v.toString().isEmpty();
}

// Accepts the several ways a yes may be stored, in any letter case; other text, such as "0" or
// "2", is a no.
bool isTrue(const QVariant &v)
{
    if (v.isNull())
        return false;
    const QString t = v.toString().toLower();
    return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1") ||
           t == QLatin1String("y") || t == QLatin1String("yes");
}

} // namespace

// Each detail is searched for on its own, so the name may come from one contact and the QTH from
// another.
WorkedBeforeSummary SummarizeWorkedBefore(const QString &call, const QList<WorkedBeforeRow> &rows)
{
    WorkedBeforeSummary s;
    const qsizetype n = rows.size();
    if (n == 0) {
        s.caption = call + QStringLiteral(" Not Worked Before");
        return s;
    }
    s.found = true;
    for (const WorkedBeforeRow &r : rows)
        if (hasText(r.qth)) {
            s.qth = r.qth.toString();
            break;
        }
    for (const WorkedBeforeRow &r : rows)
        if (hasText(r.name)) {
            s.name = r.name.toString();
            break;
        }
    for (const WorkedBeforeRow &r : rows)
        if (hasText(r.email)) {
            s.email = r.email;
            break;
        }
    // Here a no doesn't end the search: an older "1" wins over a newer "0". Without any yes, `yl`
    // stays invalid and is not set to false.
    for (const WorkedBeforeRow &r : rows)
        if (isTrue(r.yl)) {
            s.yl = true;
            break;
        }
    const QString count =
        QString::number(n) + (n > 1 ? QStringLiteral(" Times") : QStringLiteral(" Time"));
    s.caption = s.name.isEmpty()
                    ? call + QStringLiteral(" Worked ") + count
                    : s.name + QStringLiteral(", ") + call + QStringLiteral(", Worked ") + count;
    return s;
}

// The band must match letter for letter. Only the radio's mode is put in upper case, so radio
// "usb" matches a stored "USB", while a stored "usb" gets the band mark alone.
WorkedBeforeMark MarkWorkedBefore(const WorkedBeforeRow &row, const QString &currentBand,
                                  const QString &currentMode)
{
    if (row.band != currentBand)
        return WorkedBeforeMark::None;
    return row.mode == currentMode.toUpper() ? WorkedBeforeMark::BandAndMode
                                             : WorkedBeforeMark::Band;
}

} // namespace velorin
