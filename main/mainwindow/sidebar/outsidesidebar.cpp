#include "main/mainwindow/sidebar/outsidesidebar.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/shortcutbarmenu.h"
#include "main/mainwindow/sidebar/sidebarpanes.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace velorin {

vlExternalSidebar::vlExternalSidebar(Globals &g,
                                     std::function<QWidget *(const QString &)> createPanel,
                                     QWidget *parent)
    : QWidget(parent), m_g(g), m_createPanel(std::move(createPanel))
{
    setObjectName(QStringLiteral("vlExternalSidebar"));
    setWindowTitle(QStringLiteral("AL Sidebar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_options = new QToolButton(this);
    m_options->setObjectName(QStringLiteral("CommandBars1"));
    m_options->setText(QStringLiteral("Options"));
    m_options->setPopupMode(QToolButton::InstantPopup);
    connect(m_options, &QToolButton::clicked, this, [this] {
        QMenu *menu = buildOptionsMenu();
        if (QAction *chosen = menu->exec(m_options->mapToGlobal(QPoint(0, m_options->height()))))
            runOptionsCommand(chosen->data().toInt());
        menu->deleteLater();
    });
    m_bar = new QToolBox(this);
    m_bar->setObjectName(QStringLiteral("ShortcutBar1"));
    layout->addWidget(m_options, 0, Qt::AlignRight);
    layout->addWidget(m_bar, 1);
    connect(m_bar, &QToolBox::currentChanged, this, [this](int index) {
        if (m_rebuilding || index < 0)
            return;
        const int id = m_bar->widget(index)->property("paneId").toInt();
        if (const int i = SidebarPaneIndex(id); i >= 0)
            m_g.ALShortcut = i;
    });
    CreateShortcutBar();
    bool ok = false;
    const int count =
        m_g.Settings
            ? m_g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ALShortcutCount"), 1)
                  .toInt(&ok)
            : 1;
    m_large = ok ? std::clamp(count, 1, 6) : 1;
    m_g.LogSidebarOpen = true;
}

vlExternalSidebar::~vlExternalSidebar()
{
    m_g.LogSidebarOpen = false;
}

void vlExternalSidebar::CreateShortcutBar()
{
    for (const SidebarPane &p : SidebarPanes()) {
        QWidget *panel = m_createPanel ? m_createPanel(QLatin1String(p.panel)) : nullptr;
        if (!panel) {
            // The panel window is not there: its pane shows empty.
            panel = new QLabel(this);
            panel->setObjectName(QLatin1String(p.panel));
        }
        panel->setProperty("paneId", p.id);
        m_panels.insert(p.id, panel);
        m_on.insert(p.id, SidebarPaneOn(m_g.ALShortcutStatus, p.id));
    }
    rebuild();
    const QList<SidebarPane> &panes = SidebarPanes();
    if (m_g.ALShortcut >= 0 && m_g.ALShortcut < panes.size())
        selectPane(panes.at(m_g.ALShortcut).id);
}

void vlExternalSidebar::rebuild()
{
    m_rebuilding = true;
    const int selected =
        m_bar->currentWidget() ? m_bar->currentWidget()->property("paneId").toInt() : -1;
    TakeShortcutBarItems(*m_bar);
    for (const SidebarPane &p : SidebarPanes()) {
        QWidget *panel = m_panels.value(p.id);
        if (!panel)
            continue; // unloaded by its owner
        panel->setVisible(m_on.value(p.id));
        if (m_on.value(p.id))
            m_bar->addItem(panel, QLatin1String(p.caption));
    }
    if (selected >= 0)
        if (QWidget *w = m_panels.value(selected); w && m_bar->indexOf(w) >= 0)
            m_bar->setCurrentWidget(w);
    m_rebuilding = false;
}

void vlExternalSidebar::setPaneOn(int paneId, bool on)
{
    if (!m_panels.contains(paneId))
        return;
    m_on[paneId] = on;
    rebuild();
}

void vlExternalSidebar::selectPane(int paneId)
{
    QWidget *w = m_panels.value(paneId);
    if (w && m_bar->indexOf(w) >= 0)
        m_bar->setCurrentWidget(w);
    if (const int i = SidebarPaneIndex(paneId); i >= 0)
        m_g.ALShortcut = i;
}

QMenu *vlExternalSidebar::buildOptionsMenu()
{
    QList<ShortcutMenuItem> items;
    for (const SidebarPane &p : SidebarPanes())
        items.append({p.id, QLatin1String(p.caption), m_on.value(p.id), false, {}});
    return ShortcutBarMenu(this, m_large, items);
}

void vlExternalSidebar::runOptionsCommand(int command)
{
    if (command >= 400 && command <= 416)
        selectPane(command);
    else if (command >= 800 && command <= 816)
        setPaneOn(command - 400, !paneOn(command - 400));
    else if (command == ShortcutMoreButtons && m_large < 6)
        ++m_large;
    else if (command == ShortcutFewerButtons && m_large > 1)
        --m_large;
}

void vlExternalSidebar::UnloadSidePanels()
{
    if (unloadPanels)
        unloadPanels();
    for (const SidebarPane &p : SidebarPanes())
        if (QWidget *panel = m_panels.take(p.id))
            panel->deleteLater();
}

void vlExternalSidebar::closeEvent(QCloseEvent *event)
{
    QList<int> on;
    for (const SidebarPane &p : SidebarPanes())
        if (m_on.value(p.id))
            on << p.id;
    m_g.ALShortcutStatus = SidebarStatusText(on);
    if (m_g.Settings && !m_g.LoadErrorDetected) {
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ALShortcutStatus"),
                           m_g.ALShortcutStatus);
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ALShortcutCount"), m_large);
    }
    m_g.LogSidebarOpen = false;
    UnloadSidePanels();
    if (setFolderShows)
        setFolderShows(m_g.ShuttingDown);
    QWidget::closeEvent(event);
}

} // namespace velorin
