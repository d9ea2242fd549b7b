/*
 * Checks the arithmetic behind the map: distances, bearings and sun times on the globe, the
 * projection onto the canvas, the rotor needle and the coordinate bytes of the coastline file.
 * Distance and bearing are compared with formulas written out here, the rest with worked values
 * and round trips. The tests share no state, so they can run in any order. Bearings come in two
 * senses, compass and mirrored, and the tests pin which function uses which.
 */
#include "data/mapperfile.h"
#include "main/spots/map/greatcircle.h"
#include "main/spots/map/mapgeometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace velorin::radio::map;
using velorin::data::DecodeMapperFile;
using velorin::data::DecodeMapperMinutes;
using velorin::data::EncodeMapperMinutes;

namespace {

// Haversine distance and compass bearing, computed independently.
double HaversineMiles(double lat1, double lon1, double lat2, double lon2)
{
    const double r = M_PI / 180;
    const double a =
        std::pow(std::sin((lat2 - lat1) * r / 2), 2) +
        std::cos(lat1 * r) * std::cos(lat2 * r) * std::pow(std::sin((lon2 - lon1) * r / 2), 2);
    // atan2 gives half the central angle in radians; doubled and divided by r it is in degrees.
    // The miles per degree are the map's own constant, so this comparison checks the angle only;
    // the 69.041 miles expected in EdgeCases for one degree of the equator pin the factor.
    return 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) / r * StatuteMilesPerDegree;
}

double CompassBearing(double lat1, double lon1, double lat2, double lon2)
{
    const double r = M_PI / 180;
    const double y = std::sin((lon2 - lon1) * r) * std::cos(lat2 * r);
    const double x = std::cos(lat1 * r) * std::sin(lat2 * r) -
                     std::sin(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r);
    // atan2 answers from -180 to 180 degrees, so due west comes out as -90 and is folded to 270.
    return std::fmod(std::atan2(y, x) / r + 360, 360);
}

} // namespace

TEST(GreatCircle, DistanceAndBearingAgreeWithAnIndependentComputation)
{
    struct Case
    {
        double lat1, lon1, lat2, lon2;
    };
    const Case cases[] = {
        {40, -75, 51.5, -0.1},        {40, -75, 35.7, 139.7},     {-33.9, 151.2, 51.5, -0.1},
        {38.6, -122.9, -34.6, -58.4}, {60, 25, 1.3, 103.8},       {0, 0, 10, 10},
        {-45, 170, 45, -170},         {52.5, -1.25, 19.4, -99.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.lat1 << "," << c.lon1 << " to " << c.lat2 << "," << c.lon2);
        EXPECT_NEAR(GreatCircleDistance(c.lat1, c.lon1, c.lat2, c.lon2),
                    HaversineMiles(c.lat1, c.lon1, c.lat2, c.lon2), 0.5);
        // The map's bearing is the compass bearing mirrored.
        const double mirrored = 360 - CompassBearing(c.lat1, c.lon1, c.lat2, c.lon2);
        // Both sides are folded below 360 because a full turn and zero are the same direction: a
        // compass bearing of 0 mirrors to 360.
        EXPECT_NEAR(std::fmod(GreatCircleBearing(c.lat1, c.lon1, c.lat2, c.lon2), 360),
                    std::fmod(mirrored, 360), 0.01);
    }
}

TEST(GreatCircle, EdgeCases)
{
    EXPECT_EQ(GreatCircleDistance(40, -75, 40, -75), 0);
    // 285 and -75 name the same meridian (285 - 360 = -75), so a longitude may be written either
    // way.
    EXPECT_EQ(GreatCircleDistance(40, 285, 40, -75), 0);
    EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 1), 69.041, 1e-6);
    EXPECT_NEAR(GreatCircleDistance(0, 0, 0, 180), 12427.38, 0.01);
    EXPECT_EQ(GreatCircleDistance(40, -75, 40.005, -75), 0); // a third of a mile
    // East along the equator is 90 on a compass and 270 in the mirrored sense.
    EXPECT_NEAR(GreatCircleBearing(0, 0, 0, 10), 270, 1e-9);
    EXPECT_NEAR(GreatCircleBearing(0, 0, 0, -10), 90, 1e-9);
    // Two points on one meridian give exactly 0 or 180: 0 with the target to the south, 180 with
    // it to the north. Coincident points give 0 too.
    EXPECT_EQ(GreatCircleBearing(40, -75, 30, -75), 0);
    EXPECT_EQ(GreatCircleBearing(-30, 20, -20, 20), 180);
    EXPECT_EQ(GreatCircleBearing(10, 20, 10, 20), 0);
}

TEST(GreatCircle, SunTimesOfASummerDay)
{
    SunEvents events;
    ASSERT_TRUE(ComputeSunriseSunset(-7, 38.6177, -122.8574, QDate(2026, 6, 21), events));
    // Times are hours with the minutes as a fraction, in the zone given by the first argument:
    // 5:47 is 5.7833 and 20:39 is 20.65.
    EXPECT_DOUBLE_EQ(events.first, 5 + 47 / 60.0);
    EXPECT_DOUBLE_EQ(events.last, 20 + 39 / 60.0);
    // Midnight sun at 80 N: no event, and the earlier times stay.
    EXPECT_FALSE(ComputeSunriseSunset(-7, 80, -122.8574, QDate(2026, 6, 21), events));
    EXPECT_DOUBLE_EQ(events.first, 5 + 47 / 60.0);
    EXPECT_DOUBLE_EQ(events.last, 20 + 39 / 60.0);
}

// The map's sun times take pi in full: here the sunset lies within a
// ten-thousandth of a second of a minute's end, and a shorter pi would put
// it a minute later.
TEST(GreatCircle, SunTimesTakePiInFull)
{
    SunEvents events;
    ASSERT_TRUE(
        ComputeSunriseSunset(10, 8.444190828850381, 166.0227548189054, QDate(2030, 4, 8), events));
    EXPECT_DOUBLE_EQ(events.first, 4 + 50 / 60.0);
    EXPECT_DOUBLE_EQ(events.last, 17 + 5 / 60.0);
}

TEST(GreatCircle, PointAtDistanceAndBearing)
{
    GeoPoint home = PointAtDistanceBearing(40, -75, 0, 123);
    EXPECT_NEAR(home.latitude, 40, 1e-6);
    EXPECT_NEAR(home.longitude, -75, 1e-6);
    // Here 315 is a compass bearing, so the point lies north and west of the start.
    // GreatCircleBearing counts the other way round, and its result can't be passed in unchanged.
    const GeoPoint nw = PointAtDistanceBearing(40, -75, 1000, 315);
    EXPECT_NEAR(nw.latitude, 49.3, 0.1);
    EXPECT_NEAR(nw.longitude, -90.7, 0.1);
    EXPECT_NEAR(GreatCircleDistance(40, -75, nw.latitude, nw.longitude), 1000, 0.5);
}

TEST(GreatCircle, StationCoordinatesReadAsTheyAreStored)
{
    // A comma serves as the decimal point, a leading blank is skipped and a letter ends the
    // number. Text without a number reads as 0, which a caller can't tell from a real zero
    // coordinate.
    EXPECT_DOUBLE_EQ(CoordinateValue("52,5"), 52.5);
    EXPECT_DOUBLE_EQ(CoordinateValue("-1,25"), -1.25);
    EXPECT_DOUBLE_EQ(CoordinateValue(" 40.1N"), 40.1);
    EXPECT_DOUBLE_EQ(CoordinateValue("north"), 0);
    EXPECT_DOUBLE_EQ(CoordinateValue(""), 0);
    // A digit of another script ends the number as a letter does.
    EXPECT_DOUBLE_EQ(CoordinateValue(QStringLiteral(u"40.1\u0661")), 40.1);
}

TEST(MapGeometry, WorkedValuesAndProjection)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -80);
    // The centre lies 20 pixels plus 2 per unit of scale from the left, and 20 plus 1.92 per unit
    // from the top: 220 and 212 at scale 100, 180 and 173.6 at scale 80.
    EXPECT_EQ(g.size, 400);
    EXPECT_EQ(g.canvasSize(), 440);
    EXPECT_DOUBLE_EQ(g.radius, 176);
    EXPECT_DOUBLE_EQ(g.centreX, 220);
    EXPECT_DOUBLE_EQ(g.centreY, 212);
    EXPECT_DOUBLE_EQ(g.pixelsPerMile, 0.0128);
    const QPointF home = g.project(40, -80);
    EXPECT_DOUBLE_EQ(home.x(), 220);
    EXPECT_DOUBLE_EQ(home.y(), 212);
    const QPointF east = g.project(40, -70);
    // The great circle to a place on the same northern parallel sets out north of east, so the
    // point is drawn above the centre as well as right of it. Pixel rows count downwards.
    EXPECT_GT(east.x(), 220);
    EXPECT_LT(east.y(), 212);
    const QPointF north = g.project(50, -80);
    EXPECT_NEAR(north.x(), 220, 1e-9);
    EXPECT_LT(north.y(), 212);
    const QPointF south = g.project(20, -80);
    EXPECT_GT(south.y(), 212);
    EXPECT_LT(g.project(40, -95).x(), 220);

    const MapGeometry twice = MapGeometry::ForScale(200, 40, -80);
    EXPECT_DOUBLE_EQ(twice.radius, 352);
    // The 20-pixel margin doesn't grow with the scale, so it is taken off before doubling: 200
    // becomes 400, and the centre moves from 220 to 420.
    EXPECT_DOUBLE_EQ(twice.centreX - 20, 2 * (g.centreX - 20));
    EXPECT_DOUBLE_EQ(twice.pixelsPerMile, 2 * g.pixelsPerMile);
}

TEST(MapGeometry, ScaleOutOfRangeReadsAsOneHundred)
{
    // A scale out of range falls back to 100, not to the nearest limit: 8182 gives 100, while 8181
    // is kept.
    for (int bad : {0, -5, 8182, 32767})
        EXPECT_EQ(UsableMapScale(bad), 100) << bad;
    EXPECT_EQ(UsableMapScale(8181), 8181);
    EXPECT_EQ(UsableMapScale(30), 30);
}

TEST(MapGeometry, PointBearingAndDistance)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -75);
    // The centre has no direction of its own and reads as 270. Elsewhere the angle runs clockwise
    // from the top as on a compass: 10 pixels right and 10 up, at (230, 202), is 45.
    EXPECT_EQ(g.pointBearing(220, 212), 270);
    EXPECT_EQ(g.pointBearing(220, 211), 0);
    EXPECT_EQ(g.pointBearing(221, 212), 90);
    EXPECT_EQ(g.pointBearing(220, 213), 180);
    EXPECT_EQ(g.pointBearing(219, 212), 270);
    EXPECT_EQ(g.pointBearing(230, 202), 45);
    EXPECT_EQ(g.pointBearing(210, 202), 315);
    EXPECT_EQ(g.pointBearing(210, 222), 225);
    EXPECT_EQ(g.pointDistance(220, 212, false), 0);
    // 0.14 pixels short of a mile: truncated before the kilometres.
    EXPECT_EQ(g.pointDistance(220, 211, false), 78); // 1 px = 78.125 miles
    EXPECT_EQ(g.pointDistance(220, 211, true), int(78 * 1.61));
    // 174.69 miles: 174 whole miles give 280 km, the unrounded distance 281.
    EXPECT_EQ(g.pointDistance(222, 211, false), 174);
    EXPECT_EQ(g.pointDistance(222, 211, true), 280);
}

TEST(MapGeometry, TheAntipodeLiesInsideTheRimFromScaleThirty)
{
    for (const int scale : {10, 29, 30, 100, 8181}) {
        const MapGeometry g = MapGeometry::ForScale(scale, 40, -80);
        const QPointF antipode = g.project(-40, 100);
        const double fromCentre = std::hypot(antipode.x() - g.centreX, antipode.y() - g.centreY);
        // The antipode is 12427.38 miles out, or 1.5907 pixels per unit of scale, while the radius
        // is 1.76 per unit. At scale 29 that is 46.13 against 51.04 - 5 = 46.04, too far out; at
        // 30 it is 47.72 against 47.8, just inside.
        EXPECT_EQ(fromCentre < g.radius - 5, scale >= 30) << scale;
    }
}

TEST(MapGeometry, GaugeSetupText)
{
    // The third and fourth numbers are the map's centre, and the length is the radius less 5: 176
    // - 5 = 171 here, 140.8 - 5 = 135.8 at scale 80.
    EXPECT_EQ(GaugeSetupText(MapGeometry::ForScale(100, 0, 0)),
              "2,90, 220, 212,0,360,0,360,255,255, 0, 171,0, 2,0,0");
    EXPECT_EQ(GaugeSetupText(MapGeometry::ForScale(80, 0, 0)),
              "2,90, 180, 173.6,0,360,0,360,255,255, 0, 135.8,0, 2,0,0");
}

TEST(MapGeometry, NeedleGaugeParametersReadTheSetUpText)
{
    EXPECT_EQ(NeedleGaugeParameters(GaugeSetupText(MapGeometry::ForScale(80, 0, 0))),
              "Left=0;Top=0;X=180;Y=173.6;Length=135.8;MinValue=0;MaxValue=360;MinAngle=90;"
              "MaxAngle=-270;ForeColor=RGB(255,255,0);PenWidth=2;");
    // Each of these gives an empty string: no text, 15 fields in place of 16, a first field other
    // than 2, and a coordinate that isn't a number.
    for (const char *bad : {"", "2,90, 220, 212,0,360,0,360,255,255, 0, 171,0, 2,0",
                            "1,90, 220, 212,0,360,0,360,255,255, 0, 171,0, 2,0,0",
                            "2,90, 220, x,0,360,0,360,255,255, 0, 171,0, 2,0,0"})
        EXPECT_EQ(NeedleGaugeParameters(QLatin1String(bad)), QString()) << bad;
}

TEST(MapGeometry, AtlasPages)
{
    const auto page = [](double homeLat, double homeLon, double miles, double bearing) {
        const GeoPoint p = PointAtDistanceBearing(homeLat, homeLon, miles, bearing);
        return AtlasPageFor(p.latitude, p.longitude);
    };
    EXPECT_EQ(page(40, -75, 500, 270), "United States.pdf");
    EXPECT_EQ(page(40, -75, 1000, 315), "North America.pdf");
    EXPECT_EQ(page(40, -75, 3500, 50), "Europe.pdf");
    // The path from Japan crosses the 180 degree meridian, so the lookup has to work for a point
    // reached from the other side.
    EXPECT_EQ(page(35, 139, 5500, 50), "United States.pdf");
    EXPECT_EQ(AtlasPageFor(-75, 0), "Antarctic.pdf");
    EXPECT_EQ(AtlasPageFor(0, -170), "Political Map of the World.pdf");
    EXPECT_EQ(AtlasPageFor(75, 100), "Arctic.pdf");
}

TEST(RotorHeading, TurnsAndShows)
{
    struct Case
    {
        int offset, startHeading, value;
        bool turn;
        int azimuth, shown;
        double needle, needle1;
    };
    // A plain value asks for a heading: with offset 20, a request for 10 turns the rotor to 10 -
    // 20 = -10, that is 350, and shows 10. A value of 720 + n only reports the rotor at n: 350
    // with offset 20 shows 10 and turns nothing. Asking for the heading it already has doesn't
    // turn it either, and 450 folds to 90.
    const Case cases[] = {
        {0, 0, 90, true, 90, 90, 105, 75},           {20, 0, 10, true, 350, 10, 25, 355},
        {20, 350, 720 + 350, false, 0, 10, 25, 355}, {0, 90, 90, false, 0, 90, 105, 75},
        {0, 0, 720 + 345, false, 0, 345, 360, 330},  {0, 0, 720 + 346, false, 0, 346, 1, 331},
        {0, 0, 720 + 15, false, 0, 15, 30, 0},       {0, 0, 720 + 14, false, 0, 14, 29, 359},
        {10, 80, 95, true, 85, 95, 110, 80},         {0, 0, 450, true, 90, 90, 105, 75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " value " << c.value);
        RotorHeadingState s;
        s.rotorHeading = c.startHeading;
        const RotorHeadingStep step = SetRotorHeadingStep(s, c.value, c.offset);
        EXPECT_EQ(step.turn, c.turn);
        // Without a turn the azimuth has no meaning, and the 0 in those rows is only a filler.
        if (c.turn) {
            EXPECT_EQ(step.azimuth, c.azimuth);
        }
        EXPECT_EQ(s.shownHeading, c.shown);
        EXPECT_EQ(s.rotorTarget, s.rotorHeading);
        // The two needles stand 15 degrees either side of the shown heading. The upper one folds
        // only above 360, so 345 gives 360 but 346 gives 1; the lower one folds below 0, so 15
        // gives 0 but 14 gives 359.
        EXPECT_DOUBLE_EQ(step.needle, c.needle);
        EXPECT_DOUBLE_EQ(step.needle1, c.needle1);
    }
}

TEST(MapperFile, CoordinateBytes)
{
    struct Case
    {
        unsigned lo, hi;
        int minutes;
    };
    // Negative values aren't plain two's complement: their high byte counts down from 0xFF as
    // zero. 0xF4 is 244 - 255 = -11, and -11 * 256 + 0x56 = -2730. A high byte of 0x80 still reads
    // as positive, 128 * 256 = 32768.
    const Case cases[] = {{0x00, 0x00, 0},     {0xFF, 0xFF, 255},  {0xFF, 0xFE, -1},
                          {0x18, 0x15, 5400},  {0xAA, 0x0A, 2730}, {0x56, 0xF4, -2730},
                          {0x56, 0xF5, -2474}, {0x00, 0x80, 32768}};
    for (const Case &c : cases)
        EXPECT_EQ(DecodeMapperMinutes(std::uint8_t(c.lo), std::uint8_t(c.hi)), c.minutes)
            << c.lo << " " << c.hi;
}

TEST(MapperFile, EveryMinuteValueSurvivesTheRoundTrip)
{
    // 10800 minutes are 180 degrees, so the loop covers the whole range of longitudes and, within
    // it, of latitudes.
    for (int minutes = -10800; minutes <= 10800; ++minutes) {
        const auto [lo, hi] = EncodeMapperMinutes(minutes);
        ASSERT_EQ(DecodeMapperMinutes(lo, hi), minutes) << minutes;
    }
}

TEST(MapperFile, CompleteRecordsOnlyAndBadLineCodesSkipped)
{
    QByteArray bytes;
    // A record is six bytes: the line code, low byte first, then latitude and longitude in minutes
    // of arc, each in the encoding tested above.
    const auto record = [&bytes](int code, int lat, int lon) {
        bytes.append(char(code & 0xFF)).append(char(code >> 8));
        for (int v : {lat, lon}) {
            const auto [lo, hi] = EncodeMapperMinutes(v);
            bytes.append(char(lo)).append(char(hi));
        }
    };
    record(1001, 60, -120);
    record(1001, -60, 120);
    record(1000, 30, 30);
    record(0x8000, 30, 30); // line code from 32768: skipped
    record(5, 90 * 60, 180 * 60);
    bytes.append("\x01", 1); // a partial record
    const auto c = DecodeMapperFile(bytes);
    // Five whole records less the skipped one leave four points, so the last record, at 90 and 180
    // degrees, has index 3.
    ASSERT_EQ(c.points.size(), 4u);
    EXPECT_TRUE(c.points[0].startsLine);
    EXPECT_TRUE(c.points[1].startsLine);
    EXPECT_FALSE(c.points[2].startsLine);
    EXPECT_DOUBLE_EQ(c.points[0].latitude, 1);
    EXPECT_DOUBLE_EQ(c.points[0].longitude, -2);
    EXPECT_DOUBLE_EQ(c.points[1].latitude, -1);
    EXPECT_DOUBLE_EQ(c.points[3].latitude, 90);
    EXPECT_DOUBLE_EQ(c.points[3].longitude, 180);
    EXPECT_EQ(c.badRecords, 1);
    EXPECT_EQ(c.trailingBytes, 1);
    EXPECT_TRUE(DecodeMapperFile(QByteArray()).points.empty());
}
