/*
 * Joins a proxy to the socket end that runs beside its D-Bus connection. Incoming messages are
 * delivered on the proxy as signals, and what cannot be delivered is traced and dropped. In the
 * other direction, callers find the lane with `of` and hand it a request with `ask`; a null or
 * false result tells them to use the bus instead.
 */
#include "main/radio/serverlane.h"

#include "main/core/tracelog.h"
#include "platform/peerlane.h"

#include <QDBusAbstractInterface>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QPointer>

namespace velorin::radio {

ServerLane::ServerLane(QDBusAbstractInterface &proxy, std::unique_ptr<QLocalSocket> socket,
                       QStringList requests, QString service)
    : QObject(&proxy), m_proxy(proxy),
      m_end(std::make_unique<::platform::LaneEnd>(std::move(socket))),
      m_requests(std::move(requests)), m_service(std::move(service))
{
    // `of` finds the lane by this name, so both must stay the same.
    setObjectName(QStringLiteral("ServerLane"));
    connect(
        m_end.get(), &::platform::LaneEnd::arrived, this,
        [this](const QList<::platform::LaneMessage> &events) {
            // A receiver may let the proxy, and this lane with it, go.
            const QPointer<QObject> alive(this);
            for (const ::platform::LaneMessage &event : events) {
                QString why;
                if (!::platform::DeliverLaneMessage(m_proxy, event, QMetaMethod::Signal, {}, &why))
                    TraceAlways(QStringLiteral("Dropped on the lane of ") + m_service +
                                QStringLiteral(": ") + why + QLatin1Char('.'));
                // Once the proxy is gone m_proxy dangles, so the remaining events must not be
                // delivered.
                if (!alive)
                    return;
            }
        });
    connect(m_end.get(), &::platform::LaneEnd::dropped, this, [this](const QString &why) {
        TraceAlways(QStringLiteral("Dropped on the lane of ") + m_service + QStringLiteral(": ") +
                    why + QLatin1Char('.'));
    });
}

// Defined here because the header only declares LaneEnd, and unique_ptr needs the full type to
// delete it.
ServerLane::~ServerLane() = default;

ServerLane *ServerLane::of(const QObject &proxy)
{
    auto *lane =
        proxy.findChild<ServerLane *>(QStringLiteral("ServerLane"), Qt::FindDirectChildrenOnly);
    return lane && lane->m_end->isOpen() ? lane : nullptr;
}

bool ServerLane::ask(const QString &member)
{
    // A member outside the list is refused before anything is sent.
    return m_requests.contains(member) && m_end->send({{member, {}}});
}

} // namespace velorin::radio
