#pragma once

#include "main/spots/manager/managerlogic.h"
#include "main/spots/spotintake.h"

#include <QList>
#include <QSplitter>
#include <array>

class QTableView;
class QTextEdit;

namespace velorin::spots::manager {

// The spot manager's list with the incoming text beside it: the grid over
// the web pane, and the telnet and packet panes under both, each splitter
// at the share the settings keep.
class IncomingPanes : public QSplitter
{
    Q_OBJECT

public:
    IncomingPanes(QTableView &grid, QWidget *parent);

    // The intake's text in the panes as it comes.
    void follow(SpotIntake &intake);
    // The panes at their stored shares, or the grid alone.
    void setShown(bool shown);
    bool shown() const { return m_shown; }
    // "DXSMText"'s shares (percent of each splitter's first part) and
    // "DXSMHeight"'s heights (twips).
    void restore(const std::array<int, 3> &splits, const PaneHeights &heights);
    // What the settings keep; measured while the panes show in a window on
    // screen (`onScreen`).
    std::array<int, 3> splitsToKeep(bool onScreen) const;
    PaneHeights heightsToKeep(bool onScreen) const;
    // The web, packet and telnet panes.
    QList<QTextEdit *> panes() const { return {m_web, m_tnc, m_telnet}; }

private:
    QTextEdit *paneOf(SpotIntake::Pane pane) const;
    // A telnet or packet pane shows the intake's text from now on.
    void takeIntakeText(SpotIntake &intake, SpotIntake::Pane pane);

    QSplitter *m_top = nullptr;    // the grid over the web pane
    QSplitter *m_bottom = nullptr; // telnet and packet
    QTextEdit *m_web = nullptr;
    QTextEdit *m_telnet = nullptr;
    QTextEdit *m_tnc = nullptr;
    // The telnet and packet panes show the intake's text and take its chunks.
    std::array<bool, 2> m_follows{};
    std::array<int, 3> m_splits{50, 80, 50};
    PaneHeights m_heights;
    bool m_shown = false;
};

} // namespace velorin::spots::manager
