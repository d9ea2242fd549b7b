/*
 * Runs a D-Bus server program from publishing its object to taking it off the bus again. Three
 * things end the event loop: the last client leaving, the loss of the bus, and SIGTERM or SIGINT,
 * which reach the loop through a socket pair.
 */
#include "netservers/common/serverprocess.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QSocketNotifier>

#include "platform/busserverhost.h"

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace velorin::netservers {

namespace {
// Global because a signal handler gets no context: the handler writes to end 0 and the event loop
// reads from end 1.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // Only async-signal-safe calls may run here. write() is one, QCoreApplication::quit() is not,
    // so the byte wakes the loop and the loop quits.
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}
} // namespace

void NameServerProgram(const QString &name, const QString &version)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationName(name);
    QCoreApplication::setApplicationVersion(version);
}

int RunBusServer(QObject *object, const QString &service, const QString &path)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "%s: no session bus: %s\n", qPrintable(service),
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // An early check for a clear message; a name taken after it still makes publish() fail, with
    // the same exit code 2.
    if (bus.interface() && bus.interface()->isServiceRegistered(service).value()) {
        std::fprintf(stderr, "%s: the service is already running\n", qPrintable(service));
        return 2;
    }
    // The clients hold the server; it ends when the last one lets go.
    platform::BusServerHost host(bus);
    QObject::connect(&host, &platform::BusServerHost::lastClientGone, qApp,
                     &QCoreApplication::quit);
    QObject::connect(&host, &platform::BusServerHost::connectionLost, qApp,
                     &QCoreApplication::quit);
    QString error;
    if (!host.publish(service, path, object, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(service), qPrintable(error));
        return 2;
    }

    // The handlers go in only once the pair exists; without it both signals keep their previous
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, object);
        QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
            char byte = 0;
            [[maybe_unused]] const auto got = ::read(g_signalPipe[1], &byte, 1);
            QCoreApplication::quit();
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    const int code = QCoreApplication::exec();
    // The name goes first, so that clients no longer find the service while its objects are being
    // removed.
    bus.unregisterService(service);
    bus.unregisterObject(path);
    bus.unregisterObject(QLatin1String(platform::BusServerHost::HostPath));
    return code;
}

} // namespace velorin::netservers
