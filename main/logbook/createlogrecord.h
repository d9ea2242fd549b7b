#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace velorin {

struct Globals;

// What the callsign control answers for a call's prefix.
struct PrefixFacts
{
    QString cqZone, ituZone, wpxPrefix, continent, country;
    qint16 dxcc = 0;
};

// A contact logged by something other than the log window's boxes: the
// modem windows, a program linked through the radio server, fldigi.
struct LogRecordRequest
{
    QString call;
    QString txFrequencyHz, rxFrequencyHz; // decimal hertz; empty or "0" unknown
    QString split;                        // only whether it is empty matters
    QString mode;                         // normalised in place
    QString rstSent, rstReceived;
    QString timeHhmm; // "HH:MM", UTC
    QString date;     // the UTC date text of the global state
    QString name, secondQth, state, country, myCall, comment, qth, county, domain, iota;
    // An outside program's contact (External): stored as given. The band
    // as named (from the receive frequency only when empty and that is
    // above 0), reports only where the mode's award group has defaults,
    // the time ("HH:MM" or "HH:MM:SS") without the clock's seconds and
    // the station's own call; a failure is the caller's to report.
    bool asGiven = false;
    QString band;
};

// Stage codes: 1000 call too short; 0..53 the last stage reached on a
// failure; 7 stored.
enum LogRecordStage : qint32 {
    LookupsDone = 0,
    RowBegun = 1,
    AllFieldsStored = 51,
    RowSaved = 53,
    LogbookClosed = 6,
    LogRecordStored = 7,
    CallTooShort = 1000,
};

struct LogRecordContext
{
    Globals &g;
    QString logbookPath;
    QString bandPlanPath;
    std::function<PrefixFacts(const QString &call)> prefixFacts;
    // After the row is stored: the station-site log and the open log window.
    std::function<void(qint64 id)> stored;
    QDateTime nowUtc = QDateTime::currentDateTimeUtc();
};

// The contact's start in UTC from its date and time texts (the clock's
// seconds added unless `asGiven`); invalid when either does not read.
QDateTime LogRecordStart(const LogRecordRequest &r, const QDateTime &nowUtc);

// Stores the contact as one MainLog row (whole or nothing) and answers the
// stage reached; `failure` receives the operator's text naming the call
// when the row could not be stored.
qint32 CreateLogRecord(LogRecordRequest &r, const LogRecordContext &c, QString *failure = nullptr);

} // namespace velorin
