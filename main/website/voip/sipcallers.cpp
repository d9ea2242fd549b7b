/*
 * Decides whose SIP requests the station takes and which local address it listens on, both from
 * one CallerPolicy. The setting's text becomes the policy's subnets, while the account's extension
 * and domain supply the registrar side. With a registrar the subnets count for neither decision.
 * The functions keep no state between calls.
 */
#include "main/website/voip/sipcallers.h"

#include "main/website/voip/sipcontact.h"

#include <QRegularExpression>

namespace velorin::voip {

namespace {

// An IPv4 peer reached over an IPv6 socket shows as ::ffff:a.b.c.d.
QHostAddress Plain(const QHostAddress &a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4) : a;
}

} // namespace

CallerPolicy::CallerPolicy() : allowed(ParseAllowedAddresses(AllowedCallersDefault)) {}

bool CallerAllowed(const CallerPolicy &policy, const QHostAddress &source, const QString &fromUser)
{
    const QHostAddress from = Plain(source);
    if (from.isNull())
        return false;
    if (policy.registrar) {
        bool viaRegistrar = false;
        for (const QHostAddress &r : policy.registrarAddresses)
            viaRegistrar = viaRegistrar || Plain(r) == from;
        // Both must hold. A registrar whose name did not resolve leaves the list empty, so then
        // nobody is let in.
        return viaRegistrar && policy.ownExtensions.contains(fromUser);
    }
    for (const Subnet &s : policy.allowed)
        if (from.isInSubnet(s))
            return true;
    return false;
}

ListenRoute ListenAddress(const CallerPolicy &policy)
{
    // The order is the preference, as the first peer with a route wins: registrar IPv4, other
    // registrar addresses, then the allowed list if there is no registrar.
    QList<QHostAddress> towards;
    for (const QHostAddress &r : policy.registrarAddresses)
        if (Plain(r).protocol() == QAbstractSocket::IPv4Protocol)
            towards << Plain(r);
    for (const QHostAddress &r : policy.registrarAddresses)
        if (Plain(r).protocol() != QAbstractSocket::IPv4Protocol)
            towards << r;
    if (!policy.registrar)
        for (const Subnet &s : policy.allowed)
            towards << s.first;
    for (const QHostAddress &peer : towards)
        if (const QHostAddress local = LocalAddressTowards(peer); !local.isNull())
            return {local, peer};
    return {};
}

QList<Subnet> ParseAllowedAddresses(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    QList<Subnet> list;
    for (const QString &item : text.split(separators, Qt::SkipEmptyParts)) {
        Subnet s = QHostAddress::parseSubnet(item);
        if (s.first.isNull()) {
            const QHostAddress one(item);
            if (one.isNull())
                continue;
            // A plain address covers that single host, hence the full prefix length.
            s = {one, one.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32};
        }
        list << s;
    }
    return list;
}

std::optional<qint64> ExtensionNumber(const QString &extension)
{
    if (extension.isEmpty() || extension.size() > MaxExtensionDigits)
        return std::nullopt;
    qint64 n = 0;
    for (const QChar c : extension) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

QStringList OwnPeerExtensions(const QString &extension, bool remote)
{
    const std::optional<qint64> number = ExtensionNumber(extension);
    if (!number)
        return {};
    const qint64 n = *number;
    // A home station on 1000 hears from 1001 and 1002; its remote station on 1002 hears from 1001
    // and 1000.
    return remote ? QStringList{QString::number(n - 1), QString::number(n - 2)}
                  : QStringList{QString::number(n + 1), QString::number(n + 2)};
}

QString SipDomainHost(const QString &domain)
{
    QString d = domain.trimmed();
    if (d.startsWith(QLatin1String("sip:"), Qt::CaseInsensitive))
        d = d.mid(4);
    d = d.section(QLatin1Char(';'), 0, 0);
    if (d.startsWith(QLatin1Char('['))) {
        // In "[::1]:5062" the bracket closes at index 4, which leaves "::1". An unclosed bracket
        // gives an empty host.
        const qsizetype end = d.indexOf(QLatin1Char(']'));
        return end > 0 ? d.mid(1, end - 1) : QString();
    }
    // A bare IPv6 address has more than one ":"; a name or IPv4 one port.
    if (d.count(QLatin1Char(':')) > 1)
        return d;
    return d.section(QLatin1Char(':'), 0, 0);
}

} // namespace velorin::voip
