/*
 * Loads, stores and extends the rich text of a note held in a QTextEdit.
 */
#include "main/logwindow/panels/notehtml.h"

#include <QTextCursor>
#include <QTextEdit>

namespace velorin {

void AppendNoteLine(QTextEdit &note, const QString &line)
{
    if (note.document()->isEmpty()) {
        note.setPlainText(line);
        return;
    }
    QTextCursor c(note.document());
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("\n") + line);
}

QString NoteHtml(const QTextEdit &note)
{
    // toHtml() returns a whole HTML frame even without text, so an empty note is mapped to an
    // empty string.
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
