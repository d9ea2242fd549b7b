#include <gtest/gtest.h>

#include "main/modes/digital/capturedframe.h"
#include "main/modes/digital/mmttylink.h"
#include "main/modes/rtty/rttydisplays.h"

#include <QtEndian>
#include <cmath>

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

// A tone as the sound input gives it: 16-bit samples at the capture rate.
QByteArray Tone(double hertz, double amplitude, int samples)
{
    QByteArray pcm;
    for (int n = 0; n < samples; ++n) {
        const auto s = qint16(
            std::lround(amplitude * std::sin(2 * M_PI * hertz * n / CapturedFrame::SampleRate)));
        pcm.append(reinterpret_cast<const char *>(&s), 2);
    }
    return pcm;
}

TEST(TuningDisplays, TheWaterfallShowsACapturedToneUnderFldigisMarker)
{
    // fldigi's carrier at 1500 Hz, 170 Hz shift: its tones at 1415 and 1585.
    for (const bool high : {true, false}) {
        SCOPED_TRACE(high ? "upper tone" : "lower tone");
        Displays f;
        f.in.multicolour = false;
        f.in.single = Qt::white;
        CapturedFrame captured;
        const double w = f.spectrum.widthTwips();
        f.in.spectrumReference = ReferenceOfBaseBin(0);
        const std::array<double, 2> lines = MarkerLines(w, f.in.spectrumReference);
        const double low = SpectrumBinAt(w, lines[1]), up = SpectrumBinAt(w, lines[0]);
        captured.setMarkerBins(low, up);
        captured.setCarrier(1500, 170);
        EXPECT_NEAR(captured.binFrequency(up), 1585, 0.01);
        EXPECT_NEAR(captured.binFrequency(low), 1415, 0.01);
        // Fed in odd pieces, as reads from the input come.
        const QByteArray pcm = Tone(high ? 1585 : 1415, 8000, 3 * CapturedFrame::FftSize);
        for (qsizetype at = 0; at < pcm.size(); at += 1001)
            captured.feed(pcm.mid(at, 1001));
        f.in.frame = &captured;
        for (int row = 0; row < 5; ++row)
            f.d.DrawSpectrum(f.in);

        const QImage &wf = f.waterfall.image;
        const double k = w / 3675;
        const int under = int(std::floor((high ? up : low) * k));
        int brightest = 0, at = -1;
        for (int x = 0; x < wf.width(); ++x)
            if (qGray(wf.pixel(x, 0)) > brightest) {
                brightest = qGray(wf.pixel(x, 0));
                at = x;
            }
        EXPECT_NEAR(at, under, 2) << "the tone stands under its marker";
        EXPECT_GT(brightest, 200);
        // The other tone's place and the far picture stay dark.
        const int other = int(std::floor((high ? low : up) * k));
        EXPECT_LT(qGray(wf.pixel(other, 0)), 40);
        EXPECT_LT(qGray(wf.pixel(5, 0)), 40);
        // Every drawn row shows it: the waterfall moved down.
        for (int row = 0; row < 5; ++row)
            EXPECT_GT(qGray(wf.pixel(at, row)), 200) << row;
        EXPECT_LT(qGray(wf.pixel(at, 6)), 40) << "below the drawn rows nothing yet";
    }
}

} // namespace
} // namespace velorin::modes::rtty
