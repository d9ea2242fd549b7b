#include "main/mainwindow/background.h"

#include <QPainter>
#include <cmath>

namespace velorin {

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
    const int left = int(std::lround(area.width() * 0.01 * across));
    const int top = int(std::lround(area.height() * 0.01 * down));
    p.drawImage(QPoint(left, top), picture);
    return out;
}

} // namespace velorin
