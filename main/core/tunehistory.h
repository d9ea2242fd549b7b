#pragma once

#include "main/core/globals.h"

namespace velorin {

constexpr int MaxTuneHistory = 10;

// Adds a tuned spot; the oldest entry goes once ten are kept.
void AddToTuneHistory(QList<TuneHistoryEntry> &history, const QString &call,
                      RadioFrequency frequency, RadioFrequency split);

} // namespace velorin
