#include <gtest/gtest.h>

#include "main/modes/digital/mmttylink.h"
#include "main/modes/rtty/rttydisplays.h"

namespace velorin::modes::rtty {
namespace {

// An engine frame of one level in every bin.
class FlatFrame : public ModemFrame
{
public:
    qint32 level = 0;
    int drawn = 0;
    qint32 spectrum(int) const override { return level; }
    qint32 scopeX(int i) const override { return i * 100; }
    qint32 scopeY(int i) const override { return -i * 100; }
    void spectrumDrawn() override { ++drawn; }
};

struct Displays
{
    PictureBox spectrum{QStringLiteral("Picture1")}, waterfall{QStringLiteral("Pic2")},
        scope{QStringLiteral("Picture2")}, meter{QStringLiteral("Pic1")};
    TuningDisplays d{&spectrum, &waterfall, &scope, &meter};
    FlatFrame frame;
    DisplayFrameInputs in;
    Displays()
    {
        spectrum.resize(249, 68); // 3735 by 1024 twips
        waterfall.resize(247, 34);
        scope.resize(104, 104);
        meter.resize(17, 76);
        waterfall.fitImage(); // the window shows it before the first frame
        in.frame = &frame;
        in.spectrumReference = 2000;
        in.multicolour = true;
    }
    QColor newestRow(int x = 100) const { return waterfall.image.pixelColor(x, 0); }
};

TEST(TuningDisplays, WaterfallPaletteMovesDownOneRowAFrame)
{
    Displays f;
    f.frame.level = 10; // gain 2: level 80 on the palette
    f.d.DrawSpectrum(f.in);
    EXPECT_EQ(f.newestRow(), QColor(230, 0, 0));
    EXPECT_EQ(f.frame.drawn, 1) << "the engine may fill the next frame";
    f.frame.level = 30; // level 240
    f.d.DrawSpectrum(f.in);
    EXPECT_EQ(f.newestRow(), QColor(250, 250, 250));
    EXPECT_EQ(f.waterfall.image.pixelColor(100, 1), QColor(230, 0, 0));
    // Level 256 is off the palette: each bin keeps the previous bin's
    // colour, back to the first bin's (which starts from 0).
    f.frame.level = 32;
    f.d.DrawSpectrum(f.in);
    EXPECT_EQ(f.newestRow(), QColor(0, 0, 50));
}

TEST(TuningDisplays, GainTenFlattensAndLevelsAboveAByteAreAByte)
{
    Displays f;
    f.in.gain = 10;
    f.frame.level = 200;
    f.d.DrawSpectrum(f.in);
    EXPECT_EQ(f.newestRow(), QColor(0, 0, 50)) << "every level 0";

    Displays a, b;
    a.in.multicolour = b.in.multicolour = false;
    a.frame.level = 255;
    b.frame.level = 100000;
    a.d.DrawSpectrum(a.in);
    b.d.DrawSpectrum(b.in);
    EXPECT_EQ(a.spectrum.image, b.spectrum.image);
    Displays c;
    c.frame.level = -50;
    c.d.DrawSpectrum(c.in);
    Displays z;
    z.d.DrawSpectrum(z.in);
    EXPECT_EQ(c.spectrum.image, z.spectrum.image) << "a negative entry is 0";
}

TEST(TuningDisplays, NotchMarkOnlyWithTheNotchSwitch)
{
    Displays f;
    f.d.notch = 2200;
    f.d.DrawSpectrum(f.in);
    const QImage plain = f.spectrum.image;
    f.in.switchWord = MmttySwitch::Notch;
    f.d.DrawSpectrum(f.in);
    EXPECT_NE(f.spectrum.image, plain);
    // The mark's white lines, near the centre position and the bottom.
    const int left = NotchMarkLeft(2200, 3735) / 15;
    int white = 0, elsewhere = 0;
    for (int y = 0; y < f.spectrum.image.height(); ++y)
        for (int x = 0; x < f.spectrum.image.width(); ++x)
            if (f.spectrum.image.pixelColor(x, y) == QColor(Qt::white))
                ++(x >= left - 1 && x <= left + 13 && y >= 50 ? white : elsewhere);
    EXPECT_GT(white, 5);
    EXPECT_EQ(elsewhere, 0);
}

TEST(TuningDisplays, MeterAndScope)
{
    Displays f;
    f.in.levels = (512 << 16) | 1024;
    f.d.DrawSpectrum(f.in);
    EXPECT_EQ(f.d.meter.level, 100);
    EXPECT_EQ(f.d.meter.squelch, 50);
    EXPECT_EQ(f.meter.image.pixelColor(8, 75), QColor(Qt::red)) << "the bar";
    EXPECT_EQ(f.meter.image.pixelColor(8, 38), QColor(Qt::green)) << "the squelch marker";
    EXPECT_EQ(f.d.scopeX[10], 1000);
    // Transmitting, the scope shrinks by 8: its points stay near the centre.
    f.in.transmitState = 1;
    f.d.DrawSpectrum(f.in);
    EXPECT_EQ(f.scope.image.pixelColor(0, 0), QColor(Qt::black));
}

} // namespace
} // namespace velorin::modes::rtty
