/*
 * Paints small tool pictures on a 16 by 16 grid. ToolIcon looks an id up in a table of drawing
 * functions, prepares a clear pixmap with a thin black pen and hands the painter over. The drawing
 * functions change pen and brush without putting them back, which works because a painter serves
 * one picture only. ToolCursor prefers a picture file and otherwise uses two of the same functions
 * at twice the scale.
 */
#include "main/designers/common/toolicons.h"

#include <QFont>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace velorin::designers {

namespace {

using Draw = void (*)(QPainter &);

void Select(QPainter &p)
{
    QPainterPath arrow;
    arrow.moveTo(4, 1);
    arrow.lineTo(4, 13);
    arrow.lineTo(7, 10);
    arrow.lineTo(9, 15);
    arrow.lineTo(11, 14);
    arrow.lineTo(9, 9);
    arrow.lineTo(13, 9);
    arrow.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

void Grid(QPainter &p)
{
    // The lines fall at 2, 6, 10 and 14, four in each direction.
    for (int i = 2; i <= 14; i += 4) {
        p.drawLine(i, 2, i, 14);
        p.drawLine(2, i, 14, i);
    }
}

void Preview(QPainter &p)
{
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 9, 12);
    p.drawLine(4, 4, 9, 4);
    p.drawLine(4, 6, 9, 6);
    // Without a brush the page stays visible through the circle drawn over its corner.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(8, 8, 5, 5);
    p.drawLine(12, 12, 15, 15);
}

void Area(QPainter &p)
{
    // This takes the place of the solid pen that ToolIcon has set.
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(2, 3, 12, 10);
}

void Zoom(QPainter &p)
{
    p.setBrush(QColor(220, 235, 255));
    p.drawEllipse(2, 2, 8, 8);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(9, 9, 14, 14);
}

void Fill(QPainter &p)
{
    QPolygon pot({QPoint(3, 7), QPoint(8, 2), QPoint(13, 7), QPoint(8, 12)});
    p.setBrush(Qt::white);
    p.drawPolygon(pot);
    p.setBrush(Qt::red);
    p.drawEllipse(11, 9, 4, 6);
}

void Picker(QPainter &p)
{
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(3, 13, 10, 6);
    // The line is drawn first, so the filled bulb covers its upper end.
    p.setBrush(Qt::black);
    p.drawEllipse(9, 2, 5, 5);
}

void Picture(QPainter &p)
{
    p.setBrush(QColor(200, 230, 255));
    p.drawRect(1, 3, 14, 10);
    p.setBrush(QColor(60, 160, 60));
    p.drawPolygon(
        QPolygon({QPoint(2, 12), QPoint(6, 6), QPoint(9, 10), QPoint(11, 8), QPoint(14, 12)}));
}

void Letter(QPainter &p, const char *letter, bool bold, bool italic, bool underline, bool strike)
{
    // Qt picks another family when this one is not installed, so the letter's shape may differ
    // between machines.
    QFont f(QStringLiteral("Liberation Serif"));
    // A size in pixels keeps the letter fitted to the 16 pixel box whatever the screen's
    // resolution.
    f.setPixelSize(13);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    p.setFont(f);
    p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QLatin1String(letter));
}

void Text(QPainter &p)
{
    Letter(p, "A", true, false, false, false);
}
void Bold(QPainter &p)
{
    Letter(p, "B", true, false, false, false);
}
void Italic(QPainter &p)
{
    Letter(p, "I", false, true, false, false);
}
void Underline(QPainter &p)
{
    Letter(p, "U", false, false, true, false);
}
void Strike(QPainter &p)
{
    Letter(p, "S", false, false, false, true);
}

void FontColour(QPainter &p)
{
    Letter(p, "A", true, false, false, false);
    // The bar takes rows 13 to 15, the bottom of the picture, and is painted after the letter so
    // that it stays whole.
    p.fillRect(2, 13, 12, 3, Qt::red);
}

void Line(QPainter &p)
{
    p.drawLine(2, 14, 14, 2);
}

void LineColour(QPainter &p)
{
    p.setPen(QPen(Qt::blue, 2));
    p.drawLine(2, 11, 14, 2);
    p.fillRect(2, 13, 12, 3, Qt::red);
}

void LineWidth(QPainter &p)
{
    // The bars start at rows 2, 7 and 12 and are 1, 2 and 3 pixels thick.
    for (int i = 0; i < 3; ++i)
        p.fillRect(2, 2 + i * 5, 12, i + 1, Qt::black);
}

void Square(QPainter &p)
{
    p.drawRect(2, 3, 12, 10);
}
void Circle(QPainter &p)
{
    p.drawEllipse(2, 2, 12, 12);
}
void Ellipse(QPainter &p)
{
    p.drawEllipse(1, 4, 14, 8);
}
void SolidRect(QPainter &p)
{
    p.setBrush(QColor(40, 90, 200));
    // The outline function draws with whatever brush is set, so setting one is enough to fill the
    // shape. The same holds for the two solid shapes below.
    Square(p);
}
void SolidCircle(QPainter &p)
{
    p.setBrush(QColor(40, 90, 200));
    Circle(p);
}
void SolidEllipse(QPainter &p)
{
    p.setBrush(QColor(40, 90, 200));
    Ellipse(p);
}

// The number in front picks the blue box. The boxes are painted in a fixed order, so the lower
// right one covers the overlap in either case.
void Stack(QPainter &p, int front)
{
    const QRect boxes[2] = {QRect(1, 1, 9, 9), QRect(6, 6, 9, 9)};
    for (int i = 0; i < 2; ++i) {
        p.setBrush(i == front ? QColor(40, 90, 200) : QColor(Qt::white));
        p.drawRect(boxes[i]);
    }
}
void Forward(QPainter &p)
{
    Stack(p, 1);
    p.drawLine(12, 1, 12, 4);
}
void Back(QPainter &p)
{
    Stack(p, 0);
}
void Front(QPainter &p)
{
    Stack(p, 1);
}

// The table is built once, on the first call. The ids must match letter for letter, case included,
// and an id not in it gives a null pointer.
Draw DrawingFor(const QString &id)
{
    static const QHash<QString, Draw> drawings = {
        {"tbQSLSelect", Select},
        {"miGrid", Grid},
        {"miPrintpreview", Preview},
        {"tbQSLDrag", Area},
        {"tbZoom", Zoom},
        {"tbQSLFill", Fill},
        {"miColorPicker", Picker},
        {"tbQSLPicture", Picture},
        {"tbQSLText", Text},
        {"tbLine", Line},
        {"tbQSLLineColor", LineColour},
        {"tbQSLLineStyle", LineWidth},
        {"tbSquare", Square},
        {"tbCircle", Circle},
        {"tbEllipse", Ellipse},
        {"tbQSLSolidRect", SolidRect},
        {"tbQSLSolidCircle", SolidCircle},
        {"tbQSLSolidEllipse", SolidEllipse},
        {"miForward", Forward},
        {"miBack", Back},
        {"miFront", Front},
        {"miBold", Bold},
        {"miItalic", Italic},
        {"miUnderline", Underline},
        {"miStrikethrough", Strike},
        {"tbQSLFontColor", FontColour},
    };
    return drawings.value(id, nullptr);
}

} // namespace

QIcon ToolIcon(const QString &id)
{
    const Draw draw = DrawingFor(id);
    // A tool without a drawing gets a null icon, so ids need not be checked before the call.
    if (!draw)
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    draw(p);
    // Painting has to end before the icon takes the pixmap; the painter's destructor would run
    // only after that.
    p.end();
    return QIcon(pixmap);
}

QCursor ToolCursor(const QString &cursorFile, bool picker)
{
    QImageReader reader(cursorFile);
    const QImage image = reader.read();
    // A file that is missing or cannot be read gives a null image and leads to the drawing below.
    // For a picture 32 pixels high the hot spot is (0, 31), its lower left pixel.
    if (!image.isNull())
        return QCursor(QPixmap::fromImage(image), 0, image.height() - 1);
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawings are laid out for 16 by 16, so doubling fills the 32 by 32 pixmap and makes the
    // pen two pixels thick as well.
    p.scale(2, 2);
    p.setPen(QPen(Qt::black, 1));
    if (picker)
        Picker(p);
    else
        Fill(p);
    p.end();
    // Both point with their lower left corner.
    return QCursor(pixmap, 2, 29);
}

} // namespace velorin::designers
