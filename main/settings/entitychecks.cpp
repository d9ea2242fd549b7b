/*
 * Checks the texts of an entity's fields and flips the sign of a longitude written as text. Each
 * function works on its arguments alone and keeps no state between calls.
 */
#include "main/settings/entitychecks.h"

#include "main/settings/entitystore.h"

#include <QDate>
#include <cmath>

namespace velorin::settings {

QString TurnLongitudeSign(const QString &text)
{
    return text.contains(QLatin1Char('-')) ? text.mid(1) : QStringLiteral("-") + text;
}

bool IsEntityDate(const QString &text)
{
    const QString t = text.trimmed();
    // QDate refuses impossible days, so "2/30/2024" has the shape of the first pattern but still
    // fails.
    for (const char *format : {"M/d/yyyy", "yyyy-MM-dd", "M/d/yy"})
        if (QDate::fromString(t, QLatin1String(format)).isValid())
            return true;
    return false;
}

QString CheckEntityNumbers(const EntityFields &f, bool withDxcc)
{
    struct Range
    {
        const QString &text;
        const char *name;
        double low, high;
        bool whole;
    };
    const Range ranges[] = {{f.cqZone, "CQ Zone", 1, 40, true},
                            {f.ituZone, "ITU Zone", 1, 90, true},
                            {f.latitude, "Latitude", -90, 90, false},
                            {f.longitude, "Longitude", -180, 180, false},
                            {f.timeOffset, "Time Offset", -24, 24, false},
                            {f.dxcc, "DXCC Num", 0, 2147483647, true}};
    for (const Range &r : ranges) {
        // The ranges hold references into f, so comparing addresses finds the DXCC row whatever
        // text it holds.
        if (!withDxcc && &r.text == &f.dxcc)
            continue;
        const QString t = r.text.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const double v = r.whole ? double(t.toLongLong(&ok)) : t.toDouble(&ok);
        // "nan" reads as a number but lies in no range.
        if (!ok || !std::isfinite(v) || v < r.low || v > r.high)
            return QStringLiteral("%1 must be %2 from %3 to %4, not \"%5\".")
                .arg(QLatin1String(r.name),
                     r.whole ? QStringLiteral("a whole number") : QStringLiteral("a number"))
                .arg(r.low)
                .arg(r.high, 0, 'f', 0)
                .arg(t);
    }
    return {};
}

bool IsInUseYear(const QString &text)
{
    // Only the length counts, blanks included: " 999" is taken as typed.
    return text.trimmed().isEmpty() || text.size() == 4;
}

} // namespace velorin::settings
