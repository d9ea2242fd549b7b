/*
 * Turns ISO date-time text into UTC seconds by reading it once, left to right. ReadIsoDateTime
 * takes the date, then the time, then hands the same Cursor to ReadZone, which must use up what is
 * left of the text. Nothing steps back, so the order of the reads is the grammar, and a required
 * part that does not fit ends the parse with nullopt.
 */
#include "platform/isodatetime.h"

#include <QDate>

namespace velorin::platform {

namespace {

class Cursor
{
public:
    explicit Cursor(QStringView t) : m_t(t) {}

    bool atEnd() const { return m_i == m_t.size(); }

    // Between `least` and `most` ASCII digits as a number.
    bool number(qsizetype least, qsizetype most, int *value)
    {
        // The digits read stay used up even when there are fewer than `least`, so a caller has to
        // give up on false.
        qsizetype n = 0;
        *value = 0;
        while (n < most && m_i < m_t.size() && m_t[m_i] >= QLatin1Char('0') &&
               m_t[m_i] <= QLatin1Char('9')) {
            *value = *value * 10 + (m_t[m_i].unicode() - '0');
            ++m_i;
            ++n;
        }
        return n >= least;
    }

    bool take(char c)
    {
        if (m_i < m_t.size() && m_t[m_i] == QLatin1Char(c)) {
            ++m_i;
            return true;
        }
        return false;
    }

private:
    QStringView m_t;
    qsizetype m_i = 0;
};

// "Z", "+hh:mm", "-hhmm", "+hh" as seconds east of UTC; nullopt when the
// rest is none of these.
std::optional<int> ReadZone(Cursor &c)
{
    if (c.atEnd() || c.take('Z'))
        return c.atEnd() ? std::optional<int>(0) : std::nullopt;
    int sign = 1;
    if (c.take('-'))
        sign = -1;
    else if (!c.take('+'))
        return std::nullopt;
    int h = 0, m = 0;
    if (!c.number(2, 2, &h))
        return std::nullopt;
    if (!c.atEnd()) {
        c.take(':');
        if (!c.number(2, 2, &m))
            return std::nullopt;
    }
    if (!c.atEnd() || h > 23 || m > 59)
        return std::nullopt;
    return sign * (h * 3600 + m * 60);
}

} // namespace

std::optional<JulianSeconds> ReadIsoDateTime(QStringView text)
{
    Cursor c(text);
    int y = 0, mo = 0, d = 0;
    if (!c.number(4, 4, &y) || !c.take('-') || !c.number(2, 2, &mo) || !c.take('-') ||
        !c.number(2, 2, &d))
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    const JulianSeconds day = date.toJulianDay() * 86400;
    if (c.atEnd())
        return day;
    if (!c.take('T') && !c.take(' '))
        return std::nullopt;
    int h = 0, mi = 0, s = 0;
    if (!c.number(1, 2, &h) || !c.take(':') || !c.number(2, 2, &mi))
        return std::nullopt;
    if (c.take(':')) {
        if (!c.number(2, 2, &s))
            return std::nullopt;
        // The fraction is read only to get past it; nine digits at most keep it within an int.
        int fraction = 0;
        if (c.take('.') && !c.number(1, 9, &fraction))
            return std::nullopt;
    }
    if (h > 23 || mi > 59 || s > 59)
        return std::nullopt;
    const std::optional<int> zone = ReadZone(c);
    if (!zone)
        return std::nullopt;
    // An offset east of UTC is ahead of it, so it is taken off: 01:30+02:00 gives 5400 - 7200 =
    // -1800, which is 23:30 on the day before.
    return day + h * 3600 + mi * 60 + s - *zone;
}

} // namespace velorin::platform
