/*
 * Runs the log window's bar of side panels and moves them between the window's own pane and a
 * separate outside bar. Panels are created on demand by createPanel and destroyed by
 * UnloadSidePanels, which saves the note first; moving them means destroying them on one side and
 * building them anew on the other. m_g.LogSidebarAttached says which side is in use, and m_logView
 * keeps the selected panel and the shown items. The outside bar asks for panels by name through a
 * callback and reports its closing by signal.
 */
#include "main/logwindow/panels/sidepanelhost.h"

#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/widgets/shortcutbar.h"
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
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin {

// The order matters: the selected panel is stored as an index into this list, and m_items is built
// in the same order, so both are addressed with the same index. Id 415, for example, is index 2.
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

// The ids 400 and 415 give "|400|415|"; an empty list gives a single "|".
QString ShortcutStatusText(const QList<int> &shownIds)
{
    QString text = QStringLiteral("|");
    for (int id : shownIds)
        text += QString::number(id) + QLatin1Char('|');
    return text;
}

// An empty status counts as everything shown, unlike "|", in which no id is found.
bool ShortcutShownIn(const QString &status, int id)
{
    return status.isEmpty() || status.contains(QString::number(id));
}

SidePanelHost::SidePanelHost(LogWindowPort &window, Globals &g, QWidget *parent)
    : ShortcutBar(parent), m_w(window), m_g(g), m_logView(window.logView())
{
    setObjectName(QStringLiteral("ShortcutBar1"));
    setLargeButtons(1);
    for (const ShortcutItem &s : ShortcutItems()) {
        Item it;
        it.id = s.id;
        it.caption = QString::fromLatin1(s.caption);
        // The panes start without content; BuildSidePanels or the outside bar's callback creates
        // the panels later.
        addPane(it.id, it.caption, SidePanelIcon(style(), s.id), nullptr);
        m_items.append(it);
    }
    connect(this, &ShortcutBar::paneSelected, this, [this](int id) {
        // The bar reports an id, but the view state keeps the list index: 414 is stored as 1.
        const int index = ShortcutIndex(id);
        if (index >= 0)
            m_logView.setSidePanel(index);
        emit itemSelected(id);
    });
    connect(this, &ShortcutBar::optionsPressed, this, &SidePanelHost::expandButtonPressed);
}

SidePanelHost::~SidePanelHost()
{
    // An outside side bar that outlives the window keeps no way back to it.
    if (m_outside)
        disconnect(m_outside, nullptr, this, nullptr);
    // Has to run here, while the members are alive: left to ~QWidget, the child panels would be
    // deleted without the note being saved.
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

namespace {

// The Flag panel's picture area and label; nothing fills them yet.
void AddFlagControls(SidePanel &panel)
{
    auto *picture = new QLabel(&panel);
    picture->setObjectName(QStringLiteral("Image2"));
    picture->setScaledContents(true);
    picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    panel.body()->addWidget(picture, 1);
    auto *label = new QLabel(&panel);
    label->setObjectName(QStringLiteral("Label2"));
    panel.body()->addWidget(label);
}

} // namespace

QWidget *SidePanelHost::createPanel(int id)
{
    SidePanel *own = nullptr;
    switch (id) {
    case 400:
        // Returns at once because HistoryPanel is no SidePanel and has no closeRequested signal to
        // connect.
        return new HistoryPanel(m_w, m_g, this);
    case 414:
        own = new FilterPanel(m_w, m_g, this);
        break;
    case 415:
        own = new ImagePanel(m_w, m_g, this);
        break;
    case 416:
        own = new SidePanel(QStringLiteral("alPanelFlag"), QStringLiteral("Flag"), true, this);
        AddFlagControls(*own);
        break;
    case 401:
        own = new NotesPanel(m_w, m_g, this);
        break;
    default:
        break;
    }
    if (!own) {
        // The id must be one of ShortcutItems, since an index of -1 would be out of range for
        // at(). The callers take it from m_items, which is filled from that list.
        const ShortcutItem &s = ShortcutItems().at(ShortcutIndex(id));
        own =
            new SidePanel(QString::fromLatin1(s.panel), QString::fromLatin1(s.caption), true, this);
        // The ID Timer and the Convert panel are shared with the spot
        // manager; the program hands them in, to sit in this window's frame.
        if (QWidget *w = m_w.services().makeSidePanel(id)) {
            w->setObjectName(QString()); // the frame carries the panel's name
            own->body()->addWidget(w, 1);
        }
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
            setContent(it.id, it.panel);
        }
    // The selection is restored after the panels are in place; an index outside the list leaves
    // the selection alone.
    const int index = m_logView.sidePanel();
    if (index >= 0 && index < m_items.size())
        selectItem(m_items.at(index).id);
}

void SidePanelHost::UnloadSidePanels()
{
    // The note is written before its panel goes; a failure is shown.
    if (NotesPanel *n = notes())
        n->save();
    for (Item &it : m_items)
        if (it.panel) {
            QWidget *p = it.panel;
            // Cleared before the deletion, so that panel() and the accessors built on it no longer
            // hand out the dying widget.
            it.panel = nullptr;
            setContent(it.id, nullptr);
            // Deleted at once and not with deleteLater(): ~HistoryPanel gives the grid's tree back
            // to the window, and run later it could pull the tree out of a newly built panel.
            delete p;
        }
}

void SidePanelHost::setSplitter(int percent)
{
    m_w.setSidePaneSplit(percent);
}

bool SidePanelHost::outsideShown() const
{
    return m_logView.outsideBarOpen();
}

vlExternalSidebar *SidePanelHost::outsideBar() const
{
    return m_outside;
}

// Attached, the window's pane decides; detached, the outside bar does.
bool SidePanelHost::panelsShow() const
{
    return m_g.LogSidebarAttached ? m_w.sidePaneOpen() : outsideShown();
}

// In the attached case the pane's flag is taken as the state asked for: closed drops the panels,
// open builds them and then moves the splitter. In the detached case the bar's own state is
// toggled. A splitter value of 100 is what the closing paths pass.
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

// LogSidebarAttached must already name the side to move to when this is called: attached brings
// the panels in from the outside bar, detached sends them out.
void SidePanelHost::SwitchSidePanelHost()
{
    // Read first, because unloadOutsideBar clears the state it comes from.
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
            // Tested again, since the bar may have closed or been attached before the timer fires.
            // With this host as context, the call is dropped if the host is destroyed first.
            if (!m_g.LogSidebarAttached && outsideShown())
                unloadOutsideBar(false);
        });
}

// Maps the bar's panel name, such as "alPanelNotes", to its item; an unknown name gives nullptr.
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
    // The bar shows the items the window's bar shows.
    m_logView.setShownSidePanels(shortcutStatus());
    // The callback may be called after this host is gone; the QPointer then reads as null and no
    // panel is made.
    QPointer<SidePanelHost> self(this);
    vlExternalSidebar *bar =
        m_w.services().showOutsideSidebar([self](const QString &name) -> QWidget * {
            return self ? self->outsidePanel(name) : nullptr;
        });
    m_outside = bar;
    if (!bar)
        return;
    // Connected once the bar exists; without a bar there is nothing to listen to.
    connect(bar, &vlExternalSidebar::unloadPanels, this, &SidePanelHost::UnloadSidePanels);
    connect(bar, &vlExternalSidebar::setFolderShows, this,
            [this, bar](bool shows) { outsideBarClosed(*bar, shows); });
}

// Takes over the bar's shown items and its number of large buttons, so the window's bar continues
// with the same state. The pane's flag is left alone while unloadOutsideBar asks for it to be
// kept.
void SidePanelHost::outsideBarClosed(vlExternalSidebar &bar, bool folderShows)
{
    m_outside = nullptr;
    // The window's close stores what the bar showed.
    restoreState(m_logView.shownSidePanels(), bar.largeButtons());
    if (!m_keepFolderShows)
        m_w.setSidePaneFlag(folderShows);
    if (LogGrid *grid = m_w.grid())
        grid->setSidePanelsShown(panelsShow());
}

void SidePanelHost::unloadOutsideBar(bool keepFolderShows)
{
    // Saved before the unload and written back after it, so the caller's flag survives whatever
    // the closing bar does to it. m_keepFolderShows is raised just for the duration of the call,
    // for outsideBarClosed to see.
    const bool keep = m_w.sidePaneOpen();
    m_keepFolderShows = keepFolderShows;
    m_w.services().unloadOutsideSidebar(m_outside);
    m_keepFolderShows = false;
    if (keepFolderShows)
        m_w.setSidePaneFlag(keep);
    // Unloaded whether or not its close ran.
    m_logView.setOutsideBarOpen(false);
    m_outside = nullptr;
    if (LogGrid *grid = m_w.grid())
        grid->setSidePanelsShown(panelsShow());
}

void SidePanelHost::selectItem(int id)
{
    selectPane(id);
}

int SidePanelHost::selectedId() const
{
    return selectedPane();
}

QWidget *SidePanelHost::panel(int id) const
{
    const Item *it = item(id);
    return it ? it->panel.data() : nullptr;
}

bool SidePanelHost::isItemShown(int id) const
{
    return paneOn(id);
}

void SidePanelHost::setItemShown(int id, bool shown)
{
    setPaneOn(id, shown);
}

void SidePanelHost::setExpandedCount(int count)
{
    // With seven items a count of 8 becomes 7 and -1 becomes 0, so the callers can step by one
    // without checking the ends.
    setLargeButtons(std::clamp(count, 0, int(m_items.size())));
}

HistoryPanel *SidePanelHost::history() const
{
    // qobject_cast passes a null panel through, so this and the accessors below return nullptr
    // while their panel is not built.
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

QMenu *SidePanelHost::buildExpandMenu(QWidget *parent)
{
    return ShortcutBarMenu(parent, largeButtons(), menuItems());
}

// Choices from 400 to 416 select a panel and 800 to 816 toggle whether an item shows. Both ranges
// have gaps, so the id is looked up and ignored if no item has it.
void SidePanelHost::applyExpandChoice(int id)
{
    if (id >= 400 && id <= 416) {
        if (item(id))
            selectItem(id);
    } else if (id >= 800 && id <= 816) {
        if (Item *it = item(id - ShortcutShowHideBase))
            setItemShown(it->id, !isItemShown(it->id));
    } else if (id == ShortcutMoreButtons) {
        setExpandedCount(largeButtons() + 1);
    } else if (id == ShortcutFewerButtons) {
        setExpandedCount(largeButtons() - 1);
    }
}

void SidePanelHost::expandButtonPressed()
{
    QMenu *menu = buildExpandMenu(this);
    QAction *chosen = menu->exec(QCursor::pos());
    // A menu dismissed without a choice gives 0, which lies in neither id range. The id is read
    // before the menu is released.
    const int id = chosen ? chosen->data().toInt() : 0;
    menu->deleteLater();
    applyExpandChoice(id);
}

void SidePanelHost::restoreState(const QString &status, int expanded)
{
    // An empty status leaves the items as built; junk that names no item
    // would hide every item: keep them all then too. Bars alone are what a
    // close with every item hidden wrote: they stay hidden.
    const bool noneShown = !status.isEmpty() && status.count(QLatin1Char('|')) == status.size();
    bool namesAny = false;
    for (const Item &it : m_items)
        namesAny = namesAny || status.contains(QString::number(it.id));
    if (namesAny || noneShown)
        for (const Item &it : m_items)
            setItemShown(it.id, ShortcutShownIn(status, it.id));
    // Applied in every case, even when the status is empty or names no item.
    setExpandedCount(expanded);
}

// Writes the form restoreState reads, in the order of the items; with all hidden it gives "|" and
// not an empty string, which would mean no stored choice.
QString SidePanelHost::shortcutStatus() const
{
    QList<int> shown;
    for (const Item &it : m_items)
        if (isItemShown(it.id))
            shown << it.id;
    return ShortcutStatusText(shown);
}

} // namespace velorin
