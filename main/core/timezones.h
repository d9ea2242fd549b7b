#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace velorin {

struct Globals;

// A time-zone transition as the zone tables keep it: year 0 is a yearly
// rule (day = occurrence 1..5 of dayOfWeek, 0 = Sunday, in month), any
// other year an absolute date; all fields 0 means no transition.
struct TransitionRule
{
    quint16 year = 0, month = 0, dayOfWeek = 0, day = 0;
    quint16 hour = 0, minute = 0, second = 0, milliseconds = 0;

    bool isNone() const
    {
        return !year && !month && !dayOfWeek && !day && !hour && !minute && !second &&
               !milliseconds;
    }
};

// One time zone's biases, names and transition dates, taken from the
// system's time-zone database. Zone numbers: -1 the computer's zone, 2..15
// the table zones (even standard, odd daylight), -2 any other zone.
class CTimeZoneInfo
{
public:
    // The computer's zone; `system` stands in for it in tests.
    explicit CTimeZoneInfo(const QTimeZone &system = QTimeZone::systemTimeZone());

    qint32 TimeZoneID() const { return m_id; }
    void setTimeZoneID(qint32 id);

    // Invalid when the zone has no transition of that kind in the year.
    QDateTime StandardStartDate(qint16 &year) const;
    QDateTime DaylightStartDate(qint16 &year) const;

    qint32 Bias() const { return m_bias; }
    qint32 StandardBias() const { return m_standardBias; }
    qint32 DaylightBias() const { return m_daylightBias; }
    QString DaylightShortName() const { return m_daylightName; }
    QString StandardShortName() const { return m_standardName; }
    QString DisplayName() const { return m_displayName; }
    bool SupportDaylight() const { return m_standardDate.month != 0; }

    // False when the system does not know the zone; the members then keep
    // their last values and errorText() says why.
    bool isValid() const { return m_zone.isValid(); }
    QString errorText() const { return m_error; }
    QTimeZone zone() const { return m_zone; }

    void Refresh();

private:
    void loadFrom(const QTimeZone &zone, int year);

    QTimeZone m_system;
    QTimeZone m_zone;
    qint32 m_id = -1;
    QString m_displayName, m_standardName, m_daylightName;
    qint32 m_bias = 0, m_standardBias = 0, m_daylightBias = 0;
    TransitionRule m_standardDate, m_daylightDate;
    QString m_error;
};

// Zone table: number from the standard-time name (exact), -2 when unknown.
qint32 ZoneIdFromName(const QString &standardName);
// Key name of a zone number ("Pacific Standard Time"), empty outside 2..15.
QString ZoneKeyFromId(qint32 id);

// Takes the zone at `now` into the time-zone state: biases, daylight time,
// the zone's name and the UTC offset. An invalid zone leaves it unchanged.
void UpdateTimeData(Globals &g, const CTimeZoneInfo &zone,
                    const QDateTime &now = QDateTime::currentDateTimeUtc());

// Refreshes the UTC clock of the global state from the moment `now`, whatever
// zone it is given in: UtcTimeText, UtcTimeNumber (hour * 100 + minute),
// UtcDay, UtcMonth, UtcYear and UtcDateText ("6 Dec 2026", English month names).
void UpdateUtcTime(Globals &g, const QDateTime &now = QDateTime::currentDateTime());

// Now as local time, a fixed offset from UTC taken from the zone rules the C
// library holds. QDateTime's own local time looks at the zone file on every
// call; the C library reads it again whenever anyone asks it to (tzset).
QDateTime CurrentLocalDateTime();

// Date helpers.
QDateTime UnixSecondsToDate(qint32 seconds);
qint32 DateToUnixSeconds(const QDateTime &date); // 0 outside the 32-bit range

} // namespace velorin
