/*
 * Picks one entry out of the telnet node list and cuts it into host, port and node, and builds the
 * command line for a packet node.
 */
#include "main/mainwindow/statuspaneclick.h"

#include <QStringList>

namespace velorin {

TelnetNode ChooseTelnetNode(const QString &telnetUrl, int telnetCurrentUrl)
{
    TelnetNode n;
    const int index = telnetCurrentUrl >= 2 && telnetCurrentUrl <= 4 ? telnetCurrentUrl : 1;
    n.currentUrl = telnetCurrentUrl == 0 ? 1 : telnetCurrentUrl;
    const QStringList entries = telnetUrl.split(QLatin1Char('^'));
    const QString entry = index - 1 < entries.size() ? entries[index - 1] : QString();
    const qsizetype at = entry.indexOf(QLatin1Char('@'));
    n.node = at >= 0 ? entry.mid(at + 1) : QString();
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    n.host = bar >= 0 ? entry.left(bar) : entry;
    // In "h|23@N" the bar is at 1 and the at sign at 4, so two characters, "23", are the port;
    // without an at sign after the bar, length -1 takes the rest.
    if (bar >= 0)
        n.port = entry.mid(bar + 1, at > bar ? at - bar - 1 : -1);
    return n;
}

QString PacketNodeCommand(const QString &word, const QString &node)
{
    return word + QLatin1Char(' ') + node + QStringLiteral("\n\r");
}

} // namespace velorin
