#include "main/core/widgets/rowgrid.h"
#include "testsupport/doubleclick.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;

// A pick-only grid selects one whole row at a time, a double click opens no
// editor, and it shows no row numbers.
TEST(PickOnlyGrid, SelectsOneWholeRowAndEditsNothing)
{
    QStandardItemModel model(3, 2);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            model.setItem(r, c, new QStandardItem(QStringLiteral("%1,%2").arg(r).arg(c)));
    QTableView grid;
    grid.setModel(&model);
    MakePickOnlyGrid(grid);
    grid.resize(300, 200);
    grid.show();
    const auto centre = [&grid, &model](int row, int column) {
        return grid.visualRect(model.index(row, column)).center();
    };

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(1, 1));
    ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid.selectionModel()->selectedRows().front().row(), 1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, centre(2, 0));
    ASSERT_EQ(grid.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(grid.selectionModel()->selectedRows().front().row(), 2);

    velorin::testing::DoubleClick(grid.viewport(), Qt::LeftButton, centre(0, 0));
    EXPECT_TRUE(grid.findChildren<QLineEdit *>().isEmpty());
    EXPECT_TRUE(grid.verticalHeader()->isHidden());
}

// Only the left button picks a row or acts on one: a middle press or
// double click moves nothing, and neither the middle nor the right
// button's double click is the view's double click.
TEST(PickOnlyGrid, OnlyTheLeftButtonPicksOrChoosesARow)
{
    QStandardItemModel model(3, 1);
    for (int r = 0; r < 3; ++r)
        model.setItem(r, 0, new QStandardItem(QString::number(r)));
    QTableView grid;
    grid.setModel(&model);
    MakePickOnlyGrid(grid);
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QList<int> chosen;
    QObject::connect(&grid, &QAbstractItemView::doubleClicked,
                     [&](const QModelIndex &i) { chosen << i.row(); });
    const auto centre = [&](int row) { return grid.visualRect(model.index(row, 0)).center(); };
    velorin::testing::DoubleClick(grid.viewport(), Qt::LeftButton, centre(1));
    ASSERT_EQ(chosen, QList<int>{1});
    ASSERT_EQ(grid.currentIndex().row(), 1);
    velorin::testing::DoubleClick(grid.viewport(), Qt::MiddleButton, centre(2));
    EXPECT_EQ(grid.currentIndex().row(), 1);
    velorin::testing::DoubleClick(grid.viewport(), Qt::RightButton, centre(0));
    EXPECT_EQ(chosen, QList<int>{1});
}
