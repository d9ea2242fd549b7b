#pragma once

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QList>
#include <QLocalSocket>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "main/radio/serverconnector.h"

namespace velorin::radio {

// Where a server lives on the session bus and which program provides it.
struct BusServerSpec
{
    QString service;    // "org.quorvane.Tavrix"
    QString objectPath; // "/clsTavrix"
    QString program;    // the server's executable
    int startTimeoutMs = 10000;
    // Whether to reach the server on its private socket (PeerAddress of its
    // host) rather than through the bus daemon, where the server offers one.
    bool peerLink = false;
    // Whether to open the server's lane beside the private connection, for
    // its events and the requests it names.
    bool lane = false;
};

// A server attached on its private socket: the connection, and its lane
// with the requests the lane carries when one was opened.
struct PeerLink
{
    QDBusConnection connection;
    std::unique_ptr<QLocalSocket> lane;
    QStringList laneRequests;
};

// The error number of a server that cannot be created.
constexpr qint32 CannotCreateServer = 429;

// Makes sure the service is on the bus (starting its program when the name is
// missing and waiting for it up to the time-out) and counts this process as
// one of its clients. With `peer` and a spec asking for it, the server is
// attached on a private connection to it when one can be made (`peer` then
// holds it); else, saying why in the trace, on the session bus. A lane that
// cannot be opened is said so in the trace; the connection carries all then.
std::optional<ConnectorFailure> attachBusServer(const BusServerSpec &spec,
                                                std::optional<PeerLink> *peer = nullptr);
// Gives the proxy the lane of its link, when it has one.
void takeLane(QDBusAbstractInterface &proxy, PeerLink &link, const QString &service);
// Starts the programs of the services not on the bus yet and returns at once,
// so that several servers come up side by side; the attach that follows waits
// for the program started here instead of starting another.
void startBusServers(const QList<BusServerSpec> &specs);
// A start that ends before its attaches closes the servers it started ahead,
// once each is on the bus, so that none waits for a client that never comes.
void closeServersStartedAhead(const QList<BusServerSpec> &specs);
// Tells the server this process no longer holds it.
void releaseBusServer(const QString &service);
// Lets a server attached on a private connection go: the connection ends.
void releasePeerServer(const QString &connectionName);

// Asks a server left from an earlier run to close (it ends when no live
// client holds it). Nothing happens when the service is not on the bus.
void closeLeftoverServer(const QString &service);

// The server's executable: next to the running program, in the build tree's
// server folder, at `builtPath`, or on the PATH; only in the folder named by
// VELORIN_SERVER_FOLDER when that is set. Empty when none exists.
QString findServerProgram(const QString &name, const QString &serverFolder,
                          const QString &builtPath);

// Attaches and builds a proxy with `make` (given the connection and the
// service to name: none on a private connection); the proxy's last reference
// releases the server again.
template <typename Proxy>
std::shared_ptr<Proxy>
createBusServer(const BusServerSpec &spec,
                const std::function<Proxy *(QDBusConnection, const QString &)> &make,
                ConnectorFailure &failure)
{
    std::optional<PeerLink> peer;
    if (auto attachFailure = attachBusServer(spec, &peer)) {
        failure = *attachFailure;
        return {};
    }
    const QString service = spec.service;
    const QString peerName = peer ? peer->connection.name() : QString();
    const auto release = [service, peerName] {
        if (peerName.isEmpty())
            releaseBusServer(service);
        else
            releasePeerServer(peerName);
    };
    Proxy *proxy =
        peer ? make(peer->connection, QString()) : make(QDBusConnection::sessionBus(), service);
    if (!proxy || !proxy->isValid()) {
        failure = {CannotCreateServer, spec.service,
                   proxy ? proxy->lastError().message() : QStringLiteral("no proxy")};
        delete proxy;
        release();
        return {};
    }
    if (peer)
        takeLane(*proxy, *peer, service);
    return std::shared_ptr<Proxy>(proxy, [release](Proxy *p) {
        delete p;
        release();
    });
}

} // namespace velorin::radio
