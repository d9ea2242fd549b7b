#pragma once

#include <QHostAddress>
#include <QString>

namespace velorin::voip {

// The user part of our Contact when the account has no extension.
inline const QString ContactUserFallback = QStringLiteral("velorin");

// This computer's address the system would send from to reach `peer`
// (same family); null when there is no route.
QHostAddress LocalAddressTowards(const QHostAddress &peer);

// "<sip:user@host:port>" (IPv6 hosts in brackets, ";transport=tcp" over
// TCP); the user is the extension, else the fallback name.
QString ContactHeader(const QString &extension, const QHostAddress &host, quint16 port, bool tcp);

// The host of a SIP address ("sip:1234@[::1]:5062" gives ::1); null when
// it is a name rather than an address.
QHostAddress SipUriAddress(const QString &uri);

} // namespace velorin::voip
