/*
 * Turns the numbers chosen in the settings into the look of the spot grid. ApplySpotGridLook hands
 * the look to the delegate, shows or hides the record selector and recolours the grid and panes.
 * The delegate then reads its stored look for every cell it paints, drawing dividers and outline
 * cell by cell so that they join into whole rows.
 */
#include "main/spots/manager/gridlook.h"

#include "main/core/globals.h"
#include "main/spots/manager/spotlistmodel.h"

#include <QPainter>
#include <QTableView>
#include <QTextEdit>

namespace velorin::spots::manager {

SpotGridLook SpotGridLookOf(const Globals &g)
{
    SpotGridLook look;
    look.lines = int(g.DXSMHLines);
    look.selector = g.DXSMSelector;
    look.fore = g.DXSMFore;
    look.back = g.DXSMBack;
    return look;
}

SelectionBar SelectionBarOf(int selector)
{
    // 3 is a filled bar without the record selector and 13 the same bar with it; 10 still means no
    // record selector.
    if (selector <= 10)
        return {selector, false};
    return {selector - 10, true};
}

void SpotGridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The base call comes first because it takes the model's background into the option; only a
    // cell left without one gets the base colour.
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = option->palette.base();
}

void SpotGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    const bool selected = o.state.testFlag(QStyle::State_Selected);
    const bool outline = selected && !SelectionBarOf(m_look.selector).solid();
    if (outline) {
        // Without the flag the base class paints the cell in its normal colours, leaving the
        // outline below to mark the row.
        o.state.setFlag(QStyle::State_Selected, false);
        // The view has filled the row with the highlight already: the cell
        // gets its own background back.
        const QVariant background = index.data(Qt::BackgroundRole);
        painter->fillRect(o.rect, background.canConvert<QBrush>() ? background.value<QBrush>()
                                                                  : o.palette.base());
    }
    // Keeps the style from framing the one cell that has the focus.
    o.state.setFlag(QStyle::State_HasFocus, false);
    QStyledItemDelegate::paint(painter, o, index);

    // The lines come after the base paint, which would otherwise cover them.
    const QRect r = option.rect;
    painter->save();
    auto line = [&](const QColor &colour, int y) {
        painter->setPen(colour);
        painter->drawLine(r.left(), y, r.right(), y);
    };
    // A number outside the list matches no case and draws no divider.
    switch (RowDivider(m_look.lines)) {
    case RowDivider::DarkGray:
        line(Qt::darkGray, r.bottom());
        break;
    case RowDivider::Black:
        line(Qt::black, r.bottom());
        break;
    case RowDivider::Raised:
        line(Qt::white, r.top());
        line(Qt::gray, r.bottom());
        break;
    case RowDivider::Inset:
        line(Qt::gray, r.top());
        line(Qt::white, r.bottom());
        break;
    case RowDivider::Forecolor:
        line(ColourOfValue(m_look.fore), r.bottom());
        break;
    case RowDivider::LightGray:
        line(Qt::lightGray, r.bottom());
        break;
    case RowDivider::None:
        break;
    }
    if (outline) {
        QPen pen(option.palette.color(QPalette::Text));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        const auto *view = qobject_cast<const QTableView *>(option.widget);
        // Goes by the position shown, not the model column, so the outline still closes at the
        // row's ends after columns are moved: column 4 dragged to the front gets the left edge.
        if (view && view->horizontalHeader()->visualIndex(index.column()) == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        if (view && view->horizontalHeader()->visualIndex(index.column()) ==
                        view->horizontalHeader()->count() - 1)
            painter->drawLine(r.topRight(), r.bottomRight());
    }
    painter->restore();
}

RecordSelector::RecordSelector(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
{
    // Rows can't be resized by dragging here, and a click on the header selects nothing.
    setSectionResizeMode(QHeaderView::Fixed);
    setSectionsClickable(false);
}

QSize RecordSelector::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Only the width is fixed; the height stays what the base class works out.
    size.setWidth(14);
    return size;
}

// The base class is not called, so no row numbers appear.
void RecordSelector::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const auto *view = qobject_cast<const QTableView *>(parentWidget());
    if (view && view->currentIndex().isValid() && view->currentIndex().row() == logicalIndex) {
        // Half the shorter side: a section 14 wide and 20 high gives 7, and the arrow reaches 3
        // pixels either way from the centre.
        const int h = std::min(rect.height(), rect.width()) / 2;
        const QPoint c = rect.center();
        const QPoint arrow[] = {
            {c.x() - h / 2, c.y() - h / 2}, {c.x() - h / 2, c.y() + h / 2}, {c.x() + h / 2, c.y()}};
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(arrow, 3);
    }
    painter->restore();
}

void ApplySpotGridLook(QTableView &grid, const QList<QTextEdit *> &panes, const SpotGridLook &look)
{
    // SpotGridDelegate has no Q_OBJECT, so qobject_cast could not tell it apart. With another
    // delegate the colours and the header are still set.
    if (auto *d = dynamic_cast<SpotGridDelegate *>(grid.itemDelegate()))
        d->setLook(look);
    // The dividers are the delegate's own lines: one style for every row.
    grid.setShowGrid(false);
    const SelectionBar bar = SelectionBarOf(look.selector);
    grid.verticalHeader()->setVisible(bar.recordSelector);
    const QColor fore = ColourOfValue(look.fore);
    const QColor back = ColourOfValue(look.back);
    // Changing a copy of the palette keeps the other colour roles, such as the highlight.
    QPalette p = grid.palette();
    p.setColor(QPalette::Text, fore);
    p.setColor(QPalette::Base, back);
    grid.setPalette(p);
    for (QTextEdit *pane : panes) {
        QPalette pp = pane->palette();
        pp.setColor(QPalette::Text, fore);
        pp.setColor(QPalette::Base, back);
        pane->setPalette(pp);
    }
    // setLook only stores the look, so a change of divider or bar style shows only once the cells
    // are repainted.
    grid.viewport()->update();
    grid.verticalHeader()->viewport()->update();
}

} // namespace velorin::spots::manager
