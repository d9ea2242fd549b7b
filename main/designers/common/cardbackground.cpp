/*
 * Paints the card's background and layout guides and stores the result in named bitmaps. Showing
 * and hiding the grid both start from PaintCardBackground, so old guides are gone before anything
 * new is drawn. It does not redraw by itself; the two grid functions do that last.
 */
#include "main/designers/common/cardbackground.h"

#include "main/canvas/canvascontrol.h"
#include "main/designers/common/designerformat.h"

namespace velorin::designers {

namespace {

// Red is the lowest byte: (192, 192, 255) gives 16761024.
int Rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

int Whole(double v)
{
    return int(RoundEven(v));
}

} // namespace

void PaintCardBackground(canvas::Pic &pic, int colour)
{
    pic.CopyBitmap(QStringLiteral("backgroundfill"), QString());
    pic.setBackColor(colour);
    pic.setFillColor(colour);
    pic.ClearSurface();
    pic.FloodFill(1, 1, 255, 255, 255, 1);
    pic.CopyBitmap(QString(), QStringLiteral("bitmap1"));
    pic.CopyBitmap(QString(), QStringLiteral("backgroundfill"));
}

void ShowLayoutGrid(canvas::Pic &pic, int colour, const CardGeometry &c)
{
    PaintCardBackground(pic, colour);
    const double w = c.widthTwips, h = c.heightTwips, tx = c.twipsPerPixelX, ty = c.twipsPerPixelY;
    pic.setPenWidth(1);
    pic.setForeColor(Rgb(192, 192, 255));
    pic.setFillColor(colour);
    pic.setDrawStyle(1);
    pic.DrawRectangle(Whole(w / (tx * 22)), Whole(3 * h / (ty * 56)), Whole(20 * w / (tx * 24)),
                      Whole(58 * h / (ty * 64)));
    pic.setDrawStyle(0);
    pic.setForeColor(Rgb(240, 240, 240));
    // A card 7920 by 5040 twips at 15 twips per pixel is 528 by 336 pixels, so these cells are 12
    // pixels square and the next grid's 24. The coarser grid comes later and draws over the finer
    // one.
    pic.DrawGrid(0, 0, Whole(w / (tx * 44)), Whole(h / (ty * 28)), 44, 28);
    pic.setForeColor(Rgb(220, 220, 220));
    pic.DrawGrid(0, 0, Whole(w / (tx * 22)), Whole(h / (ty * 14)), 22, 14);
    pic.setForeColor(Rgb(128, 128, 128));
    // The inches are divisors, so a card without a size gets no inch grid.
    if (c.inchesWide > 0 && c.inchesHigh > 0)
        pic.DrawGrid(0, 0, Whole(w / (c.inchesWide * tx)), Whole(h / (c.inchesHigh * ty)),
                     Whole(c.inchesWide), Whole(c.inchesHigh));
    pic.CopyBitmap(QString(), QStringLiteral("bitmap1"));
    pic.Redraw();
}

void HideLayoutGrid(canvas::Pic &pic, int colour)
{
    PaintCardBackground(pic, colour);
    pic.CopyBitmap(QString(), QStringLiteral("bitmap1"));
    pic.Redraw();
}

} // namespace velorin::designers
