#pragma once

#include <QDate>
#include <optional>

namespace velorin::calldata {

// The Sun's right ascension and declination in radians.
struct SunPosition
{
    double ra = 0;
    double dec = 0;
};

// The value of pi the callsign control's sun times are computed with; the
// great circle map takes the full one.
inline constexpr double CallsignControlPi = 3.14159265;

// Low-precision series of Van Flandern and Pulkkinen: `t` days from J2000,
// `tt` Julian centuries from J1900.
SunPosition SolarPosition(double t, double tt, double pi = CallsignControlPi);

// Where the Sun's upper limb crosses the horizon on one day, in decimal
// hours of whole minutes of zone time (hours offset positive east).
struct HorizonCrossings
{
    std::optional<double> first; // the first crossing of the day
    std::optional<double> last;  // the last crossing after the first
    double endAltitude = 0;      // above zero when the day ends with the Sun up
};

// An hourly search of the day for the crossings; an invalid date has none.
HorizonCrossings SunHorizonCrossings(const QDate &date, double hoursOffset, double latitude,
                                     double longitude, double pi = CallsignControlPi);

} // namespace velorin::calldata
