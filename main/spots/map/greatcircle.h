#pragma once

#include <QDate>

// Great-circle and sun calculations of the great circle map. Positions are
// decimal degrees, north and east positive; distances statute miles.
namespace velorin::radio::map {

inline constexpr double StatuteMilesPerDegree = 69.041;

// Miles between two points; 0 for the same point and below one mile.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);

// Direction from point 1 to point 2 in degrees from north towards the west
// (a point due west gives 90, due east 270: the mirror of a compass
// bearing). Points on one meridian or opposite meridians give 0, or 180
// from a start south of the equator.
double GreatCircleBearing(double lat1, double lon1, double lat2, double lon2);

// The events last found, as decimal hours of zone time (hour + minute / 60).
// A computation that finds none leaves them as they were, so callers keep
// one record between computations.
struct SunEvents
{
    double first = 0; // the first sunrise or sunset of the day
    double last = 0;  // the last further event
};

// Sunrise and sunset on `date` at a position for a zone of `zoneOffset`
// hours (local = UTC + offset). False when the day has no event; `events`
// then keeps its values.
bool ComputeSunriseSunset(double zoneOffset, double latitude, double longitude, QDate date,
                          SunEvents &events);

struct GeoPoint
{
    double latitude = 0;
    double longitude = 0; // not wrapped into +-180
};

// The point `miles` from home along the compass bearing `bearing`.
GeoPoint PointAtDistanceBearing(double homeLat, double homeLon, double miles, double bearing);

// The number at the start of a stored coordinate: "," counts as ".", the
// rest after the number is ignored ("52,5" gives 52.5, "abc" 0).
double CoordinateValue(const QString &text);

} // namespace velorin::radio::map
