#pragma once

#include <QDateTime>
#include <QString>

namespace velorin::spots {

// How long spots stay: older than the age limit (minutes), or stamped more
// than two minutes ahead, they go, but never below the number kept and never
// a spot marked `keep`.
struct CleanUpLimits
{
    qint32 maxAgeMinutes = 60;
    qint32 minSpotsRetain = 25;
};

// A UTC time in the spots' `LongTime` minutes (every year 525600 minutes).
double PresentLongTime(const QDateTime &utc);

// Ages spots out of the spot database in one transaction; the spots that
// go are the first candidates in table order. Answers the number deleted,
// or -1 (with the reason) when the database could not be changed, which
// then stays as it was.
qint32 CleanUpSpots(const QString &spotListPath, const CleanUpLimits &limits, double now,
                    QString *error = nullptr);

} // namespace velorin::spots
