#pragma once

namespace velorin {

class CallHistoryTree;
class GridSelection;
class LogGridModel;
class LogGridQuery;
class SelectedContactsView;
struct LogGridHost;

// The commands that choose which contacts the grid lists: those of the call
// in the entry, all of the log's, all logs', the view Find QSO narrows and
// the all-contacts view coming back after a contact.
class ListingCommands
{
public:
    ListingCommands(const LogGridHost &host, const LogGridModel &model, GridSelection &selection,
                    LogGridQuery &query, CallHistoryTree &history,
                    SelectedContactsView &selectedView)
        : m_host(host), m_model(model), m_selection(selection), m_query(query), m_history(history),
          m_selectedView(selectedView)
    {}

    void showCallContacts();
    void showNextStation();
    // Opens Find QSO over the all-contacts view; true when its selection
    // narrowed the view.
    bool findContacts();
    void toggleAllContacts();
    void returnToAllContacts();
    void showCurrentLog();
    void toggleAllLogs();

private:
    // The query for the call in the entry, trimmed and in capitals.
    void showEntryCall();

    const LogGridHost &m_host;
    const LogGridModel &m_model;
    GridSelection &m_selection;
    LogGridQuery &m_query;
    CallHistoryTree &m_history;
    SelectedContactsView &m_selectedView;
};

} // namespace velorin
