#pragma once

#include <QByteArray>
#include <QString>

namespace velorin::platform {

// Asks the desktop's top-level window of exactly this title to close, as its
// close box would: the program behind it may still ask its user or refuse.
// Tells whether such a window was found. `display` names the X display;
// empty means the session's own. Without an X display there is none.
bool CloseTopLevelWindow(const QString &title, const QByteArray &display = {});

} // namespace velorin::platform
