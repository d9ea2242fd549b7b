/*
 * Turns a map scale and a home position into pixel geometry, and converts between places on the
 * earth and points on that picture. MapGeometry::ForScale sets the sizes on which the projection,
 * the pointer readings and the gauge text all rely. GaugeSetupText writes a comma-separated text
 * that NeedleGaugeParameters takes apart by position, so the two must change together. The atlas
 * choice and the rotor step stand apart from the geometry; the rotor step works on a state record
 * that the caller keeps between calls.
 */
#include "main/spots/map/mapgeometry.h"

#include "main/core/conversions.h"
#include "main/spots/map/greatcircle.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>

namespace velorin::radio::map {

namespace {
const double Pi = 4 * std::atan(1.0);
}

int UsableMapScale(int stored)
{
    // A value out of range falls back to 100 rather than to the nearest limit; MaxMapScale itself
    // is accepted.
    return stored <= 0 || stored > MaxMapScale ? 100 : stored;
}

int RoundEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    const double r = std::nearbyint(value); // the default mode rounds halves to even
    // Limited first, because converting a double outside the range of int is undefined.
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (r < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(r);
}

MapGeometry MapGeometry::ForScale(int scale, double homeLat, double homeLon)
{
    MapGeometry g;
    g.scale = UsableMapScale(scale);
    g.size = 4 * g.scale;
    // At scale 100 zoom is 0.32, the radius 176 pixels and the centre 220,212. The rim stands for
    // 550 * 25 = 13750 miles at every scale, so even the farthest place, about 12427 miles away,
    // falls inside it.
    g.zoom = g.scale * 0.32 / 100;
    g.pixelsPerMile = g.zoom / 25;
    g.radius = 550 * g.zoom;
    g.centreX = 625 * g.zoom + 20;
    g.centreY = 600 * g.zoom + 20;
    g.homeLat = homeLat;
    g.homeLon = homeLon;
    return g;
}

QPointF MapGeometry::project(double latitude, double longitude) const
{
    const double d = GreatCircleDistance(homeLat, homeLon, latitude, longitude);
    double bearing = GreatCircleBearing(homeLat, homeLon, latitude, longitude);
    // The bearing gives one direction for both ways along a meridian: a point
    // due south, or over the pole on the opposite meridian, is put where it lies.
    const double apart = std::fmod(std::abs(std::fmod(homeLon - longitude, 360.0)), 360.0);
    // From home 50,10 the point 20,10 gets bearing 0 from GreatCircleBearing and is set to 180
    // here. On the opposite meridian the sum of the latitudes tells the nearer pole: 50 and -60
    // give -10, so the way goes south.
    if (d > 0 && (apart == 0 || apart == 360))
        bearing = latitude < homeLat ? 180 : 0;
    else if (d > 0 && apart == 180)
        bearing = latitude + homeLat >= 0 ? 0 : 180;
    const double a = bearing * Pi / 180;
    // Both terms are subtracted: the bearing grows towards the west, which is left, and y grows
    // downwards while north is up.
    return {centreX - pixelsPerMile * d * std::sin(a), centreY - pixelsPerMile * d * std::cos(a)};
}

QPointF MapGeometry::rimPosition(double r, double rimAngle) const
{
    const double a = rimAngle * Pi / 180;
    // Angle 0 is the bottom of the rim, 90 the right and 180 the top, unlike the bearings in
    // project.
    return {centreX + r * std::sin(a), centreY + r * std::cos(a)};
}

int MapGeometry::pointBearing(int x, int y) const
{
    const int a = RoundEven(x - centreX);
    const int b = RoundEven(centreY - y);
    // Handled apart to avoid dividing by zero; the centre itself gives 270.
    if (b == 0)
        return a > 0 ? 90 : 270;
    if (a == 0)
        return b > 0 ? 0 : 180;
    // Floor, not truncation, keeps rounding downwards left of the centre too: a = -10, b = 20
    // gives -26.57, then -27 and finally 333.
    const int t = int(std::floor(std::atan(double(a) / b) * 180 / Pi));
    if (b < 0)
        return t + 180;
    return a > 0 ? t : t + 360;
}

int MapGeometry::pointDistance(int x, int y, bool km) const
{
    const double r = std::hypot(centreX - x, centreY - y);
    // The inverse of pixelsPerMile: 100 pixels at scale 100 are 7812.5 miles, returned as 7812.
    // Nothing limits the result to the rim.
    const int miles = int(std::floor(r * 25 / zoom));
    // Whole miles first: 10.9 miles are 16 km, not 17.
    return km ? int(std::floor(MilesToKilometers(miles))) : miles;
}

QString GaugeSetupText(const MapGeometry &g)
{
    const auto field = [](double v) {
        const QString text = QString::number(v, 'g', 12);
        return v < 0 ? text : QLatin1Char(' ') + text;
    };
    // Sixteen fields in a fixed order, which NeedleGaugeParameters reads by index. The length,
    // field 11 counted from 0, ends the needle 5 pixels inside the rim.
    return QStringLiteral("2,90,") + field(g.centreX) + u',' + field(g.centreY) +
           QStringLiteral(",0,360,0,360,255,255, 0,") + field(g.radius - 5) +
           QStringLiteral(",0, 2,0,0");
}

QString NeedleGaugeParameters(const QString &setupText)
{
    const QStringList fields = setupText.split(u',');
    if (fields.size() != 16)
        return {};
    double v[16];
    for (int i = 0; i < 16; ++i) {
        bool ok = false;
        v[i] = QLocale::c().toDouble(fields[i].trimmed(), &ok);
        // One field that is not a number makes the whole result empty, as does a wrong field count
        // or a first field other than 2.
        if (!ok)
            return {};
    }
    if (v[0] != 2)
        return {};
    // With the angles 0 and 360 of GaugeSetupText, MinAngle becomes 90 and MaxAngle -270, one
    // clockwise turn from the top.
    const auto number = [](double x) { return QString::number(x, 'g', 12); };
    // The canvas turns counter-clockwise from the right; a bearing turns
    // clockwise from the top.
    return QStringLiteral("Left=0;Top=0;X=%1;Y=%2;Length=%3;MinValue=%4;MaxValue=%5;MinAngle=%6;"
                          "MaxAngle=%7;ForeColor=RGB(%8,%9,%10);PenWidth=2;")
        .arg(number(v[2]), number(v[3]), number(v[11]), number(v[6]), number(v[7]),
             number(90 - v[4]), number(90 - v[5]), number(v[8]), number(v[9]))
        .arg(number(v[10]));
}

QString AtlasPageFor(double latitude, double longitude)
{
    struct Box
    {
        std::optional<double> lonAbove, lonBelow, latAbove, latBelow;
        const char *page;
    };
    // The order decides, as boxes overlap and the first match wins: 25,-100 lies in both of the
    // first two and gives "United States.pdf". Limits are exclusive, and a missing one leaves that
    // side open.
    static const Box boxes[] = {
        {-130, -60, 20, 45, "United States.pdf"},
        {-120, -85, 7, 30, "Central America.pdf"},
        {-80, -30, -50, 30, "South America.pdf"},
        {10, 43, -20, 10, "Central Africa.pdf"},
        {-20, 30, 30, 80, "Europe.pdf"},
        {-20, 60, -30, 20, "Africa.pdf"},
        {100, 130, -10, 20, "Southeast Asia.pdf"},
        {std::nullopt, std::nullopt, 70, 90, "Arctic.pdf"},
        {-140, -60, 20, std::nullopt, "North America.pdf"},
        {30, 60, 10, 40, "Middle East.pdf"},
        {140, std::nullopt, -40, 20, "Oceania.pdf"},
        {45, 140, 0, 70, "Asia.pdf"},
        {std::nullopt, std::nullopt, -90, -50, "Antarctic.pdf"},
    };
    // Longitudes from PointAtDistanceBearing may pass 180: 200 becomes -160, which at latitude 0
    // matches no box and gives the world page.
    if (longitude > 180)
        longitude -= 360;
    else if (longitude < -180)
        longitude += 360;
    for (const Box &b : boxes) {
        if ((!b.lonAbove || longitude > *b.lonAbove) && (!b.lonBelow || longitude < *b.lonBelow) &&
            (!b.latAbove || latitude > *b.latAbove) && (!b.latBelow || latitude < *b.latBelow))
            return QString::fromLatin1(b.page);
    }
    return QString::fromLatin1(WorldAtlasPage);
}

RotorHeadingStep SetRotorHeadingStep(RotorHeadingState &state, int value, int rotorOffset,
                                     int beamWidth)
{
    RotorHeadingStep step;
    int h = value;
    // A value below 720 that differs from the stored heading asks for a turn; from 720 up it only
    // moves the display. With offset 20, 100 turns the rotor to 80 and shows 100, while 820 turns
    // nothing and shows 120.
    if (h < 720 && h != state.rotorHeading) {
        int a = h - rotorOffset;
        if (a > 360)
            a -= 360;
        else if (a < 0)
            a += 360;
        step.turn = true;
        step.azimuth = a;
        state.rotorHeading = a;
        h = a;
    }
    if (h > 719)
        h -= 720;
    state.rotorTarget = state.rotorHeading;
    int shown = h + rotorOffset;
    if (shown > 360)
        shown -= 360;
    else if (shown < 0)
        shown += 360;
    state.shownHeading = shown;
    const double half = beamWidth / 2.0;
    // The needles are the beam's two edges, wrapped past north: 350 shown with a beam of 30 gives
    // 5 and 335.
    step.needle = shown > 360 - half ? shown + half - 360 : shown + half;
    step.needle1 = half > shown ? shown - half + 360 : shown - half;
    step.needle = RoundEven(step.needle);
    step.needle1 = RoundEven(step.needle1);
    return step;
}

} // namespace velorin::radio::map
