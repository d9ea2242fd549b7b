#include "main/core/internetconnection.h"

#include "main/core/globals.h"

namespace velorin {

void ConnectToInternet(Globals &g, bool ignoreErrors, bool connectOnStart, const InternetLink &link,
                       std::function<void(bool online)> done)
{
    const auto settle = [&g, show = link.showStatus, done = std::move(done)](bool online) {
        g.InternetConnected = g.WebOnline = online;
        g.InternetOffline = g.WebOffline = !online;
        if (show)
            show(online);
        if (done)
            done(online);
    };
    if (ignoreErrors || !link.dial)
        return settle(ignoreErrors && connectOnStart);
    link.dial(settle);
}

} // namespace velorin
