/*
 * Turns a window size and the chosen awards and endorsements into a pixel grid, then paints it.
 * LayOutWasPicture finds font sizes by measuring text on the canvas, so several of its steps
 * depend on the size the step before left set. DrawWasPicture takes the finished layout, draws the
 * lines, floods the areas between them with colour and writes text on top, so its order of drawing
 * matters too.
 */
#include "main/awards/wasstatuspicture.h"

#include "main/awards/awardcategories.h"
#include "main/awards/wasstatusquery.h"
#include "main/canvas/canvascontrol.h"

namespace velorin::awards {

namespace {

// The status letter of a coloured cell, black on the colour.
void DrawStatusLetter(canvas::Pic &pic, const WasPictureLayout &l, int colour, int column, int row,
                      bool statusKey)
{
    // The letter follows from the colour, and a colour without one draws nothing. The text size is
    // put back afterwards for whatever is written next.
    if (!statusKey)
        return;
    const QString letter = WasStatusLetter(colour);
    pic.setFontSize(l.keyFontSize);
    pic.setForeColor(0);
    if (!letter.isEmpty())
        pic.DrawText(column * l.grid.colWidth + l.grid.gridLeft + l.keyOffsetX,
                     row * l.grid.rowHeight + l.grid.gridTop + l.keyOffsetY, letter);
    pic.setFontSize(l.textFontSize);
    pic.setForeColor(0);
}

void FillCell(canvas::Pic &pic, const WasPictureLayout &l, int column, int row, int colour)
{
    // The flood starts in the middle of the cell. With colWidth 41 and gridLeft 30, column 1
    // starts at x = 20 + 41 + 30 = 91, as 20.5 rounds to the even 20.
    pic.setFillColor(colour);
    pic.FloodFill(RoundHalfEven(l.grid.colWidth / 2.0) + column * l.grid.colWidth + l.grid.gridLeft,
                  RoundHalfEven(l.grid.rowHeight / 2.0) + row * l.grid.rowHeight + l.grid.gridTop,
                  0, 0, 0, 2);
}

// The largest font size from `largest` down at which `text` is narrower
// than `width` pixels, 1 when none is; the picture is left at that size.
int NarrowerSize(canvas::Pic &pic, const QString &text, int largest, int width)
{
    for (int size = largest; size > 1; --size) {
        pic.setFontSize(size);
        if (pic.GetTextWidth(text) < width)
            return size;
    }
    pic.setFontSize(1);
    return 1;
}

} // namespace

WasPictureLayout LayOutWasPicture(canvas::Pic &pic, const WasPictureFrame &f, QString &saward,
                                  const QString &sEndorsements)
{
    WasPictureLayout l;
    // Also keeps the row count at 1 or more, which the divisions by l.rows need.
    if (saward.isEmpty())
        saward = QStringLiteral("1");
    // One character stands for one row or column, and the extra column is "BAS": three awards and
    // two endorsements give 3 rows and 3 columns.
    l.rows = int(saward.size());
    l.columns = int(sEndorsements.size()) + 1;
    const int tx = std::max(1, f.twipsPerPixelX);
    const int ty = std::max(1, f.twipsPerPixelY);

    // Row captions: the largest size whose line fits a row (40 pixels left
    // for the header, whose height is known only later).
    l.captionFontSize = 0;
    for (int size = 40; size >= 1; --size) {
        pic.setFontSize(size);
        // At 15 twips per pixel, a window 3500 high with a 20 pixel bar and 2 rows leaves (3500 -
        // 600 - 500 - 300) / 30 = 70 pixels a row, so the text must be lower than 70.
        const double share =
            double(f.windowHeight - 40 * ty - 500 - f.barHeight * ty) / (double(l.rows) * ty);
        if (share > pic.GetTextHeight()) {
            l.captionFontSize = size;
            break;
        }
    }
    // Measured at the size the loop above stopped on.
    l.grid.gridLeft = pic.GetTextWidth(QStringLiteral("1.25mm"));
    if (double(f.windowWidth) / tx - l.grid.gridLeft < 8)
        l.grid.colWidth = 8;
    else if (f.showList)
        l.grid.colWidth = RoundHalfEven(
            (double(f.windowWidth - f.listWidth - 100) / tx - l.grid.gridLeft) / l.columns);
    else
        l.grid.colWidth = RoundHalfEven((double(f.windowWidth) / tx - l.grid.gridLeft) / l.columns);
    // This return and the next leave fits false. The canvas font size has changed by then, but
    // DrawWasPicture sets its own before it writes.
    if (l.grid.colWidth < 8)
        return l;
    // Rounding can add half a pixel per column; one pixel less keeps the columns within the width.
    // With 283.3 pixels for 3 columns, 94.4 becomes 94 and then 93, or 279 in all.
    l.grid.colWidth -= 1;

    l.headerFontSize = NarrowerSize(pic, QStringLiteral("SSB"), 20, l.grid.colWidth);
    // Relies on NarrowerSize having left the header size set; a font change in between would give
    // the wrong header height.
    l.grid.gridTop = pic.GetTextHeight();
    // The measured header height now replaces the 40 pixel estimate: with gridTop 25, a 20 pixel
    // bar and 3 rows, (3500 - 375 - 500 - 300) / 45 = 51.7 gives 52.
    l.grid.rowHeight = RoundHalfEven(
        double(f.windowHeight - l.grid.gridTop * ty - 500 - f.barHeight * ty) / (l.rows * ty));
    if (l.grid.rowHeight < 8)
        return l;
    l.textFontSize = l.headerFontSize;

    l.keyFontSize = NarrowerSize(pic, QStringLiteral("W"), 30, l.grid.colWidth);
    // Centres a "W" at the key size just found, then moves it one pixel right and, below, one up.
    l.keyOffsetX =
        RoundHalfEven((l.grid.colWidth - pic.GetTextWidth(QStringLiteral("W"))) / 2.0 + 1);
    l.keyOffsetY = RoundHalfEven((l.grid.rowHeight - pic.GetTextHeight()) / 2.0 - 1);
    pic.setFontSize(l.headerFontSize);

    const int height = l.pictureHeightPx() * ty;
    const int width = l.pictureWidthPx() * tx;
    if (f.showList) {
        l.list = QRect(0, 0, f.listWidth, height);
        // The 100 twips are the gap beside the list, also taken off the column width above: a list
        // of 2250 twips puts the picture at 2350.
        l.picture = QRect(f.listWidth + 100, 0, width, height);
    } else {
        l.picture = QRect(0, 0, width, height);
    }
    l.fits = true;
    return l;
}

void DrawWasPicture(canvas::Pic &pic, const WasPictureLayout &l, const QString &saward,
                    const QString &sEndorsements, const WasStatusOf &statusOf, bool statusKey)
{
    if (!l.fits)
        return;
    const WasGridGeometry &g = l.grid;
    pic.setBackColor(WasWhite);
    pic.setForeColor(0);
    pic.setPenWidth(1);
    pic.CreateBitmap(QStringLiteral("base"), l.pictureWidthPx(), l.pictureHeightPx());
    pic.CreateBitmap(QString(), l.pictureWidthPx(), l.pictureHeightPx());
    pic.CopyBitmap(QStringLiteral("base"), QString());
    pic.DrawGrid(g.gridLeft, g.gridTop, g.colWidth, g.rowHeight, l.columns, l.rows);
    // The caption column and the header strip turn light grey.
    pic.setFillStyle(0);
    pic.setFillColor(WasHeaderGrey);
    pic.FloodFill(5, 5, 255, 255, 255, 1);
    // These lines follow the grey flood, since they cut the strip into cells that one flood from
    // (5, 5) could not cross.
    pic.DrawGrid(g.gridLeft, 0, g.colWidth, g.gridTop, l.columns, 1);

    const QList<WasEndorsement> columns = ShownWasEndorsements(sEndorsements);
    // "BAS" takes column 0, so the first endorsement stands in column 1.
    QStringList headers{QStringLiteral("BAS")};
    for (const WasEndorsement &c : columns)
        headers << c.caption;
    pic.setFontSize(l.headerFontSize);
    for (int c = 0; c < headers.size(); ++c)
        pic.DrawText(RoundHalfEven((g.colWidth - pic.GetTextWidth(headers.at(c))) / 2.0 +
                                   c * g.colWidth + g.gridLeft),
                     1, headers.at(c));

    pic.setForeColor(0);
    pic.setFontSize(l.captionFontSize);
    const int captionOffset = RoundHalfEven((g.rowHeight - pic.GetTextHeight()) / 2.0);
    int r = 0;
    for (const WasAwardRow &row : ShownWasAwards(saward)) {
        pic.setFontSize(l.captionFontSize);
        pic.DrawText(1, r * g.rowHeight + g.gridTop + captionOffset, row.caption);
        if (!statusOf) {
            for (int c = 0; c < l.columns; ++c)
                FillCell(pic, l, c, r, WasWhite);
        } else {
            const int basic = statusOf(row.band, row.modeKey);
            FillCell(pic, l, 0, r, basic);
            DrawStatusLetter(pic, l, basic, 0, r, statusKey);
            int c = 0;
            for (const WasEndorsement &column : columns) {
                // The lambda runs only for an applicable cell, so the others cost no query.
                const int colour = WasCellNotApplicable(column, row) ? WasNotApplicable : [&] {
                    const WasCellQuery q = WasEndorsementQuery(column, row);
                    return statusOf(q.band, q.modeKey);
                }();
                ++c;
                // Fill first, letter second: the flood starts in the middle of the cell, where the
                // letter will stand.
                FillCell(pic, l, c, r, colour);
                DrawStatusLetter(pic, l, colour, c, r, statusKey);
            }
        }
        ++r;
    }
    // The corner's edges and diagonal come last; drawn before the grey flood, the diagonal would
    // split the corner it starts in.
    pic.DrawLine(0, g.gridTop, g.gridLeft, g.gridTop);
    pic.DrawLine(g.gridLeft, 0, g.gridLeft, g.gridTop);
    pic.DrawLine(0, 0, g.gridLeft, g.gridTop);
    pic.CopyBitmap(QString(), QStringLiteral("base"));
    pic.ShowBitmap(QString(), 1);
}

} // namespace velorin::awards
