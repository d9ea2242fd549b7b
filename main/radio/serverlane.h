#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QDBusAbstractInterface;
class QLocalSocket;

namespace platform {
class LaneEnd;
}

namespace velorin::radio {

// A server proxy's lane beside its private connection: the server's events
// come on it and reach the proxy's receivers as the proxy's own signals, in
// the window thread; the no-reply requests the server named go on it. It
// lives and dies with the proxy.
class ServerLane : public QObject
{
    Q_OBJECT
public:
    ServerLane(QDBusAbstractInterface &proxy, std::unique_ptr<QLocalSocket> socket,
               QStringList requests, QString service);
    ~ServerLane() override;

    // The open lane of `proxy`; none when it has none or it closed.
    static ServerLane *of(const QObject &proxy);

    // Sends the request on the lane; false when the lane does not carry it.
    bool ask(const QString &member);
    ::platform::LaneEnd &end() const { return *m_end; }

private:
    QDBusAbstractInterface &m_proxy;
    std::unique_ptr<::platform::LaneEnd> m_end;
    const QStringList m_requests;
    const QString m_service;
};

} // namespace velorin::radio
