/*
 * Puts the window's caption and value rows behind a two-column table that a Qt view can show and
 * edit. The rows are held by reference, so the view reads them live and a change made elsewhere
 * has to be announced through reload or valuesChanged. Typing arrives through setData, which
 * writes straight into the shared rows and then signals the edit.
 */
#include "main/logcompanions/qsoedit/qsoeditmodel.h"

namespace velorin {

QsoEditModel::QsoEditModel(QsoEditRows &rows, QObject *parent)
    : QAbstractTableModel(parent), m_rows(rows)
{}

void QsoEditModel::reload()
{
    beginResetModel();
    endResetModel();
}

void QsoEditModel::valuesChanged()
{
    // An empty table has no last row: rowCount() - 1 would be -1 and give an invalid index.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int QsoEditModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int QsoEditModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant QsoEditModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QsoEditRow &r = m_rows.at(index.row());
    return index.column() == 0 ? QVariant(r.caption) : QVariant(r.value.toString());
}

bool QsoEditModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() != 1 || index.row() >= m_rows.size())
        return false;
    QsoEditRow &r = m_rows[index.row()];
    const QString text = value.toString();
    // An editor closed without a change changes nothing.
    if (r.value.toString() == text)
        return true;
    // The text replaces whatever type was loaded. Emptying a null value never gets here, because
    // null already reads as empty text.
    r.value = text;
    emit dataChanged(index, index);
    emit edited(index.row());
    return true;
}

Qt::ItemFlags QsoEditModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 1)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant QsoEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? QStringLiteral("Field") : QStringLiteral("Data");
}

} // namespace velorin
