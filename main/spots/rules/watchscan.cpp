/*
 * Looks for watched calls in the spot list and builds the pop-up, mail and announcement texts for
 * those it finds. The query overload collects the rows that matter and passes them to the list
 * overload, which does all the formatting. Its early exits pass an empty list, so they return a
 * result with found at 0. QueueWatchAlerts() then hands a result to the shared queues.
 */
#include "main/spots/rules/watchscan.h"

#include "main/core/frequency.h"
#include "main/spots/rules/spotlistquery.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin::spots {

WatchAlerts ScanWatchList(const QList<WatchRow> &list, const QString &watchList, int response,
                          qint32 frequencyFormat)
{
    WatchAlerts out;
    QString popup;
    QList<qsizetype> rows;
    // Alerts follow the order of the watch list, not of the rows; the break below keeps a call to
    // its first row.
    for (const QString &call : WatchedCalls(watchList)) {
        if (call.isEmpty())
            continue;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).dx.compare(call, Qt::CaseInsensitive) != 0)
                continue;
            // Each entry closes with its own separator and the leading one is added once at the
            // end, so two calls give "|call|freq|call|freq|".
            popup += call + QLatin1Char('|') +
                     FormatFrequency(list.at(i).frequency, frequencyFormat) + QLatin1Char('|');
            rows << i;
            break;
        }
    }
    // Counted whatever the response bits say, so found can be above 0 while all the texts are
    // empty.
    out.found = int(rows.size());
    if (rows.isEmpty())
        return out;
    if (response & watch::Popup)
        out.popups = QLatin1Char('|') + popup;
    if (response & watch::Mail) {
        out.mailPending = true;
        out.mail = QStringLiteral("Velorin Watch found:\r\n");
        for (qsizetype i : rows) {
            const WatchRow &r = list.at(i);
            out.mail += QStringLiteral("\r\n") + r.dx.trimmed() + QStringLiteral(" on ") +
                        FormatFrequency(r.frequency, frequencyFormat) + QStringLiteral(" at ") +
                        r.webtime.trimmed() + QStringLiteral(" UTC ") + r.webdate.trimmed() +
                        QStringLiteral(" From: ") + r.from.trimmed() + QStringLiteral(" Note: ") +
                        r.note.trimmed() + QStringLiteral("\r\n");
        }
    }
    if (response & watch::Audio)
        out.announce = QStringLiteral("|");
    return out;
}

WatchAlerts ScanWatchList(QSqlDatabase spotList, const QString &listQuery,
                          const QVariantList &binds, const QString &watchList, int response,
                          qint32 frequencyFormat)
{
    // Upper case on both sides makes the set lookup agree with the case-insensitive comparison of
    // the list overload.
    QSet<QString> wanted;
    for (const QString &call : WatchedCalls(watchList))
        if (!call.isEmpty())
            wanted.insert(call.toUpper());
    QList<WatchRow> rows;
    if (wanted.isEmpty() || listQuery.isEmpty())
        return ScanWatchList(rows, watchList, response, frequencyFormat);
    QSqlQuery q(spotList);
    q.setForwardOnly(true);
    if (!q.prepare(listQuery))
        return ScanWatchList(rows, watchList, response, frequencyFormat);
    // Bound by position, so the values must come in the order of the query's placeholders.
    for (const QVariant &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return ScanWatchList(rows, watchList, response, frequencyFormat);
    const QSqlRecord r = q.record();
    // indexOf() gives -1 for a column the query lacks. Only dx is required; the others fall back
    // to an empty text or a frequency of 0.
    const int dx = r.indexOf(QStringLiteral("dx")),
              frequency = r.indexOf(QStringLiteral("frequency")),
              webtime = r.indexOf(QStringLiteral("webtime")),
              webdate = r.indexOf(QStringLiteral("webdate")),
              from = r.indexOf(QStringLiteral("from")), note = r.indexOf(QStringLiteral("note"));
    if (dx < 0)
        return ScanWatchList(rows, watchList, response, frequencyFormat);
    auto text = [&q](int column) { return column < 0 ? QString() : q.value(column).toString(); };
    // The first row of each watched call is all the scan reports.
    while (!wanted.isEmpty() && q.next()) {
        const QString call = q.value(dx).toString().toUpper();
        // remove() succeeds just once per call, so it both tests the row and drops later rows of
        // that call. Once the set is empty, the loop ends without reading the rest.
        if (!wanted.remove(call))
            continue;
        WatchRow row;
        row.dx = q.value(dx).toString();
        row.frequency = frequency < 0 ? 0 : RadioFrequency(q.value(frequency).toLongLong());
        row.webtime = text(webtime);
        row.webdate = text(webdate);
        row.from = text(from);
        row.note = text(note);
        rows << row;
    }
    return ScanWatchList(rows, watchList, response, frequencyFormat);
}

void QueueWatchAlerts(AlertQueues &queues, const WatchAlerts &alerts)
{
    if (alerts.found == 0)
        return;
    // Appended: rule alerts still waiting are kept.
    queues.queuePopups(alerts.popups);
    queues.queueMail(alerts.mail);
    queues.announce(alerts.announce);
    if (alerts.mailPending)
        queues.sendMailAfterTest();
}

} // namespace velorin::spots
