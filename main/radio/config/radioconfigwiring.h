#pragma once

#include "main/radio/registrationfwd.h"

#include <functional>

namespace velorin::radio::config {

// The radio-not-responding and rotor-not-responding prompts, shown without
// waiting; one of each at a time.
void PromptRigNotResponding(RadioControl &radio, MDIForm1 &window, Globals &g);
void PromptRotorError(RadioControl &radio, MDIForm1 &window, Globals &g);

// Opens the "Radio and Antenna Settings" window modally.
void OpenRadioSettings(RadioControl &radio, MDIForm1 &window, Globals &g);

class Form63;
// Shows the express set-up modally without waiting for it; `closed` hears
// whether it was cancelled ("Set Up Later"). Answers the window (null when one is
// open).
Form63 *OpenExpressSetup(RadioControl &radio, MDIForm1 &window, Globals &g,
                         std::function<void(bool cancelled)> closed = {});

} // namespace velorin::radio::config
