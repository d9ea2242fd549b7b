/*
 * Draws the mode pictures by painter calls and returns them as icons. ModePictureIcon clears a
 * square pixmap to transparent, then lets the enum value choose the function that draws on it.
 * Those functions set their own pen and brush, and their coordinates are laid out for a side of
 * 32, so kSize cannot change alone.
 */
#include "main/core/widgets/modepictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velorin {

namespace {

constexpr int kSize = 32;

// A microphone on its stand.
void DrawPhone(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawRoundedRect(QRectF(11, 2, 10, 17), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2.2, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: 200 to
    // 340 degrees is the lower bow, whose lowest point (16, 24) is where the stem starts.
    p.drawArc(QRectF(7, 6, 18, 18), 200 * 16, 140 * 16);
    p.drawLine(QPointF(16, 24), QPointF(16, 29));
    p.drawLine(QPointF(11, 29.5), QPointF(21, 29.5));
}

// A square wave: the keyed tones of the digital modes.
void DrawDigital(QPainter &p)
{
    QPainterPath wave(QPointF(3, 22));
    qreal y = 22;
    // Each step runs level to x, then jumps: the first goes to (7, 22), then (7, 10). Five jumps
    // leave y at 10 for the last stretch.
    for (qreal x = 7; x <= 27; x += 5) {
        wave.lineTo(x, y);
        y = y > 16 ? 10 : 22;
        wave.lineTo(x, y);
    }
    wave.lineTo(30, y);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(wave);
}

// Dash, dot, dash, dot: "C" in Morse.
void DrawCw(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xa8, 0x2a, 0x1f));
    p.drawRoundedRect(QRectF(1, 13, 8, 6), 2, 2);
    p.drawEllipse(QRectF(10.5, 13, 5, 6));
    p.drawRoundedRect(QRectF(17, 13, 8, 6), 2, 2);
    p.drawEllipse(QRectF(26.5, 13, 5, 6));
}

} // namespace

QIcon ModePictureIcon(ModePicture picture)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case ModePicture::Phone:
        DrawPhone(p);
        break;
    case ModePicture::Digital:
        DrawDigital(p);
        break;
    case ModePicture::Cw:
        DrawCw(p);
        break;
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace velorin
