#pragma once

class QDialog;

namespace velorin {

// Esc closes `dialog` (as Cancel) when the key comes up, not when it goes
// down: the release stays with the dialog instead of reaching the window
// below, whose key handling would take it as its own Esc.
void CloseOnEscapeRelease(QDialog &dialog);

} // namespace velorin
