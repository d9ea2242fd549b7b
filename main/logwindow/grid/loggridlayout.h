#pragma once

#include "main/logwindow/entryarrangement.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

class QFont;
class QTableView;

namespace velorin {

class LogGridModel;

// The log grid's columns as the operator arranges them: the named layout
// (columns in display order with width and visibility, and the font), the
// columns the entry arrangement reads, hiding columns and moving them.
class LogGridLayout
{
public:
    LogGridLayout(QTableView &view, LogGridModel &model) : m_view(view), m_model(model) {}

    QJsonObject current() const;
    // Fields not among `known` (the logbook's columns; empty: all) are left out.
    void apply(const QJsonObject &layout, const QStringList &known);
    // Adds the default column of that caption at the end when the grid has
    // none; true when it was added.
    bool addColumnIfMissing(const QString &caption);
    QList<GridColumnInfo> columnInfos() const;
    // Each column as wide as its caption's sample in `font`, plus `margin`.
    void setColumnWidths(const QFont &font, int margin);

    // Columns may be dragged around; in that mode a click selects columns.
    bool moving() const { return m_moving; }
    void toggleMoving();
    // The columns chosen while columns move; none otherwise (a row selection
    // that covers the grid chooses no column).
    QList<int> selectedColumns() const;
    void hideSelected();
    // A column was moved or hidden since this was last asked.
    void noteMoved() { m_moved = true; }
    bool takeMoved();

private:
    QTableView &m_view;
    LogGridModel &m_model;
    bool m_moving = false;
    bool m_moved = false;
};

} // namespace velorin
