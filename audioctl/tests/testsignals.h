/*
 * Generates test signals as functions of the sample index and packs them into blocks of N stereo
 * frames.
 */
#pragma once

#include <QtGlobal>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

namespace velorin::audio::testing {

constexpr int N = 1024;
constexpr int Rate = 11025;

inline double sine(double amplitude, double hertz, int n)
{
    return amplitude * std::sin(2.0 * std::numbers::pi * hertz * n / Rate);
}

// The exact frequency of bin k: a whole number of periods fits into N samples, so the tone does
// not leak into other bins.
inline double binHertz(int k)
{
    return double(k) * Rate / N;
}

// One interleaved stereo block as the device delivers it.
inline std::vector<qint16> stereoBlock(const std::function<double(int)> &left,
                                       const std::function<double(int)> &right)
{
    std::vector<qint16> block(2 * N);
    for (int n = 0; n < N; ++n) {
        // Values are rounded but not clamped, so signals must stay within 16 bits.
        block[2 * n] = qint16(std::lround(left(n)));
        block[2 * n + 1] = qint16(std::lround(right(n)));
    }
    return block;
}

inline std::vector<qint16> monoBlock(const std::function<double(int)> &signal)
{
    return stereoBlock(signal, signal);
}

inline std::function<double(int)> whiteNoise(double amplitude, unsigned seed)
{
    // Copies of the returned function share one generator; each call advances it, whatever index
    // is passed.
    auto generator = std::make_shared<std::mt19937>(seed);
    auto dist = std::make_shared<std::uniform_real_distribution<double>>(-amplitude, amplitude);
    return [generator, dist](int) { return (*dist)(*generator); };
}

} // namespace velorin::audio::testing
