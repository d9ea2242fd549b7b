#pragma once

#include <QObject>

class QTableView;

namespace velorin {

class CallHistoryTree;
class LogGridMenus;
struct LogGridHost;

// The log styles as the grid wears them: the chooser's list, the rows'
// colours and font of the current style, the style editor and Save As.
class GridStyleLook : public QObject
{
    Q_OBJECT

public:
    GridStyleLook(const LogGridHost &host, QTableView &view, LogGridMenus &menus,
                  CallHistoryTree &history)
        : m_host(host), m_view(view), m_menus(menus), m_history(history)
    {}

    // Lists the logbook's styles in the chooser without raising a choice.
    void fillChooser();
    void apply();
    void openEditor();
    // Stores the layout under a new style name and makes it the log's style.
    void saveAs();

signals:
    // A style was saved under a new name and made the log's own.
    void savedAs();

private:
    const LogGridHost &m_host;
    QTableView &m_view;
    LogGridMenus &m_menus;
    CallHistoryTree &m_history;
};

} // namespace velorin
