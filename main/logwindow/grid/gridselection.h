#pragma once

#include "main/core/griddrag.h"
#include "main/logwindow/grid/loggridmodel.h"

#include <QList>
#include <optional>

class QTableView;

namespace velorin {

// The grid's selected rows and its current row, by row and by contact id.
class GridSelection
{
public:
    GridSelection(QTableView &view, const LogGridModel &model) : m_view(view), m_model(model) {}

    // The selected contacts in selection order.
    QList<qint64> ids() const;
    int count() const;
    int currentRow() const;
    qint64 currentId() const;
    // Hands a cell still being typed in the current row to the logbook, as
    // leaving the cell would; nothing without one.
    void commitTypedCell() const;
    // Makes `row` the current and only selected row; a row outside the grid
    // changes nothing.
    void setCurrentRow(int row);
    // Selects these contacts again after a re-read, beside what is selected.
    void selectAgain(const QList<qint64> &ids);
    // Every row, the current one staying current.
    void selectAll();
    // The current row as a drag carries it; nullopt without one.
    std::optional<DraggedRow> currentDragged(const GridDisplay &display) const;

private:
    bool choosesRows() const;

    QTableView &m_view;
    const LogGridModel &m_model;
};

} // namespace velorin
