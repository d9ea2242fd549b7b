#include "platform/busserverhost.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

namespace platform {

BusServerHost::BusServerHost(QDBusConnection connection, QObject *parent)
    : QObject(parent), m_connection(connection), m_watcher(new QDBusServiceWatcher(this))
{
    m_watcher->setConnection(m_connection);
    m_watcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString &client) { forget(client); });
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
    return true;
}

void BusServerHost::Attach()
{
    if (!calledFromDBus())
        return;
    const QString client = message().service();
    if (m_clients.contains(client))
        return;
    m_clients.insert(client);
    m_watcher->addWatchedService(client);
}

void BusServerHost::Release()
{
    if (calledFromDBus())
        forget(message().service());
}

void BusServerHost::Close()
{
    if (m_clients.isEmpty())
        Q_EMIT lastClientGone();
}

void BusServerHost::forget(const QString &client)
{
    if (!m_clients.remove(client))
        return;
    m_watcher->removeWatchedService(client);
    if (m_clients.isEmpty())
        Q_EMIT lastClientGone();
}

} // namespace platform
