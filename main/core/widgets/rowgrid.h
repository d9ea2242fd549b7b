#pragma once

class QTableView;

namespace velorin {

// A grid the operator only picks from: one whole row at a time, no editing
// in place and no row numbers.
void MakePickOnlyGrid(QTableView &grid);

} // namespace velorin
