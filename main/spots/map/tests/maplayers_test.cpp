/*
 * Draws the map's layers into images and checks them by the colour of single pixels and against
 * stored pictures. The coastline is decoded once and shared; the base map is filled from it, and
 * the night hatch is drawn separately and then laid over it. Places are given by latitude and
 * longitude and projected with the same geometry that drew the image, so a test has to pass the
 * matching one. Colours are compared exactly, so the chosen places must lie clear of lines and
 * labels.
 */
#include "data/mapperfile.h"
#include "main/canvas/whitetransparent.h"
#include "main/spots/map/greatcircle.h"
#include "main/spots/map/maplayers.h"
#include "testsupport/imagecompare.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace velorin::radio::map;
using velorin::data::MapperPoint;

namespace {

const std::vector<MapperPoint> &ShippedCoast()
{
    // The file is read at first use and kept for the whole run. The lambda returns a value, which
    // rules out the ASSERT macros; if the file can't be opened the list stays empty, and the size
    // check in the Coastline test reports it.
    static const std::vector<MapperPoint> points = [] {
        QFile f(QStringLiteral(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return velorin::data::DecodeMapperFile(f.readAll()).points;
    }();
    return points;
}

QColor At(const QImage &image, const MapGeometry &g, double lat, double lon)
{
    const QPointF p = g.project(lat, lon);
    return image.pixelColor(RoundEven(p.x()), RoundEven(p.y()));
}

const QColor Land(128, 255, 128);
const QColor Water(128, 255, 255);
const QColor Night(192, 192, 192);

// Whether the night hatch covers the place: a grey row within reach.
bool IsNight(const QImage &image, const MapGeometry &g, double lat, double lon)
{
    const QPointF p = g.project(lat, lon);
    // The hatch leaves some rows untouched, so a place in the dark may itself lie on a clear row.
    // Looking down over NightHatchRows rows finds a grey one; close to the edge of the night this
    // can also reach a hatch that starts just below the place.
    for (int dy = 0; dy < NightHatchRows; ++dy)
        if (image.pixelColor(RoundEven(p.x()), RoundEven(p.y()) + dy) == Night)
            return true;
    return false;
}

// Compares with a committed picture; VELORIN_WRITE_REFERENCE=1 writes it anew.
void ExpectLooksLike(const QImage &image, const char *name)
{
    const QString path = QStringLiteral(VELORIN_MAP_TEST_DATA "/") + QLatin1String(name);
    // A new picture is read back and compared like any other, so a writing run proves nothing
    // about the drawing.
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCE"))
        image.save(path);
    const QImage reference(path);
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_FALSE(reference.isNull()) << path.toStdString();
    ASSERT_EQ(reference.size(), image.size());
    const auto [worst, far] =
        velorin::testing::ImageDifference(reference.convertToFormat(QImage::Format_RGB32), image);
    // Label fonts may move a few pixels between machines; nothing more.
    EXPECT_LT(far, 400) << name << " differs by " << worst;
}

} // namespace

TEST(Coastline, DecodedPointsLieOnKnownCoastsNeverOnInlandCities)
{
    const auto &coast = ShippedCoast();
    // This has to stop the test: with no points, nearest would answer 1e9 and the inland checks
    // would pass.
    ASSERT_GT(coast.size(), 40000u);
    const auto nearest = [&coast](double lat, double lon) {
        double best = 1e9;
        for (const MapperPoint &p : coast)
            best = std::min(best, GreatCircleDistance(lat, lon, p.latitude, p.longitude));
        return best;
    };
    struct Place
    {
        const char *name;
        double lat, lon;
    };
    const Place coasts[] = {{"Cape Town", -33.92, 18.42}, {"Cape Horn", -55.98, -67.27},
                            {"Lisbon", 38.7, -9.4},       {"Sydney", -33.85, 151.27},
                            {"Cape Cod", 41.67, -69.95},  {"Mumbai", 18.93, 72.82}};
    for (const Place &p : coasts)
        EXPECT_LT(nearest(p.lat, p.lon), 25) << p.name;
    const Place inland[] = {{"Madrid", 40.42, -3.7},    {"Denver", 39.74, -104.99},
                            {"Moscow", 55.75, 37.62},   {"Ulaanbaatar", 47.92, 106.92},
                            {"Kinshasa", -4.32, 15.31}, {"Alice Springs", -23.7, 133.88}};
    // Points strewn over the whole globe would satisfy the coast check alone; the inland cities
    // rule that out.
    for (const Place &p : inland)
        EXPECT_GT(nearest(p.lat, p.lon), 150) << p.name;
}

TEST(BaseMap, LandSeaIceAndSurround)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -75);
    const QImage map = DrawBaseMap(g, ShippedCoast(), {});
    EXPECT_EQ(map.size(), QSize(440, 440));
    // The home at 40 N, 75 W lies in North America, so the other continents keep the ordinary land
    // colour.
    EXPECT_EQ(At(map, g, 10, 20), Land);   // Chad
    EXPECT_EQ(At(map, g, -25, 134), Land); // central Australia
    EXPECT_EQ(At(map, g, 55, 90), Land);   // Siberia
    EXPECT_EQ(At(map, g, 30, -40), Water); // the Atlantic
    EXPECT_EQ(At(map, g, 0, -140), Water); // the Pacific
    EXPECT_EQ(At(map, g, -80, 30), QColor(223, 223, 223));
    // The corner is about 303 pixels from the centre at (220, 212), well beyond the radius of 176.
    EXPECT_EQ(map.pixelColor(2, 2), QColor(0, 0, 0));
    ExpectLooksLike(map, "basemap_100_40N75W.png");
}

TEST(BaseMap, LabelsAndTheHomeContinent)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -75);
    BaseMapOptions options;
    options.showAngles = false;
    options.centredOnHome = false;
    const QImage map = DrawBaseMap(g, ShippedCoast(), options);
    // Yellow is counted over the whole image, so any angle label or home mark left over in that
    // colour would show.
    int yellow = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x)
            yellow += map.pixelColor(x, y) == QColor(255, 255, 0);
    EXPECT_EQ(yellow, 0);
    // The home continent is coloured even when the map isn't marked as centred on home.
    EXPECT_EQ(At(map, g, 35, -100), QColor(255, 128, 128));
    EXPECT_EQ(At(map, g, 10, 20), Land);
    // An eight-bit display marks the seas in blue; they still end cyan.
    options.colourDepth = 8;
    EXPECT_EQ(At(DrawBaseMap(g, ShippedCoast(), options), g, 30, -40), Water);
}

TEST(BaseMap, ACoastalHomeColoursItsOwnContinent)
{
    struct Home
    {
        const char *name;
        double lat, lon;
        double inlandLat, inlandLon; // a place of the same continent
    };
    // At this scale a pixel spans about 78 miles, so a shore station can fall on the coast line or
    // in the sea, where a fill started at the home pixel would miss the land. Denver is the plain
    // inland case.
    const Home homes[] = {{"New Jersey shore", 40, -75, 35, -100},
                          {"Lisbon", 38.7, -9.4, 40.42, -3.7},
                          {"Cape Town", -33.92, 18.42, -4.32, 15.31},
                          {"Sydney", -33.85, 151.27, -23.7, 133.88},
                          {"Denver", 39.74, -104.99, 35, -100}};
    const QColor home(255, 128, 128);
    for (const Home &h : homes) {
        SCOPED_TRACE(h.name);
        const MapGeometry g = MapGeometry::ForScale(100, h.lat, h.lon);
        const QImage map = DrawBaseMap(g, ShippedCoast(), {});
        EXPECT_EQ(At(map, g, h.inlandLat, h.inlandLon), home);
        // A fill started from a sea pixel, or one that leaked through the coast, would colour the
        // ocean too.
        EXPECT_EQ(At(map, g, 30, -40), Water); // the Atlantic stays sea
        EXPECT_EQ(At(map, g, 0, -140), Water);
    }
}

TEST(BaseMap, HomeSeedIsTheNearestLandPixel)
{
    // Land left of a coast line at x = 52, sea filled right of it.
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    for (int y = 0; y < 100; ++y) {
        canvas.setPixelColor(52, y, Qt::black);
        for (int x = 53; x < 100; ++x)
            canvas.setPixelColor(x, y, Water);
    }
    struct Case
    {
        QPoint home;
        std::optional<QPoint> seed;
    };
    // The nearest land column is 51, so a home at x = 55 moves 4 pixels left in its own row. With
    // x = 51 + HomeSeedReach + 1 the land is one pixel too far, and there is no seed. At the
    // corner the search must not leave the canvas.
    const Case cases[] = {
        {{40, 50}, QPoint(40, 50)},                   // on land: the home pixel itself
        {{52, 50}, QPoint(51, 50)},                   // on the coast line
        {{55, 50}, QPoint(51, 50)},                   // a little way out to sea
        {{51 + HomeSeedReach + 1, 50}, std::nullopt}, // beyond reach
        {{0, 0}, QPoint(0, 0)},                       // at the canvas corner
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.home.x());
        EXPECT_EQ(HomeLandSeed(canvas, c.home, Qt::white), c.seed);
    }
}

TEST(GrayLine, NightSideAtAFixedInstant)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -75);
    SunEvents events;
    // Noon at home on the June solstice: Europe in daylight, Japan at night.
    const QImage noon = DrawGrayLine(g, 220, 212, -5, 12.0, QDate(2026, 6, 21), events);
    EXPECT_FALSE(IsNight(noon, g, 40, -75));
    EXPECT_FALSE(IsNight(noon, g, 51.5, -0.1));
    EXPECT_TRUE(IsNight(noon, g, 35.7, 139.7));
    // 40 S, 105 E is the station's antipode, where it is midnight when the station has noon.
    EXPECT_TRUE(IsNight(noon, g, -40, 105));
    EXPECT_EQ(noon.pixelColor(2, 2), QColor(255, 255, 255)); // outside the rim
    ExpectLooksLike(noon, "grayline_100_40N75W_noon.png");
    // Midnight: the station itself lies in the dark.
    const QImage night = DrawGrayLine(g, 220, 212, -5, 0.5, QDate(2026, 6, 21), events);
    EXPECT_TRUE(IsNight(night, g, 40, -75));
    EXPECT_FALSE(IsNight(night, g, 35.7, 139.7));
}

TEST(GrayLine, ClockNearTheLastSunsetMovesLater)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -75);
    SunEvents events;
    // 285 is 75 W counted eastwards. These are the sun times the clock is held against.
    ComputeSunriseSunset(-5, 40, 285, QDate(2026, 6, 21), events);
    // The copy keeps the sunset as it was, whatever the drawing does to events.
    const SunEvents before = events;
    // Right at the home sunset the picture is that of 12 minutes later.
    const QImage at = DrawGrayLine(g, 220, 212, -5, before.last, QDate(2026, 6, 21), events);
    // With the first events passed here as well, the clock could be moved a second time; 0.2 hours
    // are the 12 minutes.
    SunEvents again; // nothing to move away from
    const QImage later =
        DrawGrayLine(g, 220, 212, -5, before.last + 0.2, QDate(2026, 6, 21), again);
    EXPECT_EQ(velorin::testing::ImageDifference(at, later).second, 0);
}

TEST(GrayLine, OverTheBaseMap)
{
    const MapGeometry g = MapGeometry::ForScale(100, 40, -75);
    QImage map = DrawBaseMap(g, ShippedCoast(), {});
    SunEvents events;
    // White in the hatch image counts as transparent, so the map shows through wherever there is
    // no grey.
    velorin::canvas::DrawWhiteTransparent(
        map, DrawGrayLine(g, 220, 212, -5, 12.0, QDate(2026, 6, 21), events), QPoint(0, 0));
    EXPECT_TRUE(IsNight(map, g, 35.7, 139.7)); // Japan at night
    // An exact match with the land colour shows that the overlay left daylight places untouched.
    EXPECT_EQ(At(map, g, 40.4, -3.7), Land);   // Madrid in daylight
    ExpectLooksLike(map, "basemap_grayline_100_40N75W_noon.png");
}
