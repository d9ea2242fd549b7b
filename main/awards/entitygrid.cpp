#include "main/awards/entitygrid.h"

#include "main/awards/entitymodel.h"
#include "main/core/widgets/itemchoice.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace velorin::awards {

namespace {

// List1 keeps its design size: 3855 by 1815 twips.
constexpr int ListWidth = 257;
constexpr int ListHeight = 121;

// The Confirmed cell with the button that drops the contact list down.
class DropDownDelegate : public QStyledItemDelegate
{
public:
    explicit DropDownDelegate(EntityGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionButton button;
        button.rect = ButtonRect(option.rect);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        QStyle *style = m_grid->style();
        style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, m_grid);
        QStyleOption arrow;
        arrow.rect = button.rect.adjusted(3, 4, -3, -4);
        arrow.palette = option.palette;
        arrow.state = QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, m_grid);
    }

    static QRect ButtonRect(const QRect &cell)
    {
        const int w = std::min(cell.height(), 16);
        return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
    }

private:
    EntityGrid *m_grid;
};

} // namespace

EntityGrid::EntityGrid(QWidget *parent) : AwardGrid(QStringLiteral("TDBGrid1"), parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegateForColumn(EntityTableModel::ConfirmedColumn, new DropDownDelegate(this));
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &EntityGrid::headerClicked);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFixedSize(ListWidth, ListHeight);
    m_list->hide();
    // Only the left button takes a contact or moves the selection.
    LeftButtonSelectsOnly(m_list);
    // A contact chosen with the keys is taken as a clicked one.
    OnItemChosen(m_list, this, [this](QListWidgetItem *item) { listClicked(item); });
    resetHeaderToggles();
}

EntityGrid::~EntityGrid()
{
    delete m_list;
}

void EntityGrid::setEntityModel(EntityTableModel *model)
{
    m_model = model;
    attachModel(model);
    // The list names contacts of the rows it was opened for; once the rows
    // are read again (a rebuild, Auto Select, another category) a choice
    // from it would land on whatever row now stands there.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &EntityGrid::hideContactList);
}

void EntityGrid::resetHeaderToggles()
{
    m_toggles[EntityTableModel::DxccColumn] = true;
    m_toggles[EntityTableModel::ConfirmedColumn] = true;
    m_toggles[EntityTableModel::EntityNameColumn] = true;
}

void EntityGrid::headerClicked(int column)
{
    if (m_orderPreview || !m_model || column < 0 || column >= int(m_toggles.size()))
        return;
    hideContactList();
    const int left = horizontalScrollBar()->value();
    m_model->sortByHeader(column, m_toggles[column]);
    m_toggles[column] = !m_toggles[column];
    horizontalScrollBar()->setValue(left);
}

QRect EntityGrid::dropDownRect(const QModelIndex &index) const
{
    return DropDownDelegate::ButtonRect(visualRect(index));
}

void EntityGrid::showContactList(int row, int column, const QStringList &entries,
                                 const QList<qint64> &ids)
{
    m_list->clear();
    for (int i = 0; i < entries.size(); ++i) {
        auto *item = new QListWidgetItem(entries.at(i), m_list);
        item->setData(Qt::UserRole, ids.value(i));
    }
    // The first entry current, none chosen: an arrow key reaching the list
    // steps from there, however often the list was filled before.
    m_list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    m_listRow = row;
    // In front of the window's other controls, as a drop-down: inside the
    // grid a list opened under one of its last rows would be cut off.
    QWidget *holder = parentWidget() ? parentWidget() : this;
    if (m_list->parentWidget() != holder)
        m_list->setParent(holder);
    m_list->move(viewport()->mapTo(
        holder, QPoint(columnViewportPosition(column), rowViewportPosition(row) + rowHeight(row))));
    m_list->raise();
    m_list->show();
}

void EntityGrid::hideContactList()
{
    if (m_list)
        m_list->hide();
}

void EntityGrid::listClicked(QListWidgetItem *item)
{
    if (!item)
        return;
    const int entry = m_list->row(item);
    const qint64 id = item->data(Qt::UserRole).toLongLong();
    hideContactList();
    emit contactChosen(m_listRow, entry, id);
}

void EntityGrid::hideEvent(QHideEvent *event)
{
    // The list is no child of the grid: it goes with it.
    hideContactList();
    AwardGrid::hideEvent(event);
}

void EntityGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        emit removeContactRequested();
        return;
    }
    AwardGrid::keyPressEvent(event);
}

void EntityGrid::mousePressEvent(QMouseEvent *event)
{
    hideContactList();
    const QModelIndex index = indexAt(event->position().toPoint());
    AwardGrid::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && index.isValid() &&
        index.column() == EntityTableModel::ConfirmedColumn &&
        dropDownRect(index).contains(event->position().toPoint()))
        emit dropDownPressed(index.row(), index.column());
}

void EntityGrid::scrollContentsBy(int dx, int dy)
{
    hideContactList();
    QTableView::scrollContentsBy(dx, dy);
}

} // namespace velorin::awards
