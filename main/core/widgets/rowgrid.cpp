#include "main/core/widgets/rowgrid.h"
#include "main/core/widgets/itemchoice.h"

#include <QAbstractItemDelegate>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableView>

namespace velorin {

void MakePickOnlyGrid(QTableView &grid)
{
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.verticalHeader()->hide();
    LeftDoubleClickOnly(grid);
    LeftAndRightPressesOnly(grid);
}

namespace {

class LeftDoubleClickFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        const auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() == Qt::LeftButton)
            return false;
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(),
                          click->globalPosition(), click->button(), click->buttons(),
                          click->modifiers(), click->pointingDevice());
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }
};

} // namespace

bool MovesTheRow(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton;
}

void LeftAndRightPressesOnly(QAbstractItemView &view)
{
    OnlyButtonsSelect(&view, Qt::LeftButton | Qt::RightButton);
}

void LeftDoubleClickOnly(QAbstractItemView &view)
{
    view.viewport()->installEventFilter(new LeftDoubleClickFilter(view.viewport()));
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

QWidget *TypedCellEditor(const QAbstractItemView &view)
{
    const QModelIndex i = view.currentIndex();
    return i.isValid() ? view.indexWidget(i) : nullptr;
}

void CommitTypedCell(QAbstractItemView &view)
{
    QWidget *editor = TypedCellEditor(view);
    if (!editor)
        return;
    const QModelIndex i = view.currentIndex();
    // The delegate's own signals: the view writes and closes as on focus out.
    QAbstractItemDelegate *delegate = view.itemDelegateForIndex(i);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace velorin
