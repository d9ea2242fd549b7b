#pragma once

#include <QHostAddress>
#include <QString>

namespace velorin::voip {

// The user part of our Contact when the account has no extension.
inline const QString ContactUserFallback = QStringLiteral("velorin");

// This computer's address the system would send from to reach `peer`
// (same family); null when there is no route.
QHostAddress LocalAddressTowards(const QHostAddress &peer);

// The user part of a SIP address, escaped.
QString SipUserPart(const QString &user);

// "<sip:user@host:port>" (IPv6 hosts in brackets, ";transport=tcp" over
// TCP); the user is the extension, else the fallback name.
QString ContactHeader(const QString &extension, const QHostAddress &host, quint16 port, bool tcp);

// The host of a SIP address ("sip:1234@[::1]:5062" gives ::1); null when
// it is a name rather than an address.
QHostAddress SipUriAddress(const QString &uri);
// Its port; 0 when it names none.
quint16 SipUriPort(const QString &uri);

// The next hop to give the stack for a peer on an IPv6 address: the stack
// picks its socket by the family of a bare "maddr" (a bracketed host reads
// as no address and gets the IPv4 socket). Empty for IPv4 peers and names.
QString Ipv6NextHop(const QHostAddress &peer, quint16 port);

} // namespace velorin::voip
