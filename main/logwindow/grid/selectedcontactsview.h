#pragma once

class QAction;

namespace velorin {

class GridSelection;
class LogGridQuery;
struct LogGridHost;

// The view of the selected contacts only (the Show Selected item): the
// selected rows are copied to LogTemp and the grid lists those.
class SelectedContactsView
{
public:
    SelectedContactsView(const LogGridHost &host, const GridSelection &selection,
                         LogGridQuery &query, QAction &item)
        : m_host(host), m_selection(selection), m_query(query), m_item(item)
    {}

    // The view is on: a saved contact ends it.
    bool active() const { return m_active; }
    // The item was chosen: the view goes on (with a selection) or off.
    void toggle();
    void end();
    // Copies the selected contacts to LogTemp while the view is on; false
    // when it is off or no log window is open.
    bool copyToLogTemp() const;

private:
    const LogGridHost &m_host;
    const GridSelection &m_selection;
    LogGridQuery &m_query;
    QAction &m_item;
    bool m_active = false;
};

} // namespace velorin
