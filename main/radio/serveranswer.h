#pragma once

#include "main/core/tracelog.h"

#include <QDBusPendingReply>
#include <QLatin1String>
#include <optional>

namespace velorin::radio {

// Waits for a server answer (the bus call blocks without an event loop);
// none when the server failed or is missing.
template <typename T> std::optional<T> answer(QDBusPendingReply<T> reply, const char *member)
{
    reply.waitForFinished();
    if (reply.isError()) {
        DebugTrace(QLatin1String(member) + QStringLiteral(": ") + reply.error().message());
        return std::nullopt;
    }
    return reply.value();
}

} // namespace velorin::radio
