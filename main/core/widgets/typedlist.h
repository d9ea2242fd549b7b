#pragma once

class QComboBox;

namespace velorin {

// An editable list whose text is taken exactly as the operator typed it:
// no inline completion (typing "1" would read "1200"), and Return neither
// swaps the text for an item that differs only in letter case nor adds it
// to the list.
void KeepTypedText(QComboBox *box);

// An editable list where only a pick from the list (or an arrow key) is a
// choice: a text typed and left, or ended with Return, says no activated,
// whichever item it matches.
void ChoiceOnlyFromList(QComboBox *box);

} // namespace velorin
