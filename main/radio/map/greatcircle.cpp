/*
 * Does the spherical trigonometry behind the map: distance and bearing between two points, the
 * point reached from home, the sun's horizon crossings on a day, and the reading of typed
 * coordinates. Angles enter and leave in degrees and distances in miles, while the formulas work
 * in radians. Miles and arc are converted through StatuteMilesPerDegree in both directions, so the
 * functions agree with each other. Nothing is kept between calls.
 */
#include "main/radio/map/greatcircle.h"

#include <QString>
#include <cmath>

namespace velorin::radio::map {

namespace {

const double Pi = 4 * std::atan(1.0);
constexpr double Deg = 180.0;

// Arc functions with the limits for arguments at or beyond +-1.
double ArcCos(double c)
{
    // Rounding can push the cosine for equal or opposite points just past 1, where std::acos would
    // return NaN.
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

// Rounds down rather than toward zero, so the result stays in 0..1 for negative input too:
// Frac(-0.25) is 0.75. Dates before the epoch need this.
double Frac(double x)
{
    return x - std::floor(x);
}

int Sign(double x)
{
    return (x > 0) - (x < 0);
}

// Right ascension and declination, both in radians.
struct SunPlace
{
    double ra = 0;
    double dec = 0;
};

// Low-precision series of Van Flandern and Pulkkinen.
SunPlace SunAt(double t, double tt)
{
    // t counts days from Julian day 2451545, while tt is in centuries and is 1 at that day. The
    // fractions of a turn become radians here.
    const double l = Frac(0.779072 + 0.00273790931 * t) * 2 * Pi;
    const double g = Frac(0.993126 + 0.0027377785 * t) * 2 * Pi;
    const double v = 0.39785 * std::sin(l) - 0.01 * std::sin(l - g) + 0.00333 * std::sin(l + g) -
                     0.00021 * tt * std::sin(l);
    const double u = 1 - 0.03349 * std::cos(g) - 0.00014 * std::cos(2 * l) + 0.00008 * std::cos(l);
    const double w = -0.0001 - 0.04129 * std::sin(2 * l) + 0.03211 * std::sin(g) +
                     0.00104 * std::sin(2 * l - g) - 0.00035 * std::sin(2 * l + g) -
                     0.00008 * tt * std::sin(g);
    SunPlace p;
    p.ra = l + ArcSin(w / std::sqrt(u - v * v));
    p.dec = ArcSin(v / std::sqrt(u));
    return p;
}

} // namespace

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2)
{
    // A first longitude written 360 degrees higher is the same place, so 285 and -75 match.
    if (lat1 == lat2 && (lon1 == lon2 || lon1 - 360 == lon2))
        return 0;
    const double p1 = lat1 * Pi / Deg;
    const double p2 = lat2 * Pi / Deg;
    const double d = (lon1 - lon2) * Pi / Deg;
    const double c = std::sin(p1) * std::sin(p2) + std::cos(p2) * std::cos(p1) * std::cos(d);
    const double miles = ArcCos(c) * StatuteMilesPerDegree * Deg / Pi;
    // Distances under one mile count as none; GreatCircleBearing sees them as 0 too.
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
    // A distance under a mile came back as 0, which makes sin(d) and this product 0; the test
    // keeps the division below from running.
    if (below == 0)
        return r0;
    const double x = (std::sin(p2) - std::sin(p1) * std::cos(d)) / below;
    if (std::abs(x) >= 1)
        return r0;
    const double b = ArcCos(x) * Deg / Pi;
    return std::sin((l1 - lon2) * Pi / Deg) > 0 ? b : 360 - b;
}

bool ComputeSunriseSunset(double zoneOffset, double latitude, double longitude, QDate date,
                          SunEvents &events)
{
    const double dr = Pi / Deg;
    // The sky's turn in one clock hour: 15 degrees, stretched by the sidereal day being shorter
    // than the solar one.
    const double k1 = 15 * dr * 1.0027379;
    // The sun's centre is 0.833 degrees below the horizon at rise and set, for refraction and the
    // sun's own radius.
    const double z1 = 90.833 * dr;
    // Local midnight as a part of a UT day: a zone offset of -5 gives +5/24.
    const double z0 = -zoneOffset / 24;
    const double l5 = longitude / 360;

    const double y = date.year();
    const double m = date.month();
    const double dd = date.day();
    // Years from 1583 on get the Gregorian century correction j3, earlier ones the Julian
    // calendar.
    const double g = y < 1583 ? 0 : 1;
    double j = -std::floor(7 * (std::floor((m + 9) / 12) + y) / 4);
    double j3 = 0;
    if (g == 1) {
        const double s = Sign(m - 9);
        const double a = std::abs(m - 9);
        j3 = std::floor(y + s * std::floor(a / 7));
        j3 = -std::floor((std::floor(j3 / 100) + 1) * 3 / 4);
    }
    j = j + std::floor(275 * m / 9) + dd + g * j3 + 1721027 + 2 * g + 367 * y;
    j -= 1;
    const double f = 0.5;
    // Days from the epoch at 0h UT. For 1 January 2000, j was 2451545 and is 2451544 after the
    // step back, so t is -0.5.
    double t = (j - 2451545) + f;
    const double tt = t / 36525 + 1;
    double s = 24110.5 + 8640184.813 * (t / 36525) + 86636.6 * z0 + 86400 * l5;
    s = s / 86400;
    s = s - std::floor(s);
    const double t0 = s * 360 * dr;
    t += z0;

    const SunPlace one = SunAt(t, tt);
    SunPlace two = SunAt(t + 1, tt);
    // Right ascension falls back to 0 once a year. Without the added turn, da would run almost a
    // full circle backwards on that day.
    if (two.ra < one.ra)
        two.ra += 2 * Pi;
    const double sp = std::sin(latitude * dr);
    const double cp = std::cos(latitude * dr);
    const double z = std::cos(z1);
    double a0 = one.ra;
    double d0 = one.dec;
    const double da = two.ra - one.ra;
    const double ddec = two.dec - one.dec;
    double v0 = 0;
    int found = 0;
    // Goes through the local day hour by hour. v0 and v2 tell at the hour's start and end whether
    // the sun is above (positive) or below the rise and set height; a change of sign means a
    // crossing within that hour.
    for (int c = 0; c < 24; ++c) {
        const double p = (c + 1) / 24.0;
        const double ab = one.ra + p * da;
        const double db = one.dec + p * ddec;
        const double lo = t0 + c * k1;
        const double l2 = lo + k1;
        const double h0 = lo - a0;
        const double h2 = l2 - ab;
        const double h1 = (h2 + h0) / 2;
        const double dm = (db + d0) / 2;
        if (c == 0)
            v0 = sp * std::sin(d0) + cp * std::cos(d0) * std::cos(h0) - z;
        const double v2 = sp * std::sin(db) + cp * std::cos(db) * std::cos(h2) - z;
        if (Sign(v0) != Sign(v2)) {
            const double v1 = sp * std::sin(dm) + cp * std::cos(dm) * std::cos(h1) - z;
            // Fits a parabola through the values at the start, middle and end of the hour; its
            // root e is the crossing as a part of the hour.
            const double a = 2 * v2 - 4 * v1 + 2 * v0;
            const double b = 4 * v1 - 3 * v0 - v2;
            const double q = b * b - 4 * a * v0;
            if (q >= 0 && a != 0) {
                double e = (-b + std::sqrt(q)) / (2 * a);
                // Only the root inside 0..1 belongs to this hour.
                if (e > 1 || e < 0)
                    e = (-b - std::sqrt(q)) / (2 * a);
                // The added half minute turns the cutting below into rounding: c = 6 and e = 0.5
                // give 6.508, then minute 30 and 6.5 hours.
                const double t3 = c + e + 1.0 / 120;
                const double hour = std::floor(t3);
                const double minute = std::floor((t3 - hour) * 60);
                const double when = hour + minute / 60;
                // Crossings are stored in order of time, without telling rise from set. With a
                // single one, events.last keeps what the caller had; with none, as in polar day or
                // night, both do and the result is false.
                if (found == 0)
                    events.first = when;
                else
                    events.last = when;
                ++found;
            }
        }
        a0 = ab;
        d0 = db;
        v0 = v2;
    }
    return found > 0;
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
    // Guards the division at a pole. A cosine of 1 means no change of longitude, so home's is
    // kept.
    const double c = below == 0 ? 1.0 : (std::cos(d) - std::sin(p1) * s) / below;
    if (c == 1.0) {
        point.longitude = homeLon;
    } else {
        const double dl = ArcCos(c) * Deg / Pi;
        // The arc cosine gives only 0..180, so the bearing picks the side. The sum isn't wrapped:
        // 170 plus 20 gives 190.
        point.longitude = bearing >= 180 ? homeLon - dl : homeLon + dl;
    }
    return point;
}

// Reads the leading number and ignores what follows: "40,5N" gives 40.5 and "1.2.3" gives 1.2.
// Text without a leading number gives 0, which can't be told from a real 0.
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
        if (ch.isDigit()) {
            digits = true;
        } else if (ch == u'.' && !point) {
            point = true;
        } else {
            break;
        }
        ++end;
    }
    if (!digits)
        return 0;
    const double v = t.left(end).toDouble();
    // A run of digits too long for a double reads as infinity and is turned into 0 here.
    return std::isfinite(v) ? v : 0;
}

} // namespace velorin::radio::map
