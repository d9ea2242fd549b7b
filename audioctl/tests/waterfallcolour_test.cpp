/*
 * Checks the waterfall colours at two levels: the scale for a single value at the edges of its
 * steps, and a whole column computed from a transformed signal. The column test recomputes each
 * bin from its magnitude, so the squared-threshold shortcut has to agree with plain truncation. It
 * runs load, transform and colouring in that order.
 */
#include "audioctl/fft.h"
#include "audioctl/tests/testsignals.h"
#include "audioctl/waterfallcolour.h"

#include <algorithm>

#include <gtest/gtest.h>

using velorin::audio::WaterfallColour;

TEST(WaterfallColour, FollowsTheScale)
{
    struct Case
    {
        int v;
        QRgb colour;
    };
    const Case cases[] = {
        {-5, 0},
        {0, 0},
        {10, 0},
        {11, qRgb(0, 0, 128)},
        {15, qRgb(0, 0, 128)},
        {16, qRgb(0, 0, 255)},
        {31, qRgb(0, 0, 255)},
        {32, qRgb(0, 255, 0)},
        {63, qRgb(0, 255, 0)},
        {64, qRgb(255, 255, 0)},
        {127, qRgb(255, 255, 0)},
        {128, qRgb(255, 128, 0)},
        {255, qRgb(255, 128, 0)},
        {256, qRgb(255, 0, 0)},
        {1000000, qRgb(255, 0, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WaterfallColour(c.v), c.colour) << "v = " << c.v;
}

TEST(WaterfallColumn, MatchesTheScaleOfEachBinsMagnitude)
{
    using namespace velorin::audio;
    using namespace velorin::audio::testing;
    CFft fft(N, Rate);
    const auto noise = whiteNoise(3000.0, 9);
    std::vector<double> samples(N);
    for (int n = 0; n < N; ++n)
        samples[std::size_t(n)] = noise(n) + sine(9000.0, 700.0, n) + sine(300.0, 2000.0, n);
    fft.loadSamples(samples.data(), N);
    fft.transform();

    std::vector<QRgb> colours(N);
    for (const int gain : {1, 7, 16, 64, 256, 1000, 32767}) {
        // Asking for N bins takes in the mirrored upper half, which waterfallColumn colours
        // through a separate loop.
        waterfallColumn(fft, gain, N, colours.data());
        for (int k = 0; k < N; ++k) {
            // Compared with 256 as a double, so a large quotient at gain 1 is not cast to int.
            const double v = fft.magnitude(k) / gain;
            const QRgb expected = v >= 256.0 ? qRgb(255, 0, 0) : WaterfallColour(int(v));
            ASSERT_EQ(colours[std::size_t(k)], expected) << "gain " << gain << " bin " << k;
        }
    }
    waterfallColumn(fft, -5, N, colours.data());
    EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](QRgb c) { return c == 0; }));
}
