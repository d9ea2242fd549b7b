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

} // namespace velorin
