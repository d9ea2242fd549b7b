#pragma once

#include <QPointer>
#include <QTreeWidget>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace velorin {

class LogWindowPort;
struct Globals;

// The hover text of a history node's icon number (empty for none).
QString HistoryIconHint(int icon);
// The call a history node stands for: its text after the first space, or
// the whole text when it holds none.
QString HistoryNodeCall(const QString &nodeText);

// The QSO History side panel (`alPanelHistory`): the log window's history
// tree `TreeView1`, its "Super Check Partial" toggle, and the press that
// takes a node's call into the window.
class HistoryPanel : public QWidget
{
    Q_OBJECT

public:
    HistoryPanel(LogWindowPort &window, Globals &g, QWidget *parent = nullptr);
    ~HistoryPanel() override;

    QPushButton *spcButton() const { return m_pb1; }
    QTreeWidget *tree() const { return m_tree; }

    void pb1_Click();
    // A press on a node (nullptr: none under the pointer).
    void TreePressed(QTreeWidgetItem *node);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LogWindowPort &m_w;
    Globals &m_g;
    QLabel *m_caption = nullptr;
    QPushButton *m_pb1 = nullptr;
    QPointer<QTreeWidget> m_tree;
    QTreeWidgetItem *m_picked = nullptr;
};

} // namespace velorin
