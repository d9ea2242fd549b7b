/*
 * Loads one MainLog row by id into a NetLogRecord, turning the stored time texts into UTC values
 * on the way.
 */
#include "main/logbook/netlogrecord.h"

#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QSqlQuery>

namespace velorin {

NetLogRecord ReadNetLogRecord(const QString &logbookPath, qint64 id)
{
    NetLogRecord r;
    // The callback reads columns by position, so the SELECT list and the indexes below must change
    // together. Without a matching row the record keeps its defaults, with id 0.
    ReadFirstRow(
        logbookPath,
        QStringLiteral("SELECT call, time_start, time_end, mode, tx_frequency, rx_frequency, dxcc, "
                       "my_rst, his_rst, id, his_name, his_email, his_url, qth, transmitter, "
                       "tx_power, tx_antenna, comment FROM MainLog WHERE id = ?"),
        {id}, [&](const QSqlQuery &q) {
            const auto text = [&q](int i) { return q.value(i).toString(); };
            r.call = text(0);
            // An empty or unreadable text gives an invalid QDateTime.
            r.timeStart = ParseMainLogDateTime(text(1));
            r.timeEnd = ParseMainLogDateTime(text(2));
            r.mode = text(3);
            // A NULL number reads as 0, the same as the field's default.
            r.txFrequency = q.value(4).toLongLong();
            r.rxFrequency = q.value(5).toLongLong();
            r.dxcc = q.value(6).toInt();
            r.myRst = text(7);
            r.hisRst = text(8);
            r.id = q.value(9).toLongLong();
            r.name = text(10);
            r.email = text(11);
            r.url = text(12);
            r.qth = text(13);
            r.transmitter = text(14);
            r.power = text(15);
            r.txAntenna = text(16);
            r.comment = text(17);
        });
    return r;
}

} // namespace velorin
