#include "main/spots/rules/watchscan.h"

#include "main/core/frequency.h"
#include "main/spots/rules/spotlistquery.h"

namespace velorin::spots {

WatchAlerts ScanWatchList(const QList<WatchRow> &list, const QString &watchList, int response,
                          qint32 frequencyFormat)
{
    WatchAlerts out;
    QString popup;
    QList<qsizetype> rows;
    for (const QString &call : WatchedCalls(watchList)) {
        if (call.isEmpty())
            continue;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i).dx.compare(call, Qt::CaseInsensitive) != 0)
                continue;
            popup += call + QLatin1Char('|') +
                     FormatFrequency(list.at(i).frequency, frequencyFormat) + QLatin1Char('|');
            rows << i;
            break;
        }
    }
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

} // namespace velorin::spots
