#pragma once

#include <QtGlobal>

namespace velorin {

// Frequencies are counted in 10 Hz units (14.025 MHz is 1402500).
using RadioFrequency = qint32;

} // namespace velorin
