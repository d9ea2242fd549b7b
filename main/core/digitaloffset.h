#pragma once

#include "main/core/globals.h"

namespace velorin {

// The audio offset in hertz the radio's frequency is corrected by in the
// digital modes: the PSK window's carrier while it is open, else the RTTY
// offset.
inline qint32 DigitalOffsetHz(const Globals &g)
{
    return g.DigitalMode->openWindow() == 2 ? g.Psk.offset() : g.RTTYOffset;
}

// The offset in the radio's 10 Hz steps, rounded down: a negative offset
// moves the frequency one step further, as the radio control stores it.
inline qint32 DigitalOffsetSteps(const Globals &g)
{
    const qint32 hz = DigitalOffsetHz(g);
    return hz / 10 - (hz % 10 < 0 ? 1 : 0);
}

} // namespace velorin
