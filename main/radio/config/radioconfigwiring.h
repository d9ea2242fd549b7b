#pragma once

#include "main/radio/registrationfwd.h"

#include <functional>

namespace velorin::radio::config {

// Brings the radio configuration's not-responding prompts into the radio
// control.
void WireRadioConfiguration(RadioControl &radio, MDIForm1 &window, Globals &g);

// Opens the "Radio and Antenna Settings" window modally.
void OpenRadioSettings(RadioControl &radio, MDIForm1 &window, Globals &g);

class Form63;
// Shows the express set-up modally without waiting for it; `closed` hears
// whether it was cancelled ("Set Up Later"). Answers the window (null when one is
// open).
Form63 *OpenExpressSetup(RadioControl &radio, MDIForm1 &window, Globals &g,
                         std::function<void(bool cancelled)> closed = {});

} // namespace velorin::radio::config
