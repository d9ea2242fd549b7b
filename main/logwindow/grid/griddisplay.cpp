#include "main/logwindow/grid/griddisplay.h"

#include "main/core/globals.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"

namespace velorin {

GridDisplay GridDisplayOf(const Globals &g)
{
    return {g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.TimeZone.utcOffsetHours()};
}

void FollowDisplayStyles(MDIForm1 &main)
{
    if (Form23 *log = LiveLogWindow(main))
        log->followDisplayStyles();
}

} // namespace velorin
