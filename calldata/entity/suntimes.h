#pragma once

#include <QDate>
#include <optional>

namespace velorin::calldata {

// Sunrise and sunset of one day in the station's zone time, as decimal hours
// of whole minutes (4.4 is 4:24). A time that the day does not have is empty.
struct SunTimes
{
    bool crossingFound = false;
    std::optional<double> sunrise; // first crossing of the day
    std::optional<double> sunset;  // last crossing after the first
    bool upAllDay = false;         // no crossing, and the Sun stays above the horizon
};

// Low-precision solar position of Van Flandern and Pulkkinen with an hourly
// search for the upper limb on the horizon. Hours offset positive east.
SunTimes CalcSunriseSunset(const QDate &date, int hoursOffset, int latitude, int longitude);

// Rounds to the nearest whole number, a half going to the even neighbour.
long long RoundHalfEven(double value);

} // namespace velorin::calldata
