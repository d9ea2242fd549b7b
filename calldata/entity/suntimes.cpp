/*
 * Turns the day's horizon crossings into sunrise, sunset and a flag for a Sun that stays up, and
 * supplies a rounding helper.
 */
#include "calldata/entity/suntimes.h"

#include "calldata/entity/sunposition.h"

#include <algorithm>
#include <cmath>

namespace velorin::calldata {

long long RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Keeps the conversion to long long in range. In the default rounding mode 2.5 gives 2 and 3.5
    // gives 4.
    value = std::clamp(value, -1e15, 1e15);
    return static_cast<long long>(std::nearbyint(value));
}

SunTimes CalcSunriseSunset(const QDate &date, int hoursOffset, int latitude, int longitude)
{
    const HorizonCrossings crossings = SunHorizonCrossings(date, hoursOffset, latitude, longitude);
    SunTimes out;
    out.crossingFound = crossings.first.has_value();
    out.sunrise = crossings.first;
    out.sunset = crossings.last;
    out.upAllDay = !out.crossingFound && crossings.endAltitude > 0;
    return out;
}

} // namespace velorin::calldata
