#pragma once

#include <Qt>

class QLabel;

namespace velorin {

// A left click on `label` puts the focus into its buddy, as its mnemonic
// does (Qt gives a label's click nothing of its own). `reason` is the focus
// reason the buddy sees: a box that treats a click into itself apart from
// other entries is given one that is no click into it.
void FocusBuddyOnClick(QLabel *label, Qt::FocusReason reason = Qt::MouseFocusReason);

} // namespace velorin
