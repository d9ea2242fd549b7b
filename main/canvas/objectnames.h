#pragma once

#include <QString>
#include <functional>

class QTime;

namespace velorin::canvas {

// prefix + the whole seconds since midnight ("s43210" at 12:00:10).
QString TimedName(const QString &prefix, const QTime &now);

// `base`, or base + "_2", "_3" ... when `taken` says a name is in use:
// objects made within one second keep names of their own.
QString UniqueName(const QString &base, const std::function<bool(const QString &)> &taken);

} // namespace velorin::canvas
