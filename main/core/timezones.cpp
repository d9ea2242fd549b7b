/*
 * Reduces Qt's time-zone data to one zone's biases, names and yearly change dates, and derives
 * clock values from a given moment. Refresh() picks the zone by its number, loadFrom() fills the
 * biases and dates through transitionsIn(), and UpdateTimeData() compares those dates with the
 * wall clock before handing one Reading to g.TimeZone. Biases are minutes with west positive while
 * Qt's offsets are seconds with east positive, so the sign flips wherever one becomes the other.
 * Change dates and the wall clock they are compared with must both carry the Qt::UTC tag, or the
 * comparison would shift one of them.
 */
#include "main/core/timezones.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace velorin {

namespace {

struct ZoneRow
{
    qint32 id;
    const char *standardName;
    const char *daylightName;
};

constexpr ZoneRow kZones[] = {
    {2, "GMT Standard Time", "GMT Daylight Time"},
    {4, "Pacific Standard Time", "Pacific Daylight Time"},
    {6, "Mountain Standard Time", "Mountain Daylight Time"},
    {8, "Central Standard Time", "Central Daylight Time"},
    {10, "Eastern Standard Time", "Eastern Daylight Time"},
    {12, "Atlantic Standard Time", "Atlantic Daylight Time"},
    {14, "US Mountain Standard Time", "US Mountain Daylight Time"},
};

// Each row answers to two numbers, its even one and the odd one after it: 4 and 5 both find the
// Pacific row.
const ZoneRow *rowForId(qint32 id)
{
    for (const ZoneRow &row : kZones)
        if (id == row.id || id == row.id + 1)
            return &row;
    return nullptr;
}

// Wall-clock values travel as Qt::UTC date-times so that no conversion
// (and no daylight gap of the machine's own zone) touches them.
QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

struct YearTransitions
{
    QDateTime daylightStart; // wall clock before the change
    QDateTime standardStart;
    qint32 daylightSeconds = 0;
    qint32 standardOffsetSeconds = 0; // local standard time minus UTC
};

// Daylight time is the part of the year with the larger offset. The zone
// files' own daylight flags cannot say it: some zones (Europe/Dublin) keep
// summer time as their standard and mark the winter as negative daylight.
YearTransitions transitionsIn(const QTimeZone &zone, int year)
{
    // Both dates start out invalid and stay so for a zone without daylight time, which callers
    // read as "no change this year".
    YearTransitions result;
    if (!zone.isValid() || !zone.hasDaylightTime())
        return result;
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
    // The search runs a day past each end because the year is meant in local time: a change near
    // New Year can fall in the neighbouring UTC year. The local year check below drops the extras.
    for (const QTimeZone::OffsetData &t : zone.transitions(from.addDays(-1), to.addDays(1))) {
        // The offset in force one second earlier is the old one. Added to the UTC moment it gives
        // the time clocks showed as they changed: 07:00 UTC with -18000 seconds before is 02:00.
        const int before = zone.offsetFromUtc(t.atUtc.addSecs(-1));
        const int after = t.offsetFromUtc;
        const QDateTime local = t.atUtc.addSecs(before);
        if (local.date().year() != year)
            continue;
        const QDateTime wall = wallClock(local.date(), local.time());
        // The direction of the step decides its kind, and the first step each way wins. A
        // transition that leaves the offset alone, such as a mere renaming, matches neither
        // branch.
        if (after > before && !result.daylightStart.isValid()) {
            result.daylightStart = wall;
            result.daylightSeconds = after - before;
        } else if (after < before && !result.standardStart.isValid()) {
            result.standardStart = wall;
            result.standardOffsetSeconds = after;
        }
    }
    return result;
}

TransitionRule ruleFrom(const QDateTime &wall)
{
    // An invalid date gives the all-zero rule, for which isNone() is true.
    TransitionRule r;
    if (!wall.isValid())
        return r;
    const QDate d = wall.date();
    const QTime t = wall.time();
    r.year = static_cast<quint16>(d.year());
    r.month = static_cast<quint16>(d.month());
    // Qt counts Monday as 1 to Sunday as 7, and the rule wants Sunday as 0, so 7 % 7 gives 0 and
    // the other days keep their number.
    r.dayOfWeek = static_cast<quint16>(d.dayOfWeek() % 7);
    r.day = static_cast<quint16>(d.day());
    r.hour = static_cast<quint16>(t.hour());
    r.minute = static_cast<quint16>(t.minute());
    r.second = static_cast<quint16>(t.second());
    r.milliseconds = static_cast<quint16>(t.msec());
    return r;
}

QString offsetText(int seconds)
{
    // The sign is written separately, so hours and minutes are split from the absolute value:
    // -28800 seconds is 480 minutes and gives "(UTC-08:00)", 19800 gives "(UTC+05:30)".
    const int minutes = std::abs(seconds) / 60;
    return QStringLiteral("(UTC%1%2:%3)")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

qint32 ZoneIdFromName(const QString &standardName)
{
    for (const ZoneRow &row : kZones)
        if (standardName == QLatin1String(row.standardName))
            return row.id;
    // -2 rather than -1, since Refresh() takes -1 as the request for the computer's zone.
    return -2;
}

QString ZoneKeyFromId(qint32 id)
{
    const ZoneRow *row = id >= 2 && id <= 15 ? rowForId(id) : nullptr;
    return row ? QLatin1String(row->standardName) : QString();
}

CTimeZoneInfo::CTimeZoneInfo(const QTimeZone &system) : m_system(system)
{
    Refresh();
}

void CTimeZoneInfo::setTimeZoneID(qint32 id)
{
    if (id == m_id)
        return;
    m_id = id;
    Refresh();
}

void CTimeZoneInfo::loadFrom(const QTimeZone &zone, int year)
{
    m_zone = zone;
    const QDateTime reference(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    // The whole standard offset sits in m_bias; TimeZoneState::take() adds the two, so a value
    // here would count on top of it.
    m_standardBias = 0;
    const YearTransitions t = transitionsIn(zone, year);
    // Negative when clocks go forward: a step of 3600 seconds becomes -60.
    m_daylightBias = -t.daylightSeconds / 60;
    m_daylightDate = ruleFrom(t.daylightStart);
    m_standardDate = ruleFrom(t.standardStart);
    // Daylight time needs both changes. With only one in the year the pair is cleared, so
    // SupportDaylight(), which looks at the standard date alone, answers for both.
    if (m_daylightDate.isNone() || m_standardDate.isNone())
        m_daylightDate = m_standardDate = TransitionRule{};
    // With a pair of changes the standard offset is the one reached at the autumn step, not the
    // database's own standard offset, which can be the summer one. Pacific time has -28800
    // seconds, giving a bias of 480.
    m_bias =
        -(m_standardDate.isNone() ? zone.standardTimeOffset(reference) : t.standardOffsetSeconds) /
        60;
}

void CTimeZoneInfo::Refresh()
{
    const int year = QDate::currentDate().year();
    const QLocale locale;
    if (m_id == -1) {
        if (!m_system.isValid()) {
            // Storing the invalid zone is what makes isValid() false. m_id stays -1, so the next
            // Refresh() tries m_system again.
            m_zone = m_system;
            m_error = QStringLiteral("The system does not know its time zone.");
            return;
        }
        m_error.clear();
        loadFrom(m_system, year);
        m_standardName = m_system.displayName(QTimeZone::StandardTime, QTimeZone::LongName, locale);
        m_daylightName = m_system.displayName(QTimeZone::DaylightTime, QTimeZone::LongName, locale);
        // The -1 is replaced by the number found, so a later Refresh() takes the branch for that
        // number instead of this one.
        m_id = ZoneIdFromName(m_standardName);
        if (m_id == -2) // names in another language: the zone's own key still matches
            m_id = ZoneIdFromName(QString::fromLatin1(QTimeZone::ianaIdToWindowsId(m_system.id())));
        // Only a table zone gets a display name; for -2 the key is empty and so is the name.
        m_displayName =
            ZoneKeyFromId(m_id).isEmpty()
                ? QString()
                : offsetText(-m_bias * 60) + QLatin1Char(' ') +
                      m_system.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
        return;
    }
    const QString key = ZoneKeyFromId(m_id);
    if (key.isEmpty())
        return; // a number without a zone changes nothing
    const QTimeZone zone(QTimeZone::windowsIdToDefaultIanaId(key.toLatin1()));
    if (!zone.isValid()) {
        m_error = QStringLiteral("Time zone not known to the system: ") + key;
        return;
    }
    m_error.clear();
    loadFrom(zone, year);
    // Never null here: a non-empty key means that rowForId() has already found this number.
    const ZoneRow *row = rowForId(m_id);
    m_standardName = QLatin1String(row->standardName);
    m_daylightName = QLatin1String(row->daylightName);
    m_displayName = offsetText(-m_bias * 60) + QLatin1Char(' ') +
                    zone.displayName(QTimeZone::GenericTime, QTimeZone::LongName, locale);
}

QDateTime CTimeZoneInfo::StandardStartDate(qint16 &year) const
{
    // `year` is in and out: 0 asks for the current year, and the caller gets back the year used.
    if (year == 0)
        year = static_cast<qint16>(QDate::currentDate().year());
    if (!SupportDaylight())
        return {};
    return transitionsIn(m_zone, year).standardStart;
}

QDateTime CTimeZoneInfo::DaylightStartDate(qint16 &year) const
{
    if (year == 0)
        year = static_cast<qint16>(QDate::currentDate().year());
    if (!SupportDaylight())
        return {};
    return transitionsIn(m_zone, year).daylightStart;
}

void UpdateTimeData(Globals &g, const CTimeZoneInfo &zone, const QDateTime &now)
{
    DebugTrace(QStringLiteral("UpdateTimeData entry"));
    if (!zone.isValid()) {
        // The description, then the source, as every failure line names them.
        DebugTrace(QStringLiteral("UpdateTimeData error: ") + zone.errorText() +
                   QStringLiteral(" Velorin"));
        return;
    }
    DebugTrace(QStringLiteral("UpdateTimeData 1"));
    TimeZoneState::Reading reading;
    reading.bias = zone.Bias();
    reading.standardBias = zone.StandardBias();

    const QDateTime local = now.toTimeZone(zone.zone());
    // Local date and time are retagged as UTC to match the change dates, which are wall-clock
    // values too.
    const QDateTime wallNow = wallClock(local.date(), local.time());
    qint16 year = static_cast<qint16>(local.date().year());
    const QDateTime d = zone.DaylightStartDate(year);
    const QDateTime s = zone.StandardStartDate(year);
    // The order of the two dates tells the hemisphere. In the north daylight time lies between
    // them, as from March to November; in the south standard time does, so the test is inverted.
    if (!zone.SupportDaylight() || !d.isValid() || !s.isValid())
        reading.daylightNow = false;
    else if (d < s) // northern pattern
        reading.daylightNow = d < wallNow && wallNow < s;
    else // southern: standard time in the middle of the year
        reading.daylightNow = !(s < wallNow && wallNow < d);

    reading.daylightBias = zone.DaylightBias();
    reading.name = reading.daylightNow ? zone.DaylightShortName() : zone.StandardShortName();
    // Handed over whole, after the last field is set, so the offset is worked out from matching
    // biases and daylight flag.
    g.TimeZone.take(reading);
    DebugTrace(QStringLiteral("UpdateTimeData exit: name: ") + g.TimeZone.name() +
               QStringLiteral(" Zoffset: ") + QString::number(g.TimeZone.utcOffsetHours()) +
               QStringLiteral(" offset: ") + QString::number(g.TimeZone.utcBiasMinutes()));
}

QDateTime CurrentLocalDateTime()
{
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    // localtime_r() fills tm_gmtoff with seconds east of UTC for this moment, daylight time
    // included, which is the sign toOffsetFromUtc() expects. If it fails, Qt's own local time is
    // used.
    const time_t seconds = time_t(utc.toSecsSinceEpoch());
    struct tm local = {};
    if (!localtime_r(&seconds, &local))
        return QDateTime::currentDateTime();
    return utc.toOffsetFromUtc(int(local.tm_gmtoff));
}

void UpdateUtcTime(Globals &g, const QDateTime &now)
{
    // From the clock itself: an offset kept from earlier is stale for a
    // while after a daylight-saving change.
    const QDateTime utc = now.toUTC();
    g.UtcTimeText = utc.toString(QStringLiteral("HHmm"));
    // 09:05 gives the number 905, while the text keeps its leading zero as "0905".
    g.UtcTimeNumber = utc.time().hour() * 100 + utc.time().minute();
    g.UtcDay = utc.date().day();
    g.UtcMonth = utc.date().month();
    g.UtcYear = utc.date().year();
    g.UtcDateText = QString::number(g.UtcDay) + QLatin1Char(' ') +
                    QLocale::c().monthName(g.UtcMonth, QLocale::ShortFormat) + QLatin1Char(' ') +
                    QString::number(g.UtcYear);
}

QDateTime UnixSecondsToDate(qint32 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

qint32 DateToUnixSeconds(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    // The date's clock reading is taken as UTC whatever zone it carries: 01:00 on 1 January 1970
    // at UTC+2 gives 3600. A result of 0 can therefore mean the epoch itself, an invalid date or
    // one out of range.
    const qint64 seconds = wallClock(date.date(), date.time()).toSecsSinceEpoch();
    if (seconds < std::numeric_limits<qint32>::min() ||
        seconds > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(seconds);
}

} // namespace velorin
