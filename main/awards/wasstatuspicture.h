#pragma once

#include "main/awards/wastables.h"

#include <QRect>
#include <QString>
#include <functional>

namespace velorin::canvas {
class Pic;
}

namespace velorin::awards {

// What the table is laid out for: the window's outer size and the list's
// width in twips, the menu band's height in pixels, twips per pixel.
struct WasPictureFrame
{
    int windowWidth = 0;
    int windowHeight = 0;
    int barHeight = 0;
    int listWidth = 0;
    bool showList = false;
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

// The table's geometry (pixels) and where the controls go (twips).
struct WasPictureLayout
{
    // False when the window is too small: nothing is drawn or moved and the
    // canvas keeps its picture.
    bool fits = false;
    int rows = 0;
    int columns = 0;
    WasGridGeometry grid;
    int captionFontSize = 0;
    int headerFontSize = 0;
    int keyFontSize = 0;
    int keyOffsetX = 0;
    int keyOffsetY = 0;
    int textFontSize = 0;
    QRect picture; // twips
    QRect list;    // twips; shown when the frame asks for the list
    int pictureWidthPx() const { return columns * grid.colWidth + grid.gridLeft; }
    int pictureHeightPx() const { return rows * grid.rowHeight + grid.gridTop; }
};

// Sizes the table to the window, measuring text on the canvas. An empty
// `saward` becomes "1" (the Mixed row) and stays so.
WasPictureLayout LayOutWasPicture(canvas::Pic &pic, const WasPictureFrame &frame, QString &saward,
                                  const QString &sEndorsements);

// Draws the table on the canvas's shown picture and keeps a copy as "base".
// Without `statusOf` every cell is white and nothing is asked; otherwise
// each applicable cell takes the colour `statusOf`(band, mode key) gives,
// with its letter when `statusKey` is on.
using WasStatusOf = std::function<int(const QString &band, const QString &modeKey)>;
void DrawWasPicture(canvas::Pic &pic, const WasPictureLayout &layout, const QString &saward,
                    const QString &sEndorsements, const WasStatusOf &statusOf, bool statusKey);

} // namespace velorin::awards
