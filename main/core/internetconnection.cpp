#include "main/core/internetconnection.h"

#include "main/core/globals.h"

namespace velorin {

bool ConnectToInternet(Globals &g, bool ignoreErrors, bool connectOnStart, const InternetLink &link)
{
    const bool online = ignoreErrors ? connectOnStart : (link.dial && link.dial());
    g.InternetConnected = online;
    g.InternetOffline = !online;
    if (link.showStatus)
        link.showStatus(online);
    return online;
}

} // namespace velorin
