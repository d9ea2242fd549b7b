#include "main/core/widgets/rowgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace velorin {

void MakePickOnlyGrid(QTableView &grid)
{
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.verticalHeader()->hide();
}

bool IsTypeAheadKey(const QKeyEvent &key)
{
    const QString text = key.text();
    return !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() &&
           text.at(0).isPrint();
}

void FitRowsToFont(QTableView &grid)
{
    grid.verticalHeader()->setDefaultSectionSize(QFontMetrics(grid.font()).height() + 4);
}

} // namespace velorin
