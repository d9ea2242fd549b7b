/*
 * Words the operator's messages about whether fldigi answers at a given host and port.
 */
#include "main/modes/digital/fldigipresence.h"

namespace velorin::modes {

QString FldigiPresenceText(bool present, const QString &host, int port)
{
    if (present)
        return QStringLiteral("fldigi");
    return QStringLiteral("fldigi does not answer on %1:%2").arg(host).arg(port);
}

// Builds on the status bar's wording for no answer, then adds a hint that depends on whether
// fldigi could be started.
QString FldigiSilentMessage(bool started, const QString &host, int port)
{
    const QString silent = FldigiPresenceText(false, host, port);
    if (!started)
        return silent +
               QStringLiteral(". Unable to start fldigi engine, check path in Station settings.");
    return silent + QStringLiteral(" since it was started: check its XML-RPC port in Station "
                                   "settings.");
}

} // namespace velorin::modes
