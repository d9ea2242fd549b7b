/*
 * Serves a list of style field rows to Qt's views as a flat, seven-column table and takes the
 * operator's edits back. flags() decides through StyleCellEditable what may change; setData()
 * obeys it and data() colours by the same rule, so a locked cell both looks locked and refuses a
 * write. Code that edits through the non-const rows() goes past these checks and the change
 * signal, and has to call refresh() afterwards.
 */
#include "main/logcompanions/logstyle/stylefieldmodel.h"

#include <QApplication>
#include <QPalette>

namespace velorin {

void StyleFieldModel::setRows(QList<StyleFieldRow> rows)
{
    // The views drop their selection and indexes between these two calls, so the list may change
    // length freely.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void StyleFieldModel::refresh()
{
    // An empty table has no last row: the index would be built for row -1. With three rows the
    // range ends at row 2, column 6.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

void StyleFieldModel::setEditColour(const QColor &c)
{
    m_editColour = c;
    refresh();
}

int StyleFieldModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children; answering the row count for one would make the table look like a
    // tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StyleFieldModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool StyleFieldModel::isFlag(int column)
{
    return column == Grid || column == Edit || column == Dupe || column == Score;
}

// The one mapping from column to flag, for reading and writing alike. It is null for the other
// columns, so callers test isFlag() before they follow the pointer, and it holds only while the
// list is unchanged.
bool *StyleFieldModel::flagOf(StyleFieldRow &r, int column) const
{
    switch (column) {
    case Grid:
        return &r.grid;
    case Edit:
        return &r.edit;
    case Dupe:
        return &r.dupe;
    case Score:
        return &r.score;
    default:
        return nullptr;
    }
}

QVariant StyleFieldModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StyleFieldRow &r = m_rows.at(index.row());
    const int c = index.column();
    // The cast only lets flagOf() be shared; the flag is read here and not written.
    if (role == Qt::CheckStateRole && isFlag(c))
        return *flagOf(const_cast<StyleFieldRow &>(r), c) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (c == Field)
            return r.caption;
        if (c == Default)
            return r.defaultText;
        // No line shows empty: the field keeps its built-in place.
        if (c == Line)
            return r.line ? QVariant(*r.line) : QVariant(QString());
        return {};
    }
    if (role == Qt::ToolTipRole && c == Line && !r.line)
        return QStringLiteral("Empty: the box keeps its built-in place");
    if (role == Qt::BackgroundRole) {
        // The lock colour comes first, so a locked Edit or Line cell does not show the edit
        // colour. Field and Grid are left out because StyleCellEditable covers only columns 2 to
        // 6.
        if (c != Field && c != Grid && !StyleCellEditable(r.caption, c))
            return QApplication::palette().color(QPalette::Button);
        if ((c == Edit || c == Line) && m_editColour.isValid())
            return m_editColour;
    }
    return {};
}

bool StyleFieldModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEnabled) || index.row() >= m_rows.size())
        return false;
    StyleFieldRow &r = m_rows[index.row()];
    const int c = index.column();
    // Only the full check mark sets the flag; a partial one clears it.
    if (role == Qt::CheckStateRole && isFlag(c) && (flags(index) & Qt::ItemIsUserCheckable)) {
        *flagOf(r, c) = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole && c == Default && (flags(index) & Qt::ItemIsEditable)) {
        r.defaultText = value.toString();
    } else if (role == Qt::EditRole && c == Line && (flags(index) & Qt::ItemIsEditable)) {
        const QString text = value.toString().trimmed();
        // Blank text clears the line. " 7 " gives 7, while "abc" and "300" are refused below and
        // the old line stays.
        const std::optional<int> line = StyleLine(text.isEmpty() ? QVariant() : QVariant(text));
        if (!text.isEmpty() && (!line || *line < 0 || *line > 255))
            return false;
        r.line = line;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags StyleFieldModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return Qt::NoItemFlags;
    const int c = index.column();
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (c == Field)
        return f;
    if (c != Grid && !StyleCellEditable(m_rows.at(index.row()).caption, c))
        return f;
    return f | (isFlag(c) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant StyleFieldModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The order must follow enum Column, whose values index this array.
    static const char *captions[] = {"Field", "Grid", "Default", "Edit", "Line", "Dupe", "Score"};
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 &&
        section < ColumnCount)
        return QString::fromLatin1(captions[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace velorin
