/*
 * Reads and writes decimal numbers as text, and computes distances, bearings and grid locators on
 * a spherical earth. One scanner finds where a number ends, and both text readers build on it: one
 * ignores what follows the number, the other rejects it. The bearing is derived from the distance,
 * so the two must keep using the same constants. The functions share no changing state.
 */
#include "calldata/entity/geometry.h"

#include <algorithm>
#include <cmath>

namespace velorin::calldata {

namespace {

// Returns the index just past the number starting at `i`. Without a digit it returns `i` itself
// and leaves `value` untouched, so callers set that beforehand. Only ASCII digits count; "5." and
// ".5" are both numbers.
qsizetype ScanNumber(const QString &t, qsizetype i, double *value)
{
    const qsizetype start = i;
    if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    const auto digit = [&t](qsizetype k) {
        return k < t.size() && t.at(k).unicode() >= '0' && t.at(k).unicode() <= '9';
    };
    qsizetype digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t.at(i) == QLatin1Char('.')) {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return start;
    if (i < t.size() && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
            ++j;
        // An exponent is taken only when it has digits: "40.5E" stops before the letter and still
        // reads as 40.5.
        if (digit(j)) {
            while (digit(j))
                ++j;
            i = j;
        }
    }
    bool ok = false;
    // A number too large for a double, such as "1e999", is still scanned to its end but counts as
    // 0.
    const double v = t.mid(start, i - start).toDouble(&ok);
    *value = ok && std::isfinite(v) ? v : 0;
    return i;
}

} // namespace

double ReadLeadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    double v = 0;
    ScanNumber(text, i, &v);
    return v;
}

double VariantNumber(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong: {
        const double v = value.toDouble();
        return std::isfinite(v) ? v : 0;
    }
    // True counts as -1, not 1.
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    default:
        return ReadLeadingNumber(value.toString());
    }
}

bool ReadWholeNumber(const QString &text, double *value)
{
    const QString t = text.trimmed();
    double v = 0;
    // Comparing the end index with the size rejects trailing text: "40.5N" stops at 4 of 5.
    // `value` is written only on success.
    if (t.isEmpty() || ScanNumber(t, 0, &v) != t.size())
        return false;
    *value = v;
    return true;
}

QString PlainNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Also catches negative zero, which would otherwise be written with a minus sign.
    if (value == 0)
        return QStringLiteral("0");
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString NumberText(double value)
{
    const QString s = PlainNumberText(value);
    return s.startsWith(QLatin1Char('-')) ? s : QStringLiteral(" ") + s;
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2)
{
    if (lat1 == lat2 && lon1 == lon2)
        return 0;
    const double p1 = GeometryPi * lat1 / 180;
    const double p2 = GeometryPi * lat2 / 180;
    const double delta = GeometryPi * (lon1 - lon2) / 180;
    const double x = std::sin(p1) * std::sin(p2) + std::cos(p2) * std::cos(p1) * std::cos(delta);
    const double rr = 1 - x * x;
    // Rounding can bring x to 1 or beyond; this keeps the root and the division by r defined.
    // Written as a negation, it catches NaN too.
    if (!(rr > 0))
        return 0;
    const double r = std::sqrt(rr);
    // The arc-cosine of x expressed through the arctangent, with 2 * atan(1) as a quarter turn.
    // For x = 0 the distance comes to about 6214 miles.
    const double c = 2 * std::atan(1.0) + std::atan(-x / r);
    const double d = c * MilesPerDegree * 180 / GeometryPi;
    return d < 1 || !std::isfinite(d) ? 0 : d;
}

double GreatCircleBearing(double lat1, double lon1, double lat2, double lon2)
{
    const double poleAnswer = lat2 < 0 ? 180 : 0;
    // Brings western longitudes into 0..360, so that -180 and 180 compare as the same meridian.
    if (lon1 < 0)
        lon1 += 360;
    if (lon2 < 0)
        lon2 += 360;
    if (lat2 == lat1 && lon2 == lon1)
        return poleAnswer;
    const double p1 = GeometryPi * lat1 / 180;
    const double p2 = GeometryPi * lat2 / 180;
    const double delta = GeometryPi * (lon1 - lon2) / 180;
    const double d = GreatCircleDistance(lat1, lon1, lat2, lon2);
    // Turns the miles back into the arc between the points, in radians.
    const double c = GeometryPi * (d / MilesPerDegree) / 180;
    const double spread = std::fabs(lon1 - lon2);
    if (lon1 == lon2 || spread == 180 || spread == 360)
        return poleAnswer;
    // Points less than a mile apart have distance 0 and so end here; the test also protects the
    // division below.
    if (std::cos(p1) * std::sin(c) == 0)
        return poleAnswer;
    const double y = (std::sin(p2) - std::cos(c) * std::sin(p1)) / (std::sin(c) * std::cos(p1));
    // Rounding can carry |y| just past 1, where the arc-cosine has no value.
    if (!(std::fabs(y) < 1))
        return poleAnswer;
    double b = (2 * std::atan(1.0) + std::atan(-y / std::sqrt(1 - y * y))) * 180 / GeometryPi;
    // The arc-cosine covers only 0..180, the eastern half. A positive sine means point 2 lies to
    // the west: from longitude 10 to 0 along the equator, 90 becomes about 270.
    if (std::sin(delta) >= 0)
        b = 360 - b;
    return std::isfinite(b) ? b : poleAnswer;
}

QString GridLocator(double longitude, double latitude)
{
    if (!std::isfinite(longitude))
        longitude = 0;
    if (!std::isfinite(latitude))
        latitude = 0;
    // Far outside the globe the letters would leave the alphabet entirely.
    longitude = std::clamp(longitude, -1000.0, 1000.0);
    latitude = std::clamp(latitude, -1000.0, 1000.0);
    // Whole degrees are enough, as no square is smaller than one degree. The small addition keeps
    // the position just inside its cell instead of on the edge.
    const double a = std::floor(latitude) + 0.0001;
    const double o = std::floor(longitude) + 0.0001;
    const double x = o + 180;
    const double y = a + 90;
    const int fx = static_cast<int>(std::floor(x / 20));
    const int fy = static_cast<int>(std::floor(y / 10));
    // Squares counted from the edge of the field. Longitude 13.4 and latitude 52.5 give x =
    // 193.0001 and y = 142.0001, so fields 9 and 14, squares 6 and 2: "JO62".
    const int sx = static_cast<int>(std::floor(x / 2)) - 10 * fx;
    const int sy = static_cast<int>(std::floor(y)) - 10 * fy;
    QString out;
    out += QChar(65 + fx);
    out += QChar(65 + fy);
    out += QChar(48 + sx);
    out += QChar(48 + sy);
    return out;
}

std::optional<GeoPoint> GridSquareCentre(const QString &locator)
{
    const QString l = locator.trimmed().toUpper();
    // Even length and at most four pairs keep `l[i + 1]` and `pairs[i / 2]` within bounds.
    if (l.isEmpty() || l.size() % 2 != 0 || l.size() > 8)
        return std::nullopt;
    // Each pair narrows the cell: fields of 20 x 10 degrees, squares of
    // 2 x 1, subsquares of 5 x 2.5 minutes, extended squares a tenth of that.
    struct Pair
    {
        char16_t first, last;
        double lonSize, latSize;
    };
    static const Pair pairs[] = {{u'A', u'R', 20, 10},
                                 {u'0', u'9', 2, 1},
                                 {u'A', u'X', 2.0 / 24, 1.0 / 24},
                                 {u'0', u'9', 2.0 / 240, 1.0 / 240}};
    double lon = -180, lat = -90, lonSize = 360, latSize = 180;
    for (qsizetype i = 0; i < l.size(); i += 2) {
        const Pair &p = pairs[i / 2];
        const char16_t x = l[i].unicode(), y = l[i + 1].unicode();
        if (x < p.first || x > p.last || y < p.first || y > p.last)
            return std::nullopt;
        // Moves the south-west corner of the cell. "JO62" goes from -180, -90 to 0, 50 and then to
        // 12, 52; half a square more gives the centre, longitude 13 and latitude 52.5.
        lon += (x - p.first) * p.lonSize;
        lat += (y - p.first) * p.latSize;
        lonSize = p.lonSize;
        latSize = p.latSize;
    }
    return GeoPoint{lat + latSize / 2, lon + lonSize / 2};
}

} // namespace velorin::calldata
