/*
 * Keeps a D-Bus server alive for as long as it has clients, and lets them reach it over the
 * session bus or over a private socket. Bus clients are counted by their bus name in m_clients.
 * Private ones enter m_connectedPeers on connecting and m_peers once Attach has shown their user.
 * An attached peer can ask OpenLane for a token and present it on a second socket, which then
 * carries its events and requests. Every way of leaving runs through forget(), peerHungUp() or
 * Release(), and when no client is left, end() announces it with lastClientGone.
 */
#include "platform/busserverhost.h"

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServer>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QRandomGenerator>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {
// How long a published server waits for its first client before it ends.
constexpr int kFirstClientWaitMs = 60000;
// Only a fallback (the bus's word comes at once): slow, so an idle server sleeps.
constexpr int kConnectionCheckMs = 30000;
constexpr const char *LocalPath = "/org/freedesktop/DBus/Local";
constexpr const char *LocalInterface = "org.freedesktop.DBus.Local";
// Lanes that may wait for their Hello at once; a lane past them is refused.
constexpr int kMaxWaitingLanes = 16;

// The credentials libdbus took from the peer's socket as it authenticated.
// Qt keeps no copy of them, and links libdbus itself, so the call is found in
// the process.
bool PeerUnixUser(const QDBusConnection &peer, unsigned long *uid)
{
    using GetUnixUser = unsigned (*)(void *, unsigned long *);
    // Looked up once per process. If the function is not found, no peer's user can be told and
    // each of them is refused.
    static const auto get =
        reinterpret_cast<GetUnixUser>(::dlsym(RTLD_DEFAULT, "dbus_connection_get_unix_user"));
    return get && peer.internalPointer() && get(peer.internalPointer(), uid) != 0;
}

// Shared by the making and the sweeping of folders, so the sweep looks only at names this host
// could have made.
constexpr const char *PeerFolderPrefix = "tavrix-";

// Whether a socket file is one nobody listens on any more: a connection
// to it is refused. Any other outcome (it answers, it cannot be reached)
// leaves it standing.
bool DeadSocket(const QByteArray &path)
{
    sockaddr_un where{};
    // One byte must remain for the closing null, which the zeroed structure supplies.
    if (path.size() >= qsizetype(sizeof where.sun_path))
        return false;
    where.sun_family = AF_UNIX;
    ::memcpy(where.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // errno is read in the same expression, before close() could change it.
    const bool refused = ::connect(fd, reinterpret_cast<sockaddr *>(&where), sizeof where) != 0 &&
                         errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

} // namespace

// Judges every entry of a folder before it deletes anything, so a folder with one unexpected entry
// keeps all of them. Returns the folders that were really removed.
QStringList SweepDeadPeerFolders(const QString &folder)
{
    QStringList removed;
    if (folder.isEmpty())
        return removed;
    const QDir dir(folder);
    // The six question marks match the six characters mkdtemp puts in place of its X's.
    const QStringList names =
        dir.entryList({QLatin1String(PeerFolderPrefix) + QStringLiteral("??????")},
                      QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info
        {};
        // Not followed: a link in a folder's place is no folder of ours.
        if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        // Sockets are listed only with the System flag, and Hidden brings up dot files, so nothing
        // in the folder is overlooked.
        const QStringList entries =
            QDir(QFile::decodeName(path))
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        // An empty folder counts as dead too: its host ended between making the folder and
        // listening.
        bool dead = true;
        QList<QByteArray> sockets;
        for (const QString &entry : entries) {
            const QByteArray socket = path + '/' + QFile::encodeName(entry);
            struct stat s
            {};
            // Only a socket named bus or lane, owned by this user and refusing connections, may
            // go. Anything else marks the folder as still in use.
            if ((entry != QLatin1String("bus") && entry != QLatin1String("lane")) ||
                ::lstat(socket.constData(), &s) != 0 || !S_ISSOCK(s.st_mode) ||
                s.st_uid != ::getuid() || !DeadSocket(socket)) {
                dead = false;
                break;
            }
            sockets << socket;
        }
        // A host that is starting may not listen yet: a folder is left
        // alone for its first minute.
        if (!dead || ::time(nullptr) - info.st_mtime < 60)
            continue;
        for (const QByteArray &socket : std::as_const(sockets))
            ::unlink(socket.constData());
        // rmdir takes only an empty folder, so one that gained an entry meanwhile stays and is not
        // reported.
        if (::rmdir(path.constData()) == 0)
            removed << QFile::decodeName(path);
    }
    return removed;
}

// Credentials that cannot be read count as another user.
bool PeerIsThisUser(const QDBusConnection &peer)
{
    unsigned long uid = 0;
    return PeerUnixUser(peer, &uid) && uid == ::getuid();
}

BusServerHost::BusServerHost(QDBusConnection connection, QObject *parent)
    : QObject(parent), m_connection(connection), m_watcher(new QDBusServiceWatcher(this)),
      m_firstClient(new QTimer(this)), m_connectionCheck(new QTimer(this))
{
    m_watcher->setConnection(m_connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    // Covers clients that crash or quit without calling Release.
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &client) { forget(client); });

    // Only set up here; publish() starts it, and the first Attach stops it.
    m_firstClient->setSingleShot(true);
    m_firstClient->setInterval(kFirstClientWaitMs);
    connect(m_firstClient, &QTimer::timeout, this, [this] {
        if (clientCount() == 0)
            end();
    });

    // The bus says so when it goes; the check covers a connection that
    // ends without that word.
    m_connection.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                         QStringLiteral("org.freedesktop.DBus.Local"),
                         QStringLiteral("Disconnected"), this, SLOT(busDisconnected()));
    m_connectionCheck->setInterval(kConnectionCheckMs);
    connect(m_connectionCheck, &QTimer::timeout, this, &BusServerHost::checkConnection);
    m_connectionCheck->start();
}

// A wait already running starts over with the new length.
void BusServerHost::setFirstClientWait(int ms)
{
    m_firstClient->setInterval(ms);
    if (m_firstClient->isActive())
        m_firstClient->start();
}

void BusServerHost::busDisconnected()
{
    // Both the bus's own signal and the periodic check can lead here, but the loss is announced
    // once.
    if (m_lost)
        return;
    m_lost = true;
    m_connectionCheck->stop();
    Q_EMIT connectionLost();
}

// Connections and lanes go first, then the servers, then their socket files, and the folder last,
// because rmdir needs it empty.
BusServerHost::~BusServerHost()
{
    for (const QString &peer : std::as_const(m_connectedPeers))
        QDBusConnection::disconnectFromPeer(peer);
    qDeleteAll(m_lanes);
    m_lanes.clear();
    qDeleteAll(m_waitingLanes);
    m_waitingLanes.clear();
    delete m_laneServer;
    delete m_peerServer;
    if (!m_peerFolder.isEmpty()) {
        QFile::remove(m_peerFolder + QStringLiteral("/bus"));
        QFile::remove(m_peerFolder + QStringLiteral("/lane"));
        QDir().rmdir(m_peerFolder);
    }
}

void BusServerHost::checkConnection()
{
    if (!m_connection.isConnected())
        busDisconnected();
    // Peers get the same fallback, for a connection that ended without its Disconnected signal.
    checkPeers();
}

// On failure the reason is written to error, which must not be null, and the folder is removed
// again. Success promises only the peer socket, since the lane is optional.
bool BusServerHost::listenForPeers(const QString &folder, const QString &objectPath,
                                   QObject *server, QString *error)
{
    // What hosts killed before their end left there goes first.
    SweepDeadPeerFolders(folder);
    // mkdtemp makes the folder 0700: no other user can reach the socket.
    QByteArray where = QFile::encodeName(
        folder + QLatin1Char('/') + QLatin1String(PeerFolderPrefix) + QStringLiteral("XXXXXX"));
    // mkdtemp writes the final name into the buffer, which is why it needs writable data. An empty
    // folder would put the template at the file system's root.
    if (folder.isEmpty() || !::mkdtemp(where.data())) {
        *error = QStringLiteral("cannot make a private folder in ") + folder;
        return false;
    }
    // Once this is set, the destructor removes the folder, so the failure path below has to clear
    // it.
    m_peerFolder = QFile::decodeName(where);
    const QString socket = m_peerFolder + QStringLiteral("/bus");
    m_peerServer = new QDBusServer(QStringLiteral("unix:path=") + socket, this);
    if (!m_peerServer->isConnected()) {
        *error = QStringLiteral("cannot listen on ") + socket + QStringLiteral(": ") +
                 m_peerServer->lastError().message();
        delete m_peerServer;
        m_peerServer = nullptr;
        QDir().rmdir(m_peerFolder);
        m_peerFolder.clear();
        return false;
    }
    QFile::setPermissions(socket, QFile::ReadOwner | QFile::WriteOwner);
    // Only the credentials of the socket count: no anonymous peer.
    m_peerServer->setAnonymousAuthenticationAllowed(false);
    m_peerPath = objectPath;
    // Kept for attachPeer(), which registers the server on each peer's own connection, and for the
    // lane requests, which are delivered to it.
    m_served = server;
    connect(m_peerServer, &QDBusServer::newConnection, this,
            [this](const QDBusConnection &peer) { takePeer(peer); });

    // Without a lane the peers' events go on their connections.
    m_laneServer = new QLocalServer(this);
    m_laneServer->setSocketOptions(QLocalServer::UserAccessOption);
    // Failing here is no error: lanePath() then stays empty, OpenLane refuses, and events use the
    // connections.
    if (!m_laneServer->listen(m_peerFolder + QStringLiteral("/lane"))) {
        delete m_laneServer;
        m_laneServer = nullptr;
        return true;
    }
    connect(m_laneServer, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several connections, so the queue is emptied each time.
        while (m_laneServer->hasPendingConnections()) {
            std::unique_ptr<QLocalSocket> socket(m_laneServer->nextPendingConnection());
            // The pending socket is a child of the server. Without this, both the server and the
            // unique_ptr would delete it.
            socket->setParent(nullptr);
            takeLaneSocket(std::move(socket));
        }
    });
    return true;
}

// The list has two uses: OpenLane tells it to the client, and laneArrived() passes it on as the
// members a lane message may call. While it is empty, no lane is handed out.
void BusServerHost::setLaneRequests(const QStringList &members)
{
    m_laneRequests = members;
}

QString BusServerHost::lanePath() const
{
    return m_laneServer ? m_laneServer->fullServerName() : QString();
}

// Answers with the lane's socket path, a one-time token and then the members that may be called
// over the lane. The client connects to that path and sends the token in its Hello, which ties the
// new socket to this connection.
QStringList BusServerHost::OpenLane()
{
    if (!calledFromDBus())
        return {};
    // On a private connection the name belongs to one peer alone, so it can stand for the client.
    const QString name = connection().name();
    if (!m_peers.contains(name)) {
        sendErrorReply(QDBusError::AccessDenied,
                       QStringLiteral("Only a client attached on the private socket has a lane."));
        return {};
    }
    if (!m_laneServer || m_laneRequests.isEmpty()) {
        sendErrorReply(QDBusError::NotSupported, QStringLiteral("This server has no lane."));
        return {};
    }
    // Four 32-bit numbers from the system's generator make 16 bytes, or 32 hex digits.
    quint32 random[4];
    QRandomGenerator::system()->fillRange(random);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex());
    // A connection's newer token takes the place of its older one: a peer
    // that keeps asking holds one.
    m_laneTokens.removeIf(
        [&name](const QHash<QString, QString>::iterator &it) { return it.value() == name; });
    m_laneTokens.insert(token, name);
    return QStringList{lanePath(), token} + m_laneRequests;
}

void BusServerHost::takeLaneSocket(std::unique_ptr<QLocalSocket> socket)
{
    // The folder keeps other users out already; the socket's credentials
    // are the word that counts.
    const std::optional<uint> uid = LocalPeerUid(*socket);
    // Returning destroys the unique_ptr and with it the socket, so a refused client is cut off at
    // once.
    if (!uid || *uid != ::getuid()) {
        Q_EMIT laneTrouble(uid ? QStringLiteral("A lane client of uid %1 was refused.").arg(*uid)
                               : QStringLiteral("A lane client without credentials was refused."));
        return;
    }
    if (m_waitingLanes.size() >= kMaxWaitingLanes) {
        Q_EMIT laneTrouble(QStringLiteral("A lane client was refused: %1 lanes wait for their "
                                          "Hello already.")
                               .arg(kMaxWaitingLanes));
        return;
    }
    auto *lane = new LaneEnd(std::move(socket), this);
    // The lane stays in this set until its Hello is accepted. Being in it is what makes
    // laneArrived() ask for a token first.
    m_waitingLanes.insert(lane);
    // A lane that never says Hello is not kept open.
    auto *hello = new QTimer(lane);
    hello->setSingleShot(true);
    connect(hello, &QTimer::timeout, this, [this, lane] {
        if (m_waitingLanes.contains(lane))
            refuseLane(
                lane,
                QStringLiteral("A lane client said no Hello in %1 ms: closed.").arg(m_laneHelloMs));
    });
    hello->start(m_laneHelloMs);
    connect(lane, &LaneEnd::arrived, this,
            [this, lane](const QList<LaneMessage> &messages) { laneArrived(lane, messages); });
    connect(lane, &LaneEnd::dropped, this, [this](const QString &why) {
        Q_EMIT laneTrouble(QStringLiteral("Dropped on a lane: ") + why + QLatin1Char('.'));
    });
    connect(lane, &LaneEnd::closed, this, [this, lane] {
        const QString name = m_lanes.key(lane);
        // No name means the lane was never registered, so there is no laneClosed to announce and
        // only the object has to go.
        if (name.isEmpty()) {
            m_waitingLanes.remove(lane);
            lane->deleteLater();
        } else
            closeLane(name);
    });
}

void BusServerHost::refuseLane(LaneEnd *lane, const QString &why)
{
    // Nothing more is read from it: what came behind the refused frame (a
    // Hello with a valid token, say) never registers a lane on its way out.
    m_waitingLanes.remove(lane);
    lane->stop();
    // Deleted later, because this can run inside one of the lane's own signals.
    lane->deleteLater();
    Q_EMIT laneTrouble(why);
}

// Handles the messages of one arrival. The first one on a new lane has to be the Hello; requests
// that came along with it are carried out right after the lane is registered.
void BusServerHost::laneArrived(LaneEnd *lane, const QList<LaneMessage> &messages)
{
    // A refused lane may still have messages on their way here before it is deleted.
    if (lane->stopped())
        return;
    QList<LaneMessage> requests = messages;
    if (m_waitingLanes.contains(lane)) {
        // A new lane names the connection it belongs to first.
        const LaneMessage hello = requests.isEmpty() ? LaneMessage{} : requests.takeFirst();
        // Any other member, number of arguments or argument type gives an empty token, which is
        // refused below.
        const QString token =
            hello.member == QLatin1String(LaneHello) && hello.arguments.size() == 1 &&
                    hello.arguments.first().metaType() == QMetaType::fromType<QString>()
                ? hello.arguments.first().toString()
                : QString();
        // Taken, not just read: a token works once, even if the checks below then refuse the lane.
        const QString name = m_laneTokens.take(token);
        // The connection must still be attached and have no lane yet, since m_lanes holds one per
        // connection.
        if (token.isEmpty() || name.isEmpty() || !m_peers.contains(name) ||
            m_lanes.contains(name)) {
            refuseLane(lane, QStringLiteral("A lane client gave no valid token: refused."));
            return;
        }
        m_waitingLanes.remove(lane);
        m_lanes.insert(name, lane);
        // Sent before laneOpened, so the client reads the acceptance ahead of any event that the
        // signal's receivers put on the lane.
        lane->send({{QLatin1String(LaneTaken), {}}});
        Q_EMIT laneOpened(name, lane);
    }
    // One request that cannot be delivered is reported and dropped; those after it still run.
    for (const LaneMessage &request : std::as_const(requests)) {
        QString why;
        if (!DeliverLaneMessage(*m_served, request, QMetaMethod::Slot, m_laneRequests, &why))
            Q_EMIT laneTrouble(QStringLiteral("Dropped on a lane: ") + why + QLatin1Char('.'));
    }
}

// Also withdraws a token not yet used, so a peer that has left or released cannot open a lane
// afterwards. Does nothing more when the peer has no lane.
void BusServerHost::closeLane(const QString &connectionName)
{
    m_laneTokens.removeIf([&connectionName](const QHash<QString, QString>::iterator &it) {
        return it.value() == connectionName;
    });
    // Out of the table before laneClosed is emitted, so whoever handles the signal no longer finds
    // it, and a second call is harmless.
    LaneEnd *lane = m_lanes.take(connectionName);
    if (!lane)
        return;
    Q_EMIT laneClosed(connectionName);
    // Not deleted directly, because the lane's own closed signal can be what led here.
    lane->deleteLater();
}

// Empty until listenForPeers() has succeeded.
QString BusServerHost::peerAddress() const
{
    return m_peerServer ? m_peerServer->address() : QString();
}

QString BusServerHost::PeerAddress()
{
    return peerAddress();
}

void BusServerHost::takePeer(const QDBusConnection &peer)
{
    // The peer is not authenticated yet: only the host object is served
    // until its Attach shows it is this user.
    QDBusConnection link = peer;
    // While the server is ending, new peers are turned away, just as Attach refuses them.
    if (m_ending || !link.registerObject(QLatin1String(HostPath), this,
                                         QDBusConnection::ExportScriptableSlots)) {
        QDBusConnection::disconnectFromPeer(peer.name());
        return;
    }
    // The signal does not say which peer is meant, so checkPeers() looks through them all.
    link.connect(QString(), QLatin1String(LocalPath), QLatin1String(LocalInterface),
                 QStringLiteral("Disconnected"), this, SLOT(checkPeers()));
    // Connected is not yet attached: a peer found only in this set has no access to the served
    // object, and its leaving does not end the server.
    m_connectedPeers.insert(peer.name());
}

// Checks the peer's user and then puts the served object on its connection. A repeated Attach is
// accepted without registering anything again.
bool BusServerHost::attachPeer(QDBusConnection link)
{
    const QString name = link.name();
    if (m_peers.contains(name))
        return true;
    // libdbus takes root too; the server is this user's alone.
    if (!PeerIsThisUser(link) ||
        !link.registerObject(m_peerPath, m_served, QDBusConnection::ExportAdaptors)) {
        sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Not this server's user."));
        // Queued, so the connection is not cut while its own Attach call is still being handled.
        QMetaObject::invokeMethod(
            this, [this, name] { peerHungUp(name); }, Qt::QueuedConnection);
        return false;
    }
    m_peers.insert(name);
    Q_EMIT peerConnected(link);
    return true;
}

void BusServerHost::checkPeers()
{
    // A copy, because peerHungUp() removes names from the set while the loop runs.
    const QSet<QString> peers = m_connectedPeers;
    for (const QString &name : peers)
        if (!QDBusConnection(name).isConnected())
            peerHungUp(name);
}

// The Disconnected signal, the periodic check and a refused Attach can all report the same peer;
// only the first report gets past the removal.
void BusServerHost::peerHungUp(const QString &connectionName)
{
    if (!m_connectedPeers.remove(connectionName))
        return;
    closeLane(connectionName);
    Q_EMIT peerGone(connectionName);
    QDBusConnection::disconnectFromPeer(connectionName);
    // Only the loss of an attached peer can end the server. One that connected and never attached
    // leaves no trace.
    if (m_peers.remove(connectionName) && clientCount() == 0)
        end();
}

// Registers the objects first and the name last: a client that waits for the name to appear then
// finds both objects ready. On failure the reason is in error, which must not be null.
bool BusServerHost::publish(const QString &service, const QString &objectPath, QObject *server,
                            QString *error)
{
    if (!m_connection.isConnected()) {
        *error = QStringLiteral("no session bus: ") + m_connection.lastError().message();
        return false;
    }
    if (!m_connection.registerObject(objectPath, server, QDBusConnection::ExportAdaptors)) {
        *error = QStringLiteral("cannot register the object ") + objectPath;
        return false;
    }
    if (!m_connection.registerObject(QLatin1String(HostPath), this,
                                     QDBusConnection::ExportScriptableSlots)) {
        *error = QStringLiteral("cannot register the host object");
        return false;
    }
    if (!m_connection.registerService(service)) {
        *error = QStringLiteral("cannot own the name ") + service + QStringLiteral(": ") +
                 m_connection.lastError().message();
        return false;
    }
    // From here on, a server that nobody attaches to ends after the wait.
    if (m_clients.isEmpty())
        m_firstClient->start();
    return true;
}

// Adds the caller as a client, in one of two ways: a private peer is known by its connection, a
// bus client by its unique name. Attaching twice counts once, so a single Release undoes it.
void BusServerHost::Attach()
{
    if (!calledFromDBus())
        return;
    if (m_ending) {
        sendErrorReply(QLatin1String(EndingError), QStringLiteral("The server is ending."));
        return;
    }
    if (m_connectedPeers.contains(connection().name())) {
        // A refused peer leaves the timer running, so it cannot keep the server waiting for
        // longer.
        if (attachPeer(connection()))
            m_firstClient->stop();
        return;
    }
    // All bus clients share one connection, so only the sender's name tells them apart.
    const QString client = message().service();
    if (m_clients.contains(client))
        return;
    m_clients.insert(client);
    m_firstClient->stop();
    // Announced only on the change from none to one; later clients make no difference to whether
    // the bus needs the events.
    if (m_clients.size() == 1)
        Q_EMIT busClientsChanged(true);
    m_watcher->addWatchedService(client);
    // A client may have left before its Attach was served: the watcher,
    // added only now, would never hear of it.
    checkStillThere(client);
}

void BusServerHost::checkStillThere(const QString &client)
{
    // If the watcher reports the client as well, the second forget() finds nothing to remove.
    WhenNameHasNoOwner(m_connection, client, this, [this, client] { forget(client); });
}

// Gives up the caller's hold. A private peer's connection stays open, and only its lane is closed.
void BusServerHost::Release()
{
    if (!calledFromDBus())
        return;
    const QString peer = connection().name();
    if (m_connectedPeers.contains(peer)) {
        // The lane goes with the hold.
        closeLane(peer);
        // A peer that never attached holds nothing, so its Release cannot end the server.
        if (m_peers.remove(peer) && clientCount() == 0)
            end();
        return;
    }
    forget(message().service());
}

// Asks the server to end if nobody uses it. With clients still attached the call has no effect.
void BusServerHost::Close()
{
    if (clientCount() == 0)
        end();
}

// Reached from Release, the watcher and the owner check. The removal makes sure that a client is
// counted out only once.
void BusServerHost::forget(const QString &client)
{
    if (!m_clients.remove(client))
        return;
    m_watcher->removeWatchedService(client);
    // No bus client left does not mean no client left: private peers may still hold the server, so
    // the two are tested apart.
    if (m_clients.isEmpty())
        Q_EMIT busClientsChanged(false);
    if (clientCount() == 0)
        end();
}

void BusServerHost::end()
{
    // Set before the signal, so an Attach that arrives while the server shuts down gets an error
    // instead of a server about to vanish.
    m_ending = true;
    m_firstClient->stop();
    Q_EMIT lastClientGone();
}

} // namespace platform
