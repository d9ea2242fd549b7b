#include "main/spots/manager/spotcommandset.h"

#include "main/spots/manager/managerlogic.h"
#include "main/spots/rules/spotlistquery.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace velorin::spots::manager {

SpotCommandSet::SpotCommandSet(QWidget &window) : QObject(&window), m_window(window) {}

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
    QMenu *spots = bars.addMenu(QStringLiteral("&Spots"));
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
    add(nullptr, 1029, QStringLiteral("&Tune History"))->setMenu(m_tuneHistory);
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
    for (int i = 0; i < 4; ++i)
        add(tips, 1088 + i, QLatin1String(tipNames[i]), true);

    QMenu *sort = bars.addMenu(QStringLiteral("S&ort"));
    for (const auto &[id, order] : SortCommands) {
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

    // The context menu's items.
    add(nullptr, 1095, QStringLiteral("&Outside"), true);
    add(nullptr, 1294, QStringLiteral("&Send Telnet/Packet Cmd...      Ctrl+X"));
    add(nullptr, 1295, QStringLiteral("Add Spot to &Notepad"));
    add(nullptr, 1093, QStringLiteral("&Move Columns"), true);
    add(nullptr, 1096, QStringLiteral("Print Pre&view..."));
    add(nullptr, 1097, QStringLiteral("Stic&ky Spot"), true);
    add(nullptr, 1098, QStringLiteral("Set &Priority..."));
    add(nullptr, 1099, QStringLiteral("&Clear Priority"));
    add(nullptr, 1100, QStringLiteral("Send Sp&ot...                              Ctrl+S"));
    add(nullptr, 1101, QStringLiteral("&Add Spot to Spot List"));
    add(nullptr, 1102, QStringLiteral("&Delete Spot"));
    add(nullptr, 1103, QStringLiteral("Spotter Distance &List..."));
    add(nullptr, 1104, QStringLiteral("AutoT&une"), true);
    add(nullptr, 1105, QStringLiteral("Add to DX &Tracker"));
    add(nullptr, 1106, QStringLiteral("&Reset Order"));
    add(nullptr, 1107, QStringLiteral("&Hold"), true);
    add(nullptr, 1108, QStringLiteral("&Instant Web"));
    add(nullptr, 1109, QStringLiteral("&Edit Entity..."));
    add(nullptr, 1110, QStringLiteral("D&X Atlas..."));
    add(nullptr, 1111, QStringLiteral("Propa&gation..."));
    for (QMenu *m : bars.findChildren<QMenu *>())
        connect(m, &QMenu::aboutToShow, this, &SpotCommandSet::aboutToShow);
}

QMenu *SpotCommandSet::contextMenu() const
{
    auto *menu = new QMenu(QStringLiteral("Popup"), &m_window);
    menu->setObjectName(QStringLiteral("Popup"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    static const struct
    {
        int id;
        bool group;
    } items[] = {{1095, false}, {1294, true},  {1295, false}, {1093, true},  {1096, false},
                 {1097, true},  {1098, false}, {1099, false}, {1100, true},  {1101, false},
                 {1102, false}, {1103, false}, {1104, true},  {1105, false}, {1106, true},
                 {1107, false}, {1108, false}, {1109, true},  {1110, false}, {1111, false}};
    for (const auto &item : items) {
        if (item.group)
            menu->addSeparator();
        menu->addAction(m_actions.value(item.id));
    }
    return menu;
}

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
    m_tuneHistory->clear();
    for (int id = TuneHistoryCommand; id <= TuneHistoryCommand + MaxTuneHistory; ++id)
        delete m_actions.take(id);
    for (int row = int(history.size()), i = 1; row >= 1; --row, ++i)
        add(m_tuneHistory, TuneHistoryCommand + row,
            QLatin1Char('&') + QString::number(i) + QStringLiteral("    ") +
                history.at(row - 1).call);
}

} // namespace velorin::spots::manager
