/*
 * Reads the log grid's current row as displayed text and moves text into and out of note editors.
 * CurrentLogRow supplies cells by name, while the other functions work on the editor's document
 * alone.
 */
#include "main/logwindow/panels/gridrowdrag.h"

#include "main/core/globals.h"
#include "main/logwindow/grid/loggrid.h"

#include <QTextCursor>
#include <QTextEdit>

namespace velorin {

std::optional<DraggedRow> CurrentLogRow(LogGrid &grid, const Globals &g)
{
    const int current = grid.currentRow();
    if (current < 0 || grid.currentId() < 0)
        return std::nullopt;
    const QVariantMap values = grid.model().rowValues(current);
    // The user's display settings, so the cells read as in the grid and not as stored.
    const GridDisplay display{g.FrequencyFormat, g.DateFormat, g.UseLocalTime, g.UtcOffsetHours};
    DraggedRow row;
    for (const GridColumn &c : grid.model().columns()) {
        const QString text = GridCellText(c, values, display);
        row.cells.insert(c.caption, text);
        if (!c.field.isEmpty())
            row.cells.insert(c.field, text);
    }
    return row;
}

void AppendNoteLine(QTextEdit &note, const QString &line)
{
    if (note.document()->isEmpty()) {
        note.setPlainText(line);
        return;
    }
    // A cursor of its own, so a selection in the editor is not replaced.
    QTextCursor c(note.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\n") + line);
}

QString NoteHtml(const QTextEdit &note)
{
    // toHtml gives a full HTML frame even for an empty document, so emptiness is tested first.
    return note.document()->isEmpty() ? QString() : note.toHtml();
}

void SetNoteHtml(QTextEdit &note, const QString &stored)
{
    if (Qt::mightBeRichText(stored))
        note.setHtml(stored);
    else
        note.setPlainText(stored);
}

} // namespace velorin
