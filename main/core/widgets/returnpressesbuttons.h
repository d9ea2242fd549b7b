#pragma once

class QWidget;

namespace velorin {

// Return and keypad Enter press the focused push or tool button of `bar` (a
// tool bar and the popup of its hidden items, a window without a default
// button: its buttons take only Space of their own); a button with a menu
// opens it.
void LetReturnPressButtons(QWidget *bar);

} // namespace velorin
