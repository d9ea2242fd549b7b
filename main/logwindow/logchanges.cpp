// The log window follows what other windows change in the logbook: another
// log made current (Open Log, New Log, Save Log As, a log deleted, another
// logbook), and contacts stored, imported or changed elsewhere.
#include "main/core/globals.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"

#include <utility>

namespace velorin {

void Form23::FollowLogbookChanges()
{
    const bool logSwitched =
        std::exchange(m_g.LogRefreshPending, false) | std::exchange(m_g.LogSwitchPending, false);
    const bool contactsChanged = std::exchange(m_g.LogNeedsRequery, false);
    if (logSwitched) {
        // The new log alone, as its window would open on it.
        m_g.AllLogsView = false;
        m_grid->ShowCurrentLog();
    } else if (contactsChanged) {
        m_grid->resyncTo(m_grid->currentId());
        m_grid->ShowRecordCount();
    }
    if (logSwitched || contactsChanged || std::exchange(bLogChanged, false))
        CallTree();
}

} // namespace velorin
