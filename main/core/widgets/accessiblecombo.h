#pragma once

namespace velorin {

// Qt's accessible list box that takes typing offers no focus action, so a
// screen reader that moves the focus to it leaves the focus where it was
// (and an Edit command then acts on the box before). Installs, once per
// application, an accessible interface for such boxes that has it, beside
// showing the list, with the list and the text as its two children.
void EnsureComboBoxFocusAction();

} // namespace velorin
