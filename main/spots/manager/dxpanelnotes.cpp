/*
 * A rich text note is read from the log's row in LogList and written back by save(). load() fixes
 * the logbook path and log name that save() later uses, and records whether a row was found and
 * whether its note was NULL. Grid rows dropped on the text become lines at its end, and a
 * Ctrl+click on a line sets call, mode and frequency from it. Both arrive through the event filter
 * on the text's viewport.
 */
#include "main/spots/manager/dxpanelnotes.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/radio/rigdesk.h"
#include "main/spots/manager/notetext.h"
#include "main/spots/manager/richtextrtf.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace velorin::spots::manager {

dxPanelNotes::dxPanelNotes(Globals &g, QWidget *parent)
    : SidePanel(g, NoPanelHost(), QStringLiteral("dxPanelNotes"), QStringLiteral("Notes"), false,
                parent)
{
    m_note = new QTextEdit(this);
    m_note->setObjectName(QStringLiteral("rt2"));
    m_note->setAcceptRichText(true);
    m_note->setFont(QFont(QStringLiteral("Arial"), 10));
    m_note->viewport()->setAcceptDrops(true);
    // Drag and mouse events reach the viewport, not the QTextEdit around it, so the filter sits
    // there.
    m_note->viewport()->installEventFilter(this);
    body()->addWidget(m_note);
    load();
}

void dxPanelNotes::load()
{
    // A logbook switched before the window closes keeps its own note.
    m_logbookPath = m_g.Log.path();
    m_logName = m_g.Log.logName();
    m_rowFound = ReadFirstRow(m_logbookPath,
                              QStringLiteral("SELECT DXSMNote FROM LogList WHERE Log_Name = ? "
                                             "COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                              {m_logName}, [&](const QSqlQuery &q) {
                                  // NULL is remembered apart from an empty note: save() leaves an
                                  // untouched stored note alone, but writes the box over a NULL
                                  // even if nothing was typed.
                                  m_storedNull = q.value(0).isNull();
                                  ReadRtfInto(*m_note->document(),
                                              m_storedNull ? QString() : q.value(0).toString());
                              });
    // Filling the box is not an edit by the operator; from here on the flag tells save() whether
    // there is one.
    m_note->document()->setModified(false);
}

bool dxPanelNotes::save(QString *error)
{
    if (!m_rowFound)
        return false; // no log of that name: nothing lands on another log
    // A stored note the operator left alone is kept as it was: it may hold
    // more than the box shows (pictures, styles).
    if (!m_storedNull && !m_note->document()->isModified())
        return true;
    DbConnection c(m_logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    // The smallest rowid names the same row that load() read. If "Main" has rowid 2 and "MAIN"
    // rowid 5, both statements take row 2, and the other log's note is not overwritten.
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("UPDATE LogList SET DXSMNote = ? WHERE rowid = (SELECT min(rowid) "
                             "FROM LogList WHERE Log_Name = ? COLLATE NOCASE)"));
    q.addBindValue(RtfFromDocument(*m_note->document()));
    q.addBindValue(m_logName);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // If the row has been deleted or renamed since loading, the subquery yields NULL and no row
    // matches. The result is then false with no error text, as it is when no row was found at all.
    return q.numRowsAffected() == 1;
}

void dxPanelNotes::addRow(const GridRowDrag &row)
{
    const QString line = (row.fromLog ? QStringLiteral("Log: ") : QStringLiteral("DX: ")) +
                         row.call + QLatin1Char(' ') + row.frequency;
    if (m_note->toPlainText().isEmpty()) {
        m_note->setPlainText(line);
        // setPlainText() leaves the document marked as unmodified, and save() would then skip the
        // new line.
        m_note->document()->setModified(true);
        return;
    }
    QTextCursor end = m_note->textCursor();
    // Moving to the end drops any selection in this cursor, so the insertion replaces nothing. The
    // newline starts a new block, which keeps one row to one line for tuneFromLine().
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("\n") + line);
    m_note->setTextCursor(end);
}

void dxPanelNotes::tuneFromLine(int line)
{
    const QTextBlock block = m_note->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    // The three parts are used independently, so a line that yields just a frequency changes
    // neither the focus call nor the mode.
    const NoteTune t = TuneFromNoteLine(block.text());
    if (!t.call.isEmpty())
        SetFocusCallSign(m_g, t.call);
    if (!t.mode.isEmpty()) {
        radio::RigDesk(m_g).commandMode(t.mode);
    }
    if (t.frequency > 0)
        emit frequencyClicked(t.frequency);
}

bool dxPanelNotes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_note->viewport())
        return SidePanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both cases. Returning
        // true keeps the event from the text edit, which would otherwise accept ordinary text.
        auto *d = static_cast<QDragMoveEvent *>(event);
        if (GridRowOf(d->mimeData()))
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *d = static_cast<QDropEvent *>(event);
        if (const std::optional<GridRowDrag> row = GridRowOf(d->mimeData())) {
            addRow(*row);
            d->acceptProposedAction();
        }
        // Also consumed when the data holds no grid row, so that nothing else is inserted.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *m = static_cast<QMouseEvent *>(event);
        // Ctrl must be the only one of the three keys held. The position is already in viewport
        // coordinates, as cursorForPosition() expects, and returning false lets the text edit
        // handle the release as usual.
        if ((m->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
            Qt::ControlModifier)
            tuneFromLine(m_note->cursorForPosition(m->position().toPoint()).blockNumber());
        return false;
    }
    default:
        return false;
    }
}

} // namespace velorin::spots::manager
