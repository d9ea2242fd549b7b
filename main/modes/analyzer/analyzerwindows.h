#pragma once

#include "main/core/hookmembers.h"
#include "main/radio/registrationfwd.h"

#include <functional>

namespace velorin::modes::analyzer {

// What the spectrum window needs beyond the radio control.
struct SpectrumServices
{
    // The own-spot sender ("Add Local Spot").
    std::function<void()> sendSpot;
    using Members = MemberList<&SpectrumServices::sendSpot>;
};

// Registers the Spectrum Analyzer ("OpenSpectrum", Form1 / Form75) with
// the main window's openers and ties it to the radio control.
void RegisterSpectrumWindow(MDIForm1 &window, Globals &g, radio::RadioControl &radio,
                            SpectrumServices services = {});

} // namespace velorin::modes::analyzer
