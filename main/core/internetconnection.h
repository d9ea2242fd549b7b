#pragma once

#include <functional>

namespace velorin {

struct Globals;

// What going online needs of the web server, the callsign control and the
// status bar.
struct InternetLink
{
    std::function<bool()> dial;                  // the web server's DialInternet
    std::function<void(bool online)> showStatus; // status picture, both SetWebConnectionStatus
};

// Brings the program online, or records that it is offline. With
// ignoreErrors the operator's connectOnStart is taken as the answer.
bool ConnectToInternet(Globals &g, bool ignoreErrors, bool connectOnStart,
                       const InternetLink &link);

} // namespace velorin
