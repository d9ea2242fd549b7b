/*
 * Makes room at the front before appending, so a list that arrives overlong is also cut to
 * MaxTuneHistory.
 */
#include "main/core/tunehistory.h"

namespace velorin {

void AddToTuneHistory(QList<TuneHistoryEntry> &history, const QString &call,
                      RadioFrequency frequency, RadioFrequency split)
{
    while (history.size() >= MaxTuneHistory)
        history.removeFirst();
    history.append({call, frequency, split});
}

} // namespace velorin
