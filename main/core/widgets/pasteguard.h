#pragma once

namespace velorin {

// Qt 6.4's text boxes (QTextEdit, QPlainTextEdit) crash when asked to paste
// a clipboard that holds no format at all, which is what an X11 clipboard
// without owner gives. Installs, once per application, a filter that drops
// such a paste (Ctrl+V, Shift+Insert, the middle button): there is nothing
// to paste anyway.
void EnsurePasteGuard();

} // namespace velorin
