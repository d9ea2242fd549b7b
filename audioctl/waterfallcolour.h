#pragma once

#include <QRgb>

namespace velorin::audio {

class CFft;

// Colour of a waterfall bin for v = magnitude / gain divisor; 0 (no colour)
// when v <= 10 and the bin stays black.
QRgb WaterfallColour(int v);

// Colours of bins 0 .. count - 1 of the current spectrum, as the waterfall
// draws them (0 where nothing is drawn).
void waterfallColumn(const CFft &fft, int gainDivisor, int count, QRgb *colours);

} // namespace velorin::audio
