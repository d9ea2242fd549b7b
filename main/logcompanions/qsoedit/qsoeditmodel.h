#pragma once

#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <QAbstractTableModel>
#include <functional>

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

    // A Data cell the operator typed (row index).
    std::function<void(int row)> edited;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QsoEditRows &m_rows;
};

} // namespace velorin
