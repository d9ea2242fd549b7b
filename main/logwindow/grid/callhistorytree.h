#pragma once

#include <QObject>

class QTreeWidget;
class QWidget;

namespace velorin {

class LogWindowPort;
struct Globals;
struct LogGridHost;

// The QSO History tree beside the grid: the newest contacts of the logs
// shown, or with the partial check the calls that begin as the call box
// does. A click on a call puts it into the call box.
class CallHistoryTree : public QObject
{
    Q_OBJECT

public:
    CallHistoryTree(const LogGridHost &host, QObject *parent);

    QTreeWidget *tree() const { return m_tree; }
    // Fills the tree again when the partial check shows or the history
    // changed; nothing while the side panels are hidden. True when the
    // query gave rows.
    bool fill();
    // Hot tracking as the window's history setting says.
    void applyHotTracking();

    bool partialCheck() const { return m_partialCheck; }
    void setPartialCheck(bool on) { m_partialCheck = on; }
    void changed() { m_changed = true; }
    bool held() const { return m_held; }
    void setHeld(bool held) { m_held = held; }
    bool panelsShown() const { return m_panelsShown; }
    void setPanelsShown(bool shown) { m_panelsShown = shown; }

signals:
    // A fill gave rows, whoever asked for it.
    void listed();

private:
    const LogGridHost &m_host;
    LogWindowPort &m_w;
    const Globals &m_g;
    QTreeWidget *m_tree = nullptr;
    bool m_partialCheck = false;
    bool m_changed = true; // the history must be filled again
    bool m_panelsShown = true;
    bool m_held = false; // the list is being filled: clicks are not calls
};

} // namespace velorin
