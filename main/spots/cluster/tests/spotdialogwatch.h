#pragma once

#include "main/core/globals.h"
#include "main/spots/cluster/senddxspot.h"
#include "main/spots/tests/testsendspot.h"

#include <QLabel>
#include <QStringList>
#include <memory>

namespace velorin::cluster::testing {

// A sender whose Send DX Spot dialog is made as the program makes it and
// cancelled: `seen` hears the destinations the dialog names and whether it
// shows the station service's long comment.
inline std::shared_ptr<spots::fakes::TestSpotSending> SpotDialogWatch(Globals &g, QStringList &seen)
{
    auto sending = std::make_shared<spots::fakes::TestSpotSending>();
    sending->on = [&g, &seen] {
        auto s = std::make_shared<spots::fakes::TestSendSpotServices>();
        s->on.dialog = [&g, &seen]() -> std::optional<spots::OwnSpotEntry> {
            Form21 dialog(g, nullptr);
            seen << dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text()
                 << (dialog.findChild<QLabel *>(QStringLiteral("Label3"))->isHidden()
                         ? QStringLiteral("no long comment")
                         : QStringLiteral("long comment"));
            return std::nullopt; // Cancel
        };
        return std::shared_ptr<spots::SendSpotServices>(s);
    };
    return sending;
}

} // namespace velorin::cluster::testing
