#pragma once

#include <QPointF>
#include <QString>

// The azimuthal-equidistant map's geometry: every size follows from the
// scale, and a position is drawn at its great-circle bearing and distance
// from the map's home.
namespace velorin::radio::map {

// Above this the canvas (4 x scale + 40) no longer fits 16 bits.
inline constexpr int MaxMapScale = 8181;

// The stored scale as the window uses it: 0 and values out of range read as
// 100.
int UsableMapScale(int stored);

struct MapGeometry
{
    int scale = 100;
    int size = 400;     // 4 x scale
    double zoom = 0.32; // scale x 0.32 / 100
    double pixelsPerMile = 0.0128;
    double radius = 176;  // 550 x zoom
    double centreX = 220; // 625 x zoom + 20
    double centreY = 212; // 600 x zoom + 20
    double homeLat = 0;
    double homeLon = 0;
    int beamWidth = 30;

    static MapGeometry ForScale(int scale, double homeLat, double homeLon);
    int canvasSize() const { return size + 40; }
    // Canvas point of a position, not rounded.
    QPointF project(double latitude, double longitude) const;
    // Rim angle 0 is straight below the centre, 90 to the right.
    QPointF rimPosition(double radius, double rimAngle) const;
    // Compass bearing of a canvas point from the centre, whole degrees 0..359.
    int pointBearing(int x, int y) const;
    // Whole statute miles of a canvas point from the centre, or whole
    // kilometres of those miles with `km`.
    int pointDistance(int x, int y, bool km) const;
};

// Rounds to the nearest whole number, halves to the even neighbour.
int RoundEven(double value);

// The two needles' set-up text: "2,90, 220, 212,0,360,0,360,255,255, 0, 171,0, 2,0,0".
QString GaugeSetupText(const MapGeometry &geometry);
// The canvas's gauge parameters for such a set-up text: pivot (fields 3, 4),
// sweep in compass degrees (5, 6: 0 straight up, 90 to the right), value
// range (7, 8), colour (9 to 11) and length (12). Empty unless the text
// holds sixteen fields, the first 2 (a needle), its numbers all readable.
QString NeedleGaugeParameters(const QString &setupText);

// The file name of the atlas page for a position.
QString AtlasPageFor(double latitude, double longitude);
inline const char *WorldAtlasPage = "Political Map of the World.pdf";
inline const char *TimeZoneAtlasPage = "Standard Time Zones of the World.pdf";

// What one call of the rotor heading does. `value` below 720 is a true
// heading to turn to; 720 and more a heading to show only.
struct RotorHeadingState
{
    int rotorHeading = 0; // azimuth last sent, offset removed
    int rotorTarget = 0;
    int shownHeading = 0; // true heading on the needles
};
struct RotorHeadingStep
{
    bool turn = false; // send `azimuth` to the rotor
    int azimuth = 0;
    double needle = 0;  // "gauMeter": one edge of the beam
    double needle1 = 0; // "gauMeter1": the other
};
RotorHeadingStep SetRotorHeadingStep(RotorHeadingState &state, int value, int rotorOffset,
                                     int beamWidth = 30);

} // namespace velorin::radio::map
