#pragma once

#include "main/radio/registrationfwd.h"

namespace velorin::modes::analyzer {

// Registers the Spectrum Analyzer ("OpenSpectrum", Form1 / Form75) with
// the main window's openers and ties it to the radio control (its own-spot
// sender too, "Add Local Spot").
void RegisterSpectrumWindow(MDIForm1 &window, Globals &g, radio::RadioControl &radio);

} // namespace velorin::modes::analyzer
