#pragma once

#include "main/logwindow/entryarrangement.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace velorin {

// One editable field of the Logbook Editor: a visible column of the log grid
// and the value the operator typed for it.
struct FieldRow
{
    QString caption;   // the column's caption; checks go by it
    QString value;     // typed; empty leaves the field alone, "<>" clears it
    int order = 0;     // the column's display position in the log grid
    QString dataField; // the MainLog field; empty for the computed columns
};

// The rows of the visible log grid columns, in the grid's display order.
QList<FieldRow> LoadFieldGrid(const QList<GridColumnInfo> &columns);

// The character typed into a row: the rows of calls, modes and satellite
// names take capitals.
QString TypedText(const QString &caption, const QString &text);

// The field list as the editor's grid shows it: "Field" (read only) and
// "Data".
class FieldGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FieldGridModel(QObject *parent = nullptr);

    void setRows(const QList<FieldRow> &rows);
    const QList<FieldRow> &rows() const { return m_rows; }
    QList<FieldRow> &rows() { return m_rows; }
    void clearValues();
    // The rows changed outside the model (the check rewrote values).
    void reread();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QList<FieldRow> m_rows;
};

} // namespace velorin
