/*
 * Paints the entity chart in two layers. The empty chart, with its grid, grey areas and labels, is
 * drawn first and kept as the bitmap "base"; status colours and the spot frames then go on top of
 * the shown picture. Cells are coloured by flood fill from a point inside them, so the grid must
 * be there first. PaintStatusCells copies nothing back itself: the caller restores "base" before
 * each entity, or colours of the last one would remain.
 */
#include "main/awards/entitystatuschart.h"

#include "main/awards/awardcategories.h"
#include "main/canvas/canvascontrol.h"

#include <QFontDatabase>

namespace velorin::awards {

namespace {

constexpr int White = 0xFFFFFF;
constexpr int Black = 0;

// Arial where the system has it, else a sans face of the same build.
QString ChartFace()
{
    static const QString face = QFontDatabase::hasFamily(QStringLiteral("Arial"))
                                    ? QStringLiteral("Arial")
                                    : QStringLiteral("DejaVu Sans");
    return face;
}

// Rows count from 0 and columns from 1. With the default metrics, row 2, column 3 and dx 4 give x
// = 50 + 2 * 25 + 4 = 104 and y = 20 + 2 * 16 + 2 = 54, just inside the cell's top left corner.
QPoint CellPoint(const ChartMetrics &m, int row, int column, int dx)
{
    return {m.columnLeft + (column - 1) * m.columnWidth + dx, m.rowTop + row * m.rowHeight + 2};
}

} // namespace

int StatusColour(CellStatus status)
{
    switch (status) {
    case CellStatus::Worked:
        return WorkedColour;
    case CellStatus::Sent:
        return QslSentColour;
    case CellStatus::Confirmed:
        return ConfirmedColour;
    default:
        return White;
    }
}

void DrawEmptyChart(canvas::Pic &pic, const ChartMetrics &m, bool compact)
{
    pic.setBackColor(White);
    pic.setForeColor(Black);
    pic.setPenWidth(1);
    pic.setTextAntialiased(false);
    pic.setFontName(ChartFace());
    pic.CreateBitmap(QStringLiteral("base"), ChartPictureWidth(m, compact), ChartPictureHeight(m));
    pic.CopyBitmap(QStringLiteral("base"), QString());
    pic.DrawGrid(m.columnLeft, m.rowTop, m.columnWidth, m.rowHeight, 100, 100);
    pic.setFillStyle(1);
    pic.setFillColor(NotApplicableGrey);
    // The header strip and the label column are still one open area here, so a single fill from
    // the corner turns both grey. The lines that part the corner are drawn near the end for that
    // reason.
    pic.FloodFill(5, 5, 255, 255, 255, 1);
    // The cells before the labels: a long label reaching into the first
    // column must not keep its cell from turning grey.
    for (int a = 0; a < ChartAwardRows; ++a)
        for (int b = 1; b <= 12; ++b)
            if (!ChartCellApplicable(a, b)) {
                const QPoint p = CellPoint(m, a, b, 2);
                pic.FloodFill(p.x(), p.y(), 255, 255, 255, 1);
            }
    pic.setFontSize(compact ? m.rowHeight - m.rowHeight * 0.1 : 10);
    for (int a = 0; a < ChartAwardRows; ++a)
        pic.DrawText(1, m.rowTop + a * m.rowHeight, ChartAwardLabel(a, compact));
    if (!compact) {
        pic.DrawText(1, 9, QStringLiteral("Award"));
        pic.DrawText(26, 0, QStringLiteral("Mtrs"));
    }
    const int headerY = compact ? RoundHalfEven(0.2 * m.rowHeight) : 1;
    for (int b = 1; b <= 12; ++b)
        pic.DrawText(m.columnLeft + (b - 1) * m.columnWidth + ChartBandHeaderOffset(b, compact),
                     headerY, ChartBandHeader(b));
    pic.DrawLine(0, m.rowTop, m.columnLeft, m.rowTop);
    pic.DrawLine(m.columnLeft, 0, m.columnLeft, m.rowTop);
    if (!compact)
        pic.DrawLine(0, 0, m.columnLeft, m.rowTop);
    pic.CopyBitmap(QString(), QStringLiteral("base"));
}

void PaintStatusCells(canvas::Pic &pic, const EntityStatusResult &status, const ChartMetrics &m,
                      bool compact)
{
    pic.setFillStyle(1);
    for (int a = 0; a < ChartAwardRows; ++a)
        for (int b = 1; b <= ChartBandColumns; ++b) {
            const CellStatus s = status.cells.at(a, b);
            if (s == CellStatus::None)
                continue;
            pic.setFillColor(StatusColour(s));
            const QPoint p = CellPoint(m, a, b, 4);
            pic.FloodFill(p.x(), p.y(), 255, 255, 255, 1);
        }
    if (compact) {
        // Without a QRP contact the corner becomes 0xFEFEFE: it loses the grey of the empty chart
        // but stays one step off the pure white that the cell fills are given.
        pic.setFillColor(status.qrp == CellStatus::None ? 0xFEFEFE : StatusColour(status.qrp));
        pic.FloodFill(1, 1, 0, 0, 0, 2);
        pic.setForeColor(Black);
        pic.DrawText(1, RoundHalfEven(m.rowHeight * 0.2), QStringLiteral(" QRP"));
    }
}

void DrawSpotMarks(canvas::Pic &pic, const ChartMetrics &m, int awardRow, int bandColumn)
{
    const int width = pic.CanvasWidth();
    const int height = pic.CanvasHeight();
    pic.setForeColor(Black);
    pic.setFillColor(White);
    // The numbering decides what a fill style number means, so both are saved and put back
    // together; later flood fills set their style under the numbering found here. The pen returns
    // to 1, while black and white stay as the current colours.
    const canvas::FillNumbering numbering = pic.fillNumbering();
    const int style = pic.FillStyle();
    pic.setFillNumbering(canvas::FillNumbering::Designer);
    pic.setFillStyle(0); // outlines only
    pic.setPenWidth(2);
    pic.DrawRectangle(m.columnLeft + (bandColumn - 1) * m.columnWidth, 1, m.columnWidth, height);
    pic.DrawRectangle(1, m.rowTop + awardRow * m.rowHeight, width, m.rowHeight);
    pic.setPenWidth(1);
    pic.setFillNumbering(numbering);
    pic.setFillStyle(style);
}

} // namespace velorin::awards
