#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class QTableView;
class QTextEdit;

namespace velorin {
struct Globals;
}

namespace velorin::spots::manager {

// How the spot grid and its text panes look, as Spots Settings chose it.
struct SpotGridLook
{
    int lines = 0;    // row divider: the index of the Spots Settings list
    int selector = 3; // selection bar, plus 10 with the record selector
    qint64 fore = 0;
    qint64 back = 0xFFFFFF;
    bool operator==(const SpotGridLook &) const = default;
};

SpotGridLook SpotGridLookOf(const Globals &g);

// The row divider styles of the list.
enum class RowDivider { None = 0, DarkGray, Black, Raised, Inset, Forecolor, LightGray };

// The selection bar: 3 fills the row, any other style outlines it.
struct SelectionBar
{
    int marquee = 3;
    bool recordSelector = false;
    bool solid() const { return marquee == 3; }
};
SelectionBar SelectionBarOf(int selector);

// Paints the row dividers and the outlined selection bar of the spot grid.
class SpotGridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setLook(const SpotGridLook &look) { m_look = look; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

protected:
    // A row without a rule colour is filled in the grid's row colour, not
    // left to the area behind the rows.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    SpotGridLook m_look;
};

// The record selector column: an arrow beside the current row.
class RecordSelector : public QHeaderView
{
public:
    explicit RecordSelector(QWidget *parent = nullptr);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

// Applies the look to the grid (its delegate a SpotGridDelegate, its
// vertical header a RecordSelector) and to the panes.
void ApplySpotGridLook(QTableView &grid, const QList<QTextEdit *> &panes, const SpotGridLook &look);

} // namespace velorin::spots::manager
