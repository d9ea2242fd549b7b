#pragma once

class QWidget;

namespace velorin {

// The text colours the log window marks its entry boxes with: black for a
// value that follows the clock or the radio, red for one typed or held, the
// system's grey text for a contact being timed.
constexpr int EntryRed = 255;
constexpr int EntryBlack = 0;
constexpr int EntryGrey = int(0x80000011); // the system grey-text colour

void SetEntryColour(QWidget *w, int bgr);
// The colour of a box's text: EntryRed, EntryBlack or EntryGrey.
int EntryColour(const QWidget *w);

} // namespace velorin
