/*
 * Turns the log grid's columns into a two-column table of captions and typed values, which the
 * editor shows and the check and the plan read. Rows are built once by LoadFieldGrid and handed to
 * the model with setRows. Values then change either through setData, which tells the views itself,
 * or directly through rows(), after which reread must be called.
 */
#include "main/logbookwindows/editor/fieldgrid.h"

#include <algorithm>

namespace velorin {

QList<FieldRow> LoadFieldGrid(const QList<GridColumnInfo> &columns)
{
    QList<FieldRow> rows;
    for (const GridColumnInfo &c : columns)
        if (c.visible)
            rows.append({c.caption, QString(), c.order, c.field});
    // The sort is stable, so columns with the same display position keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const FieldRow &a, const FieldRow &b) { return a.order < b.order; });
    return rows;
}

QString TypedText(const QString &caption, const QString &text)
{
    if (caption == QLatin1String("Call") || caption == QLatin1String("Mode") ||
        caption == QLatin1String("Satellite Name")) {
        QString out = text;
        // Just a to z change: "g" is 103, and 103 - 32 gives 71, "G". One character stays one
        // character, so a cursor position in the text remains good.
        for (QChar &ch : out)
            if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                ch = QChar(ch.unicode() - 32);
        return out;
    }
    return text;
}

FieldGridModel::FieldGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void FieldGridModel::setRows(const QList<FieldRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void FieldGridModel::clearValues()
{
    for (FieldRow &r : m_rows)
        r.value.clear();
    reread();
}

void FieldGridModel::reread()
{
    // An empty reset makes the views fetch everything again; they also lose their current cell, so
    // a caller that wants one sets it afterwards.
    beginResetModel();
    endResetModel();
}

int FieldGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int FieldGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FieldGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const FieldRow &r = m_rows.at(index.row());
    return index.column() == 0 ? r.caption : r.value;
}

bool FieldGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != 1 || role != Qt::EditRole ||
        index.row() >= m_rows.size())
        return false;
    FieldRow &r = m_rows[index.row()];
    // Capitals are applied here as well as in the cell editor, so a value set by another path
    // follows the same rule.
    r.value = TypedText(r.caption, value.toString());
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags FieldGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == 1)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant FieldGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == 0 ? QStringLiteral("Field") : QStringLiteral("Data");
}

} // namespace velorin
