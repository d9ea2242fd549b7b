/*
 * Paints the program's icon in code, so no image file is needed. Each size is drawn on its own
 * with lengths scaled from the side, and the set is gathered once into one shared icon.
 */
#include "main/mainwindow/programicon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velorin {

namespace {

// A "V" on a deep blue tile with two waves going out from its point.
QPixmap drawIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 60, 140));
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);

    // Widths scale with the side above a floor: at 16 pixels 0.13 gives 2.08, so 1.5 would count
    // only below about 12 pixels.
    QPen pen(Qt::white, qMax<qreal>(1.5, s * 0.13), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath v;
    v.moveTo(s * 0.18, s * 0.24);
    v.lineTo(s * 0.42, s * 0.80);
    v.lineTo(s * 0.66, s * 0.24);
    p.drawPath(v);

    QPen wave(QColor(255, 200, 60), qMax<qreal>(1.0, s * 0.07), Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    for (const qreal r : {0.16, 0.28}) {
        // Both circles centre on the upper end of the V's right arm, (0.66, 0.24) of the side.
        const QRectF arc(s * (0.66 - r), s * (0.24 - r), 2 * r * s, 2 * r * s);
        // Qt counts arc angles in sixteenths of a degree, so this runs from -30 to +30 degrees
        // about three o'clock.
        p.drawArc(arc, -30 * 16, 60 * 16);
    }
    return pixmap;
}

} // namespace

QIcon ProgramIcon()
{
    // Built on the first call, which must come after the application object exists, since QPixmap
    // needs it.
    static const QIcon icon = [] {
        QIcon i;
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            i.addPixmap(drawIcon(size));
        return i;
    }();
    return icon;
}

} // namespace velorin
