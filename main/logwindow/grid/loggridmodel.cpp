/*
 * Feeds a table view with the rows of a logbook query without holding them all. setQuery stores
 * the query and counts its result; rows are then read in windows of WindowRows. Painting goes
 * through data(), which asks requestWindow for a missing window and leaves the cell empty until a
 * background read arrives, while idAt, value and rowValues read it on the spot through rowAt. Both
 * ways end in keepWindow, which drops the windows used longest ago. m_generation ties a background
 * read to the state it was started in, so a late answer is not stored. Typed cells are written by
 * setData, which also forgets the window they lie in.
 */
#include "main/logwindow/grid/loggridmodel.h"

#include "main/core/frequency.h"
#include "main/core/radiofrequency.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace velorin {

namespace {

// Values go in by position, so their order must be that of the question marks in the statement.
// Callers that bind more of their own do so after this call.
void Bind(QSqlQuery &q, const QVariantList &binds)
{
    for (const QVariant &v : binds)
        q.addBindValue(v);
}

// A count, or nothing when it cannot be read.
std::optional<qint64> CountOf(QSqlDatabase db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return std::nullopt;
    Bind(q, binds);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

// A whole log is most often most of the logbook: its rows are then counted
// as the logbook's (which SQLite keeps cheaply) less the other logs' rows,
// each side read from the log index only up to half the logbook.
std::optional<qint64> WholeLogCount(QSqlDatabase db, const BuiltQuery &query)
{
    // The shortcut holds only when the log name is the sole condition, so the text is compared to
    // the letter. Any other query gives nothing here and setQuery runs its ordinary count.
    if (query.from != QLatin1String("MainLog") ||
        query.where != QLatin1String("MainLog.log_name = ? COLLATE NOCASE") ||
        query.binds.size() != 1)
        return std::nullopt;
    const std::optional<qint64> total =
        CountOf(db, QStringLiteral("SELECT COUNT(*) FROM MainLog"), {});
    if (!total)
        return std::nullopt;
    // With 1000 rows in the logbook half is 501. If the first side finds 300 rows, the next one
    // reads at most 201; once the others reach 501 the log can hold no more than 499. An empty
    // logbook gives half = 1 and the answer 0.
    const qint64 half = *total / 2 + 1;
    qint64 others = 0;
    // Together the three sides hold every row outside the log. NULL names need their own side
    // because they are neither smaller nor greater than a value.
    for (const char *side : {"MainLog.log_name < ? COLLATE NOCASE",
                             "MainLog.log_name > ? COLLATE NOCASE", "MainLog.log_name IS NULL"}) {
        // The NULL side has no placeholder, so it must get no value to bind.
        const bool bound = !QByteArray(side).endsWith("NULL");
        // The limit stays at least 1, since the loop has returned by the time others reaches half.
        const std::optional<qint64> n =
            CountOf(db,
                    QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM MainLog WHERE %1 LIMIT %2)")
                        .arg(QLatin1String(side))
                        .arg(half - others),
                    bound ? query.binds : QVariantList{});
        if (!n)
            return std::nullopt;
        others += *n;
        if (others >= half)
            return std::nullopt; // the log is the smaller part: counted directly
    }
    return *total - others;
}

} // namespace

// Columns with an empty field are told apart by caption alone in GridCellText, so "Date", "Time",
// "Date End", "Time End" and "Photo" must keep these spellings there and here.
QList<GridColumn> DefaultGridColumns()
{
    return {{"Date", ""},
            {"Time", ""},
            {"Call", "call"},
            {"Band", "band"},
            {"Mode", "mode"},
            {"Frequency R", "rx_frequency"},
            {"Frequency T", "tx_frequency"},
            {"RST-S", "his_rst"},
            {"RST-R", "my_rst"},
            {"Name", "his_name"},
            {"Country", "country"},
            {"State", "state"},
            {"DXCC Num", "dxcc"},
            {"CQ Zone", "cqzone"},
            {"ITU Zone", "ituzone"},
            {"QSL-S", "qsl_sent"},
            {"QSL-R", "qsl_received"},
            {"Date End", ""},
            {"Time End", ""},
            {"Comment", "comment"},
            {"Photo", ""},
            {"YL", "YL"}};
}

// Expects the row's keys in lower case, as rowValues makes them. A column without a field whose
// caption is not one of the computed ones gives empty text.
QString GridCellText(const GridColumn &c, const QVariantMap &row, const GridDisplay &d)
{
    const QString &cap = c.caption;
    if (c.field.isEmpty()) {
        // The text's length decides: an image value of 11 characters gives "-1", one of 10 or none
        // at all gives "0".
        if (cap == QLatin1String("Photo"))
            return row.value(QStringLiteral("image")).toString().size() > 10 ? QStringLiteral("-1")
                                                                             : QStringLiteral("0");
        const bool end = cap == QLatin1String("Date End") || cap == QLatin1String("Time End");
        if (!end && cap != QLatin1String("Date") && cap != QLatin1String("Time"))
            return {};
        const ShownContactTime t = ShowContactTime(
            row.value(end ? QStringLiteral("time_end") : QStringLiteral("time_start")).toString(),
            d.dateStyle, d.useLocalTime, d.utcOffsetHours);
        // An end stored as the zero date of older logbooks is no end time.
        if (end && t.day.isValid() && t.day <= QDate(1899, 12, 31))
            return {};
        // Covers both "Date" and "Date End"; the two time captions take the other part.
        return cap.startsWith(QLatin1String("Date")) ? t.date : t.time;
    }
    // Fields may be spelled with capitals: "YL" is looked up as "yl".
    const QVariant v = row.value(c.field.toLower());
    if (v.isNull())
        return {};
    // Dots count as grouping, not as a decimal point: "1.402.500" is read as 1402500 and then
    // formatted in the chosen style.
    if (c.field == QLatin1String("rx_frequency") || c.field == QLatin1String("tx_frequency")) {
        QString text = v.toString();
        text.remove(QLatin1Char('.'));
        bool ok = false;
        const double n = text.toDouble(&ok);
        // Letters stay as they are ("inf" and "nan" too): the row shows what it holds.
        return ok && std::isfinite(n)
                   ? FormatFrequency(RadioFrequency(qRound64(n)), d.frequencyStyle)
                   : v.toString();
    }
    return v.toString();
}

LogGridModel::LogGridModel(QObject *parent, WriteCheck *check)
    : QAbstractTableModel(parent), m_check(check)
{
    m_columns = DefaultGridColumns();
}

void LogGridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // Held rows are laid out by the old field list, so they cannot outlive it. The query and its
    // row count stay, since columns do not change which contacts are listed.
    m_windows.clear();
    m_recent.clear();
    m_fields = fetchedFields();
    endResetModel();
}

void LogGridModel::setDisplay(const GridDisplay &d)
{
    // Rows are held as raw values and formatted on each call, so a repaint is enough and nothing
    // is read again.
    m_display = d;
    if (m_count > 0)
        emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1));
}

// The id must stay first because idAt reads position 0. Both times and the image are fetched even
// when no column names them, as the computed columns are made from them. The case-insensitive test
// keeps a field such as "Time_Start" from being fetched twice.
QStringList LogGridModel::fetchedFields() const
{
    QStringList f{QStringLiteral("id"), QStringLiteral("time_start"), QStringLiteral("time_end"),
                  QStringLiteral("image")};
    for (const GridColumn &c : m_columns)
        if (!c.field.isEmpty() && !f.contains(c.field, Qt::CaseInsensitive))
            f << c.field;
    return f;
}

// Leaves the model with a count of 0 and the reason in m_error when the logbook cannot be opened
// or the count fails. Windows are dropped because their numbers are positions in the former
// result.
bool LogGridModel::setQuery(const QString &logbookPath, const BuiltQuery &query)
{
    beginResetModel();
    m_path = logbookPath;
    m_query = query;
    // A background read still running carries the former number, so its handler in requestWindow
    // throws its rows away instead of storing them under this query.
    ++m_generation;
    m_windows.clear();
    m_recent.clear();
    m_fields = fetchedFields();
    m_fieldIndex.clear();
    // Keys are lower case to match value(), which lowers the column name it is asked for.
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields.at(i).toLower(), i);
    m_count = 0;
    m_error.clear();
    {
        // The inner block ends the statement and the connection before endResetModel, after which
        // views ask for rows again.
        DbConnection c(m_path);
        QSqlQuery q(c.db());
        if (!c.isOpen()) {
            m_error = c.errorText();
        } else if (const std::optional<qint64> n = WholeLogCount(c.db(), m_query)) {
            m_count = int(*n);
        } else if (q.prepare(m_query.countSql()) && (Bind(q, m_query.binds), q.exec()) &&
                   q.next()) {
            m_count = q.value(0).toInt();
        } else {
            // A shortcut that gave nothing is not an error; it only leads to the ordinary count,
            // and this branch takes the reason from that one.
            m_error = q.lastError().text();
        }
    }
    endResetModel();
    return m_error.isEmpty();
}

bool LogGridModel::refresh()
{
    if (m_path.isEmpty())
        return false;
    // The members themselves are the arguments, so setQuery assigns them to themselves. It must
    // not empty m_path or m_query before that.
    return setQuery(m_path, m_query);
}

void LogGridModel::clear()
{
    // The empty path is what hasQuery, refresh and the searches take as having no query. The
    // generation moves on here too, so a read under way cannot fill the cleared model.
    beginResetModel();
    m_path.clear();
    m_query = {};
    ++m_generation;
    m_count = 0;
    m_windows.clear();
    m_recent.clear();
    endResetModel();
}

// Reaches at most 12 windows of 128 rows, 1536 in all; the result's last window may be shorter.
int LogGridModel::heldRows() const
{
    int n = 0;
    for (const auto &w : m_windows)
        n += int(w.size());
    return n;
}

namespace {

// One window of rows, read on its own connection: safe on any thread.
QVector<QVector<QVariant>> FetchWindow(const QString &path, const BuiltQuery &query,
                                       const QStringList &fields, int start, int n, int count,
                                       double *ms)
{
    QElapsedTimer clock;
    clock.start();
    // Rows past the middle are read from the far end, so no read walks
    // more than half the result.
    const bool fromEnd = start > count / 2;
    // With 1000 rows, the window from 768 with 128 rows is read in reverse order at offset 1000 -
    // 896 = 104 and turned round below. This needs the reversed order to be the exact mirror of
    // the forward one.
    const int offset = fromEnd ? count - (start + n) : start;
    QStringList cols;
    for (const QString &f : fields)
        cols << MainLogColumnSql(f);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?")
                            .arg(cols.join(QStringLiteral(", ")), query.from, query.where,
                                 OrderByClause(query.order, fromEnd));
    // Stays empty when the logbook does not open or the statement fails. Callers tell a failed
    // read by comparing the size with n.
    QVector<QVector<QVariant>> rows;
    rows.reserve(n);
    {
        DbConnection c(path);
        QSqlQuery q(c.db());
        // Must be set before the statement runs. Each row is read once, so the driver need not
        // keep those passed.
        q.setForwardOnly(true);
        if (c.isOpen() && q.prepare(sql)) {
            Bind(q, query.binds);
            // Limit and offset come after the query's own values because their placeholders end
            // the statement.
            q.addBindValue(n);
            q.addBindValue(offset);
            if (q.exec())
                while (q.next()) {
                    // Values follow the order of the field list, which is how idAt and rowValues
                    // find them by position.
                    QVector<QVariant> r(fields.size());
                    for (int i = 0; i < fields.size(); ++i)
                        r[i] = q.value(i);
                    rows << r;
                }
        }
    }
    if (fromEnd)
        std::reverse(rows.begin(), rows.end());
    *ms = clock.nsecsElapsed() / 1e6;
    return rows;
}

} // namespace

// Storing a window also makes it the most recently used one, whether it came from a direct or a
// background read.
void LogGridModel::keepWindow(int window, const QVector<Row> &rows, double ms) const
{
    m_windows.insert(window, rows);
    m_recent.removeAll(window);
    m_recent << window;
    // The first entry is the window used longest ago. The one just stored is last, so it is not
    // the one dropped. Both containers lose the same window and stay in step.
    while (m_recent.size() > HeldWindows)
        m_windows.remove(m_recent.takeFirst());
    ++m_fetches;
    m_longestFetchMs = std::max(m_longestFetchMs, ms);
}

// Reads a window at once on the calling thread and reports whether it is now held.
bool LogGridModel::loadWindow(int window) const
{
    const int start = window * WindowRows;
    // With 300 rows, window 2 starts at 256 and holds 44; window 3 would start at 384, which makes
    // n negative and ends the call.
    const int n = std::min(WindowRows, m_count - start);
    if (n <= 0)
        return false;
    double ms = 0;
    const QVector<Row> rows = FetchWindow(m_path, m_query, m_fields, start, n, m_count, &ms);
    // Fewer rows than counted mean a failed read or contacts gone since the count. Nothing is
    // kept, so the next call tries again.
    if (rows.size() != n)
        return false;
    keepWindow(window, rows, ms);
    return true;
}

void LogGridModel::requestWindow(int window) const
{
    // The newest wish first; older wishes that scrolled away are dropped.
    m_wanted.removeAll(window);
    m_wanted << window;
    while (m_wanted.size() > 4)
        m_wanted.removeFirst();
    // One background read runs at a time. The wish stays in m_wanted, and the running read's
    // handler takes up the newest one when it ends.
    if (m_loading >= 0)
        return;
    const int next = m_wanted.takeLast();
    const int start = next * WindowRows;
    const int n = std::min(WindowRows, m_count - start);
    // A new query does not empty m_wanted, so a wish can lie past the end of a now shorter result.
    if (n <= 0)
        return;
    m_loading = next;
    const quint64 generation = m_generation;
    auto *watcher =
        new QFutureWatcher<std::pair<QVector<Row>, double>>(const_cast<LogGridModel *>(this));
    // Connected before setFuture so that even a read that ends at once is noticed. With the model
    // as context the handler runs on the model's thread, where the windows may be changed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, next, generation, n] {
        const auto [rows, ms] = watcher->result();
        watcher->deleteLater();
        // Must be reset before requestWindow is called again below, which would otherwise take a
        // read to be still running.
        m_loading = -1;
        if (generation == m_generation && rows.size() == n) {
            keepWindow(next, rows, ms);
            auto *self = const_cast<LogGridModel *>(this);
            // The cells were painted empty while the read ran, so their rows are announced as
            // changed.
            emit self->dataChanged(index(next * WindowRows, 0),
                                   index(next * WindowRows + n - 1, columnCount() - 1));
        }
        // A wish may have been met meanwhile by a direct read through rowAt.
        while (!m_wanted.isEmpty() && m_windows.contains(m_wanted.last()))
            m_wanted.removeLast();
        if (!m_wanted.isEmpty())
            requestWindow(m_wanted.takeLast());
    });
    // The worker gets copies of all it needs and does not touch the model, whose members can
    // change while it reads.
    watcher->setFuture(QtConcurrent::run(
        [path = m_path, query = m_query, fields = m_fields, start, n, count = m_count] {
            double ms = 0;
            auto rows = FetchWindow(path, query, fields, start, n, count, &ms);
            return std::pair{rows, ms};
        }));
}

// The pointer leads into m_windows and holds only until the windows next change, so callers use it
// at once and do not keep it.
const LogGridModel::Row *LogGridModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const int window = row / WindowRows;
    if (!m_windows.contains(window) && !loadWindow(window))
        return nullptr;
    // Cells of one window are mostly asked for in a run, so the list is touched only when the
    // window changes.
    if (m_recent.isEmpty() || m_recent.last() != window) {
        m_recent.removeAll(window);
        m_recent << window;
    }
    const QVector<Row> &w = m_windows[window];
    const int i = row % WindowRows;
    return i < w.size() ? &w.at(i) : nullptr;
}

qint64 LogGridModel::idAt(int row) const
{
    const Row *r = rowAt(row);
    return r ? r->at(0).toLongLong() : -1;
}

// A row that cannot be read and a column that was not fetched both give an invalid value.
QVariant LogGridModel::value(int row, const QString &column) const
{
    const Row *r = rowAt(row);
    const int i = m_fieldIndex.value(column.toLower(), -1);
    return r && i >= 0 ? r->at(i) : QVariant();
}

QVariantMap LogGridModel::rowValues(int row) const
{
    QVariantMap m;
    const Row *r = rowAt(row);
    if (!r)
        return m;
    for (int i = 0; i < m_fields.size(); ++i)
        m.insert(m_fields.at(i).toLower(), r->at(i));
    return m;
}

QString LogGridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= m_count || column < 0 || column >= m_columns.size())
        return {};
    return GridCellText(m_columns.at(column), rowValues(row), m_display);
}

// Finds a row's position without walking the result: it reads the contact's sort values, then
// counts the rows sorted after or before it. The answer from the end builds on m_count, so it fits
// only while the count is current.
int LogGridModel::rowOfId(qint64 id) const
{
    if (m_path.isEmpty() || id < 0)
        return -1;
    DbConnection c(m_path);
    if (!c.isOpen())
        return -1;
    // The row's own sort values, read inside the result so a row outside it answers -1.
    QStringList keys;
    for (const SortKey &k : m_query.order)
        keys << SortKeyExpression(k);
    keys << QStringLiteral("MainLog.id");
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND MainLog.id = ?")
                  .arg(keys.join(QStringLiteral(", ")), m_query.from, m_query.where));
    Bind(q, m_query.binds);
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return -1;
    QVariantList values;
    // One value for each sort key in order, then the id, which tells apart rows whose sort values
    // are equal.
    for (int i = 0; i < keys.size(); ++i)
        values << q.value(i);
    // Rows after it, counted up to a bound first: the rows an operator
    // lands on are mostly the newest, and those answer at once.
    const auto count = [&](bool after, int limit) {
        // The query's values come first because its condition stands before the position predicate
        // in the statement.
        QVariantList binds = m_query.binds;
        const QString pred = RowsBeforePredicate(m_query.order, values, binds, after);
        QSqlQuery n(c.db());
        const QString rows = QStringLiteral("SELECT 1 FROM %1 WHERE (%2) AND %3")
                                 .arg(m_query.from, m_query.where, pred);
        n.prepare(limit > 0
                      ? QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT %2)").arg(rows).arg(limit)
                      : QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(rows));
        Bind(n, binds);
        return n.exec() && n.next() ? n.value(0).toInt() : -1;
    };
    const int after = count(true, positionProbe);
    // With 1000 rows and 3 after the contact, the answer is 996. A count that reaches the probe
    // may have been cut off by the limit, so the rows before are counted in full instead; a failed
    // count goes that way too.
    if (after >= 0 && after < positionProbe)
        return m_count - 1 - after;
    return count(false, 0);
}

int LogGridModel::lastRowMatching(const QList<QueryCondition> &conditions,
                                  const QStringList &columns) const
{
    return rowMatching(conditions, columns, true);
}

int LogGridModel::firstRowMatching(const QList<QueryCondition> &conditions,
                                   const QStringList &columns) const
{
    return rowMatching(conditions, columns, false);
}

// Looks only inside the grid's own result. Sorting it forward or reversed and taking one row gives
// the first or last match, whose id is then turned into a position.
int LogGridModel::rowMatching(const QList<QueryCondition> &conditions, const QStringList &columns,
                              bool last) const
{
    if (m_path.isEmpty() || conditions.isEmpty() || m_count == 0)
        return -1;
    QueryInputs only;
    only.filter = conditions;
    only.call = QStringLiteral("*");
    // The wildcard form with a filter holds just the conditions.
    const BuiltQuery extra = BuildLogQuery(only, columns);
    qint64 id = -1;
    {
        // The block closes this connection before rowOfId opens its own.
        DbConnection c(m_path);
        QSqlQuery q(c.db());
        // The brackets keep an OR within either condition from reaching into the other. Values are
        // bound in the same order, the query's first.
        q.prepare(
            QStringLiteral("SELECT MainLog.id FROM %1 WHERE (%2) AND (%3) ORDER BY %4 LIMIT 1")
                .arg(m_query.from, m_query.where, extra.where, OrderByClause(m_query.order, last)));
        Bind(q, m_query.binds);
        Bind(q, extra.binds);
        if (!c.isOpen() || !q.exec() || !q.next())
            return -1;
        id = q.value(0).toLongLong();
    }
    return rowOfId(id);
}

Qt::ItemFlags LogGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Computed columns have no field to write to, so they stay read-only.
    if (index.isValid() && !m_columns.at(index.column()).field.isEmpty())
        f |= Qt::ItemIsEditable;
    return f;
}

bool LogGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString field = m_columns.at(index.column()).field;
    const qint64 id = idAt(index.row());
    if (field.isEmpty() || id < 0)
        return false;
    // Emptied text is stored as NULL, not as an empty string. For the frequency columns it also
    // skips the number check, so a frequency can be cleared.
    QVariant stored = value.toString().isEmpty() ? QVariant() : value;
    if (field == QLatin1String("rx_frequency") || field == QLatin1String("tx_frequency")) {
        bool ok = true;
        if (stored.isValid()) {
            // The column holds 10 Hz units of a radio frequency, no more.
            const qint64 units =
                value.toString().remove(QLatin1Char('.')).trimmed().toLongLong(&ok);
            // "1.402.500" is stored as 1402500. Text that is no whole number, or one outside the
            // type's range, is refused before anything is written.
            ok = ok && units >= std::numeric_limits<RadioFrequency>::min() &&
                 units <= std::numeric_limits<RadioFrequency>::max();
            stored = units;
        }
        if (!ok) {
            emit writeFailed(QStringLiteral("\"%1\" is not a frequency.").arg(value.toString()));
            return false;
        }
    }
    // Asked after the conversion, so the check sees the value as it will be stored. Its refusal
    // sends no writeFailed.
    if (m_check && !m_check->mayWrite(field, stored))
        return false;
    {
        DbConnection c(m_path);
        QSqlQuery q(c.db());
        // A column name cannot be bound as a value, so it is quoted into the statement.
        q.prepare(
            QStringLiteral("UPDATE MainLog SET %1 = ? WHERE id = ?").arg(QuoteIdentifier(field)));
        q.addBindValue(stored);
        q.addBindValue(id);
        if (!c.isOpen() || !q.exec()) {
            emit writeFailed(c.isOpen() ? q.lastError().text() : c.errorText());
            return false;
        }
        // Deleted by another program while the grid still listed it.
        if (q.numRowsAffected() < 1) {
            emit writeFailed(QStringLiteral("The contact is no longer in the logbook."));
            return false;
        }
    }
    // The row's window is read again when it is next shown.
    const int window = index.row() / WindowRows;
    m_windows.remove(window);
    m_recent.removeAll(window);
    // A background read begun before the write may hold the old value; the new number keeps it
    // from being stored. Other held windows stay.
    ++m_generation;
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    emit cellWritten();
    return true;
}

// A valid parent means a cell, and cells in a table have no children; columnCount answers
// likewise.
int LogGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int LogGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant LogGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const GridColumn &c = m_columns.at(index.column());
    // An editor gets the stored value rather than the formatted text, and a missing window is read
    // at once for it.
    if (role == Qt::EditRole)
        return c.field.isEmpty() ? QVariant() : value(index.row(), c.field);
    if (role != Qt::DisplayRole && (role != Qt::ToolTipRole || !m_cellTips))
        return {};
    // Painting never waits for the database: a window not held yet is read
    // beside the window and its rows repaint when they arrive.
    const int window = index.row() / WindowRows;
    if (!m_windows.contains(window)) {
        requestWindow(window);
        return {};
    }
    const QString text = GridCellText(c, rowValues(index.row()), m_display);
    if (role == Qt::ToolTipRole)
        return c.caption + QStringLiteral(": ") + text;
    return text;
}

QVariant LogGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return m_columns.at(section).caption;
    }
    // Other roles and the vertical header take Qt's defaults, such as row numbers from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace velorin
