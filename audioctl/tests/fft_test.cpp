/*
 * Checks the analyser against generated signals whose spectrum can be worked out by hand. Samples
 * enter either through loadBlock, which takes 16-bit stereo, picks one channel and halves each
 * value, or through loadSamples, which takes doubles as they are. Loading only changes the sample
 * history, so transform() must run before magnitudes are read.
 */
#include "audioctl/blockreader.h"
#include "audioctl/fft.h"
#include "audioctl/tests/testsignals.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

using namespace velorin::audio;
using namespace velorin::audio::testing;

namespace {

// The block is a private copy, which leaves the caller's vector reusable for a second analysis.
void analyse(CFft &fft, std::vector<qint16> block)
{
    CBlockReader reader(block.data(), N);
    fft.loadBlock(reader);
    fft.transform();
}

// Bins of the lower half ordered by magnitude, largest first.
std::vector<int> strongestBins(const CFft &fft, int count)
{
    std::vector<int> bins(N / 2);
    std::iota(bins.begin(), bins.end(), 0);
    // Sorts only the first count places; count must not exceed N / 2, the number of bins listed.
    std::partial_sort(bins.begin(), bins.begin() + count, bins.end(),
                      [&](int a, int b) { return fft.magnitude(a) > fft.magnitude(b); });
    bins.resize(std::size_t(count));
    return bins;
}

} // namespace

// 200 is halved to 100 on loading, and 100 * 1024 / 32 gives 3200 in bin 0.
TEST(Fft, ConstantGoesToBinZeroOnly)
{
    CFft fft(N, Rate);
    analyse(fft, monoBlock([](int) { return 200.0; }));
    EXPECT_NEAR(fft.magnitude(0), 3200.0, 1e-9);
    for (int k = 1; k < N; ++k)
        ASSERT_NEAR(fft.magnitude(k), 0.0, 1e-9) << "bin " << k;
}

// A real sine splits evenly between bin k and bin N - k, here 64 and 1024 - 64 = 960. Each gets
// 1000 * 512 / 32 = 16000, without halving because loadSamples is used.
TEST(Fft, SineOnBinAppearsInItsMirrorToo)
{
    CFft fft(N, Rate);
    std::vector<double> samples(N);
    for (int n = 0; n < N; ++n)
        samples[std::size_t(n)] = sine(1000.0, binHertz(64), n);
    fft.loadSamples(samples.data(), N);
    fft.transform();
    EXPECT_NEAR(fft.magnitude(64), 16000.0, 1e-6);
    EXPECT_NEAR(fft.magnitude(960), 16000.0, 1e-6);
    EXPECT_NEAR(fft.magnitude(63), 0.0, 1e-6);
    EXPECT_NEAR(fft.magnitude(512), 0.0, 1e-6);
}

// One signal made of several tones; hertz and amplitudes are parallel lists and must have the same
// length.
struct ToneCase
{
    const char *name;
    std::vector<double> hertz;
    std::vector<double> amplitudes;
    std::vector<int> expectedBins; // strongest first
};

class FftTones : public ::testing::TestWithParam<ToneCase>
{};

TEST_P(FftTones, PeaksLandInTheRightBins)
{
    const ToneCase &c = GetParam();
    CFft fft(N, Rate);
    // Adds up all tones of the case at sample n; their sum must stay within 16 bits, since
    // monoBlock stores it that way.
    const auto signal = [&](int n) {
        double v = 0;
        for (std::size_t t = 0; t < c.hertz.size(); ++t)
            v += sine(c.amplitudes[t], c.hertz[t], n);
        return v;
    };
    analyse(fft, monoBlock(signal));
    EXPECT_EQ(strongestBins(fft, int(c.expectedBins.size())), c.expectedBins);
}

// The expected bin is hertz * 1024 / 11025, rounded: 5000 Hz gives 464.4 and so 464, 600 Hz gives
// 55.7 and so 56. In the last case 232 comes first because its tone is the stronger one.
INSTANTIATE_TEST_SUITE_P(
    Generated, FftTones,
    ::testing::Values(
        // 1000 Hz lies at bin 92.9 of 10.77 Hz bins.
        ToneCase{"Sine1000Hz", {1000.0}, {16000.0}, {93}},
        ToneCase{"SineOnBin200", {binHertz(200)}, {8000.0}, {200}},
        ToneCase{"SineNearTop", {5000.0}, {8000.0}, {464}},
        ToneCase{"TwoTones", {binHertz(40), binHertz(300)}, {12000.0, 6000.0}, {40, 300}},
        ToneCase{"TwoTonesWeakerLow", {600.0, 2500.0}, {4000.0, 9000.0}, {232, 56}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Fft, WhiteNoiseHasNoPeakAndHidesNoTone)
{
    CFft fft(N, Rate);
    // The fixed seed makes the noise, and with it the ratio checked below, the same on each run.
    analyse(fft, monoBlock(whiteNoise(8000.0, 7)));
    double sum = 0;
    double largest = 0;
    // Leaves out bin 0, the constant part, and the mirrored upper half.
    for (int k = 1; k < N / 2; ++k) {
        sum += fft.magnitude(k);
        largest = std::max(largest, fft.magnitude(k));
    }
    const double mean = sum / (N / 2 - 1);
    EXPECT_GT(mean, 0.0);
    EXPECT_LT(largest / mean, 6.0);

    // A tone well above the noise floor still wins.
    const auto noise = whiteNoise(4000.0, 11);
    analyse(fft, monoBlock([&](int n) { return noise(n) + sine(8000.0, binHertz(150), n); }));
    EXPECT_EQ(strongestBins(fft, 1), std::vector<int>{150});
}

TEST(Fft, SamplesAreHalvedTowardZero)
{
    // Rounding is toward zero as in integer division; an arithmetic shift would turn -3 into -2.
    EXPECT_EQ(halveSample(-3), -1);
    EXPECT_EQ(halveSample(3), 1);
    EXPECT_EQ(halveSample(-32768), -16384);
    EXPECT_EQ(halveSample(32767), 16383);

    CFft fft(N, Rate);
    analyse(fft, stereoBlock([](int n) { return n % 2 ? -3.0 : 3.0; }, [](int) { return 0.0; }));
    EXPECT_EQ(fft.sample(0), 1);
    EXPECT_EQ(fft.sample(1), -1);
}

TEST(Fft, ChannelFlagPicksTheRightChannel)
{
    CFft fft(N, Rate);
    const auto block = stereoBlock([](int n) { return sine(8000.0, binHertz(20), n); },
                                   [](int n) { return sine(8000.0, binHertz(70), n); });
    analyse(fft, block);
    EXPECT_EQ(strongestBins(fft, 1), std::vector<int>{20});
    // The flag is read while a block is loaded, so it has to be set before the next analyse()
    // call.
    fft.setChannelFlag(1);
    analyse(fft, block);
    EXPECT_EQ(strongestBins(fft, 1), std::vector<int>{70});
}

TEST(Fft, OversizedBlockLeavesThePreviousSpectrum)
{
    CFft fft(N, Rate);
    analyse(fft, monoBlock([](int) { return 200.0; }));
    // One frame too many: the whole block is refused, not cut to size. The history keeps 200 / 2 =
    // 100 and a new transform gives the old 3200.
    std::vector<qint16> big(2 * (N + 1), 1000);
    CBlockReader reader(big.data(), N + 1);
    fft.loadBlock(reader);
    fft.transform();
    EXPECT_NEAR(fft.magnitude(0), 3200.0, 1e-9);
    EXPECT_EQ(fft.sample(N - 1), 100);
}

TEST(Fft, ShortBlocksShiftThroughTheHistory)
{
    // Nine samples pass through a history of eight: new ones enter at the end and push out the
    // oldest, here the 1.
    CFft fft(8, Rate);
    const double first[] = {1, 2, 3, 4, 5, 6};
    const double second[] = {7, 8, 9};
    fft.loadSamples(first, 6);
    fft.loadSamples(second, 3);
    const int expected[] = {2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(fft.sample(i), expected[i]) << i;
}

TEST(Fft, RejectsSizesThatAreNotPowersOfTwo)
{
    EXPECT_THROW(CFft(1000, Rate), std::invalid_argument);
    EXPECT_NO_THROW(CFft(64, Rate));
}
