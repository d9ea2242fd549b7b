// One 1024-point audio frame as the capture thread processes it (load one
// channel of the stereo block, transform, magnitudes, waterfall colours)
// against FFTW's bare execute of the same real transform on the same samples.
#include "audioctl/blockreader.h"
#include "audioctl/fft.h"
#include "audioctl/waterfallcolour.h"

#include <QRgb>
#include <array>
#include <benchmark/benchmark.h>
#include <cmath>
#include <fftw3.h>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr int N = 1024;
constexpr int Rate = 11025;

// Two tones in noise, interleaved stereo as the device delivers it.
std::vector<qint16> makeBlock()
{
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> noise(-2000.0, 2000.0);
    std::vector<qint16> block(2 * N);
    for (int n = 0; n < N; ++n) {
        const double t = double(n) / Rate;
        const double v = 9000.0 * std::sin(2 * std::numbers::pi * 700.0 * t) +
                         6000.0 * std::sin(2 * std::numbers::pi * 2300.0 * t) + noise(generator);
        block[std::size_t(2 * n)] = qint16(v);
        block[std::size_t(2 * n + 1)] = qint16(-v);
    }
    return block;
}

void BM_BareFftwExecute(benchmark::State &state)
{
    const std::vector<qint16> block = makeBlock();
    double *in = fftw_alloc_real(N);
    fftw_complex *out = fftw_alloc_complex(N / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(N, in, out, FFTW_ESTIMATE | FFTW_PRESERVE_INPUT);
    for (int n = 0; n < N; ++n)
        in[n] = block[std::size_t(2 * n)] / 2;
    for (auto _ : state) {
        fftw_execute(plan);
        benchmark::DoNotOptimize(out[1][0]);
        benchmark::ClobberMemory();
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
}
BENCHMARK(BM_BareFftwExecute);

void BM_AudioFrame(benchmark::State &state)
{
    const std::vector<qint16> block = makeBlock();
    velorin::audio::CFft fft(N, Rate);
    std::array<QRgb, N / 2> colours{};
    for (auto _ : state) {
        velorin::audio::CBlockReader reader(block.data(), N);
        fft.loadBlock(reader);
        fft.transform();
        velorin::audio::waterfallColumn(fft, 256, N / 2, colours.data());
        benchmark::DoNotOptimize(colours.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AudioFrame);

} // namespace

BENCHMARK_MAIN();
