#include "main/core/widgets/rowgrid.h"

#include <QHeaderView>
#include <QTableView>

namespace velorin {

void MakePickOnlyGrid(QTableView &grid)
{
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.verticalHeader()->hide();
}

} // namespace velorin
