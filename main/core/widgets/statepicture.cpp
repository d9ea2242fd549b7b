/*
 * Gives each status picture a fixed colour and paints it as a smooth filled disc on a transparent
 * square pixmap.
 */
#include "main/core/widgets/statepicture.h"

#include <QPainter>

namespace velorin {

QColor StatePictureColour(StatePicture picture)
{
    switch (picture) {
    case StatePicture::On:
        return QColor(0x2e, 0x9d, 0x3a);
    case StatePicture::Off:
        return QColor(0xc8, 0x39, 0x2b);
    case StatePicture::Neutral:
        break;
    }
    return QColor(0x9a, 0x9a, 0x9a);
}

QPixmap StatePicturePixmap(StatePicture picture, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(StatePictureColour(picture));
    // One pixel stays clear on each side: at size 16 the disc is 14 across.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return pixmap;
}

} // namespace velorin
