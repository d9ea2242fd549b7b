/*
 * Builds the menus of the spot manager and keeps one action per command id in a hash. A triggered
 * action comes out as the single signal triggered(id), and ticks and greyed states go in by the
 * same id through tick() and enable(). buildMenus() has to run first, because contextMenu() takes
 * its items from that hash and showTuneHistory() refills a sub-menu made there. The tune history's
 * actions are the ones that are deleted and made anew while the window lives.
 */
#include "main/spots/manager/spotcommandset.h"

#include "main/spots/manager/managerlogic.h"
#include "main/spots/rules/spotlistquery.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace velorin::spots::manager {

namespace {

// The context menu's items in its order; `group`: a separator before it.
struct ContextItem
{
    int id;
    // The letter after & is the menu key. Key names such as Ctrl+X are caption text here; add()
    // sets no shortcut from them.
    const char *caption;
    bool checkable;
    bool group;
};
constexpr ContextItem kContextItems[] = {
    {1095, "&Outside", true, false},
    {1294, "&Send Telnet/Packet Cmd...      Ctrl+X", false, true},
    {1295, "Add Spot to &Notepad", false, false},
    {1093, "&Move Columns", true, true},
    {1096, "Print Pre&view...", false, false},
    {1097, "Stic&ky Spot", true, true},
    {1098, "Set &Priority...", false, false},
    {1099, "&Clear Priority", false, false},
    {1100, "Send Sp&ot...                              Ctrl+S", false, true},
    {1101, "&Add Spot to Spot List", false, false},
    {1102, "&Delete Spot", false, false},
    {1103, "Spotter Distance &List...", false, false},
    {1104, "AutoT&une", true, true},
    {1105, "Add to DX &Tracker", false, false},
    {1106, "&Reset Order", false, true},
    {1107, "&Hold", true, false},
    {1108, "&Instant Web", false, false},
    {1109, "&Edit Entity...", false, true},
    {1110, "D&X Atlas...", false, false},
    {1111, "Propa&gation...", false, false},
};

} // namespace

SpotCommandSet::SpotCommandSet(QWidget &window) : QObject(&window), m_window(window) {}

// Makes the action, wires it to triggered(id) and files it under its id. With a null menu it is
// only filed, for contextMenu() to place later. QAction::triggered does not fire on setChecked(),
// so tick() cannot set off a command.
QAction *SpotCommandSet::add(QMenu *menu, int id, const QString &caption, bool checkable)
{
    auto *a = new QAction(caption, &m_window);
    a->setData(id);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, id] { emit triggered(id); });
    if (menu)
        menu->addAction(a);
    m_actions.insert(id, a);
    return a;
}

void SpotCommandSet::buildMenus(QMenuBar &bars)
{
    // The Spots and Sort menus carry no letter: Alt+S and Alt+O are the
    // window's own keys.
    QMenu *spots = bars.addMenu(QStringLiteral("Spots"));
    add(spots, 1027, QStringLiteral("&Hold"), true);
    add(spots, 1030, QStringLiteral("&Get Web Spots Now"));
    add(spots, 1031, QStringLiteral("&Stop Web Spots"), true);
    spots->addSeparator();
    add(spots, 1039, QStringLiteral("Send &DX Spot..."));
    add(spots, 1047, QStringLiteral("Delete &Old Spots"));
    add(spots, 1062, QStringLiteral("Delete &All Spots"));
    add(spots, 1063, QStringLiteral("&Notify Rules..."));
    add(spots, 1038, QStringLiteral("&Back to Previous Spot"));
    m_tuneHistory = spots->addMenu(QStringLiteral("&Tune History"));
    // The sub-menu's own entry is what the Spots menu shows and greys.
    m_tuneHistory->menuAction()->setData(1029);
    // Filed by hand because add() did not make it: enable(1029) can then grey the sub-menu, while
    // opening it sends no command.
    m_actions.insert(1029, m_tuneHistory->menuAction());
    spots->addSeparator();
    add(spots, 1043, QStringLiteral("&Next Folder"));
    add(spots, 1044, QStringLiteral("&Previous Folder"));
    add(spots, 1046, QStringLiteral("&Go to Folder..."));
    add(spots, 1045, QStringLiteral("&Folder Preferences..."));
    spots->addSeparator();
    add(spots, 1064, QStringLiteral("Spot &Dupe Rules..."));

    QMenu *filter = bars.addMenu(QStringLiteral("&Filter"));
    add(filter, 1023, QStringLiteral("&Quick Filter"), true);
    add(filter, 1024, QStringLiteral("&Band Filter..."));
    add(filter, 1025, QStringLiteral("&Reset All Filters"));

    QMenu *view = bars.addMenu(QStringLiteral("&View"));
    add(view, 1035, QStringLiteral("&Folder Bar"), true);
    add(view, 1037, QStringLiteral("&Header"), true);
    add(view, 1066, QStringLiteral("&Status Bar"), true);
    add(view, 1065, QStringLiteral("&Incoming Text"), true);
    add(view, 1042, QStringLiteral("&Merge Cells"), true);
    add(view, 1072, QStringLiteral("S&wap Header Labels"), true);
    add(view, 1094, QStringLiteral("&Entity Status"));
    QMenu *colours = view->addMenu(QStringLiteral("Header &Colours"));
    add(colours, 1068, QStringLiteral("Style &1"));
    add(colours, 1070, QStringLiteral("Style &2"));
    add(colours, 1069, QStringLiteral("Style &3"));
    add(colours, 1071, QStringLiteral("Style &4"));
    QMenu *tips = view->addMenu(QStringLiteral("&Tips"));
    const char *const tipNames[] = {"&None", "&Spot Details", "&Underlying Rule", "&Worked Status"};
    // The ids follow the order of tipNames: i = 2 gives 1090, "&Underlying Rule". No action group
    // ties the four together, so unticking the others is left to tick().
    for (int i = 0; i < 4; ++i)
        add(tips, 1088 + i, QLatin1String(tipNames[i]), true);

    QMenu *sort = bars.addMenu(QStringLiteral("Sort"));
    for (const auto &[id, order] : SortCommands) {
        // Only the name is used, as the caption; an order without a name is shown as "as
        // received".
        const auto [by, name] = spots::SpotListOrder(order);
        add(sort, id, name.isEmpty() ? QStringLiteral("as received") : name, true);
    }

    QMenu *web = bars.addMenu(QStringLiteral("&Web Source"));
    for (const WebSource &s : WebSources())
        add(web, s.id, QLatin1String(s.name), true);

    QMenu *rotor = bars.addMenu(QStringLiteral("&Rotor"));
    add(rotor, 1032, QStringLiteral("&Short Path"));
    add(rotor, 1033, QStringLiteral("&Long Path"));
    add(rotor, 1034, QStringLiteral("S&top"));

    // The context items exist from here on, in no menu yet, so their ticks and greyed states can
    // be set before a context menu is opened.
    for (const ContextItem &item : kContextItems)
        add(nullptr, item.id, QLatin1String(item.caption), item.checkable);
    // Comes last so that the search, which also goes into sub-menus, finds the menus built above.
    for (QMenu *m : bars.findChildren<QMenu *>())
        connect(m, &QMenu::aboutToShow, this, &SpotCommandSet::aboutToShow);
}

// The menu borrows the filed actions. Closing deletes the menu alone, as the actions are children
// of the window and serve the next one.
QMenu *SpotCommandSet::contextMenu() const
{
    auto *menu = new QMenu(QStringLiteral("Popup"), &m_window);
    menu->setObjectName(QStringLiteral("Popup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ContextItem &item : kContextItems) {
        if (item.group)
            menu->addSeparator();
        menu->addAction(m_actions.value(item.id));
    }
    return menu;
}

// An id without an action is ignored, here and in enable().
void SpotCommandSet::tick(int id, bool on) const
{
    if (QAction *a = m_actions.value(id))
        a->setChecked(on);
}

void SpotCommandSet::enable(int id, bool on) const
{
    if (QAction *a = m_actions.value(id))
        a->setEnabled(on);
}

void SpotCommandSet::showTuneHistory(const QList<TuneHistoryEntry> &history)
{
    // clear() only takes the actions out of the menu, since the window owns them; the loop deletes
    // them and drops their ids. It reaches up to entry MaxTuneHistory, so the history must not be
    // longer than that.
    m_tuneHistory->clear();
    for (int id = TuneHistoryCommand; id <= TuneHistoryCommand + MaxTuneHistory; ++id)
        delete m_actions.take(id);
    // Runs from the end of the list, where the newest entry is. With three entries the first line
    // is number 1 with id 10003 and the last is number 3 with id 10001.
    for (int row = int(history.size()), i = 1; row >= 1; --row, ++i)
        add(m_tuneHistory, TuneHistoryCommand + row,
            QLatin1Char('&') + QString::number(i) + QStringLiteral("    ") +
                history.at(row - 1).call);
}

} // namespace velorin::spots::manager
