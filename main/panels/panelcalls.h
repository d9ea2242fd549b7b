#pragma once

#include "main/core/hookmembers.h"

#include <functional>

class QPushButton;
class QWidget;

namespace velorin::panels {

// What the Convert and ID Timer panels ask of the window that hosts them
// (the spot manager or the log window). Each may stay empty.
struct PanelCalls
{
    // The panel's close button: the host hides its side panels. No close
    // button is shown when the host's own frame has one.
    std::function<void()> closePanel;
    std::function<void()> sendFlash; // posts the station's live status
    std::function<void()> alertTone; // the host's alert sound ("|" announced)
    using Members =
        MemberList<&PanelCalls::closePanel, &PanelCalls::sendFlash, &PanelCalls::alertTone>;
    using Optional = MemberList<
        // Empty: the host's own frame has the close button.
        &PanelCalls::closePanel>;
};

// The panel's small flat close button `Button1`, or none when the host's
// frame closes the panels itself.
QPushButton *MakeCloseButton(QWidget *panel, const PanelCalls &host);

} // namespace velorin::panels
