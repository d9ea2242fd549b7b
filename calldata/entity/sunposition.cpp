/*
 * Finds when the Sun crosses the horizon on one day. The date becomes a day number, SolarPosition
 * is evaluated at the start of the zone's day and one day later, and the position is interpolated
 * linearly between the two. The day is then walked in 24 hourly steps, where a change of sign in
 * the Sun's height marks a crossing that a parabola narrows down. Latitude and longitude come in
 * degrees; the angles inside are radians.
 */
#include "calldata/entity/sunposition.h"

#include <cmath>

namespace velorin::calldata {

namespace {

// Rounds down rather than towards zero, so the result stays in 0 to 1 for negative input too:
// -0.25 gives 0.75.
double Frac(double x)
{
    return x - std::floor(x);
}

int Sign(double x)
{
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

// Limited at +-1, where the series' rounding may carry it.
double ArcSin(double s, double pi)
{
    if (s >= 1)
        return pi / 2;
    if (s <= -1)
        return -pi / 2;
    return std::asin(s);
}

// Julian day number less one, with the Gregorian century correction from 1583 on. 2000-01-01 gives
// 2451544; the caller subtracts 2451545 and adds 0.5, which makes -0.5, the midnight before the
// J2000 noon.
double DayNumber(int y, int m, int d)
{
    const int g = y < 1583 ? 0 : 1;
    double j = -std::floor(7 * (std::floor((m + 9) / 12.0) + y) / 4);
    double j3 = 0;
    if (g == 1) {
        const int s = Sign(m - 9);
        const int a = std::abs(m - 9);
        j3 = std::floor(y + s * std::floor(a / 7.0));
        j3 = -std::floor((std::floor(j3 / 100) + 1) * 3 / 4);
    }
    j = j + std::floor(275.0 * m / 9) + d + g * j3;
    j = j + 1721027 + 2 * g + 367.0 * y;
    // F = -0.5 is moved into the whole day.
    return j - 1;
}

} // namespace

SunPosition SolarPosition(double t, double tt, double pi)
{
    const double twoPi = 2 * pi;
    const double l = Frac(0.779072 + 0.00273790931 * t) * twoPi;
    const double g = Frac(0.993126 + 0.0027377785 * t) * twoPi;
    const double v = 0.39785 * std::sin(l) - 0.01 * std::sin(l - g) + 0.00333 * std::sin(l + g) -
                     0.00021 * tt * std::sin(l);
    const double u = 1 - 0.03349 * std::cos(g) - 0.00014 * std::cos(2 * l) + 0.00008 * std::cos(l);
    const double w = -0.0001 - 0.04129 * std::sin(2 * l) + 0.03211 * std::sin(g) +
                     0.00104 * std::sin(2 * l - g) - 0.00035 * std::sin(2 * l + g) -
                     0.00008 * tt * std::sin(g);
    SunPosition p;
    p.ra = l + ArcSin(w / std::sqrt(u - v * v), pi);
    p.dec = ArcSin(v / std::sqrt(u), pi);
    return p;
}

HorizonCrossings SunHorizonCrossings(const QDate &date, double hoursOffset, double latitude,
                                     double longitude, double pi)
{
    HorizonCrossings out;
    if (!date.isValid())
        return out;
    const double twoPi = 2 * pi;
    const double dr = pi / 180;
    // Radians the sky turns in one clock hour: 15 degrees, times the slightly faster sidereal
    // rate.
    const double k1 = 15 * dr * 1.0027379;
    const double l5 = longitude / 360.0;
    const double z0 = -hoursOffset / 24.0;
    const double j = DayNumber(date.year(), date.month(), date.day());
    const double f = 0.5;
    double t = (j - 2451545) + f;
    const double tt = t / 36525 + 1;

    // Local sidereal time at the zone's midnight, in seconds, then reduced to a fraction of a
    // turn. An offset of +2 makes z0 -1/12, as that midnight falls two hours before 0h UT.
    // Longitude is added, so it counts positive east.
    double s = 24110.5 + 8640184.813 * (t / 36525) + 86636.6 * z0 + 86400 * l5;
    s = s / 86400;
    s = s - std::floor(s);
    const double t0 = s * 360 * dr;
    t = t + z0;

    const SunPosition a1 = SolarPosition(t, tt, pi);
    SunPosition a2 = SolarPosition(t + 1, tt, pi);
    // Right ascension starts again after a full turn; without this the interpolation would run
    // backwards through almost the whole circle.
    if (a2.ra < a1.ra)
        a2.ra += twoPi;

    const double sb = std::sin(dr * latitude);
    const double cb = std::cos(dr * latitude);
    // The upper limb touches the horizon when the Sun's centre stands 90.833 degrees from the
    // zenith. Subtracting this cosine below makes the height positive while the Sun is up.
    const double z = std::cos(dr * 90.833);
    double raA = a1.ra;
    double decA = a1.dec;
    const double dra = a2.ra - a1.ra;
    const double ddec = a2.dec - a1.dec;
    double y0 = 0;
    for (int c = 0; c < 24; ++c) {
        const double p = (c + 1) / 24.0;
        const double raB = a1.ra + p * dra;
        const double decB = a1.dec + p * ddec;
        const double l0 = t0 + c * k1;
        const double l2 = l0 + k1;
        const double h0 = l0 - raA;
        const double h2 = l2 - raB;
        const double h1 = (h2 + h0) / 2;
        const double decM = (decB + decA) / 2;
        if (c == 0)
            y0 = sb * std::sin(decA) + cb * std::cos(decA) * std::cos(h0) - z;
        const double y2 = sb * std::sin(decB) + cb * std::cos(decB) * std::cos(h2) - z;
        if (Sign(y0) != Sign(y2)) {
            const double y1 = sb * std::sin(decM) + cb * std::cos(decM) * std::cos(h1) - z;
            // Parabola through the heights at the start, middle and end of the hour, with e as the
            // fraction of the hour at its root. Heights -1, 0.5 and 1 give a = -2, b = 4, d = 8
            // and e = 0.293.
            const double a = 2 * y2 - 4 * y1 + 2 * y0;
            const double b = 4 * y1 - 3 * y0 - y2;
            double d = b * b - 4 * a * y0;
            if (d >= 0) {
                d = std::sqrt(d);
                double e = (-b + d) / (2 * a);
                if (e > 1 || e < 0)
                    e = (-b - d) / (2 * a);
                // 1/120 hour is half a minute, so cutting to whole minutes below rounds to the
                // nearest: 5.293 hours becomes 5.301 and ends as 5.3, or 5:18.
                const double te = c + e + 1 / 120.0;
                // A flat step (a of zero) has no crossing to give.
                if (std::isfinite(te)) {
                    const double hours = std::floor(te);
                    const double minutes = std::floor((te - hours) * 60);
                    const double event = hours + minutes / 60;
                    if (!out.first)
                        out.first = event;
                    else
                        out.last = event;
                }
            }
        }
        raA = raB;
        decA = decB;
        y0 = y2;
    }
    out.endAltitude = y0;
    return out;
}

} // namespace velorin::calldata
