/*
 * Writes one signal alarm as a row of the spot list, through a connection opened for this call
 * alone. The UTC globals are refreshed before the row is built, since its time, its date and its
 * duplicate key come from them. A failed opening or insertion is returned as false.
 */
#include "main/spots/tracker/alarmspot.h"

#include "main/core/frequency.h"
#include "main/core/timezones.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/dupekey.h"
#include "main/spots/spotfields.h"
#include "main/spots/spotstore.h"

#include <QDateTime>

namespace velorin::radio::tracker {

bool StoreAlarmSpot(Globals &g, const QString &spotListPath, RadioFrequency frequency,
                    QString *error)
{
    DbConnection c(spotListPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    UpdateUtcTime(g);
    const QString dx = QStringLiteral("Sig Alarm");
    const QString note = QStringLiteral("Signal threshold alarm");
    // Pads to four digits from the right: 7 becomes "00007" and then "0007", 1345 becomes
    // "00001345" and then "1345".
    const QString hhmm = (QStringLiteral("0000") + QString::number(g.UtcTimeNumber)).right(4);
    // `webtime` and `webdate` come from the UTC globals, `datehere` from the local clock. The key
    // must use the same call, frequency, note and time as the row.
    const spots::SpotColumn fields[] = {
        {"dx", dx},
        {"frequency", frequency},
        {"freqstr", FormatFrequency(frequency, g.FrequencyFormat)},
        {"band", spots::BandNumber(frequency)},
        {"dxcc", QString()},
        {"dxccnumber", 0},
        {"source", QStringLiteral("L")},
        {"from", g.MyCall},
        {"webtime", hhmm},
        {"webdate", spots::LocalSpotDate(g.UtcDay, g.UtcMonth)},
        {"datehere", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"note", note},
        {"continent", QString()},
        {"latitude", 0},
        {"longitude", 0},
        {"index", spots::LocalSpotDupeKey(dx, frequency, g.MyCall, note, hhmm)},
        {"foldername", QStringLiteral("Inbox")},
        {"priority", 0},
        {"tested", 0},
    };
    return spots::InsertSpotRow(c.db(), fields, error);
}

} // namespace velorin::radio::tracker
