#pragma once

#include <QList>
#include <QString>

namespace velorin {

// The seven panes of the log's side panels, in the order they are added.
struct SidebarPane
{
    int id;
    const char *caption;
    const char *panel; // the panel window it hosts
};
const QList<SidebarPane> &SidebarPanes();

// The selected-pane index (0-6) of a pane id; -1 for other ids.
int SidebarPaneIndex(int paneId);

// Whether a pane is switched on by the stored status text ("||400|414");
// an empty text keeps every pane on.
bool SidebarPaneOn(const QString &status, int paneId);

// The status text of the panes switched on, in bar order.
QString SidebarStatusText(const QList<int> &paneIdsOn);

} // namespace velorin
