#pragma once

#include <QString>

namespace velorin::platform {

// Files were named in several letter cases over the years ("BandPlan.mdb",
// "bandplan.mdb"). Returns the path of the existing file or folder that
// matches `path` whatever the letter case of each part below the first
// existing folder; parts that match nothing keep the spelling given, so a
// new file gets that spelling.
QString FindPathAnyCase(const QString &path);

} // namespace velorin::platform
