#include "main/mainwindow/background.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace velorin {

namespace {

// A stored text read as "nan" or "inf" is no number; one far beyond the area
// is as far off it as any farther, and must not wrap back into it.
int PercentOffset(int extent, double percent)
{
    const double offset = extent * 0.01 * percent;
    if (!std::isfinite(offset))
        return 0;
    constexpr double far = 1 << 30;
    return int(std::lround(std::clamp(offset, -far, far)));
}

} // namespace

QImage ComposeBackground(const QImage &picture, const QSize &area, qint32 scale,
                         const QString &position)
{
    if (area.isEmpty())
        return {};
    QImage out(area, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    if (picture.isNull())
        return out;
    QPainter p(&out);
    if (scale == 1) {
        p.drawImage(QRect(QPoint(0, 0), area), picture);
        return out;
    }
    // "50x25y": 50 percent across, 25 down; without "x" at the left edge.
    const qsizetype x = position.indexOf(QLatin1Char('x'));
    double across = 0, down = 0;
    if (x >= 0) {
        across = position.left(x).toDouble();
        QString rest = position.mid(x + 1);
        rest.remove(QLatin1Char('y'));
        down = rest.toDouble();
    }
    p.drawImage(QPoint(PercentOffset(area.width(), across), PercentOffset(area.height(), down)),
                picture);
    return out;
}

} // namespace velorin
