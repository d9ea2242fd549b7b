/*
 * Gathers the operator's display settings into one GridDisplay, the time zone as hours from UTC.
 */
#include "main/logwindow/grid/griddisplay.h"

#include "main/core/globals.h"

namespace velorin {

GridDisplay GridDisplayOf(const Globals &g)
{
    return {g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.TimeZone.utcOffsetHours()};
}

} // namespace velorin
