#pragma once

#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <QAbstractTableModel>

namespace velorin {

// The Field/Data grid over the window's rows: Data cells can be typed,
// rows cannot be added or removed. A typed cell holds text.
class QsoEditModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit QsoEditModel(QsoEditRows &rows, QObject *parent = nullptr);

    // The rows were replaced or changed outside the grid.
    void reload();
    // Values of the same rows changed outside the grid: the current cell
    // stays where it is.
    void valuesChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // A Data cell the operator typed (row index).
    void edited(int row);

private:
    QsoEditRows &m_rows;
};

} // namespace velorin
