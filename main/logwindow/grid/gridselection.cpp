/*
 * Answers which contacts are selected and which is current, and moves both. Nothing is stored
 * here: each call reads the view's selection model and turns rows into contact ids, or back,
 * through the model. Rows change with a re-read while ids do not, so a selection is carried over
 * one by ids() before and selectAgain() after.
 */
#include "main/logwindow/grid/gridselection.h"

#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/rowgrid.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace velorin {

bool GridSelection::choosesRows() const
{
    // While columns move, a click chooses a column: that names no contact.
    return m_view.selectionBehavior() != QAbstractItemView::SelectColumns;
}

QList<qint64> GridSelection::ids() const
{
    QList<qint64> ids;
    if (!choosesRows())
        return ids;
    // Ranges come in the selection model's order and rows run downwards inside each. Rows without
    // an id (negative) are left out.
    for (const QItemSelectionRange &r : m_view.selectionModel()->selection())
        for (int row = r.top(); row <= r.bottom(); ++row)
            if (const qint64 id = m_model.idAt(row); id >= 0)
                ids << id;
    return ids;
}

int GridSelection::count() const
{
    int n = 0;
    if (!choosesRows())
        return n;
    // Adds up range heights, so rows 2 to 4 count as 3. Rows without an id count here too, though
    // ids() skips them.
    for (const QItemSelectionRange &r : m_view.selectionModel()->selection())
        n += r.height();
    return n;
}

int GridSelection::currentRow() const
{
    const QModelIndex i = m_view.currentIndex();
    return i.isValid() ? i.row() : -1;
}

qint64 GridSelection::currentId() const
{
    return m_model.idAt(currentRow());
}

void GridSelection::commitTypedCell() const
{
    CommitTypedCell(m_view);
}

void GridSelection::setCurrentRow(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    // Keeps the operator's column; an invalid current index has column -1, which becomes 0.
    const int column = std::max(0, m_view.currentIndex().column());
    const QModelIndex i = m_model.index(row, column);
    m_view.selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    m_view.scrollTo(i);
}

void GridSelection::selectAgain(const QList<qint64> &ids)
{
    // The contacts selected before a re-read stay selected: a bulk change
    // works on them again next.
    QItemSelection again;
    // A contact no longer in the grid has no row and is passed over.
    for (const qint64 k : ids)
        if (const int row = m_model.rowOfId(k); row >= 0)
            again.select(m_model.index(row, 0), m_model.index(row, m_model.columnCount() - 1));
    m_view.selectionModel()->select(again, QItemSelectionModel::Select);
}

void GridSelection::selectAll()
{
    if (m_model.rowCount() < 1)
        return;
    const BusyPointer busy;
    const int row = currentRow();
    m_view.selectionModel()->select(
        QItemSelection(m_model.index(0, 0),
                       m_model.index(m_model.rowCount() - 1, m_model.columnCount() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // NoUpdate moves the current index without touching the selection just made; its column
    // becomes 0.
    if (row >= 0)
        m_view.selectionModel()->setCurrentIndex(m_model.index(row, 0),
                                                 QItemSelectionModel::NoUpdate);
}

std::optional<DraggedRow> GridSelection::currentDragged(const GridDisplay &display) const
{
    const int current = currentRow();
    if (current < 0 || currentId() < 0)
        return std::nullopt;
    const QVariantMap values = m_model.rowValues(current);
    DraggedRow row;
    for (const GridColumn &c : m_model.columns()) {
        const QString text = GridCellText(c, values, display);
        // The same text goes in under the caption and, when there is one, under the field name, so
        // a receiver can look it up by either.
        row.cells.insert(c.caption, text);
        if (!c.field.isEmpty())
            row.cells.insert(c.field, text);
    }
    return row;
}

} // namespace velorin
