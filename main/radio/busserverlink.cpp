#include "main/radio/busserverlink.h"

#include "main/core/tracelog.h"
#include "main/radio/serverlane.h"
#include "platform/peerlane.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace velorin::radio {

namespace {

constexpr const char *HostPath = "/ServerHost";
constexpr const char *HostInterface = "org.quorvane.ServerHost";
constexpr const char *HostEndingError = "org.quorvane.ServerHost.Error.Ending";

bool serviceRegistered(QDBusConnection &bus, const QString &service)
{
    return bus.interface() && bus.interface()->isServiceRegistered(service).value();
}

// Waits until `service` appears on the bus (or, with `gone`, leaves it) or
// the time runs out.
bool waitForService(QDBusConnection &bus, const QString &service, int timeoutMs, bool gone = false)
{
    QDBusServiceWatcher watcher(service, bus,
                                gone ? QDBusServiceWatcher::WatchForUnregistration
                                     : QDBusServiceWatcher::WatchForRegistration);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, &loop, &QEventLoop::quit);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, &QEventLoop::quit);
    // A timer that ends with the wait: a single shot would still wake the
    // idle program when its time came.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    // The name may have come (or gone) between the first look and the watcher.
    if (serviceRegistered(bus, service) != gone)
        return true;
    loop.exec();
    return serviceRegistered(bus, service) != gone;
}

// Services whose program startBusServers started and no attach has waited
// for yet, with the time since (one thread at a time: an attach follows the start).
QHash<QString, QElapsedTimer> &startedServices()
{
    static QHash<QString, QElapsedTimer> started;
    return started;
}

// A program started ahead counts within its start time; one that no attach
// came for has ended by itself since.
bool startedRecently(const BusServerSpec &spec)
{
    const auto it = startedServices().constFind(spec.service);
    return it != startedServices().cend() && !it->hasExpired(spec.startTimeoutMs);
}

// Counts for one attach only.
bool takeStartedAhead(const BusServerSpec &spec)
{
    const bool recent = startedRecently(spec);
    startedServices().remove(spec.service);
    return recent;
}

std::optional<ConnectorFailure> startProgram(const BusServerSpec &spec)
{
    if (spec.program.isEmpty() || !QFileInfo(spec.program).isExecutable())
        return ConnectorFailure{CannotCreateServer, spec.service,
                                QStringLiteral("The server program was not found.")};
    if (!QProcess::startDetached(spec.program, {}))
        return ConnectorFailure{CannotCreateServer, spec.service,
                                QStringLiteral("The server program ") + spec.program +
                                    QStringLiteral(" could not be started.")};
    return std::nullopt;
}

// A server whose last client has just let go ends: an Attach that reaches
// it then is refused, or never answered once its loop has stopped.
bool serverWentAway(const QDBusMessage &reply)
{
    if (reply.errorName() == QLatin1String(HostEndingError))
        return true;
    const QDBusError::ErrorType type = QDBusError(reply).type();
    return type == QDBusError::NoReply || type == QDBusError::ServiceUnknown ||
           type == QDBusError::Disconnected || type == QDBusError::UnknownObject;
}

// Attaches on the server's private socket; the reply of that Attach, or why
// no connection was made.
struct PeerAttach
{
    std::optional<QDBusConnection> connection;
    QDBusMessage reply;
    QString failure;
    std::unique_ptr<QLocalSocket> lane;
    QStringList laneRequests;
};

// The server has just answered Attach, so its lane answers at once or not
// at all: a short bound, after which its events simply stay on the private
// link. The waits block without running the event loop, so nothing re-enters.
constexpr int LaneAnswerMs = 1000;

// Opens the lane of an attached private connection; why not, when it could not.
QString openLane(QDBusConnection &peer, const BusServerSpec &spec, PeerAttach *link)
{
    const int bound = qMin(spec.startTimeoutMs, LaneAnswerMs);
    const QDBusMessage reply = peer.call(
        QDBusMessage::createMethodCall(QString(), QLatin1String(HostPath),
                                       QLatin1String(HostInterface), QStringLiteral("OpenLane")),
        QDBus::Block, bound);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return reply.errorMessage();
    const QStringList lane = reply.arguments().value(0).toStringList();
    if (lane.size() < 3)
        return QStringLiteral("the server named no lane");
    QString why;
    link->lane = ::platform::OpenLane(lane[0], lane[1], bound, &why);
    if (!link->lane)
        return why;
    link->laneRequests = lane.mid(2);
    return {};
}

PeerAttach attachOnPeer(QDBusConnection &bus, const BusServerSpec &spec)
{
    PeerAttach result;
    const QDBusMessage address = bus.call(
        QDBusMessage::createMethodCall(spec.service, QLatin1String(HostPath),
                                       QLatin1String(HostInterface), QStringLiteral("PeerAddress")),
        QDBus::Block, spec.startTimeoutMs);
    if (address.type() == QDBusMessage::ErrorMessage) {
        result.reply = address;
        result.failure = address.errorMessage();
        return result;
    }
    const QString where = address.arguments().value(0).toString();
    if (where.isEmpty()) {
        result.failure = QStringLiteral("the server has no private socket");
        return result;
    }
    static int links = 0;
    const QString name = QStringLiteral("peer-%1-%2").arg(spec.service).arg(++links);
    QDBusConnection peer = QDBusConnection::connectToPeer(where, name);
    if (!peer.isConnected()) {
        result.failure = peer.lastError().message();
        QDBusConnection::disconnectFromPeer(name);
        return result;
    }
    result.reply = peer.call(QDBusMessage::createMethodCall(QString(), QLatin1String(HostPath),
                                                            QLatin1String(HostInterface),
                                                            QStringLiteral("Attach")),
                             QDBus::Block, spec.startTimeoutMs);
    if (result.reply.type() == QDBusMessage::ErrorMessage) {
        result.failure = result.reply.errorMessage();
        QDBusConnection::disconnectFromPeer(name);
        return result;
    }
    result.connection = peer;
    if (spec.lane) {
        const QString why = openLane(peer, spec, &result);
        if (!why.isEmpty())
            TraceAlways(QStringLiteral("No lane to ") + spec.service + QStringLiteral(" (") + why +
                        QStringLiteral("): its events go over its private link."));
    }
    return result;
}

} // namespace

std::optional<ConnectorFailure> attachBusServer(const BusServerSpec &spec,
                                                std::optional<PeerLink> *peer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ConnectorFailure{CannotCreateServer, spec.service,
                                QStringLiteral("No session bus: ") + bus.lastError().message()};
    for (int attempt = 0;; ++attempt) {
        // A program started ahead is waited for once; a second attempt
        // starts its own.
        const bool startedAhead = takeStartedAhead(spec);
        if (!serviceRegistered(bus, spec.service)) {
            if (!startedAhead)
                if (auto failure = startProgram(spec))
                    return failure;
            if (!waitForService(bus, spec.service, spec.startTimeoutMs))
                return ConnectorFailure{CannotCreateServer, spec.service,
                                        QStringLiteral("The server did not answer within %1 ms.")
                                            .arg(spec.startTimeoutMs)};
        }
        QDBusMessage reply;
        if (peer && spec.peerLink) {
            PeerAttach link = attachOnPeer(bus, spec);
            if (link.connection) {
                peer->emplace(
                    PeerLink{*link.connection, std::move(link.lane), std::move(link.laneRequests)});
                return std::nullopt;
            }
            reply = link.reply;
            if (!serverWentAway(reply))
                TraceAlways(QStringLiteral("No private link to ") + spec.service +
                            QStringLiteral(" (") + link.failure +
                            QStringLiteral("): its calls and events go over the session bus."));
        }
        if (!serverWentAway(reply)) {
            QDBusMessage attach = QDBusMessage::createMethodCall(
                spec.service, QLatin1String(HostPath), QLatin1String(HostInterface),
                QStringLiteral("Attach"));
            reply = bus.call(attach, QDBus::Block, spec.startTimeoutMs);
            if (reply.type() != QDBusMessage::ErrorMessage)
                return std::nullopt;
        }
        // The one found was ending (its last client had just let go): once
        // its name is free, a new one is started.
        if (attempt > 0 || !serverWentAway(reply) ||
            !waitForService(bus, spec.service, spec.startTimeoutMs, true))
            return ConnectorFailure{CannotCreateServer, spec.service, reply.errorMessage()};
    }
}

void takeLane(QDBusAbstractInterface &proxy, PeerLink &link, const QString &service)
{
    if (link.lane)
        new ServerLane(proxy, std::move(link.lane), link.laneRequests, service);
}

void startBusServers(const QList<BusServerSpec> &specs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    for (const BusServerSpec &spec : specs) {
        if (startedRecently(spec) || serviceRegistered(bus, spec.service))
            continue;
        // A program that cannot start is reported by its attach.
        if (!startProgram(spec)) {
            QElapsedTimer since;
            since.start();
            startedServices().insert(spec.service, since);
        }
    }
}

void closeServersStartedAhead(const QList<BusServerSpec> &specs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    for (const BusServerSpec &spec : specs)
        if (takeStartedAhead(spec) && waitForService(bus, spec.service, spec.startTimeoutMs))
            closeLeftoverServer(spec.service);
}

void releaseBusServer(const QString &service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.call(QDBusMessage::createMethodCall(service, QLatin1String(HostPath),
                                            QLatin1String(HostInterface),
                                            QStringLiteral("Release")),
             QDBus::NoBlock);
}

void releasePeerServer(const QString &connectionName)
{
    // The server counts a connection that ends as let go.
    QDBusConnection::disconnectFromPeer(connectionName);
}

void closeLeftoverServer(const QString &service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !serviceRegistered(bus, service))
        return;
    bus.call(QDBusMessage::createMethodCall(service, QLatin1String(HostPath),
                                            QLatin1String(HostInterface), QStringLiteral("Close")),
             QDBus::Block, 2000);
}

QString findServerProgram(const QString &name, const QString &serverFolder,
                          const QString &builtPath)
{
    // An installation (or a test) can name the one folder that holds the
    // servers; nothing else is searched then.
    const QString folder = qEnvironmentVariable("VELORIN_SERVER_FOLDER");
    if (!folder.isEmpty()) {
        const QFileInfo only(folder + QLatin1Char('/') + name);
        return only.isFile() && only.isExecutable() ? only.canonicalFilePath() : QString();
    }
    const QString here = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        here + QLatin1Char('/') + name,
        here + QStringLiteral("/../") + serverFolder + QLatin1Char('/') + name,
        builtPath,
    };
    for (const QString &candidate : candidates) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isExecutable() &&
            QFileInfo(candidate).isFile())
            return QFileInfo(candidate).canonicalFilePath();
    }
    return QStandardPaths::findExecutable(name);
}

} // namespace velorin::radio
