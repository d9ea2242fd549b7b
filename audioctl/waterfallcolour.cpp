#include "audioctl/waterfallcolour.h"

#include "audioctl/fft.h"

#include <array>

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
    for (int k = 0; k < count; ++k) {
        const double v = fft.magnitude(k) / gainDivisor;
        colours[k] = v >= 256.0 ? Red : WaterfallColour(int(v));
    }
}

} // namespace velorin::audio
