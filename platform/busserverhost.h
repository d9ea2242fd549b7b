#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QSet>
#include <QString>

class QDBusServiceWatcher;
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

// Publishes a server object on the session bus and counts the client
// processes that hold it. Clients call Attach when they create their shared
// instance and Release when they let it go; a client that disappears from the
// bus counts as released. When the last client has gone the host reports it,
// and the server program ends.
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

    // How long a freshly published server waits for its first client. A
    // client that started it and went away before Attach leaves none.
    void setFirstClientWait(int ms);

    // Registers `server` (with its adaptors) at `objectPath`, this host at
    // HostPath and finally the service name. False, with `error` filled, when
    // any step fails (for example when another process owns the name).
    bool publish(const QString &service, const QString &objectPath, QObject *server,
                 QString *error);

    int clientCount() const { return int(m_clients.size()); }

public Q_SLOTS:
    Q_SCRIPTABLE void Attach();
    Q_SCRIPTABLE void Release();
    // A new main program closes a server left from an earlier run: it ends at
    // once when no live client holds it, else with its last client.
    Q_SCRIPTABLE void Close();

Q_SIGNALS:
    void lastClientGone();
    // The bus connection itself dropped: the server cannot be reached again.
    void connectionLost();

private Q_SLOTS:
    void busDisconnected();

private:
    void forget(const QString &client);
    void checkStillThere(const QString &client);
    void checkConnection();
    void end();

    QDBusConnection m_connection;
    QDBusServiceWatcher *m_watcher;
    QSet<QString> m_clients;
    QTimer *m_firstClient;
    QTimer *m_connectionCheck;
    bool m_lost = false;
    // Once the last client has gone the program is on its way out: an Attach
    // queued behind that Release must not be told it holds a server.
    bool m_ending = false;
};

} // namespace platform
