#pragma once

#include "main/core/radiofrequency.h"

#include <QList>
#include <QString>

namespace velorin {

// One spot the radio was tuned to from the spot manager.
struct TuneHistoryEntry
{
    QString call;
    RadioFrequency frequency = 0;
    RadioFrequency split = 0; // 0: no split
};

constexpr int MaxTuneHistory = 10;

// Adds a tuned spot; the oldest entry goes once ten are kept.
void AddToTuneHistory(QList<TuneHistoryEntry> &history, const QString &call,
                      RadioFrequency frequency, RadioFrequency split);

} // namespace velorin
