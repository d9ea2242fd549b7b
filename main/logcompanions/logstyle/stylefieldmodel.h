#pragma once

#include "main/logcompanions/logstyle/logstylerecord.h"

#include <QAbstractTableModel>
#include <QColor>

namespace velorin {

// The Log Style Editor's field table: Field, Grid, Default, Edit, Line,
// Dupe, Score. Cells the rules lock show in the button face colour; Edit
// and Line show the edit area's colour.
class StyleFieldModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Field, Grid, Default, Edit, Line, Dupe, Score, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<StyleFieldRow> rows);
    const QList<StyleFieldRow> &rows() const { return m_rows; }
    QList<StyleFieldRow> &rows() { return m_rows; }
    // Tells the views that every row may have changed.
    void refresh();
    void setEditColour(const QColor &c);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    static bool isFlag(int column);
    bool *flagOf(StyleFieldRow &r, int column) const;

    QList<StyleFieldRow> m_rows;
    QColor m_editColour;
};

} // namespace velorin
