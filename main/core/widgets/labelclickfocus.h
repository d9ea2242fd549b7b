#pragma once

class QLabel;

namespace velorin {

// A left click on `label` puts the focus into its buddy, as its mnemonic
// does (Qt gives a label's click nothing of its own).
void FocusBuddyOnClick(QLabel *label);

} // namespace velorin
