#include "main/mainwindow/commands/commandrefresh.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/mainwindow/commandbars.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace velorin {

CommandStateRefresh::CommandStateRefresh(Globals &g, const InternetState &internet,
                                         CommandBars &bars,
                                         std::unique_ptr<CommandStateLinks> links, QObject *parent)
    : QObject(parent), m_g(g), m_internet(internet), m_bars(bars), m_links(std::move(links))
{
    Q_ASSERT(m_links);
    connect(&bars, &CommandBars::menuAboutToShow, this, [this](QMenu *menu) {
        m_reachableStale = true;
        refreshMenu(menu);
    });
    // A bar shown again shows its commands as they are now, not as they were
    // when it was hidden.
    for (int n = 2; n <= CommandBars::BarCount; ++n)
        if (QToolBar *bar = bars.toolBar(n))
            connect(bar, &QToolBar::visibilityChanged, this, [this, bar](bool visible) {
                m_reachableStale = true;
                if (visible)
                    refreshActions(bar->actions());
            });
}

void CommandStateRefresh::watch(const QList<QAction *> &actions)
{
    for (QAction *a : actions)
        if (!m_watched.contains(a))
            connect(a, &QAction::changed, this, [this] { m_reachableStale = true; });
    m_watched = actions;
}

CommandStateInputs CommandStateRefresh::inputs()
{
    CommandStateInputs in;
    ++m_questions;
    in.sliceB = m_links->usingSliceB().value_or(false);
    in.playerState = m_links->playerState();
    in.ptt = m_links->ptt();
    in.voipLineUp = m_links->voipLineUp();
    in.voipRegistered = m_internet.voipRegistered();
    in.voipConnected = m_internet.voipConnected();
    in.liveStatus = m_internet.liveStatus();
    in.dxAtlasReady = m_links->dxAtlasReady();
    in.activeForm = m_links->activeForm();
    in.activeCaption = m_links->activeCaption();
    in.largeButtons = m_bars.largeButtons();
    in.iconsToArrange = m_links->iconsToArrange();
    in.subWindowsShown = m_links->subWindowsShown();
    return in;
}

CommandStateRefresh::Kept &CommandStateRefresh::kept(QAction *a)
{
    auto it = m_kept.find(a);
    if (it == m_kept.end()) {
        it = m_kept.insert(a, Kept{a->property("commandId").toInt(), std::nullopt});
        connect(a, &QObject::destroyed, this, [this, a] { m_kept.remove(a); });
    }
    return *it;
}

void CommandStateRefresh::apply(QAction *a, const CommandStateInputs &in)
{
    Kept &k = kept(a);
    const int id = k.id;
    if (id <= 0)
        return;
    // The caption keeps its shortcut text after a tab, as menus show it.
    const QString text = a->text();
    if (text != k.text) {
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        k.text = text;
        k.caption = tab < 0 ? text : text.left(tab);
        k.shortcut = tab < 0 ? QString() : text.mid(tab + 1);
        // "Caption\t" with no shortcut after the tab is written back without it.
        k.whole = tab < 0 || !k.shortcut.isEmpty();
    }
    CommandControlState c;
    c.visible = a->isVisible();
    // A hidden action reads as disabled: the state it was given is kept
    // beside it, so showing it again does not leave it greyed.
    c.enabled = !a->isVisible() && k.given ? *k.given : a->isEnabled();
    c.checked = a->isChecked();
    c.caption = k.caption;
    c.shortcut = k.shortcut;
    const QString tip = a->toolTip();
    c.tooltip = tip;
    if (id == 1211)
        RefreshModeTracking(m_g, m_links->rigRequests(), c);
    else
        UpdateCommandState(id, c, m_g, in);
    k.given = c.enabled;
    a->setVisible(c.visible);
    a->setEnabled(c.enabled);
    if (a->isCheckable())
        a->setChecked(c.checked);
    if (!k.whole || c.caption != k.caption || c.shortcut != k.shortcut) {
        const QString shown =
            c.shortcut.isEmpty() ? c.caption : c.caption + QLatin1Char('\t') + c.shortcut;
        a->setText(shown);
    }
    // Only a tip the rule gave is written: one nobody set is made from the
    // text and so follows a new caption; writing it back would freeze the old.
    if (c.tooltip != tip)
        a->setToolTip(c.tooltip);
}

namespace {

// An action the operator can reach without opening a menu: on a bar that
// shows, in the menu bar itself or an open menu, or behind a key. One inside
// a closed menu is brought up to date when its menu opens.
bool ReachableNow(const QAction *a)
{
    // The first key stands for them all (no list is built for the question).
    if (!a->shortcut().isEmpty())
        return true;
    for (const QObject *o : a->associatedObjects()) {
        if (qobject_cast<const QMenuBar *>(o))
            return true;
        if (const auto *w = qobject_cast<const QWidget *>(o); w && w->isVisible())
            return true;
    }
    return false;
}

} // namespace

const QList<QAction *> &CommandStateRefresh::reachable()
{
    const QList<QAction *> all = m_bars.allActions();
    if (!all.isSharedWith(m_watched)) {
        watch(all);
        m_reachableStale = true;
    }
    if (m_reachableStale) {
        m_reachableStale = false;
        m_reachable.clear();
        for (QAction *a : all)
            if (ReachableNow(a))
                m_reachable.append(a);
    }
    return m_reachable;
}

void CommandStateRefresh::refresh()
{
    const CommandStateInputs in = inputs();
    // A copy: applying a state changes actions, which marks the list stale.
    const QList<QAction *> actions = reachable();
    for (QAction *a : actions)
        apply(a, in);
}

void CommandStateRefresh::refreshMenu(QMenu *menu)
{
    refreshActions(menu->actions());
}

void CommandStateRefresh::refreshActions(const QList<QAction *> &actions)
{
    const CommandStateInputs in = inputs();
    for (QAction *a : actions)
        apply(a, in);
}

} // namespace velorin
