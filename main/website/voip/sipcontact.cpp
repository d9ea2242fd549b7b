#include "main/website/voip/sipcontact.h"

#include <QRegularExpression>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velorin::voip {

QHostAddress LocalAddressTowards(const QHostAddress &peer)
{
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    // A connected UDP socket sends nothing: the kernel only picks the route.
    const int fd = ::socket(v4 ? AF_INET : AF_INET6, SOCK_DGRAM, 0);
    if (fd < 0)
        return {};
    sockaddr_storage to{};
    socklen_t toSize = 0;
    if (v4) {
        auto *a = reinterpret_cast<sockaddr_in *>(&to);
        a->sin_family = AF_INET;
        a->sin_port = htons(9);
        a->sin_addr.s_addr = htonl(ip4);
        toSize = sizeof(sockaddr_in);
    } else {
        auto *a = reinterpret_cast<sockaddr_in6 *>(&to);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(9);
        const Q_IPV6ADDR ip6 = peer.toIPv6Address();
        memcpy(&a->sin6_addr, &ip6, sizeof ip6);
        a->sin6_scope_id = peer.scopeId().toUInt();
        toSize = sizeof(sockaddr_in6);
    }
    QHostAddress local;
    sockaddr_storage from{};
    socklen_t fromSize = sizeof from;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), toSize) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&from), &fromSize) == 0)
        local.setAddress(reinterpret_cast<sockaddr *>(&from));
    ::close(fd);
    local.setScopeId({});
    return local;
}

QString ContactHeader(const QString &extension, const QHostAddress &host, quint16 port, bool tcp)
{
    const QString user = extension.isEmpty() ? ContactUserFallback : extension;
    const QString h = host.protocol() == QAbstractSocket::IPv6Protocol
                          ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                          : host.toString();
    return QStringLiteral("<sip:%1@%2:%3%4>")
        .arg(user, h)
        .arg(port)
        .arg(tcp ? QStringLiteral(";transport=tcp") : QString());
}

QHostAddress SipUriAddress(const QString &uri)
{
    static const QRegularExpression host(
        QStringLiteral("^sips?:(?:[^@]*@)?(\\[[^\\]]+\\]|[^:;>?]+)"));
    const auto hit = host.match(uri.trimmed());
    if (!hit.hasMatch())
        return {};
    QString h = hit.captured(1);
    if (h.startsWith(QLatin1Char('[')))
        h = h.mid(1, h.size() - 2);
    return QHostAddress(h);
}

quint16 SipUriPort(const QString &uri)
{
    static const QRegularExpression port(
        QStringLiteral("^sips?:(?:[^@]*@)?(?:\\[[^\\]]+\\]|[^:;>?]+):(\\d+)"));
    const auto hit = port.match(uri.trimmed());
    return hit.hasMatch() ? quint16(hit.captured(1).toUInt()) : 0;
}

QString Ipv6NextHop(const QHostAddress &peer, quint16 port)
{
    if (peer.protocol() != QAbstractSocket::IPv6Protocol)
        return {};
    return QStringLiteral("sip:[%1]:%2;maddr=%1").arg(peer.toString()).arg(port ? port : 5060);
}

} // namespace velorin::voip
