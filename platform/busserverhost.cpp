#include "platform/busserverhost.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace platform {

namespace {
constexpr int kFirstClientWaitMs = 60000;
// Only a fallback (the bus's word comes at once): slow, so an idle server sleeps.
constexpr int kConnectionCheckMs = 30000;
} // namespace

BusServerHost::BusServerHost(QDBusConnection connection, QObject *parent)
    : QObject(parent), m_connection(connection), m_watcher(new QDBusServiceWatcher(this)),
      m_firstClient(new QTimer(this)), m_connectionCheck(new QTimer(this))
{
    m_watcher->setConnection(m_connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &client) { forget(client); });

    m_firstClient->setSingleShot(true);
    m_firstClient->setInterval(kFirstClientWaitMs);
    connect(m_firstClient, &QTimer::timeout, this, [this] {
        if (m_clients.isEmpty())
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

void BusServerHost::setFirstClientWait(int ms)
{
    m_firstClient->setInterval(ms);
    if (m_firstClient->isActive())
        m_firstClient->start();
}

void BusServerHost::busDisconnected()
{
    if (m_lost)
        return;
    m_lost = true;
    m_connectionCheck->stop();
    Q_EMIT connectionLost();
}

void BusServerHost::checkConnection()
{
    if (!m_connection.isConnected())
        busDisconnected();
}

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
    if (m_clients.isEmpty())
        m_firstClient->start();
    return true;
}

void BusServerHost::Attach()
{
    if (!calledFromDBus())
        return;
    if (m_ending) {
        sendErrorReply(QLatin1String(EndingError), QStringLiteral("The server is ending."));
        return;
    }
    const QString client = message().service();
    if (m_clients.contains(client))
        return;
    m_clients.insert(client);
    m_firstClient->stop();
    m_watcher->addWatchedService(client);
    // A client may have left before its Attach was served: the watcher,
    // added only now, would never hear of it.
    checkStillThere(client);
}

void BusServerHost::checkStillThere(const QString &client)
{
    WhenNameHasNoOwner(m_connection, client, this, [this, client] { forget(client); });
}

void BusServerHost::Release()
{
    if (calledFromDBus())
        forget(message().service());
}

void BusServerHost::Close()
{
    if (m_clients.isEmpty())
        end();
}

void BusServerHost::forget(const QString &client)
{
    if (!m_clients.remove(client))
        return;
    m_watcher->removeWatchedService(client);
    if (m_clients.isEmpty())
        end();
}

void BusServerHost::end()
{
    m_ending = true;
    m_firstClient->stop();
    Q_EMIT lastClientGone();
}

} // namespace platform
