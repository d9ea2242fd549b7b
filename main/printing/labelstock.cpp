/*
 * Finds the sheet layout for a label stock number and turns it into cell rectangles in twips. A
 * linear search through one of two constant tables gives the layout in inches, and the conversion
 * happens last, cell by cell.
 */
#include "main/printing/labelstock.h"

#include <cmath>
#include <initializer_list>

namespace velorin::printing {

namespace {

struct StockRow
{
    std::initializer_list<int> stocks;
    LabelStockLayout layout;
};

// Stock numbers sharing a layout share a row. The values follow the field order of
// LabelStockLayout: columns, rows, width, height, top margin, left margin, pitch.
const StockRow kLetter[] = {
    {{5160, 5260, 8160, 8167, 8250}, {3, 10, 2.625, 1, 0.5, 0.2, 2.8}},
    {{5161, 5261, 8161}, {2, 10, 4, 1, 0.5, 0.2, 4.167}},
    {{5162, 5262, 8162, 8252}, {2, 7, 4, 1.3333, 0.83, 0.2, 4.125}},
    {{5163, 5263, 8163, 8253}, {2, 5, 4, 2, 0.5, 0.2, 4.125}},
    {{5164, 5264, 8164, 8254}, {2, 3, 4, 3.333, 0.5, 0.2, 4.125}},
    {{5167, 5267}, {4, 20, 1.75, 0.5, 0.5, 0.6, 2.2}},
};

const StockRow kA4[] = {
    {{8159}, {3, 8, 2.52, 1.34, 0.5, 0.2, 2.645}}, {{8160}, {3, 7, 2.5, 1.5, 0.5, 0.2, 2.625}},
    {{8161}, {3, 6, 2.5, 1.83, 0.5, 0.2, 2.625}},  {{8162}, {2, 8, 3.9, 1.34, 0.5, 0.2, 4.025}},
    {{8163}, {2, 7, 3.9, 1.5, 0.5, 0.2, 4.025}},   {{8164}, {3, 4, 2.5, 2.83, 0.5, 0.2, 2.625}},
    {{9000}, {2, 5, 4.13, 2.24, 0, 0, 4.13}},
};

} // namespace

std::optional<LabelStockLayout> LabelStockTable(int stockNumber, int sheetSize)
{
    const auto find = [stockNumber](const auto &table) -> std::optional<LabelStockLayout> {
        for (const StockRow &row : table) {
            for (const int stock : row.stocks) {
                if (stock == stockNumber)
                    return row.layout;
            }
        }
        return std::nullopt;
    };
    // The sheet size matters because some numbers stand in both tables: 8161 is 2 by 10 labels on
    // Letter, 3 by 6 on A4.
    return sheetSize == 0 ? find(kLetter) : find(kA4);
}

int InchesToTwips(double inches)
{
    return int(std::nearbyint(inches * 1440.0));
}

QRect LabelCellTwips(const LabelStockLayout &layout, int row, int column)
{
    // Row and column count from 0. The sum is rounded once, so errors do not add up across the
    // sheet: stock 5160, column 1 starts at (0.2 + 2.8) * 1440 = 4320.
    const int left = InchesToTwips(layout.leftMargin + column * layout.columnPitch);
    const int top = InchesToTwips(layout.topMargin + row * layout.labelHeight);
    return QRect(left, top, InchesToTwips(layout.labelWidth), InchesToTwips(layout.labelHeight));
}

} // namespace velorin::printing
