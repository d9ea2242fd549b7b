#include "main/logwindow/grid/griddisplay.h"

#include "main/core/globals.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"

namespace velorin {

GridDisplay GridDisplayOf(const Globals &g)
{
    return {g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.TimeZone.utcOffsetHours()};
}

void FollowDisplayStyles(MDIForm1 &main, const Globals &g)
{
    if (Form23 *log = LiveLogWindow(main); log && log->grid())
        log->grid()->model().setDisplay(GridDisplayOf(g));
}

} // namespace velorin
