/*
 * Does the spherical trigonometry for positions in degrees, working in radians inside and counting
 * 69.041 miles to a degree of arc. GreatCircleBearing gets its arc from GreatCircleDistance, so
 * the cut to 0 below one mile reaches the bearing too. PointAtDistanceBearing goes the other way,
 * but takes its bearing clockwise, while GreatCircleBearing counts towards the west. The functions
 * keep no state; the sun events live in the caller's record.
 */
#include "main/spots/map/greatcircle.h"

#include "calldata/entity/sunposition.h"

#include <QString>
#include <cmath>

namespace velorin::radio::map {

namespace {

const double Pi = 4 * std::atan(1.0);
constexpr double Deg = 180.0;

// Arc functions with the limits for arguments at or beyond +-1.
double ArcCos(double c)
{
    // Rounding can carry a cosine just past 1, where std::acos would return NaN and spoil the
    // results built on it.
    if (c >= 1)
        return 0;
    if (c <= -1)
        return Pi;
    return std::acos(c);
}

double ArcSin(double s)
{
    if (s >= 1)
        return Pi / 2;
    if (s <= -1)
        return -Pi / 2;
    return std::asin(s);
}

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2)
{
    // The second longitude test matches a start that GreatCircleBearing has raised by 360: -10
    // arrives as 350.
    if (lat1 == lat2 && (lon1 == lon2 || lon1 - 360 == lon2))
        return 0;
    const double p1 = lat1 * Pi / Deg;
    const double p2 = lat2 * Pi / Deg;
    const double d = (lon1 - lon2) * Pi / Deg;
    // Spherical law of cosines: from 0,0 to 0,90 c is 0, the arc 90 degrees and the distance about
    // 6213.7 miles.
    const double c = std::sin(p1) * std::sin(p2) + std::cos(p2) * std::cos(p1) * std::cos(d);
    const double miles = ArcCos(c) * StatuteMilesPerDegree * Deg / Pi;
    return miles < 1.0 ? 0 : miles;
}

double GreatCircleBearing(double lat1, double lon1, double lat2, double lon2)
{
    const double l1 = lon1 < 0 ? lon1 + 360 : lon1;
    const double r0 = lat1 < 0 ? 180 : 0;
    if (lat1 == lat2 && l1 == lon2)
        return r0;
    const double d = GreatCircleDistance(lat1, l1, lat2, lon2) / StatuteMilesPerDegree * Pi / Deg;
    const double apart = std::abs(l1 - lon2);
    if (l1 == lon2 || apart == 180 || apart == 360)
        return r0;
    const double p1 = lat1 * Pi / Deg;
    const double p2 = lat2 * Pi / Deg;
    const double below = std::sin(d) * std::cos(p1);
    // Points under a mile apart have d = 0, which would make the division below 0 / 0.
    if (below == 0)
        return r0;
    const double x = (std::sin(p2) - std::sin(p1) * std::cos(d)) / below;
    if (std::abs(x) >= 1)
        return r0;
    const double b = ArcCos(x) * Deg / Pi;
    // The arc cosine covers only 0 to 180, so the sign of the longitude difference picks the side:
    // from 0,0 to 0,90 b is 90 and the result 270.
    return std::sin((l1 - lon2) * Pi / Deg) > 0 ? b : 360 - b;
}

bool ComputeSunriseSunset(double zoneOffset, double latitude, double longitude, QDate date,
                          SunEvents &events)
{
    const calldata::HorizonCrossings crossings =
        calldata::SunHorizonCrossings(date, zoneOffset, latitude, longitude, Pi);
    // Each event is stored on its own: a day with one crossing renews first and leaves last at its
    // earlier value.
    if (crossings.first)
        events.first = *crossings.first;
    if (crossings.last)
        events.last = *crossings.last;
    return crossings.first.has_value();
}

GeoPoint PointAtDistanceBearing(double homeLat, double homeLon, double miles, double bearing)
{
    const double p1 = homeLat * Pi / Deg;
    const double b = bearing * Pi / Deg;
    const double d = miles / StatuteMilesPerDegree * Pi / Deg;
    const double s = std::cos(b) * std::cos(p1) * std::sin(d) + std::cos(d) * std::sin(p1);
    GeoPoint point;
    point.latitude = ArcSin(s) * Deg / Pi;
    const double p2 = point.latitude * Pi / Deg;
    const double below = std::cos(p1) * std::cos(p2);
    const double c = below == 0 ? 1.0 : (std::cos(d) - std::sin(p1) * s) / below;
    if (c == 1.0) {
        point.longitude = homeLon;
    } else {
        const double dl = ArcCos(c) * Deg / Pi;
        // The half test needs a bearing within 0 to 360. Home at 170 with dl 30 gives 200, left
        // unwrapped.
        point.longitude = bearing >= 180 ? homeLon - dl : homeLon + dl;
    }
    return point;
}

double CoordinateValue(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool point = false;
    bool digits = false;
    while (end < t.size()) {
        const QChar ch = t[end];
        if (ch >= u'0' && ch <= u'9') { // another script's digit ends it
            digits = true;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++end;
    }
    // A lone sign or point has no digits and gives 0; "1.2.3" stopped at the second point and
    // gives 1.2.
    if (!digits)
        return 0;
    const double v = t.left(end).toDouble();
    return std::isfinite(v) ? v : 0;
}

} // namespace velorin::radio::map
