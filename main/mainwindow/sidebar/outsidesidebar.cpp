/*
 * Hosts the side panels in a separate window around a ShortcutBar. The constructor fills the bar
 * from the SidebarPanes table, and clicks, menu commands and selectPane all end by recording the
 * selected pane's index in the shared LogViewState. Closing writes the shown panes and the button
 * count back, then has the panels unloaded. Panes go by id in the bar and by table index in the
 * view state, so each crossing needs SidebarPaneIndex.
 */
#include "main/mainwindow/sidebar/outsidesidebar.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/mainwindow/sidebar/sidebarpanes.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velorin {

vlExternalSidebar::vlExternalSidebar(Globals &g, LogViewState &view,
                                     std::function<QWidget *(const QString &)> createPanel,
                                     QWidget *parent)
    : QWidget(parent), m_g(g), m_logView(view), m_createPanel(std::move(createPanel))
{
    setObjectName(QStringLiteral("vlExternalSidebar"));
    setWindowTitle(QStringLiteral("AL Sidebar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_bar = new ShortcutBar(this);
    m_bar->setObjectName(QStringLiteral("ShortcutBar1"));
    layout->addWidget(m_bar, 1);
    connect(m_bar, &ShortcutBar::paneSelected, this, [this](int id) {
        if (const int i = SidebarPaneIndex(id); i >= 0)
            m_logView.setSidePanel(i);
    });
    connect(m_bar, &ShortcutBar::optionsPressed, this, [this] {
        QToolButton *options = m_bar->optionsButton();
        // exec waits until the menu closes and returns null when it is dismissed, in which case no
        // command runs.
        QMenu *menu = buildOptionsMenu();
        if (QAction *chosen = menu->exec(options->mapToGlobal(QPoint(0, options->height()))))
            runOptionsCommand(chosen->data().toInt());
        menu->deleteLater();
    });
    // The panes are added before the number of large buttons is set.
    CreateShortcutBar();
    // Read as the log window reads it: a stored "2.0" is two.
    const int count =
        m_g.Settings ? StoredWhole(*m_g.Settings, QStringLiteral("ALShortcutCount"), 1).value_or(1)
                     : 1;
    // A missing or unreadable count has become 1 by now; a stored 9 is cut to 6.
    m_bar->setLargeButtons(std::clamp(count, 1, 6));
    m_logView.setOutsideBarOpen(true);
}

vlExternalSidebar::~vlExternalSidebar()
{
    // Covers a bar destroyed without having been closed; after a close this repeats what
    // closeEvent did.
    m_logView.setOutsideBarOpen(false);
}

void vlExternalSidebar::CreateShortcutBar()
{
    for (const SidebarPane &p : SidebarPanes()) {
        QWidget *panel = m_createPanel ? m_createPanel(QLatin1String(p.panel)) : nullptr;
        if (!panel) {
            // The panel window is not there: its pane shows empty.
            panel = new QLabel(this);
            // The placeholder takes the panel's name, so a lookup by object name finds it in the
            // panel's stead.
            panel->setObjectName(QLatin1String(p.panel));
        }
        panel->setProperty("paneId", p.id);
        // The map holds QPointers, so a panel its owner deletes reads as null here instead of
        // dangling.
        m_panels.insert(p.id, panel);
        m_bar->addPane(p.id, QLatin1String(p.caption), SidePanelIcon(style(), p.id), panel);
        m_bar->setPaneOn(p.id, SidebarPaneOn(m_logView.shownSidePanels(), p.id));
    }
    const QList<SidebarPane> &panes = SidebarPanes();
    // The view state holds a table index, not an id; one outside the table selects nothing.
    if (const int shown = m_logView.sidePanel(); shown >= 0 && shown < panes.size())
        selectPane(panes.at(shown).id);
}

bool vlExternalSidebar::paneOn(int paneId) const
{
    return m_bar->paneOn(paneId);
}

int vlExternalSidebar::largeButtons() const
{
    return m_bar->largeButtons();
}

void vlExternalSidebar::setPaneOn(int paneId, bool on)
{
    m_bar->setPaneOn(paneId, on);
}

void vlExternalSidebar::selectPane(int paneId)
{
    m_bar->selectPane(paneId);
    if (const int i = SidebarPaneIndex(paneId); i >= 0)
        m_logView.setSidePanel(i);
}

QMenu *vlExternalSidebar::buildOptionsMenu()
{
    return ShortcutBarMenu(this, m_bar->largeButtons(), m_bar->menuItems());
}

void vlExternalSidebar::runOptionsCommand(int command)
{
    const int large = m_bar->largeButtons();
    // 400 to 416 select the pane of that id, and 800 to 816 switch the pane 400 below on or off:
    // 814 toggles 414. The large button count stays within 1 and 6, and other commands do nothing.
    if (command >= 400 && command <= 416)
        selectPane(command);
    else if (command >= 800 && command <= 816)
        setPaneOn(command - 400, !paneOn(command - 400));
    else if (command == ShortcutMoreButtons && large < 6)
        m_bar->setLargeButtons(large + 1);
    else if (command == ShortcutFewerButtons && large > 1)
        m_bar->setLargeButtons(large - 1);
}

void vlExternalSidebar::UnloadSidePanels()
{
    // Emitted before any deletion, so directly connected owners can save and unload their panels
    // first. The loop then removes what is left; take empties the map, so a second call finds no
    // panels.
    emit unloadPanels();
    for (const SidebarPane &p : SidebarPanes())
        if (QWidget *panel = m_panels.take(p.id))
            panel->deleteLater();
}

void vlExternalSidebar::closeEvent(QCloseEvent *event)
{
    // The shown panes are taken from the bar before its panels are unloaded. The view state gets
    // them in any case, the settings only when they exist and no load error was detected.
    m_logView.setShownSidePanels(SidebarStatusText(m_bar->shownPanes()));
    if (m_g.Settings && !m_g.LoadErrorDetected) {
        StoreSetting(*m_g.Settings, QStringLiteral("ALShortcutStatus"),
                     m_logView.shownSidePanels());
        StoreSetting(*m_g.Settings, QStringLiteral("ALShortcutCount"), m_bar->largeButtons());
    }
    m_logView.setOutsideBarOpen(false);
    UnloadSidePanels();
    // An ordinary close sends false, a close during shutdown true.
    emit setFolderShows(m_g.ShuttingDown);
    QWidget::closeEvent(event);
}

} // namespace velorin
