#pragma once

#include <QList>
#include <functional>
#include <initializer_list>
#include <map>

namespace velorin {

// A window's routing table: each command id of its bars, menus and
// accelerators has exactly one action. The main window fills the rows it
// can act on itself and the wiring adds the rows of the subsystems built
// elsewhere; the other windows fill theirs when they are built.
class CommandTable
{
public:
    using Action = std::function<void(int id)>;

    // Binds the ids to the action; a later row for the same id replaces the
    // earlier one, so each id keeps exactly one action.
    void route(int id, Action action);
    void route(std::initializer_list<int> ids, const Action &action);

    bool routes(int id) const { return m_rows.count(id) != 0; }
    QList<int> ids() const;

    // Runs the id's action; false, with nothing done, for an id no row
    // lists. A failing action is skipped: nothing reaches the caller.
    bool execute(int id) const;

private:
    std::map<int, Action> m_rows;
};

} // namespace velorin
