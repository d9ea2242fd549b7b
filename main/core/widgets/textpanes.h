#pragma once

#include <QString>

class QTextEdit;

namespace velorin {

// Adds `text` at the end of a pane and lets its oldest characters go until
// it holds at most `kept`, then shows the end. The cost is the new text's,
// not the pane's: a pane fed a chunk at a time is never laid out whole again.
void AppendKeepingNewest(QTextEdit &pane, const QString &text, qsizetype kept);

} // namespace velorin
