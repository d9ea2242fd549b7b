#pragma once

#include "main/spots/map/mapgeometry.h"

#include <QDate>
#include <QImage>
#include <optional>
#include <vector>

namespace velorin::data {
struct MapperPoint;
}

namespace velorin::radio::map {

struct SunEvents;

// The two backgrounds of the base map: a light green ("ground") or light
// cyan disc ("globe", black outside) inside a black rim circle.
QImage GroundPicture(const MapGeometry &geometry);
QImage GlobePicture(const MapGeometry &geometry);

struct BaseMapOptions
{
    bool showAngles = true;
    bool centredOnHome = true;
    int colourDepth = 24; // of the display: 8 and less uses blue as the sea marker
};

// The finished base map: coastlines, bearing scale and labels, land, sea
// and home continent coloured, over the two backgrounds.
QImage DrawBaseMap(const MapGeometry &geometry, const std::vector<data::MapperPoint> &coast,
                   const BaseMapOptions &options);

// How far from the home point the home continent's fill looks for land: a
// coastal home may fall a pixel or two into the sea or onto the coast line.
inline constexpr int HomeSeedReach = 12;

// The pixel the home continent is filled from: of the pixels within `reach`
// of `home` that are still `land`, the nearest, the first in reading order
// among equals; nothing when there is none.
std::optional<QPoint> HomeLandSeed(const QImage &canvas, QPoint home, const QColor &land,
                                   int reach = HomeSeedReach);

// The night side is hatched: every this many rows one grey row.
inline constexpr int NightHatchRows = 3;

// The grey line at clock time `now` (decimal hours of zone time) on `date`:
// the terminator's sunset points joined in black, sunrise points in red,
// the night side inside the rim hatched in RGB 192,192,192 (horizontal
// lines), everything else white. `centreX`, `centreY` are the window's whole-pixel copies of the
// centre; `events` holds the sun events of the previous computation and is
// left with those of the home position.
QImage DrawGrayLine(const MapGeometry &geometry, int centreX, int centreY, double zoneOffset,
                    double now, QDate date, SunEvents &events);

} // namespace velorin::radio::map
