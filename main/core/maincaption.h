#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace velorin {

struct Globals;

// "Velorin (LOGBOOK: Main) K1ABC US": the logbook's file name up to its
// first ".", upper-cased; entities naming the United States become "US".
// Blanks left at the end by an empty call or entity are dropped.
QString MainCaptionText(const QString &logbookPath, const QString &logName,
                        const QString &focusCall, const QString &entity);

// What the caption needs of the callsign control.
struct CaptionLookup
{
    std::function<std::optional<QString>(const QString &call)> country;
    std::function<double(const QString &call)> latitude;  // 0 when not placed
    std::function<double(const QString &call)> longitude; // 0 when not placed
    std::function<double(double lat1, double lon1, double lat2, double lon2)> bearing;
};

// Builds the caption for the focus call and keeps the beam heading to its
// entity in DxBearing and DxBearingDegrees.
QString UpdateMainCaption(Globals &g, const QString &logbookPath, const QString &logName,
                          double myLatitude, double myLongitude, const CaptionLookup &lookup);

} // namespace velorin
