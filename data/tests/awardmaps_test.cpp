/*
 * Checks the built-in award maps and the functions behind them. The pictures are tested twice: at
 * chosen pixels and through the map checks, which must report no problems, and as a whole against
 * reference files with some tolerance. The continent lookup is tried with places on both sides of
 * its borders, and the reader of state outlines with a good, a broken and a missing file. Tests
 * that load the built-in pictures call InitWorldMaps first.
 */
#include "data/awardmaps.h"
#include "data/worldmaps.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using namespace velorin::data;

namespace {

// Pixels whose colour differs from the reference picture.
int DifferentPixels(const QImage &picture, const QString &reference)
{
    const QImage want(reference);
    // -1 means that no comparison was possible, because the reference is missing or has another
    // size. It would pass an upper limit, so callers must also check for at least 0.
    if (want.isNull() || want.size() != picture.size())
        return -1;
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            n += (picture.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF);
    return n;
}

} // namespace

TEST(AwardMaps, BuiltInPicturesKeepEverySeedInItsOwnArea)
{
    InitWorldMaps();
    const QImage was(WasMapResource());
    const QImage wac(WacMapResource());
    // Asserted, not just expected, because the pixel positions below only make sense at these
    // sizes.
    ASSERT_EQ(was.size(), QSize(554, 360));
    ASSERT_EQ(wac.size(), QSize(536, 273));
    EXPECT_EQ(WasMapProblems(was), QStringList{});
    EXPECT_EQ(WacMapProblems(wac), QStringList{});
    EXPECT_EQ(WasStates().size(), 50u);
    // Sea, outlines and legend squares in their colours.
    EXPECT_EQ(was.pixel(300, 5) & 0xFFFFFF, 0xB8DDFEu);
    EXPECT_EQ(wac.pixel(200, 250) & 0xFFFFFF, 0xC0E0FFu);
    // Each legend point must be black, with the grey frame four pixels to its right.
    for (const QPoint &p : WasLegendPoints()) {
        EXPECT_EQ(was.pixel(p) & 0xFFFFFF, 0u);
        // A neutral frame, so the grey square reads as the map's grey.
        EXPECT_EQ(was.pixel(p + QPoint(4, 0)) & 0xFFFFFF, 0x606060u);
    }
    // Four pairs of rows, each six pixels apart and 15 below the pair before: the upper and lower
    // edges around one square each.
    for (int y : {198, 204, 213, 219, 228, 234, 243, 249})
        EXPECT_EQ(wac.pixel(71, y) & 0xFFFFFF, 0u) << y;
    // Halfway between the first pair's rows, 198 and 204, and one pixel to the left.
    EXPECT_EQ(wac.pixel(70, 201) & 0xFFFFFF, 0x606060u);
}

TEST(AwardMaps, PicturesMatchTheirReferences)
{
    InitWorldMaps();
    // The legend's letters may come out a little differently with another font.
    EXPECT_LE(DifferentPixels(QImage(WasMapResource()),
                              QStringLiteral(AWARDMAPS_TEST_DATA "/was554x360.png")),
              800);
    // Catches the -1 of a missing or wrongly sized reference, which the limit of 800 above would
    // let through.
    EXPECT_GE(DifferentPixels(QImage(WasMapResource()),
                              QStringLiteral(AWARDMAPS_TEST_DATA "/was554x360.png")),
              0);
    EXPECT_LE(DifferentPixels(QImage(WacMapResource()),
                              QStringLiteral(AWARDMAPS_TEST_DATA "/wac536x273.png")),
              800);
    EXPECT_GE(DifferentPixels(QImage(WacMapResource()),
                              QStringLiteral(AWARDMAPS_TEST_DATA "/wac536x273.png")),
              0);
}

TEST(AwardMaps, ContinentsOfPlaces)
{
    struct Case
    {
        // Longitude comes first, as in ContinentOf; east and north are positive.
        double lon, lat;
        const char *continent;
    } cases[] = {
        {-100, 45, "NA"},
        {-40, 72, "NA"},
        {-19, 65, "EU"},
        {-79.5, 9, "NA"},
        {-74, 4, "SA"},
        {-61.3, 10.5, "SA"},
        {-66, 18.2, "NA"},
        {-5.6, 36.05, "EU"},
        {-5.4, 35.8, "AF"},
        {10, 36.8, "AF"},
        {14, 37.5, "EU"},
        {33.5, 30, "AF"},
        {35, 31.5, "AS"},
        {33, 35, "AS"},
        {28.9, 41, "EU"},
        {31, 40, "AS"},
        {45, 24, "AS"},
        {38, 15, "AF"},
        {56, 55, "EU"},
        {70, 55, "AS"},
        {134, -25, "OC"},
        {174, -41, "OC"},
        {121, 14, "OC"},
        {101.5, 2.1, "OC"},
        {100.4, 4.5, "AS"},
        {-157, 21, "OC"},
        {177, 52, "NA"},
        {-170, 66, "AS"},
        {0, -75, ""},
        // The North Caucasus is Europe; beyond the crest Asia begins.
        {39.72, 43.6, "EU"},
        {47.5, 42.98, "EU"},
        {45.69, 43.32, "EU"},
        {44.68, 43.02, "EU"},
        {43.6, 43.49, "EU"},
        {44.79, 41.72, "AS"},
        {49.87, 40.41, "AS"},
        {44.51, 40.18, "AS"},
        {41.64, 41.64, "AS"},
        {48.29, 42.06, "EU"},
        {48.5, 41.36, "AS"},
    };
    // A wrong place does not stop the loop; its coordinates are printed, so one run shows all the
    // failures.
    for (const Case &c : cases)
        EXPECT_EQ(ContinentOf(c.lon, c.lat), QLatin1String(c.continent)) << c.lon << " " << c.lat;
}

TEST(AwardMaps, StateOutlinesReadOrFail)
{
    velorin::testing::TempFolder dir;
    const QString good = dir.file(QStringLiteral("good.txt"));
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A line holds a code and then longitude,latitude pairs. The empty line between the two states
    // must not count as a polygon.
    f.write("RI -71.8,41.3 -71.1,41.3 -71.1,42.0\n\nCT -73.7,41.0 -71.8,41.0 -71.8,42.0\n");
    // Closing writes out the buffered text, which the reader needs as it opens the file by name.
    f.close();
    std::vector<StatePolygon> polygons;
    QString error;
    ASSERT_TRUE(ReadStatePolygons(good, &polygons, &error));
    // Stops here on a wrong count, as the checks below index into the list.
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[1].code, QStringLiteral("CT"));
    EXPECT_EQ(polygons[0].points[1], QPointF(-71.1, 41.3));
    const QString bad = dir.file(QStringLiteral("bad.txt"));
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The second point lacks its comma and latitude, which must fail the read and set an error
    // text.
    b.write("RI -71.8,41.3 -71.1 -71.1,42.0\n");
    b.close();
    EXPECT_FALSE(ReadStatePolygons(bad, &polygons, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(polygons.size(), 2u) << "what was read stays";
    // A file that does not exist must fail as well.
    EXPECT_FALSE(ReadStatePolygons(dir.file(QStringLiteral("none.txt")), &polygons, &error));
}
