#pragma once

#include <QColor>
#include <QImage>
#include <QString>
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

// Why a drawing is not like its committed reference picture (empty when it
// is: at most one pixel in 400 far off). VELORIN_WRITE_REFERENCES set
// writes the drawing as the new reference first.
inline QString ReferenceMismatch(const QImage &image, const QString &referencePath)
{
    if (qEnvironmentVariableIsSet("VELORIN_WRITE_REFERENCES"))
        image.save(referencePath);
    const QImage expected = QImage(referencePath).convertToFormat(QImage::Format_RGB32);
    if (expected.size() != image.size())
        return QStringLiteral("%1: size differs").arg(referencePath);
    const auto [worst, far] = ImageDifference(image.convertToFormat(QImage::Format_RGB32), expected);
    if (far > image.width() * image.height() / 400)
        return QStringLiteral("%1: %2 pixels differ, worst %3").arg(referencePath).arg(far).arg(worst);
    return QString();
}

} // namespace velorin::testing
