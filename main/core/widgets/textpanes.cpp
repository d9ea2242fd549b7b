#include "main/core/widgets/textpanes.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace velorin {

void AppendKeepingNewest(QTextEdit &pane, const QString &text, qsizetype kept)
{
    QTextDocument *doc = pane.document();
    if (text.size() >= kept) {
        // Nothing shown stays: only the part of the new text that does.
        pane.setPlainText(text.right(kept));
    } else {
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        end.insertText(text);
        // The document counts one more character than its text: the last
        // paragraph's end.
        if (const qsizetype excess = doc->characterCount() - 1 - kept; excess > 0) {
            QTextCursor front(doc);
            front.setPosition(int(excess), QTextCursor::KeepAnchor);
            front.removeSelectedText();
        }
    }
    pane.moveCursor(QTextCursor::End);
}

} // namespace velorin
