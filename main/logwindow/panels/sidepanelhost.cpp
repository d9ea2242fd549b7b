#include "main/logwindow/panels/sidepanelhost.h"

#include "main/core/globals.h"
#include "main/core/widgets/shortcutbarmenu.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"
#include "main/logwindow/panels/filterpanel.h"
#include "main/logwindow/panels/historypanel.h"
#include "main/logwindow/panels/notespanels.h"
#include "main/logwindow/panels/sidepanel.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin {

namespace {

QIcon ItemIcon(const QStyle *style, int id)
{
    switch (id) {
    case 400:
        return style->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 414:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case 415:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    case 416:
        return style->standardIcon(QStyle::SP_DriveNetIcon);
    case 411:
        return style->standardIcon(QStyle::SP_BrowserReload);
    case 401:
        return style->standardIcon(QStyle::SP_FileIcon);
    default:
        return style->standardIcon(QStyle::SP_ComputerIcon);
    }
}

} // namespace

const QList<ShortcutItem> &ShortcutItems()
{
    static const QList<ShortcutItem> items{
        {400, "QSO History", "alPanelHistory"}, {414, "Filter", "alPanelFilter"},
        {415, "Image", "alPanelPicture"},       {416, "Flag", "alPanelFlag"},
        {411, "ID Timer", "alPanelTimer"},      {401, "Notes", "alPanelNotes"},
        {410, "Convert", "alPanelConvert"}};
    return items;
}

int ShortcutIndex(int id)
{
    const auto &items = ShortcutItems();
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).id == id)
            return i;
    return -1;
}

QString ShortcutStatusText(const QList<int> &shownIds)
{
    QString text = QStringLiteral("|");
    for (int id : shownIds)
        text += QString::number(id) + QLatin1Char('|');
    return text;
}

bool ShortcutShownIn(const QString &status, int id)
{
    return status.isEmpty() || status.contains(QString::number(id));
}

SidePanelHost::SidePanelHost(LogWindowPort &window, Globals &g, QWidget *parent)
    : QWidget(parent), m_w(window), m_g(g)
{
    setObjectName(QStringLiteral("ShortcutBar1"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(1);
    // The client area scrolls rather than holding the window to the size of
    // its largest panel, so the window and Splitter1 keep their places.
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("ShortcutClientArea"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_client = new QStackedWidget;
    m_client->setObjectName(QStringLiteral("ShortcutClient"));
    area->setWidget(m_client);
    outer->addWidget(area, 1);
    connect(m_client, &QStackedWidget::currentChanged, this, &SidePanelHost::fitClientToCurrent);
    m_bigButtons = new QVBoxLayout;
    m_bigButtons->setSpacing(1);
    outer->addLayout(m_bigButtons);
    m_smallButtons = new QHBoxLayout;
    m_smallButtons->setSpacing(1);
    m_smallButtons->addStretch(1);
    m_expand = new QToolButton(this);
    m_expand->setObjectName(QStringLiteral("ShortcutExpand"));
    m_expand->setAutoRaise(true);
    m_expand->setArrowType(Qt::DownArrow);
    m_expand->setToolTip(QStringLiteral("Configure buttons"));
    connect(m_expand, &QToolButton::clicked, this, &SidePanelHost::expandButtonPressed);
    m_smallButtons->addWidget(m_expand);
    outer->addLayout(m_smallButtons);

    for (const ShortcutItem &s : ShortcutItems()) {
        Item it;
        it.id = s.id;
        it.caption = QString::fromLatin1(s.caption);
        it.button = new QToolButton(this);
        it.button->setObjectName(QStringLiteral("ShortcutItem%1").arg(s.id));
        it.button->setText(it.caption);
        it.button->setToolTip(it.caption);
        it.button->setIcon(ItemIcon(style(), s.id));
        it.button->setCheckable(true);
        it.button->setAutoRaise(true);
        const int id = s.id;
        connect(it.button, &QToolButton::clicked, this, [this, id] { selectItem(id); });
        m_items.append(it);
    }
    relayoutButtons();
}

SidePanelHost::~SidePanelHost()
{
    // An outside side bar that outlives the window keeps no way back to it.
    if (m_outside) {
        m_outside->unloadPanels = nullptr;
        m_outside->setFolderShows = nullptr;
    }
    UnloadSidePanels();
}

SidePanelHost::Item *SidePanelHost::item(int id)
{
    for (Item &it : m_items)
        if (it.id == id)
            return &it;
    return nullptr;
}

const SidePanelHost::Item *SidePanelHost::item(int id) const
{
    for (const Item &it : m_items)
        if (it.id == id)
            return &it;
    return nullptr;
}

QWidget *SidePanelHost::createPanel(int id)
{
    SidePanel *own = nullptr;
    switch (id) {
    case 400:
        return new HistoryPanel(m_w, m_g, m_client);
    case 414:
        own = new FilterPanel(m_w, m_g, m_client);
        break;
    case 415:
        own = new ImagePanel(m_w, m_g, m_client);
        break;
    case 416:
        own = new SidePanel(QStringLiteral("alPanelFlag"), QStringLiteral("Flag"), true, m_client);
        break;
    case 401:
        own = new NotesPanel(m_w, m_g, m_client);
        break;
    default:
        break;
    }
    if (!own) {
        // The ID Timer and the Convert panel are shared with the spot
        // manager; the program hands them in.
        if (const auto &make = m_w.services().makeSidePanel)
            if (QWidget *w = make(id, *this)) {
                w->setParent(m_client);
                return w;
            }
        const int index = ShortcutIndex(id);
        const ShortcutItem &s = ShortcutItems().at(index);
        own = new SidePanel(QString::fromLatin1(s.panel), QString::fromLatin1(s.caption), true,
                            m_client);
    }
    connect(own, &SidePanel::closeRequested, this, &SidePanelHost::closePane);
    return own;
}

void SidePanelHost::BuildSidePanels()
{
    // A repeated build keeps the panels already there.
    for (Item &it : m_items)
        if (!it.panel) {
            it.panel = createPanel(it.id);
            if (it.panel)
                m_client->addWidget(it.panel);
        }
    fitClientToCurrent();
    const int index = m_g.ALShortcut;
    if (index >= 0 && index < m_items.size())
        selectItem(m_items.at(index).id);
}

void SidePanelHost::fitClientToCurrent()
{
    // Only the panel that shows counts for the client area's size.
    for (int i = 0; i < m_client->count(); ++i) {
        const QSizePolicy::Policy policy = m_client->widget(i) == m_client->currentWidget()
                                               ? QSizePolicy::Preferred
                                               : QSizePolicy::Ignored;
        m_client->widget(i)->setSizePolicy(policy, policy);
    }
    m_client->updateGeometry();
}

void SidePanelHost::UnloadSidePanels()
{
    // The note is written before its panel goes; a failure is shown.
    if (NotesPanel *n = notes())
        n->save();
    for (Item &it : m_items)
        if (it.panel) {
            QWidget *p = it.panel;
            it.panel = nullptr;
            m_client->removeWidget(p);
            delete p;
        }
}

void SidePanelHost::setSplitter(int percent)
{
    m_w.setSidePaneSplit(percent);
}

bool SidePanelHost::outsideShown() const
{
    return m_g.LogSidebarOpen;
}

vlExternalSidebar *SidePanelHost::outsideBar() const
{
    return m_outside;
}

bool SidePanelHost::panelsShow() const
{
    return m_g.LogSidebarAttached ? m_w.sidePaneOpen() : outsideShown();
}

void SidePanelHost::ToggleSidePane()
{
    const int open = m_w.openSidePaneSplit();
    if (m_g.LogSidebarAttached) {
        // The command asked for the window's pane: the outside bar gives
        // its panels back first.
        if (outsideShown())
            unloadOutsideBar(true);
        if (!m_w.sidePaneOpen()) {
            setSplitter(100);
            UnloadSidePanels();
        } else {
            BuildSidePanels();
            setSplitter(open);
        }
    } else {
        setSplitter(100);
        if (outsideShown()) {
            unloadOutsideBar(false);
        } else {
            UnloadSidePanels();
            showOutsideBar();
        }
        // Outside, the pane's flag is whether the bar shows.
        m_w.setSidePaneFlag(outsideShown());
    }
    if (LogGrid *grid = m_w.grid())
        grid->setSidePanelsShown(panelsShow());
}

void SidePanelHost::SwitchSidePanelHost()
{
    const bool wasOutside = outsideShown();
    if (m_g.LogSidebarAttached) {
        if (wasOutside)
            unloadOutsideBar(false);
        setSplitter(wasOutside ? m_w.openSidePaneSplit() : 100);
        if (wasOutside)
            BuildSidePanels();
        if (LogGrid *grid = m_w.grid())
            grid->setSidePanelsShown(wasOutside);
    } else {
        // A panel lives in one place: the window's pane closes first. A bar
        // already showing holds this window's panels.
        setSplitter(100);
        if (!outsideShown()) {
            UnloadSidePanels();
            if (m_w.sidePaneOpen())
                showOutsideBar();
        }
        if (LogGrid *grid = m_w.grid())
            grid->setSidePanelsShown(outsideShown());
    }
}

void SidePanelHost::closePane()
{
    setSplitter(100);
    m_w.setSidePaneFlag(false);
    if (LogGrid *grid = m_w.grid())
        grid->setSidePanelsShown(false);
    // Outside, the close button belongs to a panel of the bar: the bar goes
    // once the button's press is over.
    if (!m_g.LogSidebarAttached && outsideShown())
        QTimer::singleShot(0, this, [this] {
            if (!m_g.LogSidebarAttached && outsideShown())
                unloadOutsideBar(false);
        });
}

QWidget *SidePanelHost::outsidePanel(const QString &panelName)
{
    const int index = [&] {
        const auto &items = ShortcutItems();
        for (int i = 0; i < items.size(); ++i)
            if (panelName == QLatin1String(items.at(i).panel))
                return i;
        return -1;
    }();
    if (index < 0)
        return nullptr;
    Item &it = m_items[index];
    // A panel exists once: one left elsewhere goes, its note saved.
    if (it.panel)
        UnloadSidePanels();
    it.panel = createPanel(it.id);
    return it.panel;
}

void SidePanelHost::showOutsideBar()
{
    const auto &showOutside = m_w.services().showOutsideSidebar;
    if (!showOutside)
        return;
    // The bar shows the items the window's bar shows.
    m_g.ALShortcutStatus = shortcutStatus();
    QPointer<SidePanelHost> self(this);
    vlExternalSidebar *bar = showOutside([self](const QString &name) -> QWidget * {
        return self ? self->outsidePanel(name) : nullptr;
    });
    m_outside = bar;
    if (!bar)
        return;
    bar->unloadPanels = [self] {
        if (self)
            self->UnloadSidePanels();
    };
    bar->setFolderShows = [self, bar](bool shows) {
        if (self)
            self->outsideBarClosed(*bar, shows);
    };
}

void SidePanelHost::outsideBarClosed(vlExternalSidebar &bar, bool folderShows)
{
    m_outside = nullptr;
    // The window's close stores what the bar showed.
    restoreState(m_g.ALShortcutStatus, bar.largeButtons());
    if (!m_keepFolderShows)
        m_w.setSidePaneFlag(folderShows);
    if (LogGrid *grid = m_w.grid())
        grid->setSidePanelsShown(panelsShow());
}

void SidePanelHost::unloadOutsideBar(bool keepFolderShows)
{
    const bool keep = m_w.sidePaneOpen();
    m_keepFolderShows = keepFolderShows;
    if (const auto &unload = m_w.services().unloadOutsideSidebar)
        unload();
    else if (m_outside)
        m_outside->close();
    m_keepFolderShows = false;
    if (keepFolderShows)
        m_w.setSidePaneFlag(keep);
    // Unloaded whether or not its close ran.
    m_g.LogSidebarOpen = false;
    m_outside = nullptr;
    if (LogGrid *grid = m_w.grid())
        grid->setSidePanelsShown(panelsShow());
}

void SidePanelHost::selectItem(int id)
{
    Item *it = item(id);
    if (!it)
        return;
    m_selected = id;
    for (Item &other : m_items)
        other.button->setChecked(other.id == id);
    if (it->panel)
        m_client->setCurrentWidget(it->panel);
    const int index = ShortcutIndex(id);
    if (index >= 0)
        m_g.ALShortcut = index;
    emit itemSelected(id);
}

int SidePanelHost::selectedId() const
{
    return m_selected;
}

QWidget *SidePanelHost::panel(int id) const
{
    const Item *it = item(id);
    return it ? it->panel.data() : nullptr;
}

bool SidePanelHost::isItemShown(int id) const
{
    const Item *it = item(id);
    return it && it->shown;
}

void SidePanelHost::setItemShown(int id, bool shown)
{
    if (Item *it = item(id)) {
        it->shown = shown;
        relayoutButtons();
    }
}

void SidePanelHost::setExpandedCount(int count)
{
    m_expanded = std::clamp(count, 0, int(m_items.size()));
    relayoutButtons();
}

QToolButton *SidePanelHost::itemButton(int id) const
{
    const Item *it = item(id);
    return it ? it->button : nullptr;
}

HistoryPanel *SidePanelHost::history() const
{
    return qobject_cast<HistoryPanel *>(panel(400));
}

FilterPanel *SidePanelHost::filter() const
{
    return qobject_cast<FilterPanel *>(panel(414));
}

ImagePanel *SidePanelHost::image() const
{
    return qobject_cast<ImagePanel *>(panel(415));
}

NotesPanel *SidePanelHost::notes() const
{
    return qobject_cast<NotesPanel *>(panel(401));
}

void SidePanelHost::relayoutButtons()
{
    int shownIndex = 0;
    for (Item &it : m_items) {
        m_bigButtons->removeWidget(it.button);
        m_smallButtons->removeWidget(it.button);
        if (!it.shown) {
            it.button->hide();
            continue;
        }
        const bool big = shownIndex++ < m_expanded;
        it.button->setToolButtonStyle(big ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        it.button->setSizePolicy(big ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                 QSizePolicy::Fixed);
        if (big)
            m_bigButtons->addWidget(it.button);
        else
            m_smallButtons->insertWidget(m_smallButtons->count() - 2, it.button);
        it.button->show();
    }
}

QMenu *SidePanelHost::buildExpandMenu(QWidget *parent)
{
    QList<ShortcutMenuItem> items;
    for (const Item &it : m_items)
        items.append({it.id, it.caption, it.shown, !it.button->isVisible(), it.button->icon()});
    return ShortcutBarMenu(parent, m_expanded, items);
}

void SidePanelHost::applyExpandChoice(int id)
{
    if (id >= 400 && id <= 416) {
        if (item(id))
            selectItem(id);
    } else if (id >= 800 && id <= 816) {
        if (Item *it = item(id - ShortcutShowHideBase))
            setItemShown(it->id, !it->shown);
    } else if (id == ShortcutMoreButtons) {
        setExpandedCount(m_expanded + 1);
    } else if (id == ShortcutFewerButtons) {
        setExpandedCount(m_expanded - 1);
    }
}

void SidePanelHost::expandButtonPressed()
{
    QMenu *menu = buildExpandMenu(this);
    QAction *chosen = menu->exec(QCursor::pos());
    const int id = chosen ? chosen->data().toInt() : 0;
    menu->deleteLater();
    applyExpandChoice(id);
}

void SidePanelHost::restoreState(const QString &status, int expanded)
{
    // An empty status leaves the items as built; junk that names no item
    // would hide every item: keep them all then too.
    bool namesAny = false;
    for (const Item &it : m_items)
        namesAny = namesAny || status.contains(QString::number(it.id));
    if (namesAny)
        for (Item &it : m_items)
            it.shown = ShortcutShownIn(status, it.id);
    setExpandedCount(expanded);
}

QString SidePanelHost::shortcutStatus() const
{
    QList<int> shown;
    for (const Item &it : m_items)
        if (it.shown)
            shown << it.id;
    return ShortcutStatusText(shown);
}

} // namespace velorin
