#pragma once

#include <QString>

namespace velorin::modes {

// The status bar's words for fldigi answering or not at host:port.
QString FldigiPresenceText(bool present, const QString &host, int port);
// What the operator is told when fldigi does not answer at host:port after
// a start (`started` false: it could not be started).
QString FldigiSilentMessage(bool started, const QString &host, int port);

} // namespace velorin::modes
