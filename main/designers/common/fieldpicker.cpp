/*
 * A check list that turns Qt's general item changes into one signal per changed tick. It holds its
 * own copy of the ticks, one per row in row order, so rows must not be added, removed or sorted
 * without changing m_ticks too.
 */
#include "main/designers/common/fieldpicker.h"
#include "main/core/widgets/itemchoice.h"

#include <QScrollBar>

namespace velorin::designers {

FieldPicker::FieldPicker(const QStringList &captions, QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("List1"));
    setMouseTracking(true);
    for (const QString &c : captions) {
        auto *item = new QListWidgetItem(c, this);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_ticks.append(false);
    }
    // Connected after the rows are built, so filling the list raises no ItemCheck.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int i = row(item);
        if (i < 0 || i >= m_ticks.size())
            return;
        const bool now = item->checkState() == Qt::Checked;
        // itemChanged also comes for changes of text or flags; the stored tick filters those out.
        if (now == m_ticks[i])
            return;
        // Stored before the signal, so a slot asking isTicked() gets the new state.
        m_ticks[i] = now;
        emit ItemCheck(i);
    });
    LeftButtonSelectsOnly(this);
    connect(this, &QListWidget::itemClicked, this, &FieldPicker::Click);
    connect(this, &QListWidget::currentRowChanged, this, &FieldPicker::Click);
}

bool FieldPicker::isTicked(int index) const
{
    return index >= 0 && index < m_ticks.size() && m_ticks[index];
}

void FieldPicker::setTicked(int index, bool ticked)
{
    if (QListWidgetItem *it = item(index))
        it->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

int FieldPicker::indexOfCaption(const QString &caption) const
{
    for (int i = 0; i < count(); ++i)
        if (item(i)->text() == caption)
            return i;
    return -1;
}

void FieldPicker::highlightNone()
{
    // Losing a highlight raises Click as well, with no current row.
    setCurrentRow(-1);
    clearSelection();
}

int FieldPicker::widthForEntries() const
{
    // Room for the scroll bar is counted even when it is hidden.
    return sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 4;
}

} // namespace velorin::designers
