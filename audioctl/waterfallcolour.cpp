#include "audioctl/waterfallcolour.h"

#include "audioctl/fft.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velorin::audio {

namespace {

constexpr QRgb rgb(int r, int g, int b)
{
    return 0xff000000u | (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(b);
}

constexpr std::array<QRgb, 256> makeScale()
{
    std::array<QRgb, 256> scale{};
    for (int v = 0; v < 256; ++v) {
        if (v <= 10)
            scale[v] = 0;
        else if (v < 16)
            scale[v] = rgb(0, 0, 128);
        else if (v < 32)
            scale[v] = rgb(0, 0, 255);
        else if (v < 64)
            scale[v] = rgb(0, 255, 0);
        else if (v < 128)
            scale[v] = rgb(255, 255, 0);
        else
            scale[v] = rgb(255, 128, 0);
    }
    return scale;
}

constexpr std::array<QRgb, 256> Scale = makeScale();
constexpr QRgb Red = rgb(255, 0, 0);

} // namespace

QRgb WaterfallColour(int v)
{
    if (v < 0)
        return 0;
    return v >= 256 ? Red : Scale[std::size_t(v)];
}

void waterfallColumn(const CFft &fft, int gainDivisor, int count, QRgb *colours)
{
    // Colour steps start at these values of v = |X| / norm / gain. Comparing
    // |X|^2 with the squared thresholds gives the same colour as truncating
    // v, without a square root or a division per bin.
    static constexpr int Steps[] = {11, 16, 32, 64, 128, 256};
    static constexpr QRgb StepColours[] = {
        0, rgb(0, 0, 128), rgb(0, 0, 255), rgb(0, 255, 0), rgb(255, 255, 0), rgb(255, 128, 0), Red};
    if (gainDivisor <= 0) {
        std::fill(colours, colours + count, QRgb(0));
        return;
    }
    double thresholds[std::size(Steps)];
    for (std::size_t i = 0; i < std::size(Steps); ++i) {
        const double t = Steps[i] * fft.norm() * gainDivisor;
        thresholds[i] = t * t;
    }

    constexpr int Chunk = 256;
    double power[Chunk];
    for (int first = 0; first < count; first += Chunk) {
        const int n = std::min(Chunk, count - first);
        const int half = std::max(0, std::min(n, fft.size() / 2 + 1 - first));
        if (half > 0)
            fft.powerRange(power, first, half);
        for (int k = 0; k < half; ++k) {
            const double p = power[k];
            // Most bins are below the first step: the noise floor stays black.
            if (p < thresholds[0]) {
                colours[first + k] = 0;
                continue;
            }
            const int step = 1 + (p >= thresholds[1]) + (p >= thresholds[2]) +
                             (p >= thresholds[3]) + (p >= thresholds[4]) + (p >= thresholds[5]);
            colours[first + k] = StepColours[step];
        }
        // Bins of the mirrored upper half, rarely asked for.
        for (int k = half; k < n; ++k) {
            const double v = fft.magnitude(first + k) / gainDivisor;
            colours[first + k] = v >= 256.0 ? Red : WaterfallColour(int(v));
        }
    }
}

} // namespace velorin::audio
