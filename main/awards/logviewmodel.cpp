/*
 * Serves the log view grid from two vectors: the rows as read, and an order of positions into them
 * that a header click rebuilds while the rows stay put. Row numbers passed in or handed out count
 * in the shown order and reach their record through that second vector. A tick is written to the
 * logbook first and to memory only once that write succeeds. The logbook path must be set before a
 * reload or a tick, since both work through it.
 */
#include "main/awards/logviewmodel.h"

#include "main/awards/gridsort.h"

#include <QColor>

namespace velorin::awards {

namespace {

// CompareCells picks its comparison by the value's type, so the stored date is turned into a
// date-time here and sorts in time, not as text. A null date stays null and comes first in
// ascending order.
QVariant SortValue(const LogViewRow &r, int field)
{
    switch (field) {
    case LogViewModel::PrefixColumn:
        return r.prefix;
    case LogViewModel::EntityColumn:
        return r.country;
    case LogViewModel::CallColumn:
        return r.call;
    case LogViewModel::DateColumn:
        return r.wrkDate.isNull() ? QVariant() : QVariant(ReadStoredDateTime(r.wrkDate));
    case LogViewModel::ModeColumn:
        return r.mode;
    case LogViewModel::BandColumn:
        return r.band;
    }
    const int award = field - LogViewModel::FirstAwardColumn;
    if (award >= 0 && award < LogViewAwardCount)
        return r.awards[award];
    return {};
}

// The clause of a header click: `first` for the first click's.
QList<SortKey> LogViewOrder(int column, bool first)
{
    using M = LogViewModel;
    const SortKey call{M::CallColumn, true};
    const SortKey date{M::DateColumn, true};
    // The lead columns start descending: with `first` true, `!first` makes the key's ascending
    // false, so the first click on Date lists the newest contacts on top and the second click the
    // oldest.
    switch (column) {
    case M::PrefixColumn:
    case M::EntityColumn:
        return {{column, !first}, date, call};
    case M::CallColumn:
        return {{column, !first}};
    case M::DateColumn:
    case M::ModeColumn:
    case M::BandColumn:
        return {{column, !first}, call};
    }
    // Award columns list the submitted contacts first on the first click.
    return {{column, first}, call};
}

const int AwardBands[] = {160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2};

// A band outside the list, such as 60 or the 0 that data() uses for a null band, gets no shading
// in the band columns.
bool IsAwardBand(qint32 band)
{
    return std::find(std::begin(AwardBands), std::end(AwardBands), band) != std::end(AwardBands);
}

} // namespace

LogViewModel::LogViewModel(QObject *parent) : QAbstractTableModel(parent) {}

QString LogViewModel::caption(int column)
{
    static const char *const lead[] = {"Prefix", "Entity", "Call", "Date", "Mode", "Band"};
    if (column >= 0 && column < FirstAwardColumn)
        return QLatin1String(lead[column]);
    const int award = column - FirstAwardColumn;
    if (award >= 0 && award < LogViewAwardCount)
        return QLatin1String(LogViewAwardColumns()[award].field);
    return {};
}

// Puts the rows back in stored order but leaves the header flags alone, so the next click on a
// column goes on alternating from its last one.
void LogViewModel::setRows(QVector<LogViewRow> rows, ModeAwards modes)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_modes = std::move(modes);
    m_order.resize(m_rows.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    endResetModel();
}

// A failed read leaves the old rows and their order on show. The mode names go in as a copy, which
// setRows moves back into the member.
bool LogViewModel::reload()
{
    bool ok = false;
    QVector<LogViewRow> rows = ReadLogViewRows(m_logbookPath, &ok);
    if (ok)
        setRows(std::move(rows), m_modes);
    return ok;
}

void LogViewModel::headerClicked(int column)
{
    if (column < 0 || column >= ColumnCount)
        return;
    const bool first = !m_flags[column];
    m_flags[column] = first;
    // Each sort starts from the stored order, not the shown one, so rows equal in all keys fall
    // back to stored order whichever header was clicked before.
    QVector<int> base(m_rows.size());
    std::iota(base.begin(), base.end(), 0);
    beginResetModel();
    m_order = SortedOrder(m_rows, base, LogViewOrder(column, first), SortValue);
    endResetModel();
}

int LogViewModel::rowOfCallLink(qint64 callLink) const
{
    for (int r = 0; r < m_order.size(); ++r) {
        const QVariant &link = m_rows[m_order[r]].callLink;
        // A null link would read as 0 and match a search for contact 0, so it is passed over.
        if (!link.isNull() && link.toLongLong() == callLink)
            return r;
    }
    return -1;
}

int LogViewModel::rowOfKey(int keyCode) const
{
    // Qt's key codes for A-Z and 0-9 equal the character codes, with letters in upper case, so a
    // code can be compared directly with the first character of a call.
    const bool letter = keyCode >= 'A' && keyCode <= 'Z';
    const bool digit = keyCode >= '0' && keyCode <= '9';
    if (!letter && !digit)
        return -1;
    for (int r = 0; r < m_order.size(); ++r) {
        const QString &call = m_rows[m_order[r]].call;
        if (!call.isEmpty() && call.at(0).unicode() == keyCode)
            return r;
    }
    return -1;
}

// The row is written by its rowId, which does not depend on the sort. When the write fails the
// cell keeps its old value and a warning goes out. The order is not rebuilt, so a ticked row stays
// in place even when the grid is sorted by that column.
bool LogViewModel::setAward(int row, int award, bool value)
{
    if (row < 0 || row >= rowCount() || award < 0 || award >= LogViewAwardCount)
        return false;
    LogViewRow &r = m_rows[m_order[row]];
    if (!WriteLogViewAward(m_logbookPath, r.rowId, award, value)) {
        emit warning(QStringLiteral("The log view could not store the change."));
        return false;
    }
    r.awards[award] = value;
    const QModelIndex cell = index(row, FirstAwardColumn + award);
    emit dataChanged(cell, cell);
    return true;
}

int LogViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int LogViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LogViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LogViewRow &r = logRow(index.row());
    const int c = index.column();
    const int award = c - FirstAwardColumn;
    if (role == Qt::ToolTipRole)
        return m_tips ? QVariant(QStringLiteral("QSO ") + QString::number(index.row() + 1))
                      : QVariant();
    if (role == Qt::BackgroundRole) {
        const LogViewAwardColumn *column = award >= 0 ? &LogViewAwardColumns()[award] : nullptr;
        // A column with a group is judged by mode alone and never reaches the band test below.
        if (column && column->group) {
            if (m_modes.awardName(r.mode) == QLatin1String("PHONE") &&
                QLatin1String(column->group) != QLatin1String("PHONE"))
                return QColor(192, 128, 128);
            return {};
        }
        // A contact on 20 shades the 40 column but not the 20 column.
        const qint32 band = r.band.isNull() ? 0 : r.band.toInt();
        if (column && column->band != 0 && IsAwardBand(band) && column->band != band)
            return QColor(255, 192, 192);
        return {};
    }
    if (award >= 0) {
        if (role == Qt::CheckStateRole)
            return r.awards[award] ? Qt::Checked : Qt::Unchecked;
        // Mixed shows its state as text as well.
        if (award == 0 && role == Qt::DisplayRole)
            return r.awards[0] ? QStringLiteral("True") : QStringLiteral("False");
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (c) {
    case PrefixColumn:
        return r.prefix;
    case EntityColumn:
        return r.country;
    case CallColumn:
        return r.call;
    case DateColumn:
        return GridDateText(r.wrkDate);
    case ModeColumn:
        return r.mode;
    case BandColumn:
        return r.band;
    }
    return {};
}

QVariant LogViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return caption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LogViewModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() >= FirstAwardColumn)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool LogViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int award = index.column() - FirstAwardColumn;
    if (role != Qt::CheckStateRole || award < 0 || !index.isValid())
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    if (!setAward(index.row(), award, ticked))
        return false;
    // Only an edit through the grid is reported here; setAward called directly changes the cell
    // without this signal.
    emit awardChanged(index.row(), award, ticked);
    return true;
}

} // namespace velorin::awards
