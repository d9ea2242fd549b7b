/*
 * Builds object names from a time stamp and settles clashes by trying numbered suffixes from 2
 * upwards until the caller's test reports one free.
 */
#include "main/canvas/objectnames.h"

#include <QTime>

namespace velorin::canvas {

QString TimedName(const QString &prefix, const QTime &now)
{
    return prefix + QString::number(now.msecsSinceStartOfDay() / 1000);
}

QString UniqueName(const QString &base, const std::function<bool(const QString &)> &taken)
{
    if (!taken || !taken(base))
        return base;
    // There is no upper limit: the loop ends when `taken` returns false.
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace velorin::canvas
