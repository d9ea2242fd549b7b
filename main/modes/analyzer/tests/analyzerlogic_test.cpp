/*
 * Pins down the number rules behind the spectrum display by calling its logic directly, with no
 * window, radio or sound device. Many tests walk a table of cases, and Click() with Geo and kBase
 * supplies the common starting state that a case then alters. Three units meet in the expected
 * values: radio frequencies count in steps of 10 Hz, mouse positions in twips at 15 to the pixel,
 * and tones in hertz. The shared values are constants, so the tests can run in any order.
 */
#include "main/modes/analyzer/analyzerlogic.h"

#include <gtest/gtest.h>

using namespace velorin::modes::analyzer;

namespace {

// The display as laid out: 353 x 263 pixels, 2840 Hz over its height.
const DisplayGeometry Geo = DisplayGeometry::forPixels(353, 263);
// Evenness matters for the halves: 1402000 + 37.5 rounds to 1402038, an offset of 38, but from
// 1402001 the sum 1402038.5 would also round to 1402038, an offset of 37.
constexpr qint32 kBase = 1402000; // 14.020 MHz, even

// Builds a click in twips on a radio with a main frequency and no split frequency. The sideband
// direction is derived from the mode, so a case cannot contradict itself; what is not set here
// keeps the default of the input structure.
ClickTuneInput Click(const char *code, const char *mode, float x, float y)
{
    ClickTuneInput in;
    in.displayCode = QLatin1String(code);
    in.mode = QLatin1String(mode);
    in.radioMode = QString::fromLatin1(mode).toUpper();
    in.reversed = IsLowerSidebandView(in.mode);
    in.x = x;
    in.y = y;
    in.geometry = Geo;
    in.radio.frequency = kBase;
    in.radio.split = 0;
    return in;
}

// The x of the amplitude picture where a frequency lies (upper sideband).
float XOfHertz(double hz)
{
    // The amplitude picture puts 2125 Hz at 2970 twips from the left, so 1234 Hz lies at about
    // 1725 twips.
    return float(hz * 2970.0 / 2125.0);
}

} // namespace

TEST(SpectrumLogic, RoundingIsHalfToEven)
{
    // Halves go to the even neighbour, so 62.5 falls and 63.5 rises. Adding 0.5 and cutting off
    // would give 63 for the first.
    EXPECT_EQ(RoundHalfEven(62.5), 62);
    EXPECT_EQ(RoundHalfEven(63.5), 64);
    EXPECT_EQ(RoundHalfEven(-212.5), -212);
    // Values too large for 32 bits stop at the largest one, and a value that is not a number
    // becomes 0, so a conversion cannot overflow.
    EXPECT_EQ(RoundHalfEven(1e20), 2147483647);
    EXPECT_EQ(RoundHalfEven(std::nan("")), 0);
}

TEST(SpectrumLogic, TuneToClickPerPictureAndView)
{
    struct Case
    {
        const char *what;
        ClickTuneInput in;
        qint32 offset;
    };
    ClickTuneInput cwWaterfall = Click("wa", "cw", 0, 0);
    // Pitch 100 stands for a 600 Hz tone. A click at 1234 Hz is then 634 Hz above the tone, or
    // 63.4 steps, which gives the 63 expected on both pictures.
    cwWaterfall.radio.cwPitch = 100;
    // 1234 Hz on the waterfall: py = 263 - 1234 / hzPerPixel.
    cwWaterfall.y = float((263 - 1234 / Geo.hzPerPixel) * 15);
    ClickTuneInput cwAmplitude = Click("sp", "cw", XOfHertz(1234), 0);
    cwAmplitude.radio.cwPitch = 100;
    ClickTuneInput rttyAmplitude = Click("sp", "rttyu", XOfHertz(2500), 0);
    // The upper-sideband waterfall counts from the bottom, so y = 0 is 2840 Hz or 284 steps. Lower
    // sideband turns it over: 0 at the top, -284 at the bottom. The step picture runs at 11 Hz per
    // pixel, so 100 pixels make 1100 Hz or 110 steps.
    const Case cases[] = {
        {"waterfall usb, top", Click("wa", "usb", 100, 0), 284},
        {"waterfall lsb, top", Click("wa", "lsb", 100, 0), 0},
        {"waterfall lsb, bottom", Click("wa", "lsb", 100, 263 * 15), -284},
        {"amplitude usb, 2970 twips", Click("sp", "usb", 2970, 0), 212},
        {"amplitude cw, pitch 100, 1234 Hz", cwAmplitude, 63},
        {"waterfall cw, pitch 100, 1234 Hz", cwWaterfall, 63},
        {"amplitude rttyu, 2500 Hz", rttyAmplitude, 38}, // b + 37.5 to the even neighbour
        {"amplitude lsb, right edge", Click("sp", "lsb", float(Geo.widthTwips), 0), 0},
        {"raster usb, bottom left", Click("ra", "usb", 0, 263 * 15), 0},
        {"raster usb, 100 px right", Click("ra", "usb", 1500, 263 * 15), 110},
    };
    for (const Case &c : cases) {
        const ClickTuneResult r = TuneToClick(c.in);
        EXPECT_EQ(r.action, ClickTune::Main) << c.what;
        // The base is checked apart from the target, so that a wrong starting frequency cannot be
        // hidden by an offset that makes up for it.
        EXPECT_EQ(r.base, kBase) << c.what;
        EXPECT_EQ(r.target, kBase + c.offset) << c.what;
    }
}

TEST(SpectrumLogic, TuneToClickRoundsHalvesToEven)
{
    // 2125 Hz on the amplitude picture: d = Int(212.5) = 212 exactly.
    ClickTuneInput in = Click("sp", "usb", 2970, 0);
    EXPECT_EQ(TuneToClick(in).target, kBase + 212);
    // A CW pitch giving d = 62.5 and 63.5: the even neighbour.
    in.mode = QStringLiteral("cw");
    // The tone is 300 Hz plus three times the pitch value, so pitch 0 is the lowest tone and not
    // silence.
    in.radio.cwPitch = 0; // tone 300 Hz
    in.x = XOfHertz(925); // Int(925 - 300) / 10 = 62.5
    EXPECT_EQ(TuneToClick(in).target, kBase + 62);
    in.x = XOfHertz(935); // 63.5
    EXPECT_EQ(TuneToClick(in).target, kBase + 64);
}

TEST(SpectrumLogic, TheReceiverAndSplitStateChooseWhatIsTuned)
{
    struct Case
    {
        const char *code;
        bool splitShown, onA, dualRx, tuneMain;
        qint32 split;
        ClickTune action;
        qint32 base;
    };
    // On receiver A a shown split makes the click set the split frequency, still counted from the
    // main one, unless main tuning was asked for. On receiver B the click counts from the split
    // frequency, or from the main one when the split is 0. With neither split shown nor dual
    // receive, B gives MainAsSplit on the waterfall but SubOnly on the amplitude picture.
    const Case cases[] = {
        {"wa", false, true, false, false, 0, ClickTune::Main, kBase},
        {"wa", true, true, false, true, 1402500, ClickTune::Main, kBase},
        {"wa", true, true, false, false, 1402500, ClickTune::SplitFromMain, kBase},
        {"wa", false, false, true, false, 1402500, ClickTune::SubOnly, 1402500},
        {"wa", true, false, false, false, 1402500, ClickTune::SubOnly, 1402500},
        {"wa", false, false, false, false, 1402500, ClickTune::MainAsSplit, 1402500},
        {"wa", false, false, false, false, 0, ClickTune::MainAsSplit, kBase},
        {"sp", false, false, false, false, 1402500, ClickTune::SubOnly, 1402500},
        {"ra", true, true, false, false, 1402500, ClickTune::SplitFromMain, kBase},
    };
    // The offset depends on the picture, so this table compares the action and the base and leaves
    // the target alone.
    for (const Case &c : cases) {
        ClickTuneInput in = Click(c.code, "usb", 1500, 0);
        in.splitShown = c.splitShown;
        in.radio.onReceiverA = c.onA;
        in.dualRx = c.dualRx;
        in.tuneMainRequested = c.tuneMain;
        in.radio.split = c.split;
        const ClickTuneResult r = TuneToClick(in);
        EXPECT_EQ(r.action, c.action) << c.code << c.splitShown << c.onA << c.dualRx;
        EXPECT_EQ(r.base, c.base) << c.code << c.splitShown << c.onA << c.dualRx;
    }
}

TEST(SpectrumLogic, NothingIsTunedOnTheScopeOrWithoutAFrequency)
{
    EXPECT_EQ(TuneToClick(Click("os", "usb", 100, 100)).action, ClickTune::Nothing);
    ClickTuneInput noRadio = Click("wa", "usb", 100, 0);
    // A frequency of 0 stands for no known frequency; tuning from it would send the radio a bare
    // offset.
    noRadio.radio.frequency = 0;
    EXPECT_EQ(TuneToClick(noRadio).action, ClickTune::Nothing);
    // A pitch value far out of range: the offset stays a sound number.
    ClickTuneInput wild = Click("wa", "cw", 100, 0);
    // This pitch gives a tone of 60300 Hz. A click at 2840 Hz would then lie 5746 steps below the
    // base, inside the 10000 allowed; refusing the click is accepted too.
    wild.radio.cwPitch = 20000;
    const ClickTuneResult r = TuneToClick(wild);
    EXPECT_TRUE(r.action == ClickTune::Nothing || std::abs(r.target - kBase) < 10000);
}

TEST(SpectrumLogic, TheHistoryKeepsNineUndoSteps)
{
    FrequencyHistory h;
    EXPECT_TRUE(h.empty());
    EXPECT_FALSE(h.undo());
    // Twelve entries go into a history that gives back nine, so the first three are pushed out and
    // the undo loop ends at entry 4.
    for (int i = 1; i <= 12; ++i)
        h.push(1400000 + i);
    EXPECT_EQ(h.position(), 10);
    for (int i = 12; i >= 4; --i) {
        // The test stops here if the history runs out early, because the undo values after that
        // would mean nothing.
        ASSERT_FALSE(h.empty()) << i;
        EXPECT_EQ(h.undo(), 1400000 + i);
    }
    EXPECT_TRUE(h.empty());

    // Clicks store the frequency before and after; after the eleventh
    // position the position stays at 10 and entry 9 holds the one before.
    FrequencyHistory clicks;
    // Each click writes its own before value over the after value of the click before it. The
    // ninth leaves 1400090 as its before value and 1400095 in slot 10 as its after value.
    for (int i = 1; i <= 9; ++i)
        clicks.pushClick(1400000 + 10 * i, 1400000 + 10 * i + 5);
    EXPECT_EQ(clicks.position(), 10);
    EXPECT_EQ(clicks.slot(10), 1400095);
    clicks.pushClick(1400100, 1400105);
    EXPECT_EQ(clicks.position(), 10);
    EXPECT_EQ(clicks.slot(9), 1400100);
    // Undo steps back one position first and then returns what stands there, so it gives the
    // frequency before the last click and not the one after it.
    EXPECT_EQ(clicks.undo(), 1400100);
    EXPECT_EQ(clicks.position(), 9);
}

TEST(SpectrumLogic, TheSplitLineByViewAndDistance)
{
    // The split and the receiver vary while the main frequency stays at kBase, so a case can be
    // read as a distance from it.
    auto radio = [](qint32 split, bool onA, qint32 pitch = 0) {
        RadioView r;
        r.frequency = kBase;
        r.split = split;
        r.onReceiverA = onA;
        r.cwPitch = pitch;
        return r;
    };
    struct Case
    {
        const char *what;
        const char *mode;
        const char *code;
        RadioView radio;
        SplitLine::Kind kind;
        int red, green;
        int position;
    };
    // The waterfall cuts the row off instead of rounding it: 1500 Hz at about 10.8 Hz per pixel is
    // 138.9, so the line stands at 138.
    const int usb150 = int(1500 / Geo.hzPerPixel);
    // On receiver A, d is the split less the main frequency plus the carrier offset; on B the two
    // frequencies change places. In upper sideband a d from 1 to 279 draws the line at its true
    // row, and anything outside draws it red at an edge. A missing split counts as frequency 0, so
    // it lies far below on A (row 1) and far above on B (row 262). The cw case d = 1 is 10 Hz,
    // less than a pixel, yet it stands at row 1 and not 0.
    const Case cases[] = {
        {"no split frequency, A", "usb", "wa", radio(0, true), SplitLine::Draw, 255, 0, 1},
        {"no split frequency, A, step lsb", "lsb", "ra", radio(0, true), SplitLine::Draw, 255, 0,
         100},
        {"no split frequency, B", "usb", "wa", radio(0, false), SplitLine::Draw, 255, 0, 262},
        {"usb 1.5 kHz up", "usb", "wa", radio(kBase + 150, true), SplitLine::Draw, 255, 255,
         usb150},
        {"usb 1.5 kHz up on B", "usb", "wa", radio(kBase + 150, false), SplitLine::Draw, 255, 0, 1},
        {"cw d = 0", "cw", "wa", radio(kBase - 60, true, 100), SplitLine::Draw, 255, 0, 1},
        {"cw d = 1", "cw", "wa", radio(kBase - 59, true, 100), SplitLine::Draw, 255, 255, 1},
        {"d = W", "usb", "wa", radio(kBase + 280, true), SplitLine::Draw, 255, 0, 262},
        {"d = W - 1", "usb", "wa", radio(kBase + 279, true), SplitLine::Draw, 255, 255,
         int(2790 / Geo.hzPerPixel)},
        {"amplitude lsb inside", "lsb", "sp", radio(kBase - 100, true), SplitLine::Draw, 255, 255,
         RoundHalfEven(353 - 1000 / Geo.hzPerPixel)},
        {"step usb high edge", "usb", "ra", radio(kBase + 400, true), SplitLine::Draw, 255, 0,
         353 - 105},
        {"waterfall lsb inside", "lsb", "wa", radio(kBase - 100, true), SplitLine::Draw, 255, 255,
         263 - int(1000 / Geo.hzPerPixel)},
        {"scope", "usb", "os", radio(kBase + 100, true), SplitLine::Untouched, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const SplitLine l =
            SplitMarkerOf(true, true, QLatin1String(c.mode), QLatin1String(c.code), c.radio, Geo);
        EXPECT_EQ(l.kind, c.kind) << c.what;
        // A line left untouched has no colour or place to compare; its row holds zeros as fillers.
        if (l.kind != SplitLine::Draw)
            continue;
        EXPECT_EQ(l.red, c.red) << c.what;
        EXPECT_EQ(l.green, c.green) << c.what;
        EXPECT_EQ(l.position, c.position) << c.what;
    }
    // The receiver B line is green.
    const SplitLine b = SplitMarkerOf(true, true, QStringLiteral("usb"), QStringLiteral("wa"),
                                      radio(kBase - 150, false), Geo);
    // The main frequency is 150 steps above the split here, so seen from receiver B the distance
    // is inside the display.
    EXPECT_EQ(b.red, 0);
    EXPECT_EQ(b.green, 255);
    // Split off everywhere: the line goes, whatever the picture.
    for (const char *code : {"wa", "sp", "ra", "os"})
        EXPECT_EQ(SplitMarkerOf(false, false, QStringLiteral("usb"), QLatin1String(code),
                                radio(kBase + 100, true), Geo)
                      .kind,
                  SplitLine::Remove);
    // The RTTY tone of 2125 Hz counts 212 (212.5 to the even neighbour).
    EXPECT_EQ(CarrierOffset(QStringLiteral("rtty"), 0, 2125), 212);
    // Pitch 100 is a tone of 600 Hz, or 60 steps. The mode is given in capitals here and in small
    // letters below, and both are recognised.
    EXPECT_EQ(CarrierOffset(QStringLiteral("CW"), 100, 2125), 60);
    // A pitch value past 16 bits is still a number.
    EXPECT_EQ(CarrierOffset(QStringLiteral("cw"), 20000, 2125), 6030);
    // The text is in hertz while the frequencies are in steps of 10 Hz, so a difference of 100
    // reads as 1000.
    EXPECT_EQ(SplitOffsetText(kBase + 100, kBase), QStringLiteral("1000"));
    EXPECT_EQ(SplitOffsetText(kBase - 100, kBase), QStringLiteral("-1000"));
}

TEST(SpectrumLogic, CaptionScalesAndMarkerByView)
{
    struct Case
    {
        const char *mode;
        const char *current;
        bool noRadio;
        const char *caption;
        bool reversed;
        Scale waterfall;
    };
    // The caption names the sideband after the mode, except where the mode is itself the sideband.
    // Plain rtty counts as lower sideband and rttyu as upper. Without a radio, and for a mode such
    // as am, the upper-sideband view is used.
    const Case cases[] = {
        {"cwr", "CW", false, "Spectrum Analyzer (CW-LSB)", true, Scale::LsbVertical},
        {"cw", "CW", false, "Spectrum Analyzer (CW-USB)", false, Scale::UsbVertical},
        {"rtty", "RTTY", false, "Spectrum Analyzer (RTTY-LSB)", true, Scale::LsbVertical},
        {"rttyu", "rttyu", false, "Spectrum Analyzer (RTTYU-USB)", false, Scale::UsbVertical},
        {"lsb", "LSB", false, "Spectrum Analyzer (LSB)", true, Scale::LsbVertical},
        {"usb", "USB", false, "Spectrum Analyzer (USB)", false, Scale::UsbVertical},
        {"", "", true, "Spectrum Analyzer (USB)", false, Scale::UsbVertical},
        {"am", "AM", false, "Spectrum Analyzer (AM-USB)", false, Scale::UsbVertical},
    };
    for (const Case &c : cases) {
        const SidebandView v =
            SidebandViewOf(QLatin1String(c.mode), QLatin1String(c.current), c.noRadio);
        EXPECT_EQ(v.caption, QLatin1String(c.caption)) << c.mode;
        EXPECT_EQ(v.reversed, c.reversed) << c.mode;
        // The scan direction follows the reversed flag. The two must agree, or the picture would
        // run against the scale drawn beside it.
        EXPECT_EQ(v.scanDirection, c.reversed ? 1 : 0) << c.mode;
        EXPECT_EQ(ShownScale(QStringLiteral("wa"), v.reversed), c.waterfall) << c.mode;
    }
    EXPECT_EQ(ShownScale(QStringLiteral("sp"), true), Scale::Lsb);
    EXPECT_EQ(ShownScale(QStringLiteral("sp"), false), Scale::Usb);
    EXPECT_EQ(ShownScale(QStringLiteral("ra"), false), Scale::None);
    EXPECT_EQ(ShownScale(QStringLiteral("os"), true), Scale::None);

    // Pitch 100: tone 600 Hz.
    struct Marker
    {
        const char *mode;
        const char *code;
        int at;
    };
    // The 600 Hz tone is 55.6 pixels, rounded to 56. The lower-sideband waterfall counts it from
    // the bottom edge, 263 - 56 = 207, while the amplitude picture keeps 56 for cwr as well. Modes
    // without a tone put the marker one pixel inside the edge where 0 Hz lies.
    const Marker markers[] = {{"cw", "wa", 56}, {"cwr", "wa", 207},        {"cwr", "sp", 56},
                              {"usb", "wa", 1}, {"usb", "ra", 1},          {"lsb", "wa", 262},
                              {"lsb", "sp", 1}, {"rtty", "wa", 263 - 197}, {"rttyu", "sp", 197}};
    for (const Marker &m : markers)
        EXPECT_EQ(
            MarkerPosition(true, QLatin1String(m.mode), QLatin1String(m.code), 100, 2125, Geo),
            m.at)
            << m.mode << ' ' << m.code;
    // Position 0 means no marker, which is why a shown marker at the edge stands at 1.
    EXPECT_EQ(MarkerPosition(false, QStringLiteral("cw"), QStringLiteral("wa"), 100, 2125, Geo), 0);
    // A tone or a row beyond 16 bits takes the marker away.
    EXPECT_EQ(MarkerPosition(true, QStringLiteral("cw"), QStringLiteral("wa"), 20000, 2125, Geo),
              0);
    // Here the tone comes from the RTTY offset: 1000000 Hz would lie at a row above 92000, past
    // the 16-bit limit. The pitch plays no part in this mode.
    EXPECT_EQ(
        MarkerPosition(true, QStringLiteral("rttyu"), QStringLiteral("wa"), 20000, 1000000, Geo),
        0);
    // In usb the pitch is not used, so even a wild value leaves the marker at the edge.
    EXPECT_EQ(MarkerPosition(true, QStringLiteral("usb"), QStringLiteral("wa"), 20000, 2125, Geo),
              1);
    EXPECT_EQ(DisplayModeNamed(QStringLiteral("Waterfall")), nullptr);
    // The pointer is used on the next line, so the test must stop here if the name is not found.
    ASSERT_TRUE(DisplayModeNamed(QStringLiteral("step")));
    EXPECT_EQ(DisplayModeNamed(QStringLiteral("step"))->view, 4);
}

TEST(SpectrumLogic, CursorReadOutOffsets)
{
    RadioView r;
    r.frequency = kBase;
    r.split = kBase + 100;
    r.rttyOffset = 2125;
    r.cwPitch = 100;
    const float top = 0;                         // 2840 Hz on an upper-sideband waterfall
    const float bottomLeft = float(263 * 15);    // 0 Hz of the step picture
    const float stepX = float(2840.0 / 11 * 15); // 2840 Hz across the step picture
    struct Case
    {
        const char *code;
        const char *mode;
        bool reversed, onA;
        float x, y;
        qint32 shows;
    };
    // The waterfall takes the RTTY tone off in whole 10 Hz steps, 212 x 10 = 2120, while the step
    // picture takes the full 2125. On receiver B the split's distance from the main frequency, 100
    // steps or 1000 Hz, is added. Lower sideband counts downwards, so its bottom edge reads -2840.
    const Case cases[] = {
        {"wa", "usb", false, true, 0, top, 2840},
        {"wa", "rttyu", false, true, 0, top, 2840 - 2120},
        {"ra", "rttyu", false, true, stepX, bottomLeft, 2840 - 2125},
        {"wa", "cw", false, true, 0, top, 2840 - 600},
        {"ra", "cw", false, true, stepX, bottomLeft, 2840 - 600},
        {"wa", "usb", false, false, 0, top, 1000 + 2840},
        {"wa", "lsb", true, true, 0, bottomLeft, -2840},
        {"wa", "lsb", true, false, 0, bottomLeft, 1000 - 2840},
    };
    for (const Case &c : cases) {
        RadioView v = r;
        v.onReceiverA = c.onA;
        const auto hz = CursorReadout(QLatin1String(c.code), QLatin1String(c.mode), c.reversed, c.x,
                                      c.y, Geo, v);
        // The read-out is optional; the test must stop before an empty one is dereferenced.
        ASSERT_TRUE(hz) << c.code << c.mode;
        EXPECT_EQ(*hz, c.shows) << c.code << ' ' << c.mode;
    }
    // Pitch 1: the waterfall subtracts 300 Hz (k = 30), the step picture 303.
    r.cwPitch = 1;
    // Pitch 1 is a tone of 303 Hz. The waterfall cuts it to 30 whole steps and so loses the last 3
    // Hz.
    EXPECT_EQ(*CursorReadout(QStringLiteral("wa"), QStringLiteral("cw"), false, 0, top, Geo, r),
              2840 - 300);
    EXPECT_EQ(*CursorReadout(QStringLiteral("ra"), QStringLiteral("cw"), false, stepX, bottomLeft,
                             Geo, r),
              2840 - 303);
    // The scope has no frequency axis to read, so there is no value at all, which differs from
    // reading 0 Hz.
    EXPECT_FALSE(CursorReadout(QStringLiteral("os"), QStringLiteral("usb"), false, 0, 0, Geo, r));
}

TEST(SpectrumLogic, GainSliderPositions)
{
    // The slider runs backwards: position 0 is the highest gain and 10 the lowest. Positions
    // beyond either end take the value of that end.
    const double values[] = {800, 409.5, 204.8, 102.4, 64, 32, 16, 8, 4, 2, 1};
    for (int p = 0; p <= 10; ++p)
        EXPECT_DOUBLE_EQ(GainValue(p), values[p]) << p;
    EXPECT_DOUBLE_EQ(GainValue(11), 1);
    EXPECT_DOUBLE_EQ(GainValue(-3), 800);
    EXPECT_EQ(GainPosition(-3), 0);
    EXPECT_EQ(GainPosition(42), 10);
    // 409.5 lies halfway and goes to the even 410; 204.8 is simply nearer to 205.
    EXPECT_EQ(RoundHalfEven(GainValue(1)), 410);
    EXPECT_EQ(RoundHalfEven(GainValue(2)), 205);
}

TEST(SpectrumLogic, RttyOffsetRule)
{
    // 14.080 MHz in the RTTY mode on an RTTY segment: 212 units higher.
    EXPECT_EQ(ShownRadioFrequency(1408000, QStringLiteral("rtty"), QStringLiteral("RTTY"),
                                  QStringLiteral("RTTY"), 0, 2125),
              1408212);
    // A digital-mode window open: whatever the mode and the band plan.
    EXPECT_EQ(ShownRadioFrequency(1402500, QStringLiteral("usb"), QStringLiteral("RTTY"),
                                  QStringLiteral("CW"), 2, 2125),
              1402712);
    // With no digital window open, both the mode and the band plan must say RTTY. This case fails
    // on the band plan and the next one on the mode, so each frequency comes back unchanged.
    EXPECT_EQ(ShownRadioFrequency(1402500, QStringLiteral("rtty"), QStringLiteral("RTTY"),
                                  QStringLiteral("CW"), 0, 2125),
              1402500);
    EXPECT_EQ(ShownRadioFrequency(1408000, QStringLiteral("usb"), QStringLiteral("RTTY"),
                                  QStringLiteral("RTTY"), 0, 2125),
              1408000);
}

TEST(SpectrumLogic, CwSwapPopupsAndLetterKeys)
{
    // The answer N exchanges cw and cwr, and Y leaves them as they are. Other modes pass through,
    // and the result is in small letters in each case.
    EXPECT_EQ(ModeWithCwSwap(QStringLiteral("CW"), QStringLiteral("N")), QStringLiteral("cwr"));
    EXPECT_EQ(ModeWithCwSwap(QStringLiteral("CWR"), QStringLiteral("N")), QStringLiteral("cw"));
    EXPECT_EQ(ModeWithCwSwap(QStringLiteral("CW"), QStringLiteral("Y")), QStringLiteral("cw"));
    EXPECT_EQ(ModeWithCwSwap(QStringLiteral("USB"), QStringLiteral("N")), QStringLiteral("usb"));

    const std::pair<const char *, const char *> bands[] = {
        {"cw", "CWUSBPopup"},    {"cwr", "CWLSBPopup"},    {"usb", "USBPopup"},
        {"lsb", "LSBPopup"},     {"rtty", "RTTYLSBPopup"}, {"rttyu", "RTTYUSBPopup"},
        {"am", "SpectrumPopup"}, {"", "SpectrumPopup"}};
    for (const auto &[mode, popup] : bands)
        EXPECT_EQ(PopupBandOfMode(QLatin1String(mode)), QLatin1String(popup)) << mode;

    for (const char *t : {"puCWEDSPOff", "puUSBEDSPOff", "puUSBSetLPF", "puUSBSetHPF"})
        EXPECT_TRUE(NeedsEdsp(QLatin1String(t))) << t;
    // puCWedspish has the letters in small type only, so it shows that the match minds capitals.
    for (const char *t : {"puTuneMain", "puUSBSplit5", "puCWWIH", "puCWedspish"})
        EXPECT_FALSE(NeedsEdsp(QLatin1String(t))) << t;

    const std::pair<char, const char *> keys[] = {
        {'X', "rxa"}, {'B', "rxb"}, {'C', "os"}, {'D', "do"}, {'Z', "sn"},
        {'M', "sp"},  {'N', "na"},  {'O', "un"}, {'S', "ra"}, {'I', "spl"},
        {'L', "wa"},  {'U', "up"},  {'W', "wi"}, {'A', ""},   {'Q', ""}};
    for (const auto &[key, tool] : keys)
        EXPECT_EQ(ToolOfLetterKey(key), QLatin1String(tool)) << key;
}

TEST(SpectrumLogic, PlacementDefaultsAndStoredText)
{
    // With nothing stored, the place comes from the available space: the top is a tenth of 12000
    // and the left a fifth of 15000.
    const Placement none = SpectrumPlacement({}, 12000, 15000, 30);
    EXPECT_EQ(none.top, 1200);
    EXPECT_EQ(none.left, 3000);
    EXPECT_EQ(none.height, 5980);
    EXPECT_EQ(none.width, 9384);
    // The stored values are given with the left edge first and the height last, and are kept as
    // they are when usable.
    const Placement kept = SpectrumPlacement({150, 300, 9000, 6000}, 12000, 15000, 30);
    EXPECT_EQ(kept.left, 150);
    EXPECT_EQ(kept.height, 6000);
    // A stored half also goes to the even neighbour, so 6012.5 gives 6012. Blanks around a number
    // are ignored, and text that is no number counts as 0.
    EXPECT_EQ(StoredTwips(QStringLiteral("6012.5")), 6012);
    EXPECT_EQ(StoredTwips(QStringLiteral(" 1500 ")), 1500);
    EXPECT_EQ(StoredTwips(QStringLiteral("wide")), 0);
    EXPECT_EQ(StoredTwips(QString()), 0);
}

TEST(SpectrumLogic, SpotWindowAndLabelRows)
{
    RadioView r;
    r.frequency = kBase;
    r.cwPitch = 0;
    // The window reaches 280 steps, or 2800 Hz, to both sides of the carrier. In cw with pitch 0
    // it moves down by the 300 Hz tone, 30 steps, which makes -310 and +250.
    const SpotWindow usb = SpotQueryWindow(QStringLiteral("usb"), r);
    EXPECT_EQ(usb.low, kBase - 280);
    EXPECT_EQ(usb.high, kBase + 280);
    EXPECT_TRUE(usb.drawn);
    const SpotWindow cw = SpotQueryWindow(QStringLiteral("cw"), r);
    EXPECT_EQ(cw.low, kBase - 310);
    EXPECT_EQ(cw.high, kBase + 250);
    r.onReceiverA = false; // the sub receiver without a split frequency
    EXPECT_FALSE(SpotQueryWindow(QStringLiteral("usb"), r).drawn);

    EXPECT_NEAR(SpotRowFraction(QStringLiteral("usb"), false, usb, kBase, 2125), 1 - 10.0 / 280,
                1e-12);
    // The fraction is 1 - (offset + 10) / 280, counted from the top, so an offset of 270 lands
    // exactly on the top edge.
    EXPECT_DOUBLE_EQ(SpotRowFraction(QStringLiteral("usb"), false, usb, kBase + 270, 2125), 0);
    // At -280 the fraction is about 1.96. Anything above 1 lies below the canvas, which is why
    // W1AW gets no label further down.
    EXPECT_NEAR(SpotRowFraction(QStringLiteral("usb"), false, usb, kBase - 280, 2125), 1.964, 1e-3);

    auto spot = [](qint32 f, const char *dx, const char *folder) {
        SpectrumSpot s;
        s.frequency = f;
        s.dx = QLatin1String(dx);
        s.dxcc = QStringLiteral("Japan");
        s.webtime = QStringLiteral("1234");
        s.note = QStringLiteral(" cq dx ");
        s.folder = QLatin1String(folder);
        return s;
    };
    // Five spots leave three labels: W1AW falls below the canvas and the folder test turns VK2XX
    // away. The labels keep the order of the spots.
    const QList<SpectrumSpot> spots = {
        spot(kBase, "JA1ABC", "Inbox"), spot(kBase + 270, "K1AA", "Inbox"),
        spot(kBase - 280, "W1AW", "Inbox"), spot(kBase + 100, "VK2XX", "Elsewhere"),
        spot(kBase + 50, "EDGE", "Band Edges")};
    const QList<SpotLabel> labels =
        SpotLabels(spots, QStringLiteral("usb"), false, usb, 2125, 273 * 15,
                   [](const QString &folder) { return folder != QLatin1String("Elsewhere"); });
    // The labels are read by index below, so the test must stop if there are fewer.
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0].name, QStringLiteral("JA1ABC Japan at 1234  cq dx   "));
    // The canvas is 273 pixels high, so this is int(263.25) - 6 = 257. The 6 pixels lift the label
    // so that it stands around its row and not under it.
    EXPECT_EQ(labels[0].top, int(273 * (1 - 10.0 / 280)) - 6);
    EXPECT_EQ(labels[0].text, QStringLiteral("< JA1ABC         "));
    EXPECT_EQ(labels[1].top, -6);                       // the top edge
    EXPECT_EQ(labels[2].name, QStringLiteral("cq dx")); // no digit: the trimmed note
    EXPECT_EQ(labels[2].text, QStringLiteral("< EDGE         "));

    EXPECT_EQ(SpotLabelAttributes(255, 0),
              QStringLiteral("Forecolor=RGB(255,0,0);Backcolor=RGB(255,255,255);FontSize=10;"
                             "FontBold=1"));
    // The lowest byte is red, so 0x102030 reads as 48, 32, 16. The top byte is dropped. A
    // background of 0, as in the case before, gives white instead of black.
    EXPECT_EQ(
        SpotLabelAttributes(0, 0x00102030 | 0x7f000000),
        QStringLiteral("Forecolor=RGB(0,0,0);Backcolor=RGB(48,32,16);FontSize=10;FontBold=1"));

    // The call is whatever stands before the first space. A text without a space therefore has
    // none, and the word is not taken as a call.
    EXPECT_EQ(CallOfLabel(QStringLiteral("JA1ABC Japan at 1234 cq  ")), QStringLiteral("JA1ABC"));
    EXPECT_EQ(CallOfLabel(QStringLiteral("band edge")), QStringLiteral("band"));
    EXPECT_EQ(CallOfLabel(QStringLiteral("nospace")), QString());
}

TEST(SpectrumLogic, OnlyAStallOfMoreThanHalfASecondResets)
{
    // Both times are in tenths of a second. A difference of exactly 5 is still allowed, and the
    // reset comes only above it. A clock that has gone back gives a negative difference and so no
    // reset.
    EXPECT_FALSE(StallResetDue(1001, 1000)); // ticks 100 ms apart
    EXPECT_FALSE(StallResetDue(1005.0, 1000));
    EXPECT_TRUE(StallResetDue(1005.1, 1000));
    EXPECT_FALSE(StallResetDue(3, 863999)); // a clock that starts again does not reset
}

TEST(SpectrumLogic, APitchSetUpInHertzGivesThatTone)
{
    // This reverses the tone rule of 300 Hz plus three per pitch step: (600 - 300) / 3 = 100.
    EXPECT_EQ(PitchValueOfHertz(600), 100);
    EXPECT_EQ(PitchTone(PitchValueOfHertz(600)), 600);
    EXPECT_EQ(PitchTone(PitchValueOfHertz(750)), 750);
    // 650 Hz would need 116.7 steps; the nearest whole number, 117, gives 651 Hz.
    EXPECT_EQ(PitchTone(PitchValueOfHertz(650)), 651); // the nearest the radio's steps reach
    // Hertz below the lowest tone stop at 0; the bare formula would give -100.
    EXPECT_EQ(PitchValueOfHertz(0), 0);
}
