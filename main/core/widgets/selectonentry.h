#pragma once

class QLineEdit;

namespace velorin {

// Whenever `box` takes the focus its first `characters` characters are
// selected, after the box's own focus handling (which may select it all).
void SelectLeadingOnEntry(QLineEdit *box, int characters);

} // namespace velorin
