#pragma once

#include "main/core/assignchanged.h"

#include <QObject>
#include <QString>

namespace velorin {

// What the log window shows, as the windows around it see it: whether it is
// open, whether its grid lists all contacts, the order it shows, its side
// panels and the field row QSO Edit reopens on. The log window and the
// outside side bar change it here; each change is told once by a signal.
class LogViewState : public QObject
{
    Q_OBJECT

public:
    explicit LogViewState(QObject *parent = nullptr) : QObject(parent) {}

    // A log window is loaded.
    bool windowOpen() const { return m_windowOpen; }
    void setWindowOpen(bool open)
    {
        if (AssignChanged(m_windowOpen, open))
            emit windowOpenChanged(open);
    }

    // The grid lists every contact of the log, not only those of the call
    // (the setting "LogAllContacts" keeps it between runs).
    bool allContacts() const { return m_allContacts; }
    void setAllContacts(bool all)
    {
        if (AssignChanged(m_allContacts, all))
            emit allContactsChanged(all);
    }

    // The grid's order as shown, without the table's name ("call DESC"):
    // printed logs follow it.
    const QString &gridOrder() const { return m_gridOrder; }
    void setGridOrder(const QString &order) { m_gridOrder = order; }

    // The side panels: the index of the item selected last (the setting
    // "ALShortcut"), the items switched on ("|400|414|", the setting
    // "ALShortcutStatus") and whether the outside side bar is up.
    int sidePanel() const { return m_sidePanel; }
    void setSidePanel(int index)
    {
        if (AssignChanged(m_sidePanel, index))
            emit sidePanelsChanged();
    }
    const QString &shownSidePanels() const { return m_shownSidePanels; }
    void setShownSidePanels(const QString &status)
    {
        if (AssignChanged(m_shownSidePanels, status))
            emit sidePanelsChanged();
    }
    bool outsideBarOpen() const { return m_outsideBarOpen; }
    void setOutsideBarOpen(bool open)
    {
        if (AssignChanged(m_outsideBarOpen, open))
            emit sidePanelsChanged();
    }

    // The field row QSO Edit reopens on; not kept between runs.
    int editRow() const { return m_editRow; }
    void setEditRow(int row) { m_editRow = row; }

    // The grid's current row moved onto a contact.
    void tellRowMoved() { emit rowMoved(); }

signals:
    void windowOpenChanged(bool open);
    void allContactsChanged(bool all);
    void sidePanelsChanged();
    void rowMoved();

private:
    bool m_windowOpen = false;
    bool m_allContacts = false;
    QString m_gridOrder;
    int m_sidePanel = 0;
    QString m_shownSidePanels;
    bool m_outsideBarOpen = false;
    int m_editRow = 0;
};

} // namespace velorin
