/*
 * Derives the UTC offset from a reading: biases 480, 0 and -60 in daylight time give -7.0 hours.
 */
#include "main/core/timezonestate.h"

namespace velorin {

void TimeZoneState::take(const Reading &zone)
{
    m_zone = zone;
    m_utcOffsetHours =
        -(zone.bias + zone.standardBias + (zone.daylightNow ? zone.daylightBias : 0)) / 60.0;
}

} // namespace velorin
