#pragma once

#include <functional>

namespace velorin {

// What a spot-processing loop shares with the spot manager while it yields.
struct WebYield
{
    bool spotHold = false;           // arriving spot text is being held
    bool *yieldInProgress = nullptr; // handlers only buffer while set
    std::function<bool()> keepGoing; // program not closing and spot manager open
    std::function<void()> stopWeb;   // callsign control and web server
    bool *spotProcessingBusy = nullptr;
    bool *retestSpots = nullptr;
};

// Called after each spot of a long loop: lets the event loop run once and
// tells the loop whether to go on. Stops the web work when the program
// closes or the spot manager has gone.
bool CancelWebOperations(const WebYield &y);

} // namespace velorin
