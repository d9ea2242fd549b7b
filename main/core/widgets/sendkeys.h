#pragma once

#include <QString>

namespace velorin {

// Sends keys to the window that has the focus, in the script-host key
// notation: plain characters, and {TAB}, {ENTER}, {ESC}, {BACKSPACE} (also
// "~" for Enter). With `wait` the keys are handled before the call returns.
void SendKeysToActiveWindow(const QString &keys, bool wait);

} // namespace velorin
