/*
 * Draws two rows of colour swatches beside a small field with the current colour, and tells which
 * swatch lies at a point. Hit test and painting share the swatch table and the twips constants, so
 * a change to either moves both together. The hit test works in twips, while painting converts
 * each edge to pixels.
 */
#include "main/designers/common/colourpalette.h"

#include <QPainter>

namespace velorin::designers {

namespace {

constexpr int Columns = 14;
constexpr int FirstLeft = 480;   // twips
constexpr int SwatchWidth = 238; // 3330 / 14
constexpr int Row1Top = 60, RowSplit = 280, Row2Bottom = 525;

const QColor Swatches[2][Columns] = {
    {{0, 0, 0},
     {128, 128, 128},
     {128, 0, 0},
     {128, 128, 0},
     {0, 128, 0},
     {0, 128, 128},
     {0, 0, 128},
     {128, 0, 128},
     {128, 128, 64},
     {0, 64, 64},
     {0, 128, 255},
     {0, 64, 128},
     {64, 0, 255},
     {128, 64, 0}},
    {{255, 255, 255},
     {192, 192, 192},
     {255, 0, 0},
     {255, 255, 0},
     {0, 255, 0},
     {0, 255, 255},
     {0, 0, 255},
     {255, 0, 255},
     {255, 255, 128},
     {0, 128, 128},
     {128, 255, 255},
     {0, 128, 255},
     {255, 0, 128},
     {255, 128, 64}},
};

} // namespace

PaletteHit PaletteColourAt(double x, double y)
{
    // The bounds themselves belong to no row: y = 280, where the rows meet, gives an empty hit.
    int row = -1;
    if (y > Row1Top && y < RowSplit)
        row = 0;
    else if (y > RowSplit && y < Row2Bottom)
        row = 1;
    if (row < 0)
        return {};
    PaletteHit hit;
    hit.inRow = true;
    // The point (1000, 400) is in the second row and between 956 and 1194, so i = 2 and the colour
    // is red. The pass beyond the last column covers 3812 to 4050 twips, where the inner test
    // prevents a read past the table. There, left of 480 or exactly on an edge, the hit has its
    // row but no colour set.
    for (int i = 0; i <= Columns; ++i) {
        if (x > FirstLeft + SwatchWidth * i && x < FirstLeft + SwatchWidth * (i + 1)) {
            if (i < Columns)
                hit.colour = Swatches[row][i];
            break;
        }
    }
    return hit;
}

ColourPalette::ColourPalette(double twipsPerPixel, QWidget *parent)
    : TwipsPicture(twipsPerPixel, QStringLiteral("Picture1"), parent)
{
    setFixedSize(nearestPixel(3855), nearestPixel(615));
    Picture2 = new QWidget(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(int(155 / twipsPerPixel), int(210 / twipsPerPixel), nearestPixel(160),
                          nearestPixel(160));
    // Clicks on the field pass through to the palette beneath it.
    Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needed for the field to show the Window colour that showCurrentColour sets.
    Picture2->setAutoFillBackground(true);
    showCurrentColour(Qt::black);
}

void ColourPalette::showCurrentColour(const QColor &colour)
{
    m_current = colour;
    QPalette p = Picture2->palette();
    p.setColor(QPalette::Window, colour);
    Picture2->setPalette(p);
    Picture2->update();
}

void ColourPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    // One pixel outside the field on each side, so the child does not cover its frame.
    painter.drawRect(Picture2->geometry().adjusted(-1, -1, 0, 0));
    const int rows[3] = {Row1Top, RowSplit, Row2Bottom};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < Columns; ++i) {
            // A QRect made from two points includes both, hence the -1: a cell ends just before
            // the next one starts.
            const QRect cell(
                QPoint(nearestPixel(FirstLeft + SwatchWidth * i), nearestPixel(rows[r])),
                QPoint(nearestPixel(FirstLeft + SwatchWidth * (i + 1)) - 1,
                       nearestPixel(rows[r + 1]) - 1));
            painter.fillRect(cell, Swatches[r][i]);
            painter.drawRect(cell);
        }
}

} // namespace velorin::designers
