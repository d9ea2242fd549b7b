#pragma once

#include <QDateTime>
#include <QString>

namespace velorin {

// What the station-site web log receives of one stored contact.
struct NetLogRecord
{
    QString call;
    QDateTime timeStart, timeEnd; // UTC; invalid when empty
    QString mode;
    qint64 txFrequency = 0, rxFrequency = 0; // 10 Hz units
    qint32 dxcc = 0;
    QString myRst, hisRst;
    qint64 id = 0;
    QString name, email, url, qth, transmitter, power, txAntenna, comment;
    QString changeCode = QStringLiteral("1");
};

// The record of a MainLog row by id; nullopt-like (id 0) when there is none.
NetLogRecord ReadNetLogRecord(const QString &logbookPath, qint64 id);

} // namespace velorin
