#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QStandardPaths>
#include <QTextStream>

#include "platform/buseventrelay.h"
#include "platform/busserverhost.h"
#include "platform/coredumps.h"
#include "rigserver/host/tavrixserver.h"
#include "tavrixadaptor.h"

// Tavrix: publishes the radio server's one object on the session bus and runs
// until the last client has released it.
int main(int argc, char **argv)
{
    // First of all: no core dump, and no other process reads its memory.
    velorin::platform::SwitchOffCoreDumps();
    // Nothing in the server hangs on GLib's main loop: Qt's own dispatcher
    // costs less at each of the poll's wake-ups. Programs it starts keep
    // the environment they were given.
    const bool glibChosen = !qEnvironmentVariableIsSet("QT_NO_GLIB");
    if (glibChosen)
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    if (glibChosen)
        qunsetenv("QT_NO_GLIB");
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavrix"));

    QDBusConnection bus = QDBusConnection::sessionBus();
    QTextStream err(stderr);
    // One server per session: a second start leaves the running one's logs
    // alone.
    if (bus.interface() &&
        bus.interface()->isServiceRegistered(QLatin1String(tavrix::clsTavrix::ServiceName))) {
        err << "tavrix: already running" << Qt::endl;
        return 0;
    }
    auto server = std::make_unique<tavrix::clsTavrix>();
    if (!server->created()) {
        err << "tavrix: " << server->startError() << Qt::endl;
        return 1;
    }
    // The server relays its events itself, so that those of one exchange
    // with the radio cross the bus together.
    auto *adaptor = new TavrixAdaptor(server.get());
    QObject::disconnect(server.get(), nullptr, adaptor, nullptr);
    server->relayEventsOn(bus, QLatin1String(tavrix::clsTavrix::ObjectPath));

    platform::BusServerHost host(bus);
    auto end = [&server] {
        server.reset();
        QCoreApplication::quit();
    };
    QObject::connect(&host, &platform::BusServerHost::lastClientGone, &app, end);
    QObject::connect(&host, &platform::BusServerHost::connectionLost, &app, end);
    // The program reaches the server on a socket of its own, its traffic
    // sparing the bus daemon; the events go on the bus only while a client
    // there holds the server.
    // (The server, and its relay with it, may already have ended.)
    const auto relay = [&server] { return server ? server->eventRelay() : nullptr; };
    relay()->setOnBus(false);
    QObject::connect(&host, &platform::BusServerHost::busClientsChanged, &app, [relay](bool any) {
        if (auto *r = relay())
            r->setOnBus(any);
    });
    QObject::connect(&host, &platform::BusServerHost::peerConnected, &app,
                     [relay](const QDBusConnection &peer) {
                         if (auto *r = relay())
                             r->addPeer(peer);
                     });
    QObject::connect(&host, &platform::BusServerHost::peerGone, &app, [relay](const QString &peer) {
        if (auto *r = relay())
            r->removePeer(peer);
    });
    // A peer's lane carries its events and the signal-level request of each
    // poll in the window thread, sparing both sides the bus threads.
    host.setLaneRequests({QStringLiteral("GetSignalLevel")});
    QObject::connect(&host, &platform::BusServerHost::laneOpened, &app,
                     [relay](const QString &peer, platform::LaneEnd *lane) {
                         if (auto *r = relay())
                             r->addLane(peer, lane);
                     });
    QObject::connect(&host, &platform::BusServerHost::laneClosed, &app,
                     [relay](const QString &peer) {
                         if (auto *r = relay())
                             r->removeLane(peer);
                     });
    QObject::connect(&host, &platform::BusServerHost::laneTrouble, &app,
                     [&server, &err](const QString &why) {
                         err << "tavrix: " << why << Qt::endl;
                         if (server)
                             server->WriteRigLog(why);
                     });
    QString error;
    // Without a private socket the bus alone carries the clients.
    if (!host.listenForPeers(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation),
                             QLatin1String(tavrix::clsTavrix::ObjectPath), server.get(), &error))
        err << "tavrix: " << error << Qt::endl;
    if (!host.publish(QLatin1String(tavrix::clsTavrix::ServiceName),
                      QLatin1String(tavrix::clsTavrix::ObjectPath), server.get(), &error)) {
        err << "tavrix: " << error << Qt::endl;
        return 2;
    }
    return app.exec();
}
