/*
 * Checks the paper codes against Qt's page sizes, the page extents PrintSurface reports for them,
 * and the geometry of the label table. Both tests run over rows of inputs and expected results, so
 * another code or stock is another row. Extents and margins are compared in twips, 1440 to the
 * inch, which keeps the inch figures exact whole numbers.
 */
#include "main/printing/labelstock.h"
#include "main/printing/papersizes.h"
#include "main/printing/printsurface.h"

#include <gtest/gtest.h>

using namespace velorin::printing;

TEST(PaperSizes, WindowsCodesGiveTheirPaper)
{
    struct Case
    {
        int code;
        QPageSize::PageSizeId id;
        bool known;
    };
    const Case cases[] = {{1, QPageSize::Letter, true},      {5, QPageSize::Legal, true},
                          {9, QPageSize::A4, true},          {11, QPageSize::A5, true},
                          {20, QPageSize::Envelope10, true}, {0, QPageSize::Letter, false},
                          {999, QPageSize::Letter, false},   {-3, QPageSize::Letter, false}};
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so a call that leaves it untouched fails
        // the check.
        bool known = !c.known;
        EXPECT_EQ(PageSizeForPaperCode(c.code, &known).id(), c.id) << c.code;
        EXPECT_EQ(known, c.known) << c.code;
    }
    EXPECT_EQ(PaperCodeForPageSize(QPageSize(QPageSize::A4)), 9);
    EXPECT_EQ(PaperCodeForPageSize(QPageSize(QSizeF(3, 3), QPageSize::Inch)), 256);

    PrintSurface prt;
    prt.setPaperSize(9);
    // A4 is 210 mm wide: 210 / 25.4 * 1440 = 11905.5, rounded up.
    EXPECT_EQ(prt.PageWidth(), 11906);
    prt.setPaperSize(4711);
    EXPECT_EQ(prt.PaperSize(), 1) << "an unknown code falls back to Letter";
    EXPECT_EQ(prt.PageWidth(), 12240);
    EXPECT_EQ(prt.PageHeight(), 15840);
    prt.setPageOrientation(1);
    // Turning the page swaps the extents, so the width is now the 11 inches that were the height.
    EXPECT_EQ(prt.PageWidth(), 15840);
}

TEST(LabelStock, TableRowsBySheetSize)
{
    struct Case
    {
        int stock, sheet;
        bool found;
        int columns, rows;
        double width, height;
        int topTwips, leftTwips;
    };
    const Case cases[] = {
        {5160, 0, true, 3, 10, 2.625, 1, 720, 288},  {8160, 0, true, 3, 10, 2.625, 1, 720, 288},
        {8160, 1, true, 3, 7, 2.5, 1.5, 720, 288},   {8160, 2, true, 3, 7, 2.5, 1.5, 720, 288},
        {9000, 0, false, 0, 0, 0, 0, 0, 0},          {9000, 1, true, 2, 5, 4.13, 2.24, 0, 0},
        {5162, 0, true, 2, 7, 4, 1.3333, 1195, 288}, {5167, 0, true, 4, 20, 1.75, 0.5, 720, 864},
        {5160, 1, false, 0, 0, 0, 0, 0, 0},          {1234, 0, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const auto layout = LabelStockTable(c.stock, c.sheet);
        ASSERT_EQ(layout.has_value(), c.found) << c.stock << "/" << c.sheet;
        if (!layout)
            continue;
        EXPECT_EQ(layout->columns, c.columns) << c.stock;
        EXPECT_EQ(layout->rows, c.rows) << c.stock;
        EXPECT_DOUBLE_EQ(layout->labelWidth, c.width) << c.stock;
        EXPECT_DOUBLE_EQ(layout->labelHeight, c.height) << c.stock;
        EXPECT_EQ(InchesToTwips(layout->topMargin), c.topTwips) << c.stock;
        EXPECT_EQ(InchesToTwips(layout->leftMargin), c.leftTwips) << c.stock;
    }
    const LabelStockLayout s5160 = *LabelStockTable(5160, 0);
    EXPECT_EQ(LabelCellTwips(s5160, 0, 0), QRect(288, 720, 3780, 1440));
    // Columns step by 4032 twips (2.8 inches), so column 2 starts 8064 further right. A cell is
    // 3780 wide, which leaves a gap of 252.
    EXPECT_EQ(LabelCellTwips(s5160, 1, 2), QRect(288 + 8064, 720 + 1440, 3780, 1440));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    EXPECT_EQ(LabelCellTwips(s5160, 9, 1).bottom() + 1, 720 + 14400);
}
