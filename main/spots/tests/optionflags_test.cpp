/*
 * Checks how the stored digits of the quick filter become flags and how the flags are written
 * back. A test puts a text into QuickFilterStored, unpacks it into a QuickFilterState and compares
 * the flags, and for the bands also the stored text, which unpacking may change. The band text has
 * fifteen places, the mode text three.
 */
#include "main/core/globals.h"
#include "main/spots/rules/optionflags.h"
#include "main/spots/rules/quickfilterstate.h"

#include <gtest/gtest.h>

using namespace velorin;

namespace {
// Writes the flags in the order of the stored band text, so that an expected value can be read
// against it place by place.
QString bandFlags(const QuickFilterState &state)
{
    const SpotQuickFilter &f = state.filter();
    QString s = f.currentBand ? QStringLiteral("1") : QStringLiteral("0");
    for (const bool b : f.bands)
        s += b ? QLatin1Char('1') : QLatin1Char('0');
    s += f.engaged ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
} // namespace

TEST(UnpackSpotBandFilter, Cases)
{
    // A text of 14 digits lacks the last place and gets a 0 appended; one of 13 or 16 is kept as
    // it is, with absent places off and the sixteenth digit ignored. A character that is no digit
    // is skipped, so 1x0000000000001 still sets the last flag. With Devel on, reading stops there
    // instead: the result is false and the last flag stays off.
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
        // An Arabic-Indic digit one is not read: the flag keeps its start value.
        {"\u066100000000000001", false, "100000000000001", "\u066100000000000001", true},
        {"\u066100000000000001", true, "100000000000000", "\u066100000000000001", false},
    };
    for (const Case &c : cases) {
        Globals g;
        QuickFilterState filter;
        g.Devel = c.devel;
        // Decoding as UTF-8 makes the Arabic-Indic digit one character, so the places after it do
        // not shift.
        g.QuickFilterStored.keepBands(QString::fromUtf8(c.stored));
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(UnpackSpotBandFilter(g, filter), c.ok);
        EXPECT_EQ(bandFlags(filter), QString::fromLatin1(c.flags));
        EXPECT_EQ(g.QuickFilterStored.bands(), QString::fromUtf8(c.after));
    }
}

TEST(UnpackSpotModeFilter, Cases)
{
    Globals g;
    QuickFilterState filter;
    g.QuickFilterStored.keepModes(QStringLiteral("1x1"));
    // RTTY is switched on beforehand, because a flag that starts off could not show whether the x
    // left it alone or cleared it.
    filter.update([](SpotQuickFilter &f) { f.rtty = true; });
    EXPECT_TRUE(UnpackSpotModeFilter(g, filter));
    EXPECT_TRUE(filter.filter().phone);
    EXPECT_TRUE(filter.filter().rtty); // not a digit: left as it was
    EXPECT_TRUE(filter.filter().cw);

    Globals other;
    QuickFilterState script;
    other.QuickFilterStored.keepModes(QString::fromUtf8("1\u06611"));
    script.update([](SpotQuickFilter &f) { f.rtty = true; });
    EXPECT_TRUE(UnpackSpotModeFilter(other, script));
    EXPECT_TRUE(script.filter().rtty); // a digit of another script: left as it was

    Globals empty;
    QuickFilterState none;
    EXPECT_TRUE(UnpackSpotModeFilter(empty, none));
    EXPECT_FALSE(none.filter().phone || none.filter().rtty || none.filter().cw);

    Globals all;
    QuickFilterState every;
    all.QuickFilterStored.keepModes(QStringLiteral("111"));
    UnpackSpotModeFilter(all, every);
    EXPECT_TRUE(every.filter().phone && every.filter().rtty && every.filter().cw);
}

TEST(PackSpotFilters, FifteenAndThreeDigits)
{
    Globals g;
    QuickFilterState filter;
    // Fourteen ones switch on follow and the 13 bands but not the engaged flag, which is the 0 at
    // the end of the packed text.
    g.QuickFilterStored.keepBands(QStringLiteral("11111111111111"));
    UnpackSpotBandFilter(g, filter);
    filter.update([](SpotQuickFilter &f) {
        f.band60m = true; // has no position: lost at shutdown
    });
    PackSpotBandFilter(g, filter);
    EXPECT_EQ(g.QuickFilterStored.bands(), QStringLiteral("111111111111110"));

    // With RTTY alone switched on, the 1 must land in the middle place, between phone and CW.
    filter.update([](SpotQuickFilter &f) {
        f.phone = false;
        f.rtty = true;
        f.cw = false;
    });
    PackSpotModeFilter(g, filter);
    EXPECT_EQ(g.QuickFilterStored.modes(), QStringLiteral("010"));
}
