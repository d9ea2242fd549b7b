/*
 * Tests the drawing functions directly on images, without a control or a device. loadTone()
 * prepares a spectrum, params() supplies the settings, and the tests read single pixels or
 * polyline points. The waterfall carries state from block to block in the memory image, its column
 * and the filling flag, so these must be passed on unchanged between calls.
 */
#include "audioctl/fft.h"
#include "audioctl/tests/testsignals.h"
#include "audioctl/viewdrawing.h"

#include <gtest/gtest.h>

using namespace velorin::audio;
using namespace velorin::audio::testing;

namespace {

constexpr QRgb Black = 0xff000000u;
const QRgb Red = qRgb(255, 0, 0);

// Forces alpha to opaque, since the top byte of an RGB32 pixel carries no colour.
QRgb pixel(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

// An analyser holding one block of the given tones.
void loadTone(CFft &fft, int bin, double amplitude)
{
    std::vector<double> samples(N);
    for (int n = 0; n < N; ++n)
        samples[std::size_t(n)] = sine(amplitude, binHertz(bin), n);
    // loadSamples does not halve, so an amplitude given here weighs twice as much as the same one
    // in a 16-bit block.
    fft.loadSamples(samples.data(), N);
    fft.transform();
}

MemoryImage blankImage(int w, int h)
{
    MemoryImage memory;
    memory.image = QImage(w, h, QImage::Format_RGB32);
    memory.image.fill(Black);
    memory.cleared = false;
    return memory;
}

ViewParams params()
{
    ViewParams p;
    // Line, marker and trace get different colours, so a pixel shows which of them was drawn.
    p.lineColour = qRgb(1, 2, 3);
    p.markerColour = qRgb(4, 5, 6);
    p.traceColour = qRgb(0, 255, 0);
    p.area = QSize(4096, 4096); // a control at least as large as the image
    return p;
}

} // namespace

TEST(Waterfall, FillsTwoPixelsABlockThenScrolls)
{
    CFft fft(N, Rate);
    loadTone(fft, 20, 8000.0); // far above red at gain 256
    MemoryImage memory = blankImage(400, 100);
    bool filling = true;
    const ViewParams p = params();
    // Bin k is drawn k rows above the bottom edge, at height - k.
    const int row = 100 - 20;

    drawWaterfallColumn(memory, filling, fft, p);
    EXPECT_EQ(pixel(memory.image, 0, row), Red);
    EXPECT_EQ(pixel(memory.image, 1, row), Red);
    EXPECT_EQ(pixel(memory.image, 2, row), Black);
    EXPECT_EQ(pixel(memory.image, 0, row - 1), Black);
    // The first block moves the column from 0 to 3 and each later one by 2, so after 198 blocks it
    // is 3 + 197 * 2 = 397.
    EXPECT_EQ(memory.column, 3);

    // Block n covers columns 2n - 2 and 2n - 1; the 198th ends at 395 and leaves 396 black.
    for (int block = 2; block <= 198; ++block)
        drawWaterfallColumn(memory, filling, fft, p);
    EXPECT_TRUE(filling);
    EXPECT_EQ(memory.column, 397);
    EXPECT_EQ(pixel(memory.image, 395, row), Red);
    EXPECT_EQ(pixel(memory.image, 396, row), Black);

    // The 199th block draws at 396 and 397, ends the filling and scrolls once.
    drawWaterfallColumn(memory, filling, fft, p);
    EXPECT_FALSE(filling);
    EXPECT_EQ(memory.column, 399);
    EXPECT_EQ(pixel(memory.image, 396, row), Red);
    EXPECT_EQ(pixel(memory.image, 397, row), Black);

    // Later blocks draw at 398 and 399, then scroll and erase the last two columns.
    drawWaterfallColumn(memory, filling, fft, p);
    EXPECT_EQ(memory.column, 399);
    EXPECT_EQ(pixel(memory.image, 397, row), Red);
    EXPECT_EQ(pixel(memory.image, 398, row), Black);
    EXPECT_EQ(pixel(memory.image, 399, row), Black);
}

TEST(Waterfall, ScanDirectionPutsLowFrequenciesOnTop)
{
    CFft fft(N, Rate);
    loadTone(fft, 20, 8000.0);
    MemoryImage memory = blankImage(50, 100);
    bool filling = true;
    ViewParams p = params();
    // Direction 1 puts bin k on row k, so bin 20 moves from row 80 to row 20.
    p.scanDirection = 1;
    drawWaterfallColumn(memory, filling, fft, p);
    EXPECT_EQ(pixel(memory.image, 0, 20), Red);
    EXPECT_EQ(pixel(memory.image, 0, 80), Black);
}

TEST(Waterfall, TallImageShowsOnlyTheLowerHalfOfTheBins)
{
    CFft fft(N, Rate);
    const auto noise = whiteNoise(8000.0, 3);
    std::vector<double> samples(N);
    for (double &s : samples)
        s = noise(0);
    fft.loadSamples(samples.data(), N);
    fft.transform();
    ViewParams p = params();
    p.gainDivisor = 1; // nearly every bin red

    for (const int direction : {0, 1}) {
        // 600 rows are more than the 512 bins of the lower half, so some rows must stay black
        // instead of showing mirrored bins.
        MemoryImage memory = blankImage(20, 600);
        bool filling = true;
        p.scanDirection = direction;
        drawWaterfallColumn(memory, filling, fft, p);
        // Direction 0 draws bins 1 to 511 on rows 599 up to 600 - 511 = 89; bin 0 would fall on
        // row 600, below the image. Direction 1 starts with bin 0 on row 0 and ends at row 511.
        const int firstRow = direction == 0 ? 600 - 511 : 0;
        const int lastRow = direction == 0 ? 599 : 511;
        for (int y = 0; y < 600; ++y) {
            const bool inside = y >= firstRow && y <= lastRow;
            ASSERT_EQ(pixel(memory.image, 0, y) != Black, inside)
                << "row " << y << " dir " << direction;
        }
    }
}

TEST(Waterfall, MarksKeepTheirDistanceFromTheBottom)
{
    CFft fft(N, Rate); // silent
    // An analyser without samples gives an empty spectrum, so any colour in the image must come
    // from the marks.
    fft.transform();
    MemoryImage memory = blankImage(50, 40);
    bool filling = true;
    ViewParams p = params();
    // Positions count from the bottom of the 40 rows: 10 gives row 30 and 20 gives row 20. The
    // line reaches from the left edge to the current column, the marker covers only its last two
    // pixels.
    p.linePosition = 10;
    p.markerPosition = 20;
    drawWaterfallColumn(memory, filling, fft, p); // column is 3 afterwards
    for (int x = 0; x <= 3; ++x)
        EXPECT_EQ(pixel(memory.image, x, 30), p.lineColour) << x;
    EXPECT_EQ(pixel(memory.image, 4, 30), Black);
    EXPECT_EQ(pixel(memory.image, 3, 20), p.markerColour);
    EXPECT_EQ(pixel(memory.image, 2, 20), p.markerColour);
    EXPECT_EQ(pixel(memory.image, 1, 20), Black);

    // Zero and negative positions switch the mark off.
    p.linePosition = 0;
    p.markerPosition = -4;
    MemoryImage unmarked = blankImage(50, 40);
    filling = true;
    drawWaterfallColumn(unmarked, filling, fft, p);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(pixel(unmarked.image, 3, y), Black) << y;
}

TEST(Waterfall, FrozenLeavesTheImageAlone)
{
    CFft fft(N, Rate);
    loadTone(fft, 20, 8000.0);
    MemoryImage memory = blankImage(50, 100);
    bool filling = true;
    ViewParams p = params();
    p.frozen = true;
    drawWaterfallColumn(memory, filling, fft, p);
    EXPECT_EQ(pixel(memory.image, 0, 80), Black);
    // The column must not advance either, or thawing would leave a gap in the picture.
    EXPECT_EQ(memory.column, 0);
}

TEST(Amplitude, BinsBeyondTheRightEdgeCollapseIntoTheCorner)
{
    CFft fft(N, Rate);
    loadTone(fft, 30, 4000.0);
    for (const int direction : {0, 1}) {
        QImage screen(300, 200, QImage::Format_RGB32);
        // The polyline has one point for each of the 1024 bins even though the image is only 300
        // wide; the points beyond the edge are all placed on one corner so that they draw nothing
        // further.
        QPolygon polyline(N);
        ViewParams p = params();
        p.scanDirection = direction;
        drawAmplitude(screen, polyline, fft, p);
        const QPoint corner = direction == 0 ? QPoint(299, 199) : QPoint(1, 199);
        for (int k = 300; k < N; ++k)
            ASSERT_EQ(polyline[k], corner) << k;
        // 4000 * 512 / 32 / 256 = 250, above the top: clipped to row 0.
        const int x = direction == 0 ? 30 : 300 - 30 - 1;
        EXPECT_EQ(polyline[30], QPoint(x, 0));
        EXPECT_EQ(pixel(screen, x, 0), p.traceColour);
    }
}

TEST(Oscilloscope, PositiveSamplesLieBelowTheMiddle)
{
    CFft fft(N, Rate);
    std::vector<double> samples(N, 0.0);
    samples[0] = 256.0 * 10;   // 10 below the middle
    samples[1] = -256.0 * 500; // clipped to the top
    // No transform is needed, because this view draws the samples themselves.
    fft.loadSamples(samples.data(), N);
    QImage screen(100, 41, QImage::Format_RGB32);
    QPolygon polyline(N);
    drawOscilloscope(screen, polyline, fft, params());
    // The middle of 41 rows is row 20, and samples are divided by 256: 2560 gives 10 rows down, to
    // row 30. Sample 500 lies beyond the width of 100 and is held at column 99.
    EXPECT_EQ(polyline[0], QPoint(0, 30));
    EXPECT_EQ(polyline[1], QPoint(1, 0));
    EXPECT_EQ(polyline[2], QPoint(2, 20));
    EXPECT_EQ(polyline[500], QPoint(99, 20));
}

TEST(Step, OlderTracesMoveUpAndAside)
{
    CFft fft(N, Rate);
    // 8100 comes to 50.6 rows, which is cut to 50; the margin keeps a small rounding error from
    // turning it into 49.
    loadTone(fft, 30, 8100.0);
    MemoryImage memory = blankImage(300, 200);
    QPolygon polyline(N);
    const ViewParams p = params();
    drawStepTrace(memory, polyline, fft, p);
    // 8000 * 512 / 32 / 2560 = 50 above the bottom.
    EXPECT_EQ(pixel(memory.image, 30, 150), p.traceColour);
    EXPECT_EQ(pixel(memory.image, 0, 199), qRgb(100, 100, 100));
    EXPECT_EQ(pixel(memory.image, 197, 199), qRgb(100, 100, 100));

    // A second tone in another bin keeps the new peak apart from the old one, which has moved 5
    // pixels right and 5 up, from (30, 150) to (35, 145).
    loadTone(fft, 60, 8100.0);
    drawStepTrace(memory, polyline, fft, p);
    EXPECT_EQ(pixel(memory.image, 35, 145), p.traceColour); // the older one
    EXPECT_EQ(pixel(memory.image, 60, 150), p.traceColour);
}

TEST(CopyWithin, HandlesOverlapInBothDirections)
{
    QImage image(4, 3, QImage::Format_RGB32);
    // Each pixel holds its own coordinates, x in red and y in green, so its value tells where it
    // was copied from.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    // Moves a 3 x 2 area one pixel right and one up. Source and target share pixels, so a copy
    // that read pixels it had already overwritten would give wrong values; (0, 0) lies outside the
    // target and stays.
    copyWithin(image, QRect(0, 1, 3, 2), QPoint(1, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 1, 0));
    EXPECT_EQ(image.pixel(3, 1), qRgb(2, 2, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    // Now to the left, on the image as the first copy left it: (0, 0) receives the value which
    // that copy put at (1, 0).
    copyWithin(image, QRect(1, 0, 3, 3), QPoint(0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 1, 0));
}
