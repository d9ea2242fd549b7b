#pragma once

#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::voip {

// The setting that lists who may call a station without a registrar, and
// its default: programs on this computer.
inline const QString AllowedCallersKey = QStringLiteral("VoIPAllowedAddresses");
inline const QString AllowedCallersDefault = QStringLiteral("127.0.0.1 ::1");

using Subnet = QPair<QHostAddress, int>;

// Who the station answers. With a registrar: requests that come from the
// registrar's addresses and name one of the station's own extensions (its
// phone, its home or remote station) as their sender. Without one: any
// caller on an allowed address or subnet.
struct CallerPolicy
{
    bool registrar = false;
    QList<QHostAddress> registrarAddresses; // empty when its name did not resolve
    QStringList ownExtensions;
    QList<Subnet> allowed;

    CallerPolicy();
};

bool CallerAllowed(const CallerPolicy &policy, const QHostAddress &source, const QString &fromUser);

// Where to listen: the address this computer uses towards the registrar
// (its IPv4 addresses first), or towards the first allowed address; and
// the peer address it was found for. Null when none routes.
struct ListenRoute
{
    QHostAddress local, peer;
};
ListenRoute ListenAddress(const CallerPolicy &policy);

// Addresses and subnets ("192.168.1.0/24") separated by blanks, commas or
// semicolons; what does not read is left out.
QList<Subnet> ParseAllowedAddresses(const QString &text);

// An extension's number: ASCII digits only, at most `MaxExtensionDigits`
// of them, so the station's sums on it (the pair two away) never overflow;
// none for anything else.
constexpr int MaxExtensionDigits = 15;
std::optional<qint64> ExtensionNumber(const QString &extension);

// The extensions that call this station through its registrar: the phone
// one above (below on a remote station) and the station at the other end
// of the home-remote pair, two away.
QStringList OwnPeerExtensions(const QString &extension, bool remote);

// The host of a SIP domain ("sip.example.org:5080", "[::1]:5062"), without
// brackets or port.
QString SipDomainHost(const QString &domain);

} // namespace velorin::voip
