/*
 * Checks how the stored digit texts of the spot filters become flags in `Globals` and how the
 * flags are packed into text again. The unpack tests set the text, call the function and compare
 * flags and return value; the band cases also compare the text, which unpacking may lengthen. The
 * last test goes the other way, so both directions must agree on the order of positions.
 */
#include "main/core/globals.h"
#include "main/core/optionflags.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {
QString bandFlags(const Globals &g)
{
    // Same order as the stored text, so one string comparison covers the 15 flags and a shifted
    // position shows up as a mismatch.
    QString s = g.SpotFilter.currentBand ? QStringLiteral("1") : QStringLiteral("0");
    for (const bool b : g.SpotFilter.bands)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    s += g.SpotFilter.engaged ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
} // namespace

TEST(UnpackSpotBandFilter, Cases)
{
    struct Case
    {
        const char *stored;
        bool devel;
        const char *flags; // follow, 13 bands, engaged
        const char *after; // the text after unpacking
        bool ok;
    };
    // Before unpacking: follow on, all else off (the start values).
    const Case cases[] = {
        {"10000000000000", false, "100000000000000", "100000000000000", true},
        {"11111111111111", false, "111111111111110", "111111111111110", true},
        {"100000000000001", false, "100000000000001", "100000000000001", true},
        {"0111111111111", false, "011111111111100", "0111111111111", true},
        {"1x0000000000001", false, "100000000000001", "1x0000000000001", true},
        {"1x0000000000001", true, "100000000000000", "1x0000000000001", false},
        {"", false, "100000000000000", "", true},
        {"1000000000000015", false, "100000000000001", "1000000000000015", true},
    };
    // A text of 14 digits gets a "0" appended for `engaged`, while one of 13 stays as it is and
    // leaves the last band off. The "x" keeps its flag unchanged; with `Devel` on the call returns
    // false and the final 1 no longer reaches `engaged`.
    for (const Case &c : cases) {
        Globals g;
        g.Devel = c.devel;
        g.DXSMBFilter = QString::fromLatin1(c.stored);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(UnpackSpotBandFilter(g), c.ok);
        EXPECT_EQ(bandFlags(g), QString::fromLatin1(c.flags));
        EXPECT_EQ(g.DXSMBFilter, QString::fromLatin1(c.after));
    }
}

TEST(UnpackSpotModeFilter, Cases)
{
    Globals g;
    g.DXSMMFilter = QStringLiteral("1x1");
    g.SpotFilter.rtty = true;
    EXPECT_TRUE(UnpackSpotModeFilter(g));
    EXPECT_TRUE(g.SpotFilter.phone);
    EXPECT_TRUE(g.SpotFilter.rtty); // not a digit: left as it was
    EXPECT_TRUE(g.SpotFilter.cw);

    Globals empty;
    EXPECT_TRUE(UnpackSpotModeFilter(empty));
    EXPECT_FALSE(empty.SpotFilter.phone || empty.SpotFilter.rtty || empty.SpotFilter.cw);

    Globals all;
    all.DXSMMFilter = QStringLiteral("111");
    UnpackSpotModeFilter(all);
    EXPECT_TRUE(all.SpotFilter.phone && all.SpotFilter.rtty && all.SpotFilter.cw);
}

TEST(PackSpotFilters, FifteenAndThreeDigits)
{
    Globals g;
    g.DXSMBFilter = QStringLiteral("11111111111111");
    UnpackSpotBandFilter(g);
    g.SpotFilter.band60m = true; // has no position: lost at shutdown
    PackSpotBandFilter(g);
    EXPECT_EQ(g.DXSMBFilter, QStringLiteral("111111111111110"));

    // Positions are phone, rtty, cw, hence "010".
    g.SpotFilter.phone = false;
    g.SpotFilter.rtty = true;
    g.SpotFilter.cw = false;
    PackSpotModeFilter(g);
    EXPECT_EQ(g.DXSMMFilter, QStringLiteral("010"));
}
