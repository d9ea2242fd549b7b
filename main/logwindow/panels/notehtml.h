#pragma once

#include <QString>

class QTextEdit;

namespace velorin {

// Puts a line at the very end of a note: the whole text of an empty note,
// otherwise on a new line after the last character, wherever the caret was.
void AppendNoteLine(QTextEdit &note, const QString &line);

// A note's rich text as stored (Qt's rich-text HTML) and read back; text
// that is not rich text is taken as plain text.
QString NoteHtml(const QTextEdit &note);
void SetNoteHtml(QTextEdit &note, const QString &stored);

} // namespace velorin
