#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>

namespace velorin::data {

class LandMask;

// A point of an award map: the area it lies in (a state or continent
// code) and its pixel.
struct MapSeed
{
    const char *code;
    int x;
    int y;
};

// The WAS map (554 x 360): the 50 states in the window's row order, each
// with the point where it is filled and its code written, and its name.
struct WasState
{
    const char *code;
    int x;
    int y;
    const char *name;
};
const std::vector<WasState> &WasStates();
// The states with a second area of their own (Alaska's panhandle, Michigan's
// upper peninsula, Maryland's Eastern Shore, Maui) and its point.
const std::vector<MapSeed> &WasSecondPoints();
// The centres of the legend squares, "Not Work" to "Confirmed".
const std::vector<QPoint> &WasLegendPoints();
// The legend's box: what is black inside it (squares, texts, frame) is no state's.
QRect WasLegendBox();
constexpr int WasMapWidth = 554;
constexpr int WasMapHeight = 360;

// The WAC map (536 x 273): the continents "NA", "SA", "EU", "AF", "AS", "OC"
// and their seed points, the main land mass first, each in an area of its
// own.
struct WacContinent
{
    const char *code;
    std::vector<QPoint> seeds;
};
const std::vector<WacContinent> &WacContinents();
// Points inside the legend squares, "Not Work" to "Confirmed".
const std::vector<QPoint> &WacLegendPoints();
// The legend's box: what is black inside it is no continent's.
QRect WacLegendBox();
constexpr int WacMapWidth = 536;
constexpr int WacMapHeight = 273;

// The continent of a point on land (lon -180 to 180), "" for Antarctica.
QString ContinentOf(double lon, double lat);

// The outlines of the US states as extractusstates writes them: one
// polygon per line, the code then "lon,lat" pairs.
struct StatePolygon
{
    QString code;
    std::vector<QPointF> points; // lon, lat
};
bool ReadStatePolygons(const QString &path, std::vector<StatePolygon> *out, QString *error);

// An island without a seed of its own is drawn in qRgb(0, 0, n): n is its
// area's number from 1 in table order (WasStates, WacContinents).
constexpr int IslandOwnerLimit = 63;

// The maps: every area pure black, bounded by white where it meets another
// area or the sea; the sea in its colour; the legend. `problems` lists seed
// points that do not lie alone in an area of their own (empty when the
// picture keeps every rule).
QImage RenderWasMap(const std::vector<StatePolygon> &states, QStringList *problems);
// The seed points of a picture that miss their rules; empty when all keep them.
QStringList WasMapProblems(const QImage &image);
QStringList WacMapProblems(const QImage &image);
QImage RenderWacMap(const LandMask &mask, QStringList *problems);

} // namespace velorin::data
