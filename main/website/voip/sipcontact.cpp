/*
 * Finds the local address that faces a peer, writes the station's own Contact from it, and reads
 * hosts and ports back out of SIP addresses. Text that does not match comes back as a null address
 * or port 0 rather than as an error, so callers test for those.
 */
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
        // Qt hands the IPv4 address over in host byte order, while the socket structure wants
        // network order. The IPv6 bytes below are in network order already.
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
    // Stays null when connect or getsockname fails, which is how "no route" reaches the caller.
    QHostAddress local;
    sockaddr_storage from{};
    socklen_t fromSize = sizeof from;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), toSize) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&from), &fromSize) == 0)
        local.setAddress(reinterpret_cast<sockaddr *>(&from));
    ::close(fd);
    // An IPv6 scope would show up as "%..." in the address text, and it means something on this
    // computer only.
    local.setScopeId({});
    return local;
}

QString SipUserPart(const QString &user)
{
    // RFC 3261's unreserved characters stand as they are; the rest is
    // escaped, so a user part cannot end the address or add parameters.
    static const QByteArray keep = QByteArrayLiteral("-_.!~*'()");
    QString out;
    for (const char byte : user.toUtf8()) {
        // UTF-8 bytes above 127 can be negative as plain char; unsigned, they give two hex digits
        // each, so "é" becomes "%C3%A9".
        const auto c = uchar(byte);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
            keep.contains(char(c)))
            out += QLatin1Char(char(c));
        else
            out += QLatin1Char('%') + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

QString ContactHeader(const QString &extension, const QHostAddress &host, quint16 port, bool tcp)
{
    const QString user = SipUserPart(extension.isEmpty() ? ContactUserFallback : extension);
    const QString h = host.protocol() == QAbstractSocket::IPv6Protocol
                          ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                          : host.toString();
    // Pieced together: a "%1" in the user or the address stays as it is.
    return QStringLiteral("<sip:") + user + QLatin1Char('@') + h + QLatin1Char(':') +
           QString::number(port) + (tcp ? QStringLiteral(";transport=tcp") : QString()) +
           QLatin1Char('>');
}

QHostAddress SipUriAddress(const QString &uri)
{
    // The user part is optional and a bracketed host is tried first, since its colons would
    // otherwise end the match. A host name matches too, but QHostAddress then reads it as null.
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
    // For ::1 and port 0 this gives "sip:[::1]:5060;maddr=::1": brackets in the host, none in
    // maddr.
    return QStringLiteral("sip:[%1]:%2;maddr=%1")
        .arg(peer.toString(), QString::number(port ? port : 5060));
}

} // namespace velorin::voip
