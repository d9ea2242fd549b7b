#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/peerlane.h"

class QDBusServer;
class QDBusServiceWatcher;
class QLocalServer;
class QTimer;

namespace platform {

// Asks the bus, without waiting, whether `name` still has an owner, and calls
// `gone()` when it has none. Nothing happens once `context` is gone. A caller
// that armed a watcher on the name first misses no leaving: the bus answers
// in order.
template <typename Gone>
void WhenNameHasNoOwner(const QDBusConnection &bus, const QString &name, QObject *context,
                        Gone gone)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    ask << name;
    auto *watch = new QDBusPendingCallWatcher(bus.asyncCall(ask), context);
    QObject::connect(watch, &QDBusPendingCallWatcher::finished, context,
                     [gone](QDBusPendingCallWatcher *call) {
                         call->deleteLater();
                         const QDBusPendingReply<bool> reply = *call;
                         if (reply.isValid() && !reply.value())
                             gone();
                     });
}

// Removes the folders under `folder` that a host killed before its end left
// behind: named as a host names its own ("tavrix-" and six characters),
// this user's, holding nothing but its sockets "bus" and "lane", none of
// which a live host answers, and a minute old at least (a host that is
// starting may not listen yet). Anything else is left as it is. The
// folders removed.
QStringList SweepDeadPeerFolders(const QString &folder);

// Whether the peer at the far end of a private connection is this user
// (by the credentials its socket gave when it connected).
bool PeerIsThisUser(const QDBusConnection &peer);

// Publishes a server object on the session bus and counts the client
// processes that hold it. Clients call Attach when they create their shared
// instance and Release when they let it go; a client that disappears from the
// bus counts as released. When the last client has gone the host reports it,
// and the server program ends. Beside the bus the host can serve the same
// object on a private socket of its own (PeerAddress names it): a client of
// this user connected there talks to the server without the bus daemon, and
// holds it by an Attach on that connection until it lets go or hangs up.
// Such a client can also open a lane beside its connection (OpenLane): a
// plain socket in the same folder, read in the window thread, that carries
// the server's events to it and the requests named for the lane to the
// server, without the bus's threads.
class BusServerHost : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.ServerHost")
public:
    static constexpr const char *HostPath = "/ServerHost";
    static constexpr const char *HostInterface = "org.quorvane.ServerHost";
    // The error an Attach gets once the server has begun to end.
    static constexpr const char *EndingError = "org.quorvane.ServerHost.Error.Ending";

    explicit BusServerHost(QDBusConnection connection, QObject *parent = nullptr);
    // The private socket and its folder go with the host.
    ~BusServerHost() override;

    // How long a freshly published server waits for its first client. A
    // client that started it and went away before Attach leaves none.
    void setFirstClientWait(int ms);

    // Registers `server` (with its adaptors) at `objectPath`, this host at
    // HostPath and finally the service name. False, with `error` filled, when
    // any step fails (for example when another process owns the name).
    bool publish(const QString &service, const QString &objectPath, QObject *server,
                 QString *error);

    // Serves `server` at `objectPath` on a socket in a new folder under
    // `folder` that only this user can enter, taking only connections of this
    // user. False, with `error` filled, when it cannot listen; the bus road
    // stays.
    bool listenForPeers(const QString &folder, const QString &objectPath, QObject *server,
                        QString *error);
    // The address clients connect to; empty when the host takes no peers.
    QString peerAddress() const;
    // The no-reply requests a lane carries to the served object's slots of
    // these names; a lane is offered only when some are named.
    void setLaneRequests(const QStringList &members);
    // The lane socket's path; empty when there is none.
    QString lanePath() const;
    // How long a new lane may take to say Hello before it is closed.
    void setLaneHelloWait(int ms) { m_laneHelloMs = ms; }
    // Lane tokens handed out and not used yet: one at most per connection.
    int laneTokenCount() const { return int(m_laneTokens.size()); }
    // Lanes that have not said Hello yet.
    int waitingLaneCount() const { return int(m_waitingLanes.size()); }

    int clientCount() const { return int(m_clients.size() + m_peers.size()); }
    // Clients that hold the server over the session bus (their events go there).
    int busClientCount() const { return int(m_clients.size()); }

public Q_SLOTS:
    Q_SCRIPTABLE void Attach();
    Q_SCRIPTABLE void Release();
    // A new main program closes a server left from an earlier run: it ends at
    // once when no live client holds it, else with its last client.
    Q_SCRIPTABLE void Close();
    // Where this user's clients reach the server without the bus; empty when
    // there is no such place.
    Q_SCRIPTABLE QString PeerAddress();
    // On an attached private connection: the lane's socket, the token its
    // first frame must give, then the requests it carries.
    Q_SCRIPTABLE QStringList OpenLane();

Q_SIGNALS:
    void lastClientGone();
    // The bus connection itself dropped: the server cannot be reached again.
    void connectionLost();
    // A client of this user attached on the private socket, or a private
    // connection ended.
    void peerConnected(const QDBusConnection &peer);
    void peerGone(const QString &connectionName);
    // Clients now hold the server over the session bus, or none does.
    void busClientsChanged(bool any);
    // A peer's lane came up (the events for that peer go there from now on)
    // or went away.
    void laneOpened(const QString &connectionName, platform::LaneEnd *lane);
    void laneClosed(const QString &connectionName);
    // Something on a lane was refused or dropped, and why.
    void laneTrouble(const QString &why);

private Q_SLOTS:
    void busDisconnected();
    // A peer connection said it ended: each that did is forgotten.
    void checkPeers();

private:
    void forget(const QString &client);
    void takePeer(const QDBusConnection &peer);
    // An Attach on a private connection: true once its peer holds the server.
    bool attachPeer(QDBusConnection link);
    void peerHungUp(const QString &connectionName);
    void checkStillThere(const QString &client);
    void checkConnection();
    void end();
    void takeLaneSocket(std::unique_ptr<QLocalSocket> socket);
    void laneArrived(LaneEnd *lane, const QList<LaneMessage> &messages);
    void closeLane(const QString &connectionName);

    QDBusConnection m_connection;
    QDBusServiceWatcher *m_watcher;
    QSet<QString> m_clients;
    // Peer connections by name; those that have attached hold the server.
    QSet<QString> m_peers;
    QSet<QString> m_connectedPeers;
    QDBusServer *m_peerServer = nullptr;
    QString m_peerFolder;
    QString m_peerPath;
    QLocalServer *m_laneServer = nullptr;
    QStringList m_laneRequests;
    // Tokens handed out by OpenLane, to the connection each belongs to.
    QHash<QString, QString> m_laneTokens;
    // Lanes by the connection they belong to, and those still waiting for
    // their Hello (at most kMaxWaitingLanes, each for m_laneHelloMs).
    QHash<QString, LaneEnd *> m_lanes;
    QSet<LaneEnd *> m_waitingLanes;
    int m_laneHelloMs = 5000;
    void refuseLane(LaneEnd *lane, const QString &why);
    QObject *m_served = nullptr;
    QTimer *m_firstClient;
    QTimer *m_connectionCheck;
    bool m_lost = false;
    // Once the last client has gone the program is on its way out: an Attach
    // queued behind that Release must not be told it holds a server.
    bool m_ending = false;
};

} // namespace platform
