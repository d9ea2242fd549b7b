#pragma once

#include "main/core/globals.h"

#include <QString>

namespace velorin::spots {

// How the writers of the spot table differ by where a spot came from.
enum class SpotOrigin {
    ClusterLine, // packet node or telnet cluster
    WebList,     // the web cluster's text list or the service's spot list
    WebPage,     // the web cluster's HTML table
};

// One spot as parsed, before the look-ups: what every writer needs to build
// the key and the row.
struct IncomingSpot
{
    SpotOrigin origin = SpotOrigin::ClusterLine;
    QString dxCall;
    QString spotter; // as written, suffix included
    QString note;
    RadioFrequency frequency = 0;
    QString timeText; // "hhmm"
    QString dateText; // as the row's webdate before proper case
    double longTime = 0;
    double longDate = 0;
    QString source; // "Packet", "Telnet", "DX Summit", a service source
    QString weekday;
    QString key; // the duplicate key
};

} // namespace velorin::spots
