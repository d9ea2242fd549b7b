/*
 * Paints the splash in layers on a clear canvas: a rounded panel with a gradient and an outline, a
 * bar across its top, then the title and the line below it.
 */
#include "data/splashpicture.h"

#include <QLinearGradient>
#include <QPainter>

namespace velorin {

QImage DrawSplashPicture()
{
    QImage image(600, 300, QImage::Format_ARGB32);
    // Must come first, since a new QImage has undefined pixels; what the panel leaves uncovered
    // stays clear.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, QColor(238, 242, 247));
    g.setColorAt(1, QColor(205, 214, 226));
    p.setBrush(g);
    p.setPen(QPen(QColor(32, 70, 120), 3));
    // Inset by half the width of the 3-pixel pen, so that the outline lies wholly inside the
    // picture.
    p.drawRoundedRect(QRectF(image.rect()).adjusted(1.5, 1.5, -1.5, -1.5), 18, 18);
    p.fillRect(QRect(18, 40, 564, 8), QColor(32, 70, 120));
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(56);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(32, 70, 120));
    p.drawText(QRect(0, 70, image.width(), 90), Qt::AlignCenter, QStringLiteral("Velorin"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(64, 64, 64));
    p.drawText(QRect(0, 160, image.width(), 30), Qt::AlignCenter,
               QStringLiteral("Amateur radio station suite"));
    return image;
}

} // namespace velorin
