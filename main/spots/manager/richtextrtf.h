#pragma once

#include <QString>

class QTextDocument;

namespace velorin::spots::manager {

// The RTF a rich text box stores, both ways, for what such a note carries:
// fonts, sizes, bold, italic, underline, text colours and paragraphs. Other
// groups (pictures, style sheets, document info) are read past, not kept.

// The document as RTF; the last paragraph ends with "\par", as a rich edit
// box writes it, so an empty note is still a document.
QString RtfFromDocument(const QTextDocument &document);

// Replaces the document's content by the RTF's. Text that is no RTF is
// taken as plain text.
void ReadRtfInto(QTextDocument &document, const QString &rtf);

} // namespace velorin::spots::manager
