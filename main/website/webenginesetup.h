#pragma once

#include <QByteArray>
#include <unistd.h>

namespace velorin::website {

// What the web engine needs before the first web pane: Chromium's sandbox
// refuses to start for root and takes the whole program down with it, so
// a root session runs the panes without it. A value the environment
// already gives is kept. `euid`: the process's effective user.
inline void PrepareWebEngine(uid_t euid = geteuid())
{
    if (euid == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
}

} // namespace velorin::website
