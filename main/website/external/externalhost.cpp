/*
 * Keeps one built-in object and a list of objects made for outside programs, and ties the latter
 * to the bus connections that asked for them. Create asks the bus for the caller's process and
 * then has create make, register and watch the object; release, reached through Release or a
 * vanished connection, takes it off again. create and release both end in updateAlive, which
 * refreshes the alive state and the shared 500 ms timer. publish has to come before a bus caller's
 * create, since without a stored bus an object is neither registered nor watched.
 */
#include "main/website/external/externalhost.h"

#include "main/core/eventloopturn.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "platform/busserverhost.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMetaClassInfo>
#include <QTimer>

namespace velorin::external {

namespace {
const QString OwnPath = QStringLiteral("/External");
const QString FactoryPath = QStringLiteral("/ExternalFactory");
constexpr auto Exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                          QDBusConnection::ExportAllProperties;
} // namespace

ExternalHost::ExternalHost(Globals &g, std::shared_ptr<ExternalPorts> ports, QTimer *timerForExt,
                           QObject *parent)
    : QObject(parent), m_g(g), m_ports(std::move(ports)), m_timerForExt(timerForExt),
      m_run(new QTimer(this))
{
    // The timer gets its interval here but is not started; followListeners does that once someone
    // listens.
    m_run->setInterval(500);
    m_own = new External(m_g, m_ports, m_timerForExt, false, this, m_run);
    m_own->setObjectName(QStringLiteral("External"));
    m_own->setDeliveryHost(this);
    updateAlive();
    // A program's first call comes in on the bus: the tick follows it.
    AfterEachEventLoopTurn(this, [this] { followListeners(); });
}

// Objects are deleted at once here, not through deleteLater as in release. An entry whose object
// is already gone holds null, which closeOnBus skips and delete accepts.
ExternalHost::~ExternalHost()
{
    for (const Held &h : m_held) {
        closeOnBus(h.object, h.path);
        delete h.object.data();
    }
    m_held.clear();
    closeOnBus(m_own, OwnPath);
    if (m_bus)
        m_bus->unregisterObject(FactoryPath);
    delete m_own;
    m_own = nullptr;
    m_g.Externals.follow(false);
}

bool ExternalHost::publish(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    m_bus = bus;
    // Both registrations are tried even when the first fails, so one path may be served although
    // the answer is false.
    const bool own = bus.registerObject(OwnPath, m_own, Exported);
    const bool factory = bus.registerObject(FactoryPath, this, QDBusConnection::ExportAllSlots);
    if (!own || !factory)
        DebugTrace(QStringLiteral("External not available: ") + bus.lastError().message());
    return own && factory;
}

// An object deleted elsewhere leaves its entry in the list with a null pointer, so live pointers
// are counted, not entries.
int ExternalHost::heldCount() const
{
    int n = 0;
    for (const Held &h : m_held)
        n += h.object ? 1 : 0;
    return n;
}

void ExternalHost::passSpotLines(const QString &lines)
{
    // New entries are appended, so the first live one is the oldest; the return keeps the lines
    // from going out twice.
    for (const Held &h : m_held) {
        if (h.object) {
            h.object->sendSpotLines(lines);
            return;
        }
    }
    if (m_own)
        m_own->sendSpotLines(lines);
}

void ExternalHost::updateAlive()
{
    // Shutting down turns this off even while objects still live.
    m_g.Externals.follow(!m_g.ShuttingDown && (m_own || heldCount() > 0));
    followListeners();
}

void ExternalHost::followListeners()
{
    const bool listening = heldCount() > 0 || (m_own && m_own->called());
    // Starting a running QTimer begins its interval anew. As this runs after each turn of the
    // event loop, an unconditional start could keep the 500 ms from ever running out.
    if (listening == m_run->isActive())
        return;
    if (listening)
        m_run->start();
    else
        m_run->stop();
}

int ExternalHost::heldBy(const QString &holder) const
{
    int n = 0;
    for (const Held &h : m_held)
        n += h.object && h.holder == holder ? 1 : 0;
    return n;
}

External *ExternalHost::create(const QString &busOwner, const QString &holder)
{
    // Each object costs a tick's work and its signals: no program, however
    // many connections it opens, may make them without end.
    const QString by = holder.isEmpty() ? busOwner : holder;
    // The limits hold for bus callers; an empty busOwner passes them. Objects count by process:
    // one that holds 3 over one connection and 1 over another has 4, and its next request gets
    // null.
    if (!busOwner.isEmpty() && (heldBy(by) >= MaxObjectsPerCaller || heldCount() >= MaxObjects))
        return nullptr;
    auto *object = new External(m_g, m_ports, m_timerForExt, true, this, m_run);
    // A new listener hears the radio as it is now, not at its next change.
    if (m_timerForExt)
        m_timerForExt->start();
    // The number moves on with each object and is not taken back on release, so the first is
    // /External/1 and a later one does not inherit the path of an object that has ended.
    const QString path = QStringLiteral("/External/%1").arg(m_next++);
    object->setObjectName(QStringLiteral("External%1").arg(m_next - 1));
    m_held.append({object, busOwner, by, path});
    if (m_bus && !busOwner.isEmpty()) {
        m_bus->registerObject(path, object, Exported);
        // The watcher is a child of the object and goes with it. Because release merely schedules
        // that deletion, the watcher is not destroyed inside its own signal.
        auto *watcher = new QDBusServiceWatcher(
            busOwner, *m_bus, QDBusServiceWatcher::WatchForUnregistration, object);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this, object] { release(object); });
        // The caller may have left before the watcher was armed.
        platform::WhenNameHasNoOwner(*m_bus, busOwner, object, [this, object] { release(object); });
    }
    updateAlive();
    return object;
}

// Harmless to call twice for one object, as the watcher and the owner check may both do: the
// pointer is just compared until an entry matches, and the second call finds none.
void ExternalHost::release(External *object)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held[i].object != object)
            continue;
        closeOnBus(object, m_held[i].path);
        // Leaving the list at once frees the caller's place under the limits, though the object
        // itself lives until the event loop deletes it.
        m_held.removeAt(i);
        // Its owner may still be in the middle of a call on it.
        object->deleteLater();
        break;
    }
    updateAlive();
    if (heldCount() == 0 && !m_own)
        m_g.Externals.follow(false);
}

void ExternalHost::closeOnBus(External *object, const QString &path)
{
    if (!object)
        return;
    if (m_bus) {
        // The bus relays an object's signals later, from its own thread, and
        // only while the object is still registered: the closing event goes
        // out as a message of its own, after which the object leaves.
        m_bus->unregisterObject(path);
        // The interface name is read from External's class info, so the hand-made message carries
        // the name declared there.
        const QMetaObject &meta = External::staticMetaObject;
        m_bus->send(QDBusMessage::createSignal(
            path,
            QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value()),
            QStringLiteral("VelorinClosing")));
    }
    object->close();
}

QString ExternalHost::pathOf(const External *object) const
{
    for (const Held &h : m_held)
        if (h.object == object)
            return h.path;
    return {};
}

QDBusObjectPath ExternalHost::Create()
{
    // A call from inside the process gives no owner, so no limit applies and the path can be
    // returned directly.
    if (!calledFromDBus())
        return QDBusObjectPath(pathOf(create()));
    // The process behind the connection, asked of the bus without waiting.
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    // From here the returned value is not sent; the answer goes out in the lambda. The message and
    // connection are copied because they belong to the call being handled, which is over by then.
    setDelayedReply(true);
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"));
    ask << call.service();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [this, call, bus](QDBusPendingCallWatcher *w) mutable {
            w->deleteLater();
            const QDBusPendingReply<uint> pid = *w;
            if (pid.isError() &&
                pid.error().name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
                return; // the caller left meanwhile
            // If the bus cannot tell the process, the connection's own name stands in, and the
            // limit then counts per connection.
            const QString holder = pid.isValid()
                                       ? QStringLiteral("pid ") + QString::number(pid.value())
                                       : call.service();
            External *object = create(call.service(), holder);
            if (!object) {
                bus.send(call.createErrorReply(
                    QDBusError::LimitsExceeded,
                    QStringLiteral("At most %1 External objects per program, %2 in all.")
                        .arg(QString::number(MaxObjectsPerCaller), QString::number(MaxObjects))));
                return;
            }
            bus.send(call.createReply(QVariant::fromValue(QDBusObjectPath(pathOf(object)))));
        });
    return {};
}

bool ExternalHost::Release(const QDBusObjectPath &path)
{
    // Path and owner must both match, so a program cannot end another's object. The built-in
    // object is not in the list and cannot be ended this way.
    const QString caller = calledFromDBus() ? message().service() : QString();
    for (const Held &h : m_held)
        if (h.path == path.path() && h.owner == caller) {
            // release removes the entry from the list this loop walks, so the loop must be left
            // right after it.
            release(h.object);
            return true;
        }
    return false;
}

} // namespace velorin::external
