#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace velorin::platform {

// Seconds of a UTC moment counted from the start of Julian day 0, so a date
// alone is its Julian day times 86400.
using JulianSeconds = qint64;

// Reads the ISO forms the program and SQLite write: "yyyy-MM-dd", then
// nothing or "T" / " " and "H:mm[:ss[.fff]]", then nothing, "Z" or an offset
// "+hh:mm" / "-hhmm" (moved to UTC). Without a zone the time counts as UTC.
// Reads without QDateTime, which asks the local time zone for every value.
std::optional<JulianSeconds> ReadIsoDateTime(QStringView text);

} // namespace velorin::platform
