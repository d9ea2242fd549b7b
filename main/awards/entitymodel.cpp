/*
 * Holds the award's entity rows for the grid, decides which are shown and in what order, and
 * stores edits in the logbook. m_rows keeps the rows as they were given, and m_order lists the
 * indexes of the shown ones; arrange() rebuilds m_order inside a model reset whenever the rows,
 * the filter or the sort order change. Views therefore speak in shown positions, which must go
 * through m_order to reach a row. An edit passes from setData to writeOne, which writes to the
 * logbook first and changes the row in memory once that has succeeded.
 */
#include "main/awards/entitymodel.h"

#include "main/awards/awardcategories.h"
#include "main/awards/gridsort.h"
#include "main/logbook/mainlogdates.h"

#include <QColor>

namespace velorin::awards {

namespace {

// Active entities come before deleted ones in every order.
constexpr int ActiveField = 100;

// Fields are column numbers, plus ActiveField, which must stay outside the column range. Stored
// dates are converted by ReadStoredDateTime before they are compared, and a missing date gives an
// empty value.
QVariant SortValue(const EntityRow &r, int field)
{
    switch (field) {
    case ActiveField:
        return !r.deleted;
    case EntityTableModel::PrefixColumn:
        return r.prefix;
    case EntityTableModel::DxccColumn:
        return r.dxcc;
    case EntityTableModel::ConfirmedColumn:
        return r.confirmed;
    case EntityTableModel::CallColumn:
        return r.call;
    case EntityTableModel::MultiColumn:
        return r.multiQso;
    case EntityTableModel::WorkedDateColumn:
        return r.wrkDate.isNull() ? QVariant() : QVariant(ReadStoredDateTime(r.wrkDate));
    case EntityTableModel::BandColumn:
        return r.band;
    case EntityTableModel::ModeColumn:
        return r.mode;
    case EntityTableModel::SubColumn:
        return r.sub;
    case EntityTableModel::SubDateColumn:
        return r.subDate.isNull() ? QVariant() : QVariant(ReadStoredDateTime(r.subDate));
    case EntityTableModel::ChkColumn:
        return r.chk;
    case EntityTableModel::ChkDateColumn:
        return r.chkDate.isNull() ? QVariant() : QVariant(ReadStoredDateTime(r.chkDate));
    case EntityTableModel::EntityNameColumn:
        return r.country;
    }
    return {};
}

// These columns carry a check state and no text: data() answers CheckStateRole for them and
// nothing for DisplayRole.
bool IsCheckColumn(int c)
{
    return c == EntityTableModel::MultiColumn || c == EntityTableModel::SubColumn ||
           c == EntityTableModel::ChkColumn;
}

// The worked date is left out: it is shown but cannot be edited here.
bool IsDateEditColumn(int c)
{
    return c == EntityTableModel::SubDateColumn || c == EntityTableModel::ChkDateColumn;
}

} // namespace

// Builds the sort keys for a header click, with `first` choosing between the column's two
// directions. The Band column gives active, band up, prefix up at first, then active, band down,
// prefix up: just the clicked column turns round, while ties stay in prefix order.
QList<SortKey> EntityHeaderOrder(int column, bool first)
{
    using M = EntityTableModel;
    const bool up = first; // the first piece is ascending for most columns
    QList<SortKey> keys{{ActiveField, true}};
    switch (column) {
    case M::PrefixColumn:
    case M::DxccColumn:
    case M::WorkedDateColumn:
    case M::EntityNameColumn:
        keys << SortKey{column, up};
        break;
    case M::ConfirmedColumn:
    case M::BandColumn:
    case M::ModeColumn:
    case M::SubDateColumn:
    case M::ChkDateColumn:
        keys << SortKey{column, up} << SortKey{M::PrefixColumn, true};
        break;
    case M::CallColumn:
        // Contacts with the same call follow each other by worked date instead of by prefix.
        keys << SortKey{column, up} << SortKey{M::WorkedDateColumn, true};
        break;
    case M::MultiColumn:
    case M::SubColumn:
    case M::ChkColumn:
        // A yes/no field: the first piece lists unticked rows first.
        keys << SortKey{column, !up} << SortKey{M::PrefixColumn, true};
        break;
    default:
        // An unknown column falls back to prefix order and ignores `first`.
        keys << SortKey{M::PrefixColumn, true};
    }
    return keys;
}

EntityTableModel::EntityTableModel(QObject *parent) : QAbstractTableModel(parent)
{
    // In column order, since headerData uses the section number as the index. The two "Date"
    // captions belong to Sub and Chk.
    m_captions = {
        QStringLiteral("Prefix"),     QStringLiteral("DXCC"),  QStringLiteral("Confirmed"),
        QStringLiteral("Call"),       QStringLiteral("Multi"), QStringLiteral("Worked Date"),
        QStringLiteral("Band"),       QStringLiteral("Mode"),  QStringLiteral("Sub"),
        QStringLiteral("Date"),       QStringLiteral("Chk"),   QStringLiteral("Date"),
        QStringLiteral("Entity Name")};
}

// Drops the header order and returns to active entities by prefix. The hide-empty filter and the
// last header click survive, so sortByLastHeaderClick can restore the user's order afterwards.
void EntityTableModel::setRows(QVector<EntityRow> rows)
{
    // The reset also makes EntityGrid close its contact list, which refers to the old row
    // positions.
    beginResetModel();
    m_rows = std::move(rows);
    m_orderColumn = -1;
    m_orderFirst = true;
    m_keepOrder = false;
    arrange();
    endResetModel();
}

void EntityTableModel::setOrderedRows(QVector<EntityRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_orderColumn = -1;
    m_orderFirst = true;
    // The caller's order stands until the next setRows or sortByHeader; hiding empty rows still
    // works and keeps that order.
    m_keepOrder = true;
    arrange();
    endResetModel();
}

// A failed read leaves the present rows and their order untouched.
bool EntityTableModel::reload()
{
    bool ok = false;
    QVector<EntityRow> rows = ReadEntityRows(m_logbookPath, false, &ok);
    if (ok)
        setRows(std::move(rows));
    return ok;
}

void EntityTableModel::setHideEmpty(bool hide)
{
    beginResetModel();
    m_hideEmpty = hide;
    arrange();
    endResetModel();
}

void EntityTableModel::sortByHeader(int column, bool first)
{
    beginResetModel();
    m_orderColumn = column;
    m_orderFirst = first;
    // A column of -1 means the default order. It is not remembered, so clearHeaderOrder does not
    // lose the last click.
    if (column >= 0) {
        m_lastHeaderColumn = column;
        m_lastHeaderFirst = first;
    }
    m_keepOrder = false;
    arrange();
    endResetModel();
}

void EntityTableModel::sortByLastHeaderClick()
{
    if (hasLastHeaderClick())
        sortByHeader(m_lastHeaderColumn, m_lastHeaderFirst);
}

void EntityTableModel::clearHeaderOrder()
{
    sortByHeader(-1, true);
}

// Call this between beginResetModel and endResetModel, because it changes the row count and
// positions. With empty rows hidden, three rows with calls "A", "" and "B" give the indexes 0 and
// 2, which are then sorted unless the given order is kept.
void EntityTableModel::arrange()
{
    QVector<int> order;
    order.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_hideEmpty || !m_rows[i].call.isEmpty())
            order << i;
    if (m_keepOrder) {
        m_order = order;
        return;
    }
    const QList<SortKey> keys = m_orderColumn < 0
                                    ? QList<SortKey>{{ActiveField, true}, {PrefixColumn, true}}
                                    : EntityHeaderOrder(m_orderColumn, m_orderFirst);
    m_order = SortedOrder(m_rows, order, keys, SortValue);
}

QVector<EntityRow> EntityTableModel::shownRows() const
{
    QVector<EntityRow> out;
    out.reserve(m_order.size());
    for (int i : m_order)
        out << m_rows[i];
    return out;
}

// Searches the shown rows, so a hidden one gives -1 just as an unknown link does.
int EntityTableModel::rowOfCallLink(qint64 callLink) const
{
    for (int r = 0; r < m_order.size(); ++r)
        if (m_rows[m_order[r]].link() == callLink)
            return r;
    return -1;
}

// Stores several rows at once, then copies them into memory by rowId; a row that is not loaded
// here is stored but otherwise passed over. Nothing is sorted or filtered again, so rows keep
// their places until the next arrange(). Unlike writeOne, it sends no rowWritten.
bool EntityTableModel::writeRows(const QList<EntityRow> &rows, QString *error)
{
    if (!WriteEntityRows(m_logbookPath, rows, error))
        return false;
    // An index by rowId avoids a search through m_rows for each written row.
    QHash<qint64, int> at;
    for (int i = 0; i < m_rows.size(); ++i)
        at.insert(m_rows[i].rowId, i);
    for (const EntityRow &r : rows)
        if (at.contains(r.rowId))
            m_rows[at[r.rowId]] = r;
    // With no rows shown, rowCount() - 1 would be -1 and give an invalid index.
    if (!m_order.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    return true;
}

// `row` is a shown position. If the store fails, the grid keeps the old values and the user gets a
// warning. A successful edit does not move the row, even if it changed the sorted column.
bool EntityTableModel::writeOne(int row, const EntityRow &updated)
{
    QString error;
    if (!WriteEntityRows(m_logbookPath, {updated}, &error)) {
        emit warning(QStringLiteral("The change could not be stored: ") + error);
        return false;
    }
    m_rows[m_order[row]] = updated;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    // m_bypass silences just this signal; the row is still stored and redrawn.
    if (!m_bypass)
        emit rowWritten();
    return true;
}

void EntityTableModel::setStylesEnabled(bool on)
{
    m_styles = on;
    // Names the background role alone, since texts and ticks do not depend on the styles.
    if (!m_order.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1), {Qt::BackgroundRole});
}

void EntityTableModel::setRememberedDates(const QVariant &submit, const QVariant &check)
{
    m_submitDate = submit;
    m_checkDate = check;
}

QDate EntityTableModel::today() const
{
    // A valid m_today takes the place of the system date.
    return m_today.isValid() ? m_today : QDate::currentDate();
}

int EntityTableModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_order.size());
}

int EntityTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString EntityTableModel::columnTip(int column, bool worked)
{
    switch (column) {
    case PrefixColumn:
        return QStringLiteral("Entity Prefix: Click header to set order.");
    case DxccColumn:
        return QStringLiteral("DXCC Reference Number: Click header to set order.");
    case ConfirmedColumn:
        return worked
                   ? QStringLiteral("Number of QSO's (click down arrow to select QSO).")
                   : QStringLiteral("Number of QSL's received (click down arrow to select QSO).");
    case CallColumn:
        return QStringLiteral("QSO/QSL to be used for this award.");
    case MultiColumn:
        return QStringLiteral("Check to group multiple QSO's per card.");
    case WorkedDateColumn:
        return QStringLiteral("QSO Date");
    case BandColumn:
        return QStringLiteral("Band");
    case ModeColumn:
        return QStringLiteral("Mode");
    case SubColumn:
        return QStringLiteral("Card/QSO has been Submitted");
    case SubDateColumn:
        return QStringLiteral("Date Submitted");
    case ChkColumn:
        return QStringLiteral("Card has been Checked");
    case ChkDateColumn:
        return QStringLiteral("Date Checked");
    case EntityNameColumn:
        return QStringLiteral("Entity Name: Click header to set order.");
    }
    return {};
}

QVariant EntityTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const EntityRow &r = entityRow(index.row());
    const int c = index.column();
    if (role == Qt::CheckStateRole && IsCheckColumn(c)) {
        const bool on = c == MultiColumn ? r.multiQso : (c == SubColumn ? r.sub : r.chk);
        return on ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::BackgroundRole) {
        if (!m_styles)
            return {};
        // Tested before deleted, so a row that is both added and deleted gets the added colour.
        if (r.added)
            return QColor(64, 255, 255);
        if (r.deleted)
            return QColor(224, 224, 224);
        return {};
    }
    if (role == Qt::ToolTipRole)
        return m_tips ? QVariant(columnTip(c, m_worked)) : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (c) {
    case PrefixColumn:
        return r.prefix;
    case DxccColumn:
        return r.dxcc;
    case ConfirmedColumn:
        return r.confirmed;
    case CallColumn:
        return r.call;
    case WorkedDateColumn:
        return GridDateText(r.wrkDate);
    case BandColumn:
        // Tested before the conversion, because toInt() would show a missing band as 0.
        if (r.band.isNull())
            return {};
        // A stored 1000 shows as "SAT", other values as their number: 20 shows as 20. Sorting uses
        // the stored value, so SAT rows sort as 1000.
        return r.band.toInt() == 1000 ? QVariant(QStringLiteral("SAT")) : QVariant(r.band.toInt());
    case ModeColumn:
        return r.mode;
    case SubDateColumn:
        return GridDateText(r.subDate);
    case ChkDateColumn:
        return GridDateText(r.chkDate);
    case EntityNameColumn:
        return r.country;
    }
    return {};
}

QVariant EntityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_captions.size())
        return m_captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool EntityTableModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_captions.size() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_captions[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

// Ticks and the two dates can be changed; setData accepts the same columns, so the two must be
// kept in step.
Qt::ItemFlags EntityTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (IsCheckColumn(index.column()))
        f |= Qt::ItemIsUserCheckable;
    if (IsDateEditColumn(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool EntityTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int c = index.column();
    // A copy, so a refused or failed edit leaves the model's row as it was.
    EntityRow r = entityRow(index.row());
    if (role == Qt::CheckStateRole && IsCheckColumn(c)) {
        const bool on = value.toInt() == Qt::Checked;
        // Multi needs no chosen call, unlike Sub and Chk below. Ticking it copies the row's call
        // into dupeCall, and unticking it empties that again.
        if (c == MultiColumn) {
            emit selectionsChanged();
            r.multiQso = on;
            r.dupeCall = on ? r.call : QString();
            return writeOne(index.row(), r);
        }
        // A card is only submitted or checked for a chosen contact; a
        // refused tick leaves nothing to save.
        if (r.call.isEmpty())
            return false;
        emit selectionsChanged();
        const QVariant remembered = c == SubColumn ? m_submitDate : m_checkDate;
        // Ticking sets the remembered date of that column, or today if there is none; unticking
        // removes the date. With a remembered submit date of 5 March, a Sub tick on 9 March stores
        // 5 March.
        const QVariant date =
            on ? (remembered.isNull() ? StoredDate(today()) : remembered) : QVariant();
        if (c == SubColumn) {
            r.sub = on;
            r.subDate = date;
        } else {
            r.chk = on;
            r.chkDate = date;
        }
        return writeOne(index.row(), r);
    }
    if (role == Qt::EditRole && IsDateEditColumn(c)) {
        // Without a chosen contact the edit is refused silently; a date that cannot be read gives
        // a warning.
        if (r.call.isEmpty())
            return false;
        emit selectionsChanged();
        const QDate d = ParseGridDate(value.toString());
        if (!d.isValid()) {
            emit warning(QStringLiteral("Invalid date found."));
            return false;
        }
        const QVariant stored = StoredDate(d);
        if (c == SubDateColumn) {
            r.subDate = stored;
            // A typed date becomes the one used for later ticks in the same column. Submit and
            // check dates are remembered apart, and typing a date does not set the tick itself.
            m_submitDate = stored;
        } else {
            r.chkDate = stored;
            m_checkDate = stored;
        }
        return writeOne(index.row(), r);
    }
    return false;
}

} // namespace velorin::awards
