#pragma once

#include <QByteArray>

namespace velorin::netservers {

// True when a routing table in the kernel's text form (/proc/net/route or
// /proc/net/ipv6_route) holds a default route on an interface that is up.
bool HasDefaultRoute(const QByteArray &ipv4Table, const QByteArray &ipv6Table);

// Whether this computer can reach the internet as far as is known: the
// network information backend when it knows, otherwise a default route.
bool InternetReachable();

} // namespace velorin::netservers
