/*
 * Checks the arithmetic behind the RTTY window on plain numbers and colours, with no window or
 * fldigi running. The tests call free functions directly and concentrate on range edges, clamping
 * and rounding-free scaling. Only the meter test carries state from call to call, through the peak
 * variable it hands to each frame.
 */
#include <gtest/gtest.h>

#include "main/modes/digital/mmttylink.h"
#include "main/modes/rtty/rttylogic.h"

namespace velorin::modes::rtty {
namespace {

TEST(RttyLogic, ProfileCommandsPostTheirValuePerBar)
{
    // The low half is the id less 1039 and the high half depends on the bar: 1046 in ProfileBarB
    // gives 7 with 5 above it, 0x50007. Ids outside 1039 to 1046, or an unknown bar, give no
    // value.
    const struct
    {
        int id, bar;
        std::optional<qint32> value;
    } cases[] = {
        {1041, ProfileBarB, 0x50002}, {1041, ProfileBarC, 0x20002}, {1041, ProfileBarA, 2},
        {1039, ProfileBarA, 0},       {1046, ProfileBarB, 0x50007}, {1038, ProfileBarA, {}},
        {1047, ProfileBarA, {}},      {1041, 0x1000009, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProfileCommandValue(c.id, c.bar), c.value) << c.id << " in " << c.bar;
}

TEST(RttyLogic, DemodulatorTypeCyclesAndUnknownShowsQuestionMarks)
{
    EXPECT_EQ(DemodTypeCaption(0), QStringLiteral("IIR"));
    EXPECT_EQ(DemodTypeCaption(MmttySwitch::Afc | 1), QStringLiteral("FIR"));
    EXPECT_EQ(DemodTypeCaption(2), QStringLiteral("PLL"));
    EXPECT_EQ(DemodTypeCaption(3), QStringLiteral("???"));
    // The type sits in the low two bits; stepping it must leave the other switches, here Net, as
    // they were.
    EXPECT_EQ(NextDemodType(3 | MmttySwitch::Net), MmttySwitch::Net) << "??? goes to IIR";
    EXPECT_EQ(NextDemodType(2), 0);
    EXPECT_EQ(NextDemodType(0), 1);
    // A stored SendWord does not survive opening: the second argument decides the sending mode,
    // and Loaded is added.
    EXPECT_EQ(OpeningSwitchWord(MmttySwitch::SendWord | MmttySwitch::Afc, 0),
              MmttySwitch::Loaded | MmttySwitch::Afc);
    EXPECT_EQ(OpeningSwitchWord(0, 2), MmttySwitch::Loaded | MmttySwitch::SendLine);
}

TEST(RttyLogic, NotchMarkAndClicks)
{
    const double w = 3735;
    // Between mark and space: the centre; at mark or space: the distance.
    const int centre = NotchMarkLeft(2200, w);
    // 2126 and 2294 are the last values inside; 2125 and 2295 already count as outside.
    EXPECT_EQ(NotchMarkLeft(2126, w), centre);
    EXPECT_EQ(NotchMarkLeft(2294, w), centre);
    EXPECT_NE(NotchMarkLeft(2125, w), centre);
    EXPECT_NE(NotchMarkLeft(2295, w), centre);
    EXPECT_LT(NotchMarkLeft(2125, w), NotchMarkLeft(2295, w));
    // Clicks within 10 twips of the centre snap to 2210, midway between 2125 and 2295.
    for (const double x : {0.565 * w, 0.565 * w + 10, 0.565 * w - 10})
        EXPECT_EQ(NotchFromClick(x, w), 2210) << x;
    EXPECT_LT(NotchFromClick(100, w), 2125);
    EXPECT_GT(NotchFromClick(w - 100, w), 2295);
    // A click on the centre mark tunes nothing; right of it tunes up.
    const double c = w / 7890 * 4455 - 100;
    EXPECT_EQ(TuneOffset(c, w), 0);
    EXPECT_GT(TuneOffset(c + 200, w), 0);
    EXPECT_EQ(TuneOffset(c + 200, w), -TuneOffset(c - 200, w));
}

TEST(RttyLogic, MeterSquelchAndFrames)
{
    // Without log the level is linear from the bottom: y 50 of 100 gives 512. A zero height gives
    // 0 instead of dividing by it.
    const struct
    {
        int y;
        bool log;
        int height;
        int level;
    } cases[] = {{100, true, 100, 0},   {150, true, 100, 0},
                 {0, true, 100, 1025}, // the link clamps it to 1024

                 {50, false, 100, 512}, {0, false, 100, 1024},
                 {100, false, 100, 0},  {10, false, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(MeterSquelchLevel(c.y, c.log, c.height), c.level) << c.y << c.log;

    // Squelch is in the high 16 bits, signal in the low: 512 of 1024 puts squelch at 50. The peak
    // position counts from the top, so 0 is highest.
    int peak = 0;
    // Signal 2000 counts as 1024: bar full, peak at the top.
    MeterPositions m = MeterFrame((512 << 16) | 2000, peak);
    EXPECT_EQ(m.level, 100);
    EXPECT_EQ(m.peak, 0);
    EXPECT_EQ(m.squelch, 50);
    EXPECT_EQ(peak, 1024);
    m = MeterFrame(0, peak);
    EXPECT_EQ(peak, 1014) << "the peak falls by 10 a frame";
    EXPECT_EQ(m.level, 0);
    // The low half is signed, so 0xFFFF reads as -1; the peak still decays, 1014 to 1004.
    MeterFrame(0xFFFF, peak); // a negative level is below everything
    EXPECT_EQ(peak, 1004);
}

TEST(RttyLogic, WaterfallColours)
{
    EXPECT_EQ(WaterfallPalette(0), QColor(0, 0, 50));
    EXPECT_EQ(WaterfallPalette(55), QColor(210, 0, 0));
    EXPECT_EQ(WaterfallPalette(250), QColor(255, 255, 255));
    EXPECT_FALSE(WaterfallPalette(251)) << "251..255 keep the previous colour";
    EXPECT_FALSE(WaterfallPalette(-1));
    EXPECT_EQ(WaterfallShade(QColor(200, 100, 0), 255), QColor(200, 100, 0));
    EXPECT_EQ(WaterfallShade(QColor(200, 100, 0), 0), QColor(0, 0, 0));
    // Shading scales by level / 255: green 100 becomes about 392 and is cut to 255, while blue
    // stays 0.
    EXPECT_EQ(WaterfallShade(QColor(200, 100, 0), 1000), QColor(255, 255, 0)) << "clipped";
}

TEST(RttyLogic, MacroButtonsFollowTheWidth)
{
    const auto full = MacroButtonPlaces(13380, 120);
    const double lefts[] = {120,  1570, 3020, 4470,  120,  1570, 3020, 4470,
                            5965, 7415, 8865, 10315, 5965, 7415, 8865, 10315};
    for (int i = 0; i < 16; ++i) {
        EXPECT_DOUBLE_EQ(full[i].left, lefts[i]) << "button " << i + 1;
        EXPECT_DOUBLE_EQ(full[i].width, 1445);
    }
    // Half of 13380 halves widths and steps, 1450 to 725, but the left margin of 120 and the gap
    // of 50 between the button blocks stay fixed.
    const auto half = MacroButtonPlaces(6690, 120);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(half[i].width, 722.5);
    EXPECT_DOUBLE_EQ(half[1].left - half[0].left, 725);
    EXPECT_DOUBLE_EQ(half[4].left, 120);
    EXPECT_DOUBLE_EQ(half[8].left, half[3].left + 722.5 + 50);
    EXPECT_DOUBLE_EQ(MacroGroupWidth(6690), 11895 / 2.0);
}

} // namespace
} // namespace velorin::modes::rtty
