#pragma once

#include "main/core/globals.h"

#include <QString>

namespace velorin::testing {

// How a fake DX Tracker writes down a SetMe call: its own name for the call,
// then each value in order.
inline QString SetMeCall(const QString &name, qint16 red, qint16 green, qint16 blue, bool marker,
                         RadioFrequency frequency, const QString &label, RadioFrequency split)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(name)
        .arg(red)
        .arg(green)
        .arg(blue)
        .arg(int(marker))
        .arg(frequency)
        .arg(label)
        .arg(split);
}

} // namespace velorin::testing
