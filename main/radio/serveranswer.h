#pragma once

#include "main/core/tracelog.h"
#include "main/radio/serverlane.h"

#include <QDBusAbstractInterface>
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

// Asks a server for something whose answer nobody reads: the call goes out
// marked as wanting no reply, so neither side wakes again for one. Where the
// server's lane carries it, it goes there.
inline void askWithoutAnswer(QDBusAbstractInterface &server, const QString &member)
{
    if (ServerLane *lane = ServerLane::of(server); lane && lane->ask(member))
        return;
    server.call(QDBus::NoBlock, member);
}

} // namespace velorin::radio
