/*
 * Runs a list query, packs each result row into one byte buffer and serves the cells to a table
 * view from there. reload() writes the buffers, and valueAt() and textEquals() decode them, so
 * these three must agree on the byte layout. Two kinds of column number are in play: a value's
 * position in the query, and a column of the grid. reload() maps grid columns to positions once,
 * and data() then uses that map for each cell, while lookups by field name go through position().
 * A reload that fails leaves the former rows and positions in place, because new ones are swapped
 * in only after the whole result was read.
 */
#include "main/spots/manager/spotlistmodel.h"

#include "main/core/griddrag.h"
#include "main/spots/manager/sidepanel.h"

#include <QMimeData>
#include <cstring>
#include <memory>

#include "main/core/sqlitestatement.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/manager/managerlogic.h"

#include <QColor>
#include <QFont>

namespace velorin::spots::manager {

// Takes one byte per channel from the lowest up and ignores higher bits: 255 gives pure red, 65280
// pure green, and 65535 yellow (255, 255, 0).
QColor ColourOfValue(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

SpotListModel::SpotListModel(QObject *parent) : QAbstractTableModel(parent) {}

// The connection lives for this call only. The statement made in the other overload is gone before
// the connection closes.
bool SpotListModel::reload(const QString &spotListPath, const QString &sql,
                           const QVariantList &binds, QString *error)
{
    DbConnection c(spotListPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return false;
    }
    return reload(c.db(), sql, binds, error);
}

bool SpotListModel::reload(QSqlDatabase db, const QString &sql, const QVariantList &binds,
                           QString *error)
{
    // Straight on the SQLite handle: the list is read whole at every batch,
    // and the driver's row cache would copy each value once more.
    SqliteStatement q(db, sql);
    if (!q.isValid()) {
        if (error)
            *error = q.error();
        return false;
    }
    for (int i = 0; i < binds.size(); ++i)
        q.bind(i, binds.at(i));
    // Names are kept in lower case, as position() looks them up. When the query returns the same
    // name twice, the later column replaces the earlier one.
    QHash<QString, int> fields;
    const int columns = q.columnCount();
    for (int i = 0; i < columns; ++i)
        fields.insert(q.columnName(i).toLower(), i);
    // Rows collect in a local list, so a query that breaks off halfway does not touch what the
    // view shows.
    QList<QByteArray> rows;
    rows.reserve(m_rows.size() + 64);
    const qsizetype header = qsizetype(columns) * qsizetype(sizeof(quint32));
    // Each row is passed over twice: first to add up its size, then to fill a buffer allocated
    // once at that size. For an integer, a NULL and the text "K1A", the header takes 12 bytes and
    // the values 9, 1 and 8, which makes 30. The offsets are then 12, 21 and 22.
    while (q.next()) {
        qsizetype size = header;
        for (int i = 0; i < columns; ++i) {
            switch (q.kind(i)) {
            case SqliteStatement::Kind::Null:
                size += 1;
                break;
            case SqliteStatement::Kind::Integer:
            case SqliteStatement::Kind::Real:
                size += 1 + 8;
                break;
            case SqliteStatement::Kind::Text:
                size += 1 + qsizetype(sizeof(quint32)) + q.utf8(i).size();
                break;
            }
        }
        // The buffer can start uninitialized because the second pass writes every byte. A change
        // to the sizes above needs the same change in the writes below, or the copies run past the
        // end or leave stray bytes.
        QByteArray row(size, Qt::Uninitialized);
        char *at = row.data() + header;
        for (int i = 0; i < columns; ++i) {
            // Offsets count from the start of the buffer, header included, so a reader adds one to
            // the row's data pointer without knowing the column count.
            const quint32 offset = quint32(at - row.constData());
            std::memcpy(row.data() + i * sizeof(quint32), &offset, sizeof offset);
            const SqliteStatement::Kind kind = q.kind(i);
            *at++ = char(kind);
            if (kind == SqliteStatement::Kind::Integer) {
                const qint64 v = q.integer(i);
                // Values follow each other without padding and may sit at odd addresses, hence
                // memcpy here and in the readers instead of a cast pointer.
                std::memcpy(at, &v, 8);
                at += 8;
            } else if (kind == SqliteStatement::Kind::Real) {
                const double v = q.real(i);
                std::memcpy(at, &v, 8);
                at += 8;
            } else if (kind == SqliteStatement::Kind::Text) {
                const QByteArrayView text = q.utf8(i);
                const quint32 length = quint32(text.size());
                std::memcpy(at, &length, sizeof length);
                at += sizeof length;
                std::memcpy(at, text.data(), size_t(text.size()));
                at += text.size();
            }
        }
        rows.append(std::move(row));
    }
    // The loop ends both at the last row and on a failed step. Only the error text tells the two
    // apart.
    if (!q.error().isEmpty()) {
        if (error)
            *error = q.error();
        return false;
    }
    // Rows, field names and positions belong to one query and change together inside the reset. A
    // view reading between them would decode a row with another query's positions.
    beginResetModel();
    m_fields = std::move(fields);
    m_columns = columns;
    m_rows = std::move(rows);
    // A grid column whose field the query does not return gets -1, and valueAt() then yields an
    // empty cell. GridColumns() must not list more entries than m_gridPosition holds.
    for (size_t c = 0; c < GridColumns().size(); ++c)
        m_gridPosition[c] = position(QLatin1String(GridColumns()[c].field));
    m_useColor = position(QStringLiteral("usecolor"));
    m_color = position(QStringLiteral("color"));
    m_foreColor = position(QStringLiteral("forecolor"));
    endResetModel();
    return true;
}

int SpotListModel::position(const QString &field) const
{
    const auto it = m_fields.constFind(field.toLower());
    return it == m_fields.cend() ? -1 : *it;
}

// Outside the range the result is an invalid variant, while a stored NULL gives a valid but null
// string. isNull() is true for both.
QVariant SpotListModel::valueAt(int row, int position) const
{
    if (row < 0 || row >= m_rows.size() || position < 0 || position >= m_columns)
        return {};
    const char *data = m_rows.at(row).constData();
    quint32 offset = 0;
    std::memcpy(&offset, data + position * sizeof(quint32), sizeof offset);
    const char *at = data + offset;
    switch (SqliteStatement::Kind(*at++)) {
    case SqliteStatement::Kind::Integer: {
        qint64 v = 0;
        std::memcpy(&v, at, 8);
        return v;
    }
    case SqliteStatement::Kind::Real: {
        double v = 0;
        std::memcpy(&v, at, 8);
        return v;
    }
    case SqliteStatement::Kind::Text: {
        quint32 length = 0;
        std::memcpy(&length, at, sizeof length);
        return QString::fromUtf8(at + sizeof length, qsizetype(length));
    }
    case SqliteStatement::Kind::Null:
        break;
    }
    // As the Qt driver gives a NULL.
    return QVariant(QMetaType::fromType<QString>());
}

// Does no range check of its own: both callers loop over existing rows and rule out a position of
// -1 first. The comparison is by bytes, so letter case and blanks count.
bool SpotListModel::textEquals(int row, int position, QByteArrayView utf8) const
{
    const char *data = m_rows.at(row).constData();
    quint32 offset = 0;
    std::memcpy(&offset, data + position * sizeof(quint32), sizeof offset);
    const char *at = data + offset;
    // A value not stored as text is compared in its text form: the integer 42 equals "42", and a
    // NULL equals an empty text.
    if (SqliteStatement::Kind(*at++) != SqliteStatement::Kind::Text)
        return valueAt(row, position).toString().toUtf8() == utf8;
    quint32 length = 0;
    std::memcpy(&length, at, sizeof length);
    return QByteArrayView(at + sizeof length, qsizetype(length)) == utf8;
}

void SpotListModel::setLinkColumns(bool on)
{
    if (on == m_links)
        return;
    m_links = on;
    // With no rows there is no valid top left index to report.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::FontRole});
}

// Field names and positions stay from the last query. With no rows left, the range checks keep
// them from being used on data.
void SpotListModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// Children of a cell count as none, as Qt expects of a flat table.
int SpotListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SpotListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(GridColumns().size());
}

QVariant SpotListModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    const int at = position(field);
    return at < 0 ? QVariant() : valueAt(row, at);
}

QString SpotListModel::fieldOfColumn(int column) const
{
    if (column < 0 || column >= int(GridColumns().size()))
        return {};
    return QLatin1String(GridColumns()[size_t(column)].field);
}

// Gives a column of the grid, not the position in the query that position() returns for the same
// name.
int SpotListModel::columnOfField(const QString &field) const
{
    for (size_t i = 0; i < GridColumns().size(); ++i)
        if (field.compare(QLatin1String(GridColumns()[i].field), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int SpotListModel::findRow(const QString &field, const QVariant &value) const
{
    const int at = position(field);
    if (at < 0 || !value.isValid())
        return -1;
    // The wanted value is turned into UTF-8 once, before the scan, so a number and its text form
    // find the same row.
    const QByteArray wanted = value.toString().toUtf8();
    for (int r = 0; r < m_rows.size(); ++r)
        if (textEquals(r, at, wanted))
            return r;
    return -1;
}

// Suppose a call stands in row 5 at 1402500 and in row 9 at 702500. Asking for 702500 gives 9,
// while 2100000 or 0 gives 5.
int SpotListModel::findSpot(const QString &call, qint64 frequency) const
{
    const int dx = position(QStringLiteral("dx"));
    if (dx < 0)
        return -1;
    const QByteArray wanted = call.toUtf8();
    int first = -1;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!textEquals(r, dx, wanted))
            continue;
        if (frequency <= 0 || value(r, QStringLiteral("frequency")).toLongLong() == frequency)
            return r;
        // Remembers the call's first row as the fallback and keeps looking for the exact
        // frequency.
        if (first < 0)
            first = r;
    }
    return first;
}

SpotListModel::RowColours SpotListModel::rowColours(int row) const
{
    RowColours out;
    const QVariant use = valueAt(row, m_useColor);
    // A query without the field lands here too, since valueAt() returns a null variant for
    // position -1. The row then keeps the view's own colours.
    if (use.isNull() || use.toInt() == 0)
        return out;
    out.set = true;
    const QVariant back = valueAt(row, m_color);
    const QVariant fore = valueAt(row, m_foreColor);
    bool okBack = false, okFore = false;
    const qint64 b = back.toLongLong(&okBack);
    const qint64 f = fore.toLongLong(&okFore);
    if (back.isNull() || fore.isNull() || !okBack || !okFore) {
        // A rule colour that cannot be read shows black on white.
        out.text = QColor(Qt::black);
        out.background = QColor(Qt::white);
        return out;
    }
    out.text = ColourOfValue(f);
    out.background = ColourOfValue(b);
    return out;
}

QVariant SpotListModel::data(const QModelIndex &index, int role) const
{
    // An empty variant tells the view to use its default for that role.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const int row = index.row();
    switch (role) {
    case Qt::DisplayRole: {
        if (index.column() < 0 || index.column() >= int(GridColumns().size()))
            return {};
        const QLatin1String field(GridColumns()[size_t(index.column())].field);
        const QVariant v = valueAt(row, m_gridPosition[size_t(index.column())]);
        // The flag shows as "Yes" or as a blank cell, never as a number.
        if (field == QLatin1String("keep"))
            return v.toInt() != 0 ? QStringLiteral("Yes") : QString();
        if (field == QLatin1String("from") || field == QLatin1String("note") ||
            field == QLatin1String("dx"))
            return v.toString().trimmed();
        // Other fields keep their stored type, so numbers reach the view as numbers.
        return v;
    }
    case Qt::FontRole: {
        if (!m_links)
            return {};
        const QString field = fieldOfColumn(index.column());
        if (field != QLatin1String("dx") && field != QLatin1String("from"))
            return {};
        QFont f;
        f.setUnderline(true);
        return f;
    }
    case Qt::ForegroundRole: {
        const RowColours c = rowColours(row);
        return c.set ? c.text : QVariant();
    }
    case Qt::BackgroundRole: {
        const RowColours c = rowColours(row);
        return c.set ? c.background : QVariant();
    }
    default:
        return {};
    }
}

QVariant SpotListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < int(GridColumns().size()))
        return QLatin1String(GridColumns()[size_t(section)].caption);
    // Row headers and other roles come from the base class, which numbers the rows from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SpotListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Qt views start a drag only from items that carry this flag.
    if (index.isValid())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList SpotListModel::mimeTypes() const
{
    return {QString::fromLatin1(GridRowMimeType), QStringLiteral("text/plain")};
}

// The dragged spot with what a note's summary takes of it.
QMimeData *SpotListModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    // Only the first index counts: a drag of several cells or rows carries one spot.
    const int row = indexes.first().row();
    DraggedRow d;
    d.source = DraggedRow::Source::Spot;
    d.spotId = value(row, QStringLiteral("id")).toLongLong();
    static const std::pair<const char *, const char *> cells[] = {{"DX Call", "dx"},
                                                                  {"Frequency", "freqstr"},
                                                                  {"Note", "note"},
                                                                  {"Time", "webtime"},
                                                                  {"Date", "webdate"}};
    // A field that is missing or NULL still gets its caption, with an empty text.
    for (const auto &[caption, field] : cells)
        d.cells.insert(QLatin1String(caption), text(row, QLatin1String(field)).trimmed());
    // Takes the text as the grid shows it, so a dragged "keep" cell gives "Yes" and not the stored
    // number.
    d.value = data(indexes.first(), Qt::DisplayRole).toString().trimmed();
    return velorin::GridRowMimeData(d);
}

} // namespace velorin::spots::manager
