#pragma once

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace velorin::testing {

// Largest per-channel difference of two pictures of one size, and how many
// pixels differ by more than 64: drawings compared with a reference, where
// font smoothing may shift a few pixels.
inline std::pair<int, int> ImageDifference(const QImage &a, const QImage &b)
{
    int worst = 0, far = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            const int d = std::max({std::abs(p.red() - q.red()), std::abs(p.green() - q.green()),
                                    std::abs(p.blue() - q.blue())});
            worst = std::max(worst, d);
            far += d > 64;
        }
    }
    return {worst, far};
}

} // namespace velorin::testing
