#include "main/logwindow/panels/sidepanelhost.h"

#include "main/core/globals.h"
#include "main/logwindow/form23.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/filterpanel.h"
#include "main/logwindow/panels/historypanel.h"
#include "main/logwindow/panels/notespanels.h"
#include "main/logwindow/panels/sidepanel.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace velorin {

namespace {

constexpr int MenuMoreButtons = 308;
constexpr int MenuFewerButtons = 309;
constexpr int MenuShowHideBase = 400;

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

SidePanelHost::SidePanelHost(Form23 &window, Globals &g, QWidget *parent)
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
        if (panelFactory)
            if (QWidget *w = panelFactory(id, *this)) {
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

void SidePanelHost::ToggleSidePane()
{
    // The outside side bar does not exist yet: the panels always live in
    // the window's own pane.
    LogGrid *grid = m_w.grid();
    const bool shows = grid && grid->bALFolderShows;
    const int open = frame.openSplitterPos ? frame.openSplitterPos() : 75;
    if (!shows) {
        if (frame.setSplitterPos)
            frame.setSplitterPos(100);
        UnloadSidePanels();
        return;
    }
    BuildSidePanels();
    if (frame.setSplitterPos)
        frame.setSplitterPos(open);
}

void SidePanelHost::SwitchSidePanelHost()
{
    ToggleSidePane();
}

void SidePanelHost::closePane()
{
    if (frame.setSplitterPos)
        frame.setSplitterPos(100);
    if (LogGrid *grid = m_w.grid())
        grid->bALFolderShows = false;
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
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("Popup"));
    const auto add = [](QMenu *into, int id, const QString &caption) {
        QAction *a = into->addAction(caption);
        a->setData(id);
        return a;
    };
    add(menu, MenuMoreButtons, QStringLiteral("Show &More Buttons"))->setEnabled(m_expanded <= 5);
    add(menu, MenuFewerButtons, QStringLiteral("Show &Fewer Buttons"))->setEnabled(m_expanded != 1);
    QMenu *sub = menu->addMenu(QStringLiteral("&Add or Remove Buttons"));
    sub->setObjectName(QStringLiteral("311"));
    for (const Item &it : m_items) {
        QAction *a = add(sub, it.id + MenuShowHideBase, it.caption);
        a->setIcon(it.button->icon());
        a->setStatusTip(QStringLiteral("Show/hide"));
        a->setCheckable(true);
        a->setChecked(it.shown);
    }
    // Items without a button that shows: reachable from here.
    bool first = true;
    for (const Item &it : m_items) {
        if (it.shown && it.button->isVisible())
            continue;
        if (!it.shown)
            continue;
        if (first)
            menu->addSeparator();
        first = false;
        add(menu, it.id, it.caption);
    }
    return menu;
}

void SidePanelHost::applyExpandChoice(int id)
{
    if (id >= 400 && id <= 416) {
        if (item(id))
            selectItem(id);
    } else if (id >= 800 && id <= 816) {
        if (Item *it = item(id - MenuShowHideBase))
            setItemShown(it->id, !it->shown);
    } else if (id == MenuMoreButtons) {
        setExpandedCount(m_expanded + 1);
    } else if (id == MenuFewerButtons) {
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
