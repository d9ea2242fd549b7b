#pragma once

class QAbstractItemView;
class QKeyEvent;
class QTableView;

namespace velorin {

// A grid the operator only picks from: one whole row at a time, no editing
// in place and no row numbers; only a double click of the left button
// chooses a row (see LeftDoubleClickOnly).
void MakePickOnlyGrid(QTableView &grid);

// Qt reports a double click of any button as the view's double click: the
// right button's second press stays a press here, so that only the left
// button's double click acts on a row. The middle button's presses, which
// Qt's view takes to make a row current, reach the view not at all.
void LeftDoubleClickOnly(QAbstractItemView &view);

// A key an item view takes for its own type-ahead search: a printable
// character typed without Ctrl or Alt. A grid that finds rows by its own
// keys drops the ones it does not use, or the view would jump on them.
bool IsTypeAheadKey(const QKeyEvent &key);

// Every row of the grid, those of later requeries too, as high as a line
// of the grid's font: call it again after each change of that font.
void FitRowsToFont(QTableView &grid);

} // namespace velorin
