#include "main/core/widgets/rowgrid.h"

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
}

namespace {

class LeftDoubleClickFilter : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
            type != QEvent::MouseButtonDblClick)
            return false;
        const auto *click = static_cast<QMouseEvent *>(event);
        // The middle button picks nothing: Qt's view would make its row current.
        if (click->button() == Qt::MiddleButton)
            return true;
        if (type != QEvent::MouseButtonDblClick || click->button() == Qt::LeftButton)
            return false;
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(),
                          click->globalPosition(), click->button(), click->buttons(),
                          click->modifiers(), click->pointingDevice());
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }
};

} // namespace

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

} // namespace velorin
