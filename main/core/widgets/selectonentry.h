#pragma once

class QLineEdit;

namespace velorin {

// Whenever `box` takes the focus, up to `characters` characters from
// position `start` are selected, after the box's own focus handling (which
// may select it all).
void SelectOnEntry(QLineEdit *box, int start, int characters);

// The first `characters` characters, on every entry.
inline void SelectLeadingOnEntry(QLineEdit *box, int characters)
{
    SelectOnEntry(box, 0, characters);
}

} // namespace velorin
