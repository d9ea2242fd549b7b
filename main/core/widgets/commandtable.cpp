/*
 * Maps command ids to actions and runs them on request, writing a failure to the trace instead of
 * passing it on.
 */
#include "main/core/widgets/commandtable.h"

#include "main/core/tracelog.h"

#include <exception>

namespace velorin {

void CommandTable::route(int id, Action action)
{
    m_rows[id] = std::move(action);
}

void CommandTable::route(std::initializer_list<int> ids, const Action &action)
{
    for (int id : ids)
        m_rows[id] = action;
}

// The ids come in ascending order, since the map is sorted by key.
QList<int> CommandTable::ids() const
{
    QList<int> out;
    for (const auto &row : m_rows)
        out.append(row.first);
    return out;
}

bool CommandTable::execute(int id) const
{
    const auto row = m_rows.find(id);
    // Calling an empty std::function would throw, so a row without an action is answered like a
    // missing one.
    if (row == m_rows.end() || !row->second)
        return false;
    // The command layer never hands a failure to the bars.
    try {
        row->second(id);
    } catch (const std::exception &e) {
        DebugTrace(QStringLiteral("Command ") + QString::number(id) + QStringLiteral(": ") +
                   QString::fromLocal8Bit(e.what()));
    } catch (...) {
        DebugTrace(QStringLiteral("Command ") + QString::number(id) + QStringLiteral(" failed"));
    }
    // Means that an action was found and called; it is also true after a failure was traced.
    return true;
}

} // namespace velorin
