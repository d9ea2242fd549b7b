#pragma once

#include "main/core/globals.h"

#include <QString>

namespace velorin::radio::tracker {

// Adds the DX tracker's signal alarm as a local spot to table `spots`:
// "Sig Alarm" on the frequency, source "L", from the own call, folder
// "Inbox", not yet tested, so the notify rules see it like any new spot.
// False, with the reason, when the spot list cannot take it.
bool StoreAlarmSpot(Globals &g, const QString &spotListPath, RadioFrequency frequency,
                    QString *error = nullptr);

} // namespace velorin::radio::tracker
