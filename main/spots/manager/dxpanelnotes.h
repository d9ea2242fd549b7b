#pragma once

#include "main/spots/manager/sidepanel.h"

class QTextEdit;

namespace velorin::spots::manager {

// The Notes panel: a rich-text note of the current log, kept in
// LogList.DXSMNote of the log that was current when the panel loaded.
// Spot and contact rows dropped on it add a line; a Ctrl-click on a line
// makes its call the focus call and tunes to its frequency.
class dxPanelNotes : public SidePanel
{
    Q_OBJECT

public:
    explicit dxPanelNotes(Globals &g, QWidget *parent = nullptr);

    // Writes the note back to its log's row; false (and nothing written) when
    // that row is gone or the write failed.
    bool save(QString *error = nullptr);
    QTextEdit *note() const { return m_note; }
    QString logName() const { return m_logName; }
    // A dropped grid row becomes the note's last line.
    void addRow(const GridRowDrag &row);
    // The Ctrl-click on the note's line `line` (0-based).
    void tuneFromLine(int line);

signals:
    // A Ctrl-click on a line with a frequency: the radio goes there.
    void frequencyClicked(qint32 frequency);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();

    QTextEdit *m_note = nullptr;
    QString m_logbookPath; // the logbook the note was read from
    QString m_logName;
    bool m_rowFound = false;
    bool m_storedNull = false;
};

} // namespace velorin::spots::manager
