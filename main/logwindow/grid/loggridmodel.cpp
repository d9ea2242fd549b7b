#include "main/logwindow/grid/loggridmodel.h"

#include "main/core/frequency.h"
#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace velorin {

namespace {

QDateTime Shifted(const QVariant &v, const GridDisplay &d)
{
    QDateTime t = ParseMainLogDateTime(v.toString());
    if (t.isValid() && d.useLocalTime)
        t = t.addSecs(qint64(d.utcOffsetHours * 3600));
    return t;
}

void Bind(QSqlQuery &q, const QVariantList &binds)
{
    for (const QVariant &v : binds)
        q.addBindValue(v);
}

} // namespace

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

QString GridCellText(const GridColumn &c, const QVariantMap &row, const GridDisplay &d)
{
    const QString &cap = c.caption;
    if (c.field.isEmpty()) {
        if (cap == QLatin1String("Photo"))
            return row.value(QStringLiteral("image")).toString().size() > 10 ? QStringLiteral("-1")
                                                                             : QStringLiteral("0");
        const bool end = cap == QLatin1String("Date End") || cap == QLatin1String("Time End");
        if (!end && cap != QLatin1String("Date") && cap != QLatin1String("Time"))
            return {};
        const QDateTime t =
            Shifted(row.value(end ? QStringLiteral("time_end") : QStringLiteral("time_start")), d);
        if (!t.isValid())
            return {};
        if (cap.startsWith(QLatin1String("Date")))
            return FormatDateByStyle(t.date(), d.dateStyle, QLocale::c());
        return t.toString(QStringLiteral("HHmm"));
    }
    const QVariant v = row.value(c.field.toLower());
    if (v.isNull())
        return {};
    if (c.field == QLatin1String("rx_frequency") || c.field == QLatin1String("tx_frequency")) {
        QString text = v.toString();
        text.remove(QLatin1Char('.'));
        bool ok = false;
        const double n = text.toDouble(&ok);
        // Letters stay as they are: the row shows what it holds.
        return ok ? FormatFrequency(RadioFrequency(qRound64(n)), d.frequencyStyle) : v.toString();
    }
    return v.toString();
}

LogGridModel::LogGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_columns = DefaultGridColumns();
}

void LogGridModel::setColumns(const QList<GridColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_windows.clear();
    m_recent.clear();
    m_fields = fetchedFields();
    endResetModel();
}

void LogGridModel::setDisplay(const GridDisplay &d)
{
    m_display = d;
    if (m_count > 0)
        emit dataChanged(index(0, 0), index(m_count - 1, columnCount() - 1));
}

QStringList LogGridModel::fetchedFields() const
{
    QStringList f{QStringLiteral("id"), QStringLiteral("time_start"), QStringLiteral("time_end"),
                  QStringLiteral("image")};
    for (const GridColumn &c : m_columns)
        if (!c.field.isEmpty() && !f.contains(c.field, Qt::CaseInsensitive))
            f << c.field;
    return f;
}

bool LogGridModel::setQuery(const QString &logbookPath, const BuiltQuery &query)
{
    beginResetModel();
    m_path = logbookPath;
    m_query = query;
    m_windows.clear();
    m_recent.clear();
    m_fields = fetchedFields();
    m_fieldIndex.clear();
    for (int i = 0; i < m_fields.size(); ++i)
        m_fieldIndex.insert(m_fields.at(i).toLower(), i);
    m_count = 0;
    m_error.clear();
    {
        DbConnection c(m_path);
        QSqlQuery q(c.db());
        if (!c.isOpen()) {
            m_error = c.errorText();
        } else if (q.prepare(m_query.countSql()) && (Bind(q, m_query.binds), q.exec()) &&
                   q.next()) {
            m_count = q.value(0).toInt();
        } else {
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
    return setQuery(m_path, m_query);
}

void LogGridModel::clear()
{
    beginResetModel();
    m_path.clear();
    m_query = {};
    m_count = 0;
    m_windows.clear();
    m_recent.clear();
    endResetModel();
}

int LogGridModel::heldRows() const
{
    int n = 0;
    for (const auto &w : m_windows)
        n += int(w.size());
    return n;
}

bool LogGridModel::loadWindow(int window) const
{
    const int start = window * WindowRows;
    const int n = std::min(WindowRows, m_count - start);
    if (n <= 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    // Rows past the middle are read from the far end, so no read walks
    // more than half the result.
    const bool fromEnd = start > m_count / 2;
    const int offset = fromEnd ? m_count - (start + n) : start;
    QStringList cols;
    for (const QString &f : m_fields)
        cols << MainLogColumnSql(f);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT ? OFFSET ?")
                            .arg(cols.join(QStringLiteral(", ")), m_query.from, m_query.where,
                                 OrderByClause(m_query.order, fromEnd));
    QVector<Row> rows;
    rows.reserve(n);
    {
        DbConnection c(m_path);
        QSqlQuery q(c.db());
        q.setForwardOnly(true);
        if (!c.isOpen() || !q.prepare(sql))
            return false;
        Bind(q, m_query.binds);
        q.addBindValue(n);
        q.addBindValue(offset);
        if (!q.exec())
            return false;
        while (q.next()) {
            Row r(m_fields.size());
            for (int i = 0; i < m_fields.size(); ++i)
                r[i] = q.value(i);
            rows << r;
        }
    }
    if (fromEnd)
        std::reverse(rows.begin(), rows.end());
    m_windows.insert(window, rows);
    m_recent.removeAll(window);
    m_recent << window;
    while (m_recent.size() > HeldWindows)
        m_windows.remove(m_recent.takeFirst());
    ++m_fetches;
    m_longestFetchMs = std::max(m_longestFetchMs, clock.nsecsElapsed() / 1e6);
    return true;
}

const LogGridModel::Row *LogGridModel::rowAt(int row) const
{
    if (row < 0 || row >= m_count)
        return nullptr;
    const int window = row / WindowRows;
    if (!m_windows.contains(window) && !loadWindow(window))
        return nullptr;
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
    for (int i = 0; i < keys.size(); ++i)
        values << q.value(i);
    QVariantList binds = m_query.binds;
    const QString before = RowsBeforePredicate(m_query.order, values, binds);
    QSqlQuery n(c.db());
    n.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (%2) AND %3")
                  .arg(m_query.from, m_query.where, before));
    Bind(n, binds);
    if (!n.exec() || !n.next())
        return -1;
    return n.value(0).toInt();
}

int LogGridModel::lastRowMatching(const QList<QueryCondition> &conditions,
                                  const QStringList &columns) const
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
        DbConnection c(m_path);
        QSqlQuery q(c.db());
        q.prepare(
            QStringLiteral("SELECT MainLog.id FROM %1 WHERE (%2) AND (%3) ORDER BY %4 LIMIT 1")
                .arg(m_query.from, m_query.where, extra.where, OrderByClause(m_query.order, true)));
        Bind(q, m_query.binds);
        Bind(q, extra.binds);
        if (!c.isOpen() || !q.exec() || !q.next())
            return -1;
        id = q.value(0).toLongLong();
    }
    return rowOfId(id);
}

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
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const GridColumn &c = m_columns.at(index.column());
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
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace velorin
