// The station's data an earlier contact carries into the entry boxes.
#include "main/logwindow/carryover.h"

#include <QSqlRecord>
#include <QStringList>

namespace velorin {

namespace {

// Fields that describe the earlier contact itself, not the station worked,
// and the row's key, log and call.
const QStringList &NeverCopied()
{
    static const QStringList never{"time_start",        "time_end",      "mode",
                                   "rx_frequency",      "tx_frequency",  "band",
                                   "live_audio",        "image",         "recording",
                                   "serial_received",   "rx_antenna",    "tx_antenna",
                                   "tx_power",          "amplifier",     "transmitter",
                                   "receiver",          "his_rst",       "my_rst",
                                   "qsl_sent",          "qsl_received",  "qsl_sent_via",
                                   "qsl_received_via",  "qsl_manager",   "qsl_sent_date",
                                   "qsl_received_date", "my_call",       "comment",
                                   "qsl_received_type", "qsl_sent_type", "id",
                                   "log_name",          "call"};
    return never;
}

} // namespace

QList<std::pair<QString, QString>> CarriedFields(const QSqlRecord &row, const QString &callBox,
                                                 qint32 contestCounter)
{
    QList<std::pair<QString, QString>> out;
    const int callField = row.indexOf(QStringLiteral("call"));
    const bool sameStation =
        callField >= 0 && !row.isNull(callField) && row.value(callField).toString() == callBox;
    for (int i = 0; i < row.count(); ++i) {
        const QString f = row.fieldName(i).toLower();
        if (NeverCopied().contains(f))
            continue;
        if (f == QLatin1String("serial_sent")) {
            // The next serial of the contest, never the earlier one.
            if (contestCounter > 0)
                out.append({f, QString::number(contestCounter)});
            continue;
        }
        if (row.isNull(i) || !sameStation)
            continue;
        const QString v = row.value(i).toString();
        // An earlier contact without a county keeps the county box as it is.
        if (f == QLatin1String("county") && v.isEmpty())
            continue;
        out.append({f, v});
    }
    return out;
}

} // namespace velorin
