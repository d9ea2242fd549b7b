#pragma once

#include <QString>

namespace velorin {

// One entry of the telnet node list "TelnetURL" (host|port@node^ ×4): the
// entry that "TelnetCurrentURL" names when it is 2, 3 or 4, else the first.
struct TelnetNode
{
    QString host;
    QString port; // as written, between the "|" and the "@"
    QString node;
    int currentUrl = 1; // the number of the entry chosen (0 becomes 1)
};
TelnetNode ChooseTelnetNode(const QString &telnetUrl, int telnetCurrentUrl);

// The line that asks the packet node to connect or disconnect: command word,
// a blank, the node call, a line feed and a carriage return.
QString PacketNodeCommand(const QString &word, const QString &node);

} // namespace velorin
