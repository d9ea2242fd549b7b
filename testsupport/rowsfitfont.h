#pragma once

// Whether every row of a grid is one line of the grid's font high: not less
// (the text is cut off) and not much more (small text in tall rows).
#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QTableView>
#include <gtest/gtest.h>

namespace velorin::testing {

inline ::testing::AssertionResult RowsFitFont(const QTableView &grid)
{
    const int line = QFontMetrics(grid.font()).height();
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (grid.rowHeight(r) < line || grid.rowHeight(r) > line + 12)
            return ::testing::AssertionFailure()
                   << "row " << r << " is " << grid.rowHeight(r) << " for a line of " << line;
    return ::testing::AssertionSuccess();
}

} // namespace velorin::testing
