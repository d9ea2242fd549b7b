#pragma once

#include <Qt>

class QAbstractItemView;
class QKeyEvent;
class QTableView;

namespace velorin {

// A grid the operator only picks from: one whole row at a time, no editing
// in place and no row numbers; only a double click of the left button
// chooses a row (see LeftDoubleClickOnly), and only the left and right
// buttons' presses move to one (see LeftAndRightPressesOnly).
void MakePickOnlyGrid(QTableView &grid);

// Qt's item views move the current row on a press of any button. The left
// button picks a row and the right one moves to it for its menu; the press
// of any other button (middle, back, forward) is dropped, so that what
// follows the current row does not act on a row the operator never picked.
void LeftAndRightPressesOnly(QAbstractItemView &view);

// Whether a press of `button` may move an item view's current row: the rule
// LeftAndRightPressesOnly keeps, for a view whose own press handler must
// still see the other presses.
bool MovesTheRow(Qt::MouseButton button);

// Qt reports a double click of any button as the view's double click: the
// middle or right button's second press stays a press here, so that only
// the left button's double click acts on a row.
void LeftDoubleClickOnly(QAbstractItemView &view);

// A key an item view takes for its own type-ahead search: a printable
// character typed without Ctrl or Alt. A grid that finds rows by its own
// keys drops the ones it does not use, or the view would jump on them.
bool IsTypeAheadKey(const QKeyEvent &key);

// Every row of the grid, those of later requeries too, as high as a line
// of the grid's font: call it again after each change of that font.
void FitRowsToFont(QTableView &grid);

// The editor of a cell still being typed in the view's current cell; null
// when none is open.
QWidget *TypedCellEditor(const QAbstractItemView &view);

// Hands a cell still being typed in the view's current cell to its model,
// as leaving the cell would, and closes its editor; nothing without one.
// A command that reads the rows calls it first, or the typed text is lost.
void CommitTypedCell(QAbstractItemView &view);

} // namespace velorin
