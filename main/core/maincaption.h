#pragma once

#include <QString>
#include <optional>

namespace velorin {

struct Globals;

// "Velorin (LOGBOOK: Main) K1ABC US": the logbook's file name up to its
// first ".", upper-cased; entities naming the United States become "US".
// An empty call or entity leaves its blank in place.
QString MainCaptionText(const QString &logbookPath, const QString &logName,
                        const QString &focusCall, const QString &entity);

// What the caption needs of the callsign control.
class CaptionLookup
{
public:
    // Nothing when the control cannot place the call.
    virtual std::optional<QString> country(const QString &call) = 0;
    virtual double latitude(const QString &call) = 0;  // 0 when not placed
    virtual double longitude(const QString &call) = 0; // 0 when not placed
    virtual double bearing(double lat1, double lon1, double lat2, double lon2) = 0;

protected:
    ~CaptionLookup() = default;
};

// Builds the caption for the focus call and keeps the beam heading to its
// entity as the focus call's bearing. Without a callsign control
// (null) the caption names no entity and the heading stays.
QString UpdateMainCaption(Globals &g, const QString &logbookPath, const QString &logName,
                          double myLatitude, double myLongitude, CaptionLookup *lookup);

} // namespace velorin
