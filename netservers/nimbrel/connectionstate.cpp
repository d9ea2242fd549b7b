/*
 * Decides whether the internet looks reachable. Qt's network information backend is asked first;
 * when there is none, or it does not know, the kernel's IPv4 and IPv6 routing tables are searched
 * for a default route.
 */
#include "netservers/nimbrel/connectionstate.h"

#include <QFile>
#include <QList>
#include <QNetworkInformation>

namespace velorin::netservers {

namespace {

// A file that cannot be opened gives empty text, which both table checks read as "no default
// route". The read has a fixed bound because files under /proc do not tell their size.
QByteArray readAll(const char *path)
{
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(1024 * 1024);
}

constexpr unsigned kRouteUp = 0x1;

bool ipv4Default(const QByteArray &table)
{
    const QList<QByteArray> lines = table.split('\n');
    // Starts at 1 because the first line holds the column titles.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        // Iface Destination Gateway Flags RefCnt Use Metric Mask ...
        if (f.size() < 8 || f[0] == "lo")
            continue;
        bool okFlags = false;
        const unsigned flags = f[3].toUInt(&okFlags, 16);
        // Destination and mask must both be zero: a route to the lower half of the address space
        // has a zero destination as well, but not a zero mask. Flags are hexadecimal; "0003" has
        // the up bit set.
        if (f[1] == "00000000" && f[7] == "00000000" && okFlags && (flags & kRouteUp))
            return true;
    }
    return false;
}

bool ipv6Default(const QByteArray &table)
{
    // This table has no title line, so the first line counts too.
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // dest prefixlen src srclen nexthop metric refcnt use flags iface
        if (f.size() < 10 || f[9] == "lo")
            continue;
        bool okFlags = false;
        const unsigned flags = f[8].toUInt(&okFlags, 16);
        // The address is 32 hex digits and the prefix length two. A default route without a next
        // hop is not counted.
        if (f[0] == QByteArray(32, '0') && f[1] == "00" && okFlags && (flags & kRouteUp) &&
            f[4] != QByteArray(32, '0'))
            return true;
    }
    return false;
}

} // namespace

bool HasDefaultRoute(const QByteArray &ipv4Table, const QByteArray &ipv6Table)
{
    return ipv4Default(ipv4Table) || ipv6Default(ipv6Table);
}

bool InternetReachable()
{
    // Loaded once, on the first call; later calls reuse the result.
    static const bool backend = QNetworkInformation::loadDefaultBackend();
    if (backend) {
        if (const QNetworkInformation *info = QNetworkInformation::instance()) {
            switch (info->reachability()) {
            case QNetworkInformation::Reachability::Online:
                return true;
            // A network that ends at the local link or the site does not count as internet, and
            // the routing tables are not asked for a second opinion.
            case QNetworkInformation::Reachability::Disconnected:
            case QNetworkInformation::Reachability::Local:
            case QNetworkInformation::Reachability::Site:
                return false;
            case QNetworkInformation::Reachability::Unknown:
                break;
            }
        }
    }
    return HasDefaultRoute(readAll("/proc/net/route"), readAll("/proc/net/ipv6_route"));
}

} // namespace velorin::netservers
