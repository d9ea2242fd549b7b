#pragma once

#include <QRect>
#include <optional>

namespace velorin::printing {

// One sheet of label stock, lengths in inches.
struct LabelStockLayout
{
    int columns = 0;
    int rows = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double topMargin = 0;
    double leftMargin = 0;
    double columnPitch = 0;
};

// The built-in stock table: sheet size 0 is the Letter table, every other
// value (A4, Dymo) the A4 table. Nothing for a stock the table lacks.
std::optional<LabelStockLayout> LabelStockTable(int stockNumber, int sheetSize);

// Inches to twips, rounded to the nearest, a half to the even neighbour.
int InchesToTwips(double inches);

// The cell of a label on the page, twips from the paper edge; rows follow
// each other at the label height, columns at the column pitch.
QRect LabelCellTwips(const LabelStockLayout &layout, int row, int column);

} // namespace velorin::printing
