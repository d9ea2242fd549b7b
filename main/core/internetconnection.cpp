#include "main/core/internetconnection.h"

#include "main/core/internetstate.h"

namespace velorin {

void ConnectToInternet(InternetState &state, bool ignoreErrors, bool connectOnStart,
                       const InternetLink &link, std::function<void(bool online)> done)
{
    const auto settle = [&state, show = link.showStatus, done = std::move(done)](bool online) {
        state.setOnline(online);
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
