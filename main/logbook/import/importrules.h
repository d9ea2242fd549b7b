#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace velorin {

// The MainLog field (or the importer's own pseudo-field "dstart", "dend",
// "tstart", "tend", "newstart") that receives an ADIF tag's value, the tag
// compared without letter case; empty when the logbook has no place for it.
QString MapAdifField(const QString &tag);

// Check lines of one record: "[HI] QSO n call: ..." or "[LO] QSO n: ...".
class RecordChecks
{
public:
    RecordChecks(qint32 recordNumber, QString call, QStringList *out)
        : m_n(recordNumber), m_call(std::move(call)), m_out(out)
    {}
    void setCall(const QString &call) { m_call = call; }
    QString call() const { return m_call; }
    qint32 recordNumber() const { return m_n; }
    // text begins with ": " (or " " for the two call lines).
    void withCall(bool high, const QString &text);
    void withoutCall(bool high, const QString &text);

private:
    qint32 m_n;
    QString m_call;
    QStringList *m_out;
};

// Every non-digit becomes "0"; a date written d/m/y with slashes becomes
// yyyymmdd. `replaced` tells whether a character was replaced.
QString NormalizeImportTime(const QString &text, bool *replaced = nullptr);

// Megahertz written with a "." ("14.074578", "7", ".1356") in the logbook's
// 10 Hz units, rounded to the nearest; -1 when it is no such number.
qint64 TenHertzFromMegahertz(const QString &megahertz);

// A frequency as ADIF gives it (MHz, or kHz from careless writers) in the
// logbook's 10 Hz units as text; empty when it cannot be read. Writes the
// questionable and invalid lines; `converted` tells that the value was not in
// MHz.
QString ConvertImportFrequency(const QString &value, RecordChecks &checks, bool *converted);

// TIME_ON and TIME_OFF to six digits hhmmss, with their repair lines.
QString RepairStartTime(const QString &value, RecordChecks &checks);
QString RepairEndTime(const QString &value, RecordChecks &checks);

// The date of an ADIF date (yyyymmdd) when it is one; an invalid date
// otherwise.
QDate AdifDate(const QString &value);

// hh:mm[:ss] of a repaired time text by its length (6, 4, 3 or 2 digits);
// empty for any other length.
QString FormatImportTime(const QString &digits);

} // namespace velorin
