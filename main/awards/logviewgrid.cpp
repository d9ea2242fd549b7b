#include "main/awards/logviewgrid.h"

#include "main/awards/logviewmodel.h"
#include "main/core/widgets/busypointer.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace velorin::awards {

namespace {

// A shaded cell keeps its shade on the current row: the highlight would
// hide there which of its awards cannot count.
class ShadeKeepingDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->backgroundBrush.style() != Qt::NoBrush)
            option->state.setFlag(QStyle::State_Selected, false);
    }
};

} // namespace

LogViewGrid::LogViewGrid(QWidget *parent) : AwardGrid(QStringLiteral("TDBGrid2"), parent)
{
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &LogViewGrid::headerClicked);
    setItemDelegate(new ShadeKeepingDelegate(this));
}

void LogViewGrid::setLogViewModel(LogViewModel *model)
{
    m_model = model;
    attachModel(model);
}

void LogViewGrid::headerClicked(int column)
{
    if (!m_model)
        return;
    const BusyPointer busy;
    const int left = horizontalScrollBar()->value();
    m_model->headerClicked(column);
    goToRow(0);
    horizontalScrollBar()->setValue(left);
}

void LogViewGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad's digits have key codes of their own, which no call starts with.
    const bool digit =
        key >= Qt::Key_0 && key <= Qt::Key_9 && !(event->modifiers() & Qt::KeypadModifier);
    if (m_model && ((key >= Qt::Key_A && key <= Qt::Key_Z) || digit)) {
        // A jump that finds no call leaves the current row where it is.
        goToRow(m_model->rowOfKey(key));
        return;
    }
    AwardGrid::keyPressEvent(event);
}

void LogViewGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    AwardGrid::mouseDoubleClickEvent(event);
    if (index.isValid() && event->button() == Qt::LeftButton)
        emit rowDoubleClicked(index.row());
}

} // namespace velorin::awards
