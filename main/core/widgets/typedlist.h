#pragma once

class QComboBox;

namespace velorin {

// An editable list whose text is taken exactly as the operator typed it:
// no inline completion (typing "1" would read "1200"), and Return neither
// swaps the text for an item that differs only in letter case nor adds it
// to the list.
void KeepTypedText(QComboBox *box);

} // namespace velorin
