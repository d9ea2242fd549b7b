#include "main/core/widgets/itemchoice.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QItemSelectionModel>

namespace velorin {

ItemChoice::ItemChoice(QAbstractItemView *view) : QObject(view), m_view(view)
{
    view->viewport()->installEventFilter(this);
    connect(view, &QAbstractItemView::clicked, this, &ItemChoice::chosen);
    // The selection model is the view's for its life: these views never
    // swap models.
    QItemSelectionModel *selection = view->selectionModel();
    // A mouse press moves the selection too; its click follows.
    connect(selection, &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Another column of the same row is no other entry.
                const bool sameRow = previous.isValid() && previous.row() == current.row() &&
                                     previous.parent() == current.parent();
                if (!m_pressed && current.isValid() && !sameRow &&
                    m_view->selectionModel()->isSelected(current))
                    emit chosen(current);
            });
    // Space selects the current entry without moving it.
    connect(selection, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected) {
                const QModelIndex current = m_view->currentIndex();
                if (!m_pressed && current.isValid() && selected.contains(current))
                    emit chosen(current);
            });
}

bool ItemChoice::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_pressed = true;
        break;
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    default:
        break;
    }
    return false;
}

} // namespace velorin
