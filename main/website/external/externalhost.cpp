#include "main/website/external/externalhost.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QTimer>

namespace velorin::external {

namespace {
const QString OwnPath = QStringLiteral("/External");
const QString FactoryPath = QStringLiteral("/ExternalFactory");
constexpr auto Exported = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                          QDBusConnection::ExportAllProperties;
} // namespace

ExternalHost::ExternalHost(Globals &g, std::shared_ptr<const ExternalPorts> ports,
                           QTimer *timerForExt, QObject *parent)
    : QObject(parent), m_g(g), m_ports(std::move(ports)), m_timerForExt(timerForExt),
      m_run(new QTimer(this))
{
    m_run->setInterval(500);
    m_run->start();
    m_own = new External(m_g, m_ports, m_timerForExt, false, this, m_run);
    m_own->setObjectName(QStringLiteral("External"));
    m_own->setDeliveryRule([this] { return heldCount() == 0; });
    updateAlive();
}

ExternalHost::~ExternalHost()
{
    for (const Held &h : m_held)
        delete h.object.data();
    m_held.clear();
    if (m_bus) {
        m_bus->unregisterObject(OwnPath);
        m_bus->unregisterObject(FactoryPath);
    }
    delete m_own;
    m_own = nullptr;
    m_g.ExternalPresent = false;
}

bool ExternalHost::publish(QDBusConnection bus)
{
    if (!bus.isConnected())
        return false;
    m_bus = bus;
    const bool own = bus.registerObject(OwnPath, m_own, Exported);
    const bool factory = bus.registerObject(FactoryPath, this, QDBusConnection::ExportAllSlots);
    if (!own || !factory)
        DebugTrace(QStringLiteral("External not available: ") + bus.lastError().message());
    return own && factory;
}

int ExternalHost::heldCount() const
{
    int n = 0;
    for (const Held &h : m_held)
        n += h.object ? 1 : 0;
    return n;
}

void ExternalHost::updateAlive()
{
    m_g.ExternalPresent = !m_g.ShuttingDown && (m_own || heldCount() > 0);
}

int ExternalHost::heldBy(const QString &busOwner) const
{
    int n = 0;
    for (const Held &h : m_held)
        n += h.object && h.owner == busOwner ? 1 : 0;
    return n;
}

External *ExternalHost::create(const QString &busOwner)
{
    // Each object costs a tick's work and its signals: a client may not
    // make them without end.
    if (!busOwner.isEmpty() && heldBy(busOwner) >= MaxObjectsPerCaller)
        return nullptr;
    auto *object = new External(m_g, m_ports, m_timerForExt, true, this, m_run);
    const QString path = QStringLiteral("/External/%1").arg(m_next++);
    object->setObjectName(QStringLiteral("External%1").arg(m_next - 1));
    m_held.append({object, busOwner, path});
    if (m_bus && !busOwner.isEmpty()) {
        m_bus->registerObject(path, object, Exported);
        auto *watcher = new QDBusServiceWatcher(
            busOwner, *m_bus, QDBusServiceWatcher::WatchForUnregistration, object);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this, object] { release(object); });
    }
    updateAlive();
    return object;
}

void ExternalHost::release(External *object)
{
    for (qsizetype i = 0; i < m_held.size(); ++i) {
        if (m_held[i].object != object)
            continue;
        if (m_bus)
            m_bus->unregisterObject(m_held[i].path);
        m_held.removeAt(i);
        // Its owner may still be in the middle of a call on it.
        object->deleteLater();
        break;
    }
    updateAlive();
    if (heldCount() == 0 && !m_own)
        m_g.ExternalPresent = false;
}

QDBusObjectPath ExternalHost::Create()
{
    const QString owner = calledFromDBus() ? message().service() : QString();
    External *object = create(owner);
    if (!object) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::LimitsExceeded,
                           QStringLiteral("At most %1 External objects per program.")
                               .arg(MaxObjectsPerCaller));
        return {};
    }
    for (const Held &h : m_held)
        if (h.object == object)
            return QDBusObjectPath(h.path);
    return {};
}

bool ExternalHost::Release(const QDBusObjectPath &path)
{
    const QString caller = calledFromDBus() ? message().service() : QString();
    for (const Held &h : m_held)
        if (h.path == path.path() && h.owner == caller) {
            release(h.object);
            return true;
        }
    return false;
}

} // namespace velorin::external
