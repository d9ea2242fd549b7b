/*
 * Checks the distance, bearing, grid locator and number-text helpers. Fixed answers pin exact
 * results, while two spherical formulas written here, sharing no code with the tested ones, bound
 * the error over longer paths. The remaining tests cover the edges: coinciding points, values that
 * are not finite, text that is only partly a number, and malformed locators.
 */
#include "calldata/entity/geometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace velorin::calldata;

namespace {

// Haversine on a sphere of the mean Earth radius with full-precision pi: an
// independent reference for the control's own formula.
double HaversineMiles(double lat1, double lon1, double lat2, double lon2)
{
    // Statute miles, the unit GreatCircleDistance answers in.
    const double r = 3958.7613;
    const double rad = M_PI / 180;
    const double dlat = (lat2 - lat1) * rad;
    const double dlon = (lon2 - lon1) * rad;
    // The square of half the chord between the points on a unit sphere. Its root is the sine of
    // half the central angle, hence the factor 2 below.
    const double a = std::pow(std::sin(dlat / 2), 2) +
                     std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::pow(std::sin(dlon / 2), 2);
    return 2 * r * std::asin(std::sqrt(a));
}

double ReferenceBearing(double lat1, double lon1, double lat2, double lon2)
{
    const double rad = M_PI / 180;
    const double y = std::sin((lon2 - lon1) * rad) * std::cos(lat2 * rad);
    const double x = std::cos(lat1 * rad) * std::sin(lat2 * rad) -
                     std::sin(lat1 * rad) * std::cos(lat2 * rad) * std::cos((lon2 - lon1) * rad);
    // atan2 answers from -180 to 180; adding 360 and taking the remainder turns -90 into 270.
    return std::fmod(std::atan2(y, x) / rad + 360, 360);
}

TEST(GreatCircle, MatchesTheKnownAnswers)
{
    // Comparing text pins all fifteen significant digits, so even a slightly better value of pi in
    // the formula would fail here.
    EXPECT_EQ(NumberText(GreatCircleDistance(40, -75, 51.5, 0)),
              QStringLiteral(" 3535.65245000462"));
    EXPECT_NEAR(GreatCircleBearing(40, -75, 51.5, 0), 50.49, 0.005);
    EXPECT_NEAR(GreatCircleDistance(40, -75, 34, -118), 2383.46, 0.005);
    EXPECT_NEAR(GreatCircleBearing(40, -75, 34, -118), 273.91, 0.005);
    EXPECT_NEAR(GreatCircleDistance(40, -75, -40, 105), 12427.47, 0.005);
    // The two points are antipodes, so every heading is equally short; 180 is the answer the
    // function has to keep.
    EXPECT_EQ(GreatCircleBearing(40, -75, -40, 105), 180);
}

struct Path
{
    const char *name;
    double lat1, lon1, lat2, lon2;
};

// Centres of grid squares and a few well-known paths.
const Path Paths[] = {
    {"FN31 to JO01", 41.5, -73, 51.5, 1},     {"FN20 to PM95", 40.5, -75, 35.5, 139},
    {"JN58 to QF56", 48.5, 11, -33.5, 151},   {"IO91 to GG66", 51.5, -1, -23.5, -47},
    {"DM04 to BP51", 34.5, -119, 61.5, -149}, {"KP20 to FK68", 60.5, 25, 18.5, -67},
    {"EM12 to JJ00", 32.5, -97, 0.5, 1},      {"OL72 to RF73", 22.5, 114, -36.5, 175},
};

TEST(GreatCircle, AgreesWithAnIndependentFormula)
{
    for (const Path &p : Paths) {
        const double ref = HaversineMiles(p.lat1, p.lon1, p.lat2, p.lon2);
        // 69.041 miles per degree and pi as 3.1415 stay within 0.2 percent.
        EXPECT_NEAR(GreatCircleDistance(p.lat1, p.lon1, p.lat2, p.lon2), ref, ref * 0.002)
            << p.name;
        // The difference is not wrapped at 360: 359.95 against 0.05 would count as almost 360
        // apart, so a path added to the table should not head close to due north.
        EXPECT_NEAR(GreatCircleBearing(p.lat1, p.lon1, p.lat2, p.lon2),
                    ReferenceBearing(p.lat1, p.lon1, p.lat2, p.lon2), 0.1)
            << p.name;
    }
}

TEST(GreatCircle, DegenerateCases)
{
    EXPECT_EQ(GreatCircleDistance(10, 10, 10, 10), 0);
    EXPECT_EQ(GreatCircleDistance(10, 10, 10.001, 10.001), 0); // below one mile
    // The true bearing is about 45 degrees here and 135 in the next line, but below one mile the
    // answer is just north or south.
    EXPECT_EQ(GreatCircleBearing(10, 10, 10.001, 10.001), 0);
    EXPECT_EQ(GreatCircleBearing(-10, 10, -10.001, 10.001), 180);
    EXPECT_EQ(GreatCircleBearing(40, -75, 50, -75), 0);
    EXPECT_EQ(GreatCircleBearing(40, -75, -50, -75), 180);
    EXPECT_TRUE(std::isfinite(GreatCircleDistance(1e300, -1e300, NAN, 0)));
    EXPECT_TRUE(std::isfinite(GreatCircleBearing(1e300, -1e300, NAN, 0)));
}

TEST(GridLocator, FieldAndSquare)
{
    // Longitude comes first here, unlike in the distance functions. -73.9 + 180 = 106.1 is field 5
    // (F) and square 3; 40.7 + 90 = 130.7 is field 13 (N) and square 0.
    EXPECT_EQ(GridLocator(-73.9, 40.7), QStringLiteral("FN30"));
    EXPECT_EQ(GridLocator(0, 0), QStringLiteral("JJ00"));
    // 360 / 20 = 18 gives S, one past R, the last regular field.
    EXPECT_EQ(GridLocator(180, 0).left(1), QStringLiteral("S"));
    EXPECT_EQ(GridLocator(-0.1, 51.5), QStringLiteral("IO91"));
    EXPECT_EQ(GridLocator(139.7, 35.7), QStringLiteral("PM95"));
    EXPECT_EQ(GridLocator(151.2, -33.9), QStringLiteral("QF56"));
    EXPECT_EQ(GridLocator(-46.6, -23.5), QStringLiteral("GG66"));
    EXPECT_EQ(GridLocator(NAN, 1e308).size(), 4);
}

TEST(NumberText, BlankWhereTheSignWouldStand)
{
    EXPECT_EQ(NumberText(0), QStringLiteral(" 0"));
    EXPECT_EQ(NumberText(-5), QStringLiteral("-5"));
    EXPECT_EQ(NumberText(2.5), QStringLiteral(" 2.5"));
    EXPECT_EQ(PlainNumberText(19.0 + 32.0 / 60), QStringLiteral("19.5333333333333"));
}

TEST(ReadLeadingNumber, ReadsTheNumberATextBeginsWith)
{
    // Reading stops where the number does: "1e" is 1 because its exponent has no digits. A number
    // too large for a double, like "1e999", counts as 0.
    const std::pair<const char *, double> cases[] = {
        {"40.5", 40.5}, {" -73.25", -73.25}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"-", 0},       {".5", 0.5},         {"1e3", 1000}, {"1e", 1},  {"+7", 7},
        {"1e999", 0},   {"5.", 5},           {"--3", 0},    {"ÄÖ", 0}};
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(QString::fromUtf8(text)), value) << text;
    double v = 0;
    // Blanks around the number are accepted, any other remainder is not.
    EXPECT_TRUE(ReadWholeNumber(QStringLiteral(" 40.5 "), &v));
    EXPECT_FALSE(ReadWholeNumber(QStringLiteral("40.5N"), &v));
    EXPECT_FALSE(ReadWholeNumber(QStringLiteral("north"), &v));
}

} // namespace

TEST(GridSquareCentre, CentresOfEachLengthAndRefusals)
{
    // JO62: J is 9, so 9 * 20 - 180 + 6 * 2 + 1 = 13 east; O is 14, so 14 * 10 - 90 + 2 + 0.5 =
    // 52.5 north.
    const struct
    {
        const char *locator;
        double latitude, longitude;
    } cases[] = {
        {"JO", 55, 10},
        {"JO62", 52.5, 13},
        {"jo62qm", 52.520833, 13.375},
        {"JO62QM45", 52.522917, 13.370833},
        {"FN30", 40.5, -73},
        {"AA00", -89.5, -179},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locator);
        const auto p = GridSquareCentre(QLatin1String(c.locator));
        // Must be an ASSERT, as the lines below dereference the result.
        ASSERT_TRUE(p);
        EXPECT_NEAR(p->latitude, c.latitude, 1e-5);
        EXPECT_NEAR(p->longitude, c.longitude, 1e-5);
        // The square of its own centre is itself.
        if (qstrlen(c.locator) == 4)
            EXPECT_EQ(GridLocator(p->longitude, p->latitude),
                      QString::fromLatin1(c.locator).toUpper());
    }
    // Odd lengths, fields past R, a letter in a digit's place, subsquares past X and more than
    // eight characters are all refused.
    for (const char *bad : {"", "J", "JO6", "ZZ00", "JO6A", "JO62yz", "JO62QM45AB"})
        EXPECT_FALSE(GridSquareCentre(QLatin1String(bad))) << bad;
}
