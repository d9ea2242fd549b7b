#pragma once

class QDialog;
class QMenu;

namespace velorin {

// Esc closes `dialog` (as Cancel) when the key comes up, not when it goes
// down: the release stays with the dialog instead of reaching the window
// below, whose key handling would take it as its own Esc.
void CloseOnEscapeRelease(QDialog &dialog);
// The same for a pop-up menu, which has the keyboard while it is open.
void CloseOnEscapeRelease(QMenu &menu);

} // namespace velorin
