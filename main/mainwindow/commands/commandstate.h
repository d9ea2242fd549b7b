#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "main/core/globals.h"

namespace velorin {

class RigRequests;

// The state of one command control as the bars show it. A rule sets only
// what it names; the rest keeps its value.
struct CommandControlState
{
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    QString caption;
    QString tooltip;
    QString shortcut;
};

// The values one refresh of the bars reads, gathered once per refresh
// (the radio server is asked once, not once per control).
struct CommandStateInputs
{
    bool sliceB = false;       // the server's SmartSDRUsingSliceB; false when it did not answer
    QString playerState;       // "play", "stop" or "record"
    bool largeButtons = false; // the bars' large-button option as they hold it
    bool voipLineUp = false;   // the SIP line 0 is up
    bool dxAtlasReady = false;
    bool ptt = false;             // the program keys the transmitter
    QString activeForm;           // the form name of the window the operator works in
    QString activeCaption;        // and its title
    bool iconsToArrange = false;  // a sub-window is minimised
    bool subWindowsShown = false; // a sub-window is open, to cascade or tile
};

// Applies the rule of the id to the control; an id without a rule is left
// as it is.
void UpdateCommandState(int id, CommandControlState &control, const Globals &g,
                        const CommandStateInputs &in);

// The rule of 1211 also keeps the radio control's mode hold and the digital
// window flag in step with the digital-mode windows.
void RefreshModeTracking(Globals &g, RigRequests &rig, CommandControlState &control);

} // namespace velorin
