#pragma once

#include "main/core/tunehistory.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <utility>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace velorin::spots::manager {

// The list orders of the Sort commands 1073..1087.
inline constexpr std::pair<int, int> SortCommands[] = {
    {1073, 0}, {1074, 1},   {1075, 2}, {1076, 3},   {1077, 90},  {1078, 40},  {1079, 50}, {1080, 6},
    {1081, 7}, {1082, 200}, {1083, 6}, {1084, 100}, {1085, 400}, {1086, 500}, {1087, 600}};

// The first command of the tune history's entries; entry n is first + n.
inline constexpr int TuneHistoryCommand = 10000;

// The spot manager's commands as the operator meets them: its menus, the
// context menu's items and the tune history's entries, each an action that
// says its id when triggered.
class SpotCommandSet : public QObject
{
    Q_OBJECT

public:
    // The actions belong to `window`.
    explicit SpotCommandSet(QWidget &window);

    void buildMenus(QMenuBar &bars);
    QAction *action(int id) const { return m_actions.value(id); }
    // A new context menu of the commands, deleted once closed.
    QMenu *contextMenu() const;
    void tick(int id, bool on) const;
    void enable(int id, bool on) const;
    // The tune history's entries, the newest first.
    void showTuneHistory(const QList<TuneHistoryEntry> &history);

signals:
    void triggered(int id);
    // A menu opens: its ticks and greyed states are due.
    void aboutToShow();

private:
    QAction *add(QMenu *menu, int id, const QString &caption, bool checkable = false);

    QWidget &m_window;
    QHash<int, QAction *> m_actions;
    QMenu *m_tuneHistory = nullptr;
};

} // namespace velorin::spots::manager
