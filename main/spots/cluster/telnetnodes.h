#pragma once

#include "main/core/telnetport.h"

#include <QString>
#include <array>
#include <optional>

namespace velorin::cluster {

// One telnet cluster node of the node list, with what its check-in needs.
struct TelnetNodeEntry
{
    QString name;
    QString host;
    QString port; // as written; see TelnetPortNumber (main/core/telnetport.h)
    QString loginPrompt;
    QString login;
    QString passwordPrompt;
    QString password;
    bool operator==(const TelnetNodeEntry &) const = default;
};

// Nodes A to D (index 0 to 3).
using TelnetNodeTable = std::array<TelnetNodeEntry, 4>;

// The node list "TelnetURL": four entries "host|port@name^", then optional
// blocks of login prompts ("{{" .. "#"), logins ("??" .. "!"), password
// prompts ("++" .. "~") and passwords ("``" .. "%"), the k-th value of each
// belonging to node k. Without any "^", the short form "host|port" of one
// node without check-in.
//
// A last record left without its "^" ends the list for the Telnet window;
// the Spots Settings page reads that same record again for each node after
// it, as the stored list always did there.
enum class OpenLastRecord { EndsList, Repeats };
TelnetNodeTable ParseTelnetNodeList(const QString &telnetUrl, const QString &myCall,
                                    OpenLastRecord openLast = OpenLastRecord::EndsList);

// The node of "TelnetCurrentURL" (1 to 4); nothing for any other number.
std::optional<TelnetNodeEntry> CurrentTelnetNode(const TelnetNodeTable &table, int current);

// The node list with every password left out, for traces.
QString TelnetListForTrace(const QString &telnetUrl);

// What a report of the web server's telnet link says. Its state names
// ("Connecting", "Closed", ...) and any error change the connection; while
// the link is up, any other text is a notice (a line given up) that leaves it
// as it is.
enum class TelnetReport { Connected, Error, Closing, Closed, NotConnected, Notice };
TelnetReport ReadTelnetReport(const QString &message, bool linkUp);

} // namespace velorin::cluster
