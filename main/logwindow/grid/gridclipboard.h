#pragma once

#include "main/logwindow/grid/selectedcontactcommands.h"

#include <QObject>
#include <QStringList>

class QTableView;

namespace velorin {

class CallHistoryTree;
class GridSelection;
class LogGridModel;
class LogGridQuery;
struct LogGridHost;

// Copy, cut, paste, select all and delete: on the selected contacts while the
// grid has the focus, on the entry box's text otherwise.
class GridClipboard : public QObject
{
    Q_OBJECT

public:
    GridClipboard(const LogGridHost &host, QTableView &view, const LogGridModel &model,
                  GridSelection &selection, LogGridQuery &query, CallHistoryTree &history);

    void copy();
    void cut();
    void paste();
    void deleteSelected();
    void selectAll();
    // Asks, then deletes the cut contacts no paste took.
    void discardCut();
    // Cut contacts wait for their paste.
    bool cutWaiting() const { return !m_contacts.held().isEmpty(); }
    // The id list of Copy, Cut and the delete.
    const QString &ids() const { return m_contacts.clipboard(); }

signals:
    // Contacts of these calls were deleted, the current row's among them
    // or not.
    void contactsDeleted(const QStringList &calls, bool currentAmong);

private:
    bool gridHasFocus() const;

    const LogGridHost &m_host;
    QTableView &m_view;
    const LogGridModel &m_model;
    GridSelection &m_selection;
    LogGridQuery &m_query;
    CallHistoryTree &m_history;
    SelectedContactCommands m_contacts;
};

} // namespace velorin
