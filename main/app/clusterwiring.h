#pragma once

#include "main/app/wiringfwd.h"

class QString;

namespace velorin {

// The cluster terminals and the Send DX Spot dialog: the Telnet window is
// registered with the main window's openers, the dialog fills SendSpot's
// seam, and the main window's telnet and packet-node hooks reach the servers.
void WireClusterWindows(MDIForm1 &window, StationServices &services, Globals &g);

// The Internet Cluster found no connection: the main window's net pane
// shows `picture` (none when 0) and `text` (unchanged when null), and the
// "Connect Error" box comes up without waiting.
void ShowWebClusterOffline(MDIForm1 &window, int picture, const QString &text);

} // namespace velorin
