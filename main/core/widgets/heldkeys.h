#pragma once

class QWidget;

namespace velorin {

// Keeps the repeats of a key held down from answering `dialog`: the key
// that opened it (Enter on a save) may still be down when it shows, and the
// window system sends its repeats to the dialog. Enter, Return and Escape
// answer it only when pressed anew. Lives as long as the dialog.
void IgnoreHeldKeys(QWidget &dialog);

} // namespace velorin
