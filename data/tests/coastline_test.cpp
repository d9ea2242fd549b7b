/*
 * Tests the chain from the packed shoreline file through the land mask to the oval world map.
 * Small cases fix the bit layout and the arithmetic of the coordinates; totals and well-known
 * places then check the real file as a whole. The coastlines and the mask are built once, on first
 * use, and shared read-only. The mask asks for the coastlines itself, so the tests can run in any
 * order or alone.
 */
#include "data/coastline.h"
#include "data/worldmap.h"
#include "data/worldmaps.h"

#include "testsupport/tempfolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace velorin::data;

namespace {

// The static is filled on the first call. EXPECT_TRUE does not stop the test, so a failed read is
// reported once, by whichever test asks first, and the later ones work with the same object.
const Coastlines &RealCoast()
{
    static const Coastlines coast = [] {
        Coastlines c;
        QString error;
        EXPECT_TRUE(ReadCoastlines(QStringLiteral(VELORIN_COASTLINE_FILE), &c, &error))
            << error.toStdString();
        return c;
    }();
    return coast;
}

const LandMask &RealMask()
{
    static const LandMask mask = LandMask::FromShores(RealCoast(), 20);
    return mask;
}

// Latitude comes first here, while isLand and OvalProject take the longitude first.
struct Place
{
    const char *name;
    double lat;
    double lon;
};

} // namespace

// The exit takes bits 0 to 2, the entry bits 3 to 5, the level bits 6 to 8, and the point count
// the bits above. The second case is 2560 + 64 + 16 + 3 = 2643 and gives 5, 1, 2, 3. The last one
// fills all three small fields with 7 to show that none spills into its neighbour.
TEST(Coastline, DecodesPackedSegmentInfo)
{
    struct Case
    {
        std::int32_t packed;
        int points, level, entry, exit;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {(5 << 9) | (1 << 6) | (2 << 3) | 3, 5, 1, 2, 3},
        {(1234 << 9) | (6 << 6) | (4 << 3) | 4, 1234, 6, 4, 4},
        {(1 << 9) | (7 << 6) | (7 << 3) | 7, 1, 7, 7, 7},
    };
    for (const Case &c : cases) {
        const CoastSegmentInfo info = DecodeCoastSegmentInfo(c.packed);
        EXPECT_EQ(info.points, c.points) << c.packed;
        EXPECT_EQ(info.level, c.level) << c.packed;
        EXPECT_EQ(info.entry, c.entry) << c.packed;
        EXPECT_EQ(info.exit, c.exit) << c.packed;
    }
}

TEST(Coastline, PlacesPointsFromTheBinCorner)
{
    // 36 bins of 600 minutes across; bin 0 is 0..10 E, 80..90 N.
    CoastPoint p = CoastBinPoint(0, 36, 600, 0, 0);
    EXPECT_DOUBLE_EQ(p.lon, 0);
    EXPECT_DOUBLE_EQ(p.lat, 80);
    // Offsets run from 0 to 65535 across the bin, so 65535 is exactly its far edge, 600 minutes or
    // 10 degrees from the corner.
    p = CoastBinPoint(0, 36, 600, 65535, 65535);
    EXPECT_NEAR(p.lon, 10, 1e-9);
    EXPECT_NEAR(p.lat, 90, 1e-9);
    // Offsets above 32767 are unsigned: the stored short -1 is the far side.
    p = CoastBinPoint(36 * 17 + 35, 36, 600, static_cast<std::uint16_t>(short(-1)), 32768);
    // Bins count eastwards, row by row from the north. This one is column 35, starting at 350 E,
    // in row 17, starting at 90 S. The full offset adds 10 degrees and reaches 360; 32768 adds
    // just over 5 and gives about -84.99992.
    EXPECT_NEAR(p.lon, 360, 1e-9);
    EXPECT_NEAR(p.lat, -90 + 10 * 32768.0 / 65535.0, 1e-9);
}

TEST(Coastline, ReadsTheWholeLowResolutionFile)
{
    const Coastlines &coast = RealCoast();
    EXPECT_EQ(coast.binMinutes, 600);
    // Bins of 10 degrees make 360 / 10 = 36 across and 180 / 10 = 18 down.
    EXPECT_EQ(coast.binsAcross, 36);
    EXPECT_EQ(coast.binsDown, 18);
    EXPECT_EQ(coast.segments.size(), 12326u);
    EXPECT_EQ(coast.pointCount(), 96280);
    int shores = 0;
    int antarcticShores = 0;
    for (const CoastSegment &s : coast.segments) {
        for (const CoastPoint &p : s.points) {
            ASSERT_GE(p.lon, 0);
            // 360 itself is allowed, because a point on the far edge of the last column lies there
            // and is not wrapped to 0.
            ASSERT_LE(p.lon, 360);
            ASSERT_GE(p.lat, -90);
            ASSERT_LE(p.lat, 90);
        }
        shores += IsSeaShore(s);
        antarcticShores += IsSeaShore(s) && s.antarctic;
        // No segment may be both sea shore and Antarctic ground line.
        EXPECT_FALSE(IsSeaShore(s) && s.level == AntarcticGroundLevel);
    }
    EXPECT_EQ(shores, 6858);
    EXPECT_EQ(antarcticShores, 126); // the ice front
}

TEST(Coastline, RefusesFilesThatAreNotCoastlines)
{
    velorin::testing::TempFolder folder;
    const QString text = folder.path() + QStringLiteral("/text.nc");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text begins with the signature of a classic netCDF file, so looking at the first bytes
    // alone is not enough to refuse it.
    file.write("CDF\x01 not really");
    file.close();
    for (const QString &path : {text, folder.path() + QStringLiteral("/missing.nc")}) {
        Coastlines coast;
        // A marker value: a failed read must leave the caller's object as it was.
        coast.binMinutes = 7;
        QString error;
        EXPECT_FALSE(ReadCoastlines(path, &coast, &error));
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_EQ(coast.binMinutes, 7); // untouched
    }
}

TEST(WorldMap, KnowsLandFromSea)
{
    const Place land[] = {
        {"Paris", 48.85, 2.35},   {"Sahara", 23, 10},         {"Moscow", 55.75, 37.6},
        {"Denver", 39.7, -105},   {"Brasilia", -15.8, -47.9}, {"Alice Springs", -23.7, 133.9},
        {"South Pole", -89.5, 0}, {"Greenland", 72, -40},     {"Ulan Bator", 47.9, 106.9},
        {"Nairobi", -1.3, 36.8},  {"Iceland", 64.8, -18.5},   {"Madagascar", -19, 46.8}};
    const Place sea[] = {
        {"mid Atlantic", 30, -40}, {"Mediterranean", 35, 18},   {"Black Sea", 43.5, 34},
        {"Baltic", 58, 20},        {"Red Sea", 20, 38.5},       {"Persian Gulf", 27, 51},
        {"Hudson Bay", 60, -85},   {"Gulf of Mexico", 25, -90}, {"Pacific", 0, -150},
        {"Arctic", 85, 0},         {"Caribbean", 15, -75},      {"Sea of Japan", 40, 135},
        {"Ross Sea", -75, -175},   {"Tasman Sea", -38, 160}};
    for (const Place &p : land)
        EXPECT_TRUE(RealMask().isLand(p.lon, p.lat)) << p.name;
    for (const Place &p : sea)
        EXPECT_FALSE(RealMask().isLand(p.lon, p.lat)) << p.name;
    // Longitudes wrap.
    EXPECT_EQ(RealMask().isLand(-105, 39.7), RealMask().isLand(255, 39.7));
}

TEST(WorldMap, OvalProjectionRoundTrips)
{
    const QSize size(403, 170);
    for (double lat : {-80.0, -45.0, 0.0, 30.0, 60.0, 85.0}) {
        for (double lon : {-170.0, -90.0, 0.0, 45.0, 120.0, 179.0}) {
            const QPointF p = OvalProject(lon, lat, size);
            double lon2 = 0;
            double lat2 = 0;
            ASSERT_TRUE(OvalUnproject(p, size, &lon2, &lat2)) << lat << " " << lon;
            EXPECT_NEAR(lon2, lon, 1e-6);
            EXPECT_NEAR(lat2, lat, 1e-6);
        }
    }
    // East right, north up; the corners lie outside the oval.
    EXPECT_GT(OvalProject(90, 0, size).x(), OvalProject(0, 0, size).x());
    // The y of a picture grows downwards, so north has the smaller value.
    EXPECT_LT(OvalProject(0, 45, size).y(), OvalProject(0, 0, size).y());
    double lon = 0;
    double lat = 0;
    EXPECT_FALSE(OvalUnproject(QPointF(1, 1), size, &lon, &lat));
}

TEST(WorldMap, BuiltInPictureShowsLandSeaAndGrid)
{
    InitWorldMaps();
    const QImage picture(World403x170Resource());
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(403, 170));
    const WorldMapStyle style;
    const auto at = [&](double lon, double lat) {
        // toPoint rounds to the nearest pixel.
        const QPoint p = OvalProject(lon, lat, picture.size()).toPoint();
        return picture.pixelColor(p);
    };
    // The colours must match exactly, so these spots have to lie clear of shores and grid lines.
    EXPECT_EQ(at(20, 20), style.land);   // Sahara
    EXPECT_EQ(at(-140, -20), style.sea); // south Pacific
    EXPECT_EQ(picture.pixelColor(0, 0).alpha(), 0);
    // The equator is a grid line: grey-ish, neither land nor sea.
    const QColor equator = picture.pixelColor(OvalProject(-140, 0, picture.size()).toPoint());
    // This point is on the same meridian as the Pacific one above; without the grid line it would
    // be plain sea.
    EXPECT_NE(equator, style.sea);
}
