/*
 * Small conversions of numbers, text and dates that keep no state and answer out-of-range or empty
 * input with a fixed value.
 */
#include "main/core/conversions.h"

#include "main/core/leadingnumber.h"

#include <cmath>
#include <limits>

namespace velorin {

qint64 RoundedInt64(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is the first double beyond the range; the one below it is exact.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    // -2^63 is itself the smallest qint64, so catching it here gives the same result as the cast.
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::llround(value));
}

qint16 CountSubstring(const QString &text, const QString &pattern)
{
    if (text.isEmpty() || pattern.isEmpty())
        return 0;
    qint16 count = 0;
    // The search resumes one character on, not one pattern length, so "aa" is found twice in
    // "aaa".
    for (qsizetype at = text.indexOf(pattern); at >= 0 && count < 32767;
         at = text.indexOf(pattern, at + 1))
        ++count;
    return count;
}

QString ToProperCase(const QString &text)
{
    static const QString separators = QStringLiteral(" .,/-(");
    QString result;
    result.reserve(text.size());
    bool startOfWord = true;
    for (const QChar c : text) {
        result += startOfWord ? c.toUpper() : c.toLower();
        // Judged on the character just copied, for the next one: in "a-b" the "-" makes the "b"
        // upper case.
        startOfWord = separators.contains(c);
    }
    return result;
}

QString GeneralDateTimeText(const QDateTime &when, const QLocale &locale)
{
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    if (when.time() == QTime(0, 0))
        return date;
    return date + QLatin1Char(' ') + locale.toString(when.time(), QStringLiteral("HH:mm:ss"));
}

QString LeadingNumberText(const QString &text)
{
    return LeadingNumberRun(text, {.sign = false});
}

} // namespace velorin
