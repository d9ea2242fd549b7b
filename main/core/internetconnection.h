#pragma once

#include "main/core/hookmembers.h"

#include <functional>

namespace velorin {

class InternetState;

// What going online needs of the web server, the callsign control and the
// status bar.
struct InternetLink
{
    // The web server's DialInternet; its answer comes through `answer`.
    std::function<void(std::function<void(bool reached)> answer)> dial;
    std::function<void(bool online)> showStatus; // status picture, both SetWebConnectionStatus
    using Members = MemberList<&InternetLink::dial, &InternetLink::showStatus>;
};

// Brings the program online, or records that it is offline, and tells
// `done` the state after the attempt. With ignoreErrors the operator's
// connectOnStart is taken as the answer without dialling.
void ConnectToInternet(InternetState &state, bool ignoreErrors, bool connectOnStart,
                       const InternetLink &link, std::function<void(bool online)> done = {});

} // namespace velorin
