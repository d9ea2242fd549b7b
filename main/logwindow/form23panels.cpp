// The log window's side pane: where the window places the shortcut bar and
// hands it the grid, its query and the typed call.
#include "main/core/settingsstore.h"
#include "main/logwindow/form23.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/sidepanelhost.h"

#include <QSplitter>

namespace velorin {

void Form23::attachSidePane(QSplitter *split)
{
    m_sidePane = new SidePanelHost(*this, m_g, split);
    split->addWidget(m_sidePane);
    m_sidePane->panelFactory = m_s.makeSidePanel;
    // Splitter1's position in percent of its width; 100 closes the pane.
    m_sidePane->frame.setSplitterPos = [split](int percent) {
        const int total = std::max(split->width(), 100);
        const int first = total * std::clamp(percent, 0, 100) / 100;
        split->setSizes({first, total - first});
    };
    m_sidePane->frame.openSplitterPos = [this] {
        bool ok = false;
        const int stored =
            m_g.Settings
                ? m_g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ALSplitterPos"), 75)
                      .toInt(&ok)
                : 75;
        return ok && stored > 0 && stored < 100 ? stored : 75;
    };
    // The history panel in its partial-check mode follows the typed call.
    seams.typedCall = [this](const QString &) {
        if (m_grid->bALFolderShows && m_grid->bSPC)
            CallTree();
    };
    m_sidePane->restoreState();
    m_sidePane->ToggleSidePane();
}

} // namespace velorin
