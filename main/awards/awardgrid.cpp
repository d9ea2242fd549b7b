/*
 * Sets up a single-row table view and turns row changes, Home, End and right clicks into signals
 * or row moves. A derived grid hands over its model through attachModel, which also starts the row
 * reports.
 */
#include "main/awards/awardgrid.h"

#include "main/core/widgets/rowgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace velorin::awards {

AwardGrid::AwardGrid(const QString &name, QWidget *parent) : QTableView(parent)
{
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    LeftDoubleClickOnly(*this);
}

void AwardGrid::attachModel(QAbstractItemModel *model)
{
    setModel(model);
    // setModel gives the view a new selection model, so the connection has to come after it.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    emit currentRowChanged(current.row());
            });
}

void AwardGrid::goToRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // With no current cell the column is -1; max makes that column 0.
    setCurrentIndex(model()->index(row, std::max(0, currentIndex().column())));
    scrollTo(currentIndex());
}

void AwardGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Home) {
        goToRow(0);
        return;
    }
    if (event->key() == Qt::Key_End) {
        // An empty or absent model gives -1, which goToRow ignores.
        goToRow(model() ? model()->rowCount() - 1 : -1);
        return;
    }
    QTableView::keyPressEvent(event);
}

void AwardGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // The press stops here, so a right click leaves the current row where it was.
        emit popupRequested(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

} // namespace velorin::awards
