/*
 * Builds and runs the SQL statement that prints a log, and turns the stored values into report
 * text. BuildPrintedLogQuery() settles the columns, conditions, QSO range and order, and leaves
 * the statement with its binds in a PrintedLogQuery. ReadPrintedRows() then runs that object and
 * formats the values, and PrintedHeadings() gives the headings. The three must agree on the select
 * order: printed columns, then the comment if there is one, then the contact's id. Nothing is kept
 * between calls apart from the PrintedLogQuery handed along.
 */
#include "main/designers/log/printedlogquery.h"

#include "main/core/dbconnection.h"
#include "main/core/frequency.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/grid/logquery.h"

#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin::designers::log {

namespace {

QStringList MainLogColumnNames(const QSqlDatabase &db)
{
    return FieldNames(db.record(QStringLiteral("MainLog")));
}

// Values bind by position, so `binds` must list them in the order of the question marks. On
// failure the reason stays in `q`, where ReadPrintedRows() picks it up.
bool Exec(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : binds)
        q.addBindValue(v);
    return q.exec();
}

// The fields that some contact of any log fills. One pass over the logbook:
// each row gives a mask of the fields it fills, DISTINCT hands out each new
// mask as it is met, and reading stops once every field was seen filled.
QSet<QString> UsedFields(const QSqlDatabase &db, const QStringList &fields)
{
    QSet<QString> used;
    constexpr int kBits = 62; // a mask is one signed 64-bit value
    // Fields go through in groups of at most 62, one query a group: 70 fields take two, with 62
    // and 8 bits. With no fields the loop never starts and the logbook is not read.
    for (qsizetype from = 0; from < fields.size(); from += kBits) {
        const QStringList part = fields.mid(from, kBits);
        QStringList bits, filled;
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QString column = MainLogColumnSql(part[i]);
            bits << QStringLiteral("((ifnull(length(%1), 0) > 0) << %2)").arg(column).arg(i);
            // A cheap first sieve: rows that fill none of the fields go by.
            filled << column + QStringLiteral(" <> ''");
        }
        // With three fields `all` is 7. Rows giving the masks 1 and 5 bring `seen` to 5, so the
        // first and third field count as used.
        const quint64 all = (quint64(1) << part.size()) - 1;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        quint64 seen = 0;
        if (Exec(q,
                 QStringLiteral("SELECT DISTINCT ") + bits.join(QLatin1String(" | ")) +
                     QStringLiteral(" FROM MainLog WHERE ") + filled.join(QLatin1String(" OR ")),
                 {}))
            while (seen != all && q.next())
                seen |= quint64(q.value(0).toLongLong());
        for (qsizetype i = 0; i < part.size(); ++i)
            if (seen & (quint64(1) << i))
                used.insert(part[i]);
    }
    return used;
}

SortOrder OrderOf(const PrintedLogInputs &in, const QStringList &columns)
{
    switch (in.order) {
    case ReportOrder::Call:
        return {SortKey{QStringLiteral("call")}, SortKey{QStringLiteral("time_start")}};
    case ReportOrder::DateTime:
        return {SortKey{QStringLiteral("time_start")}};
    case ReportOrder::LogWindow:
        return ParseSortOrder(in.logGridOrder, columns);
    case ReportOrder::AsEntered:
        break;
    }
    return {};
}

// The sort keys (then the id) of the contacts at `count` positions from
// `position` of the current log in report order; fewer at its end.
QList<QVariantList> KeysFrom(const QSqlDatabase &db, const SortOrder &order, const QString &logName,
                             qint32 position, int count = 1)
{
    QStringList exprs;
    for (const SortKey &k : order)
        exprs << SortKeyExpression(k);
    exprs << QStringLiteral("MainLog.id");
    QSqlQuery q(db);
    QList<QVariantList> rows;
    // Positions count from 1 while OFFSET counts from 0. In call order, position 5 with a count of
    // 2 skips four contacts and gives the call, start time and id of the fifth and sixth.
    if (!Exec(q,
              QStringLiteral(
                  "SELECT %1 FROM MainLog WHERE MainLog.log_name = ? COLLATE NOCASE ORDER BY %2 "
                  "LIMIT ? OFFSET ?")
                  .arg(exprs.join(QStringLiteral(", ")), OrderByClause(order)),
              {logName, count, position - 1}))
        return rows;
    while (q.next()) {
        QVariantList keys;
        for (int i = 0; i < exprs.size(); ++i)
            keys << q.value(i);
        rows << keys;
    }
    return rows;
}

QVariantList KeysAt(const QSqlDatabase &db, const SortOrder &order, const QString &logName,
                    qint32 position)
{
    const QList<QVariantList> rows = KeysFrom(db, order, logName, position);
    return rows.isEmpty() ? QVariantList() : rows.first();
}

// The stored form "2026-12-17T14:05:09Z", read without a date object: the
// printed log writes thousands of these.
bool IsPlainStoredTime(const QString &t)
{
    if (t.size() != 20 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-') ||
        t[10] != QLatin1Char('T') || t[13] != QLatin1Char(':') || t[19] != QLatin1Char('Z'))
        return false;
    for (const int i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15})
        if (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9'))
            return false;
    // The month needs a range test because PrintedValue() uses it as an index into twelve names.
    const int month = t.mid(5, 2).toInt();
    return month >= 1 && month <= 12;
}

QString PrintedValue(const QVariant &v, LogValueKind kind)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The quick path cuts the text by position: 2026-12-17T14:05:09Z prints as 1405 for a time and
    // 17-Dec-26 for a date. Other forms fall through to the date parser below.
    if ((kind == LogValueKind::Time || kind == LogValueKind::Date) && !v.isNull()) {
        const QString t = v.toString();
        if (IsPlainStoredTime(t)) {
            if (kind == LogValueKind::Time)
                return t.mid(11, 2) + t.mid(14, 2);
            return t.mid(8, 2) + QLatin1Char('-') + QLatin1String(months[t.mid(5, 2).toInt() - 1]) +
                   QLatin1Char('-') + t.mid(2, 2);
        }
    }
    // Null never reaches the parsing below: a frequency prints as unk, and other kinds print as
    // nothing.
    if (v.isNull())
        return kind == LogValueKind::Frequency ? QStringLiteral("unk") : QString();
    switch (kind) {
    case LogValueKind::Text:
        break;
    case LogValueKind::Frequency:
        if (v.typeId() == QMetaType::QString)
            return FrequencyText(v.toString());
        // A stored number beyond a frequency's range is no frequency.
        if (const std::optional<RadioFrequency> f = StoredFrequency10Hz(v))
            return FrequencyText(QString::number(*f));
        return QStringLiteral("unk");
    case LogValueKind::Time: {
        const QDateTime t = ParseMainLogDateTime(v.toString());
        return t.isValid() ? t.toString(QStringLiteral("HHmm")) : QString();
    }
    case LogValueKind::Date: {
        const QDateTime t = ParseMainLogDateTime(v.toString());
        return t.isValid() ? QLocale::c().toString(t.date(), QStringLiteral("dd-MMM-yy"))
                           : v.toString();
    }
    }
    // Twelve significant digits hide binary rounding noise: a stored 0.1 + 0.2 prints as 0.3.
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        return QString::number(d, 'g', 12);
    }
    return v.toString();
}

} // namespace

// Returns early, with empty SQL, for a log without contacts. After that, conditions go into
// `where` and their values into `binds` side by side, so a new condition must add both at the same
// point or later values land on the wrong question mark.
PrintedLogQuery BuildPrintedLogQuery(const QSqlDatabase &db, const PrintedLogInputs &in)
{
    PrintedLogQuery out;
    {
        QSqlQuery q(db);
        out.noContacts =
            !Exec(q,
                  QStringLiteral("SELECT 1 FROM MainLog WHERE log_name = ? COLLATE NOCASE LIMIT 1"),
                  {in.logName}) ||
            !q.next();
    }
    if (out.noContacts)
        return out;
    // Counting a big log costs more than the rest: only where it is needed.
    const auto count = [&db, &in, &out] {
        if (out.qsoCount > 0)
            return out.qsoCount;
        QSqlQuery q(db);
        if (Exec(q,
                 QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE"),
                 {in.logName}) &&
            q.next())
            out.qsoCount = q.value(0).toInt();
        return out.qsoCount;
    };
    const QStringList columns = MainLogColumnNames(db);

    QList<const PrintedColumn *> chosen;
    QStringList mayBeEmpty;
    for (const LogColumn &row : in.columns) {
        if (!row.chosen)
            continue;
        const PrintedColumn *c = PrintedColumnFor(row.caption);
        // A caption with no printed column, or whose field MainLog lacks, is passed over;
        // selecting a missing column would fail the whole statement.
        if (!c || KnownColumn(c->field, columns).isEmpty())
            continue;
        chosen << c;
        if (c->leftOutWhenEmpty && !in.emptyColumns && !mayBeEmpty.contains(c->field))
            mayBeEmpty << c->field;
    }
    const QSet<QString> used = UsedFields(db, mayBeEmpty);
    QStringList select;
    for (const PrintedColumn *c : std::as_const(chosen)) {
        if (mayBeEmpty.contains(c->field) && !used.contains(c->field))
            continue;
        out.printed << *c;
        select << MainLogColumnSql(c->field);
    }
    if (in.comments && !KnownColumn(QStringLiteral("comment"), columns).isEmpty()) {
        out.commentColumn = true;
        select << QStringLiteral("MainLog.comment");
    }
    // Always last: ReadPrintedRows() finds the id by counting past the printed columns and the
    // comment.
    select << QStringLiteral("MainLog.id");

    QStringList where;
    QVariantList binds;
    if (in.designerMode || !in.allLogs) {
        where << QStringLiteral("MainLog.log_name = ? COLLATE NOCASE");
        binds << in.logName;
    }
    if (in.filterActive && !in.filterSql.trimmed().isEmpty()) {
        where << QLatin1Char('(') + in.filterSql + QLatin1Char(')');
        binds << in.filterValues;
    }

    const SortOrder order = OrderOf(in, columns);
    out.first = in.first;
    out.last = in.last;
    if (in.designerMode) {
        out.first = 1;
        out.last = count();
    }
    qint32 cap = 0;
    // Positions 5 to 10 take the keys of contact 5 as the lower end and, by reading two rows from
    // 10, those of contact 10 as the upper end. If contact 10 is the log's last, one row comes
    // back and no upper end is set. A range over the whole log sets no bounds, and rangeApplied
    // stays false.
    if (!in.useSelection && !in.designerMode && out.first > 0 && out.last > 0 &&
        out.first <= out.last) {
        // The contacts at positions first to last of the current log.
        QVariantList firstKeys, lastKeys;
        if (out.first > 1) {
            firstKeys = KeysAt(db, order, in.logName, out.first);
            // A start past the end moves back to the last contact: 12 in a log of 10 becomes 10.
            if (firstKeys.isEmpty()) {
                out.first = count();
                firstKeys = KeysAt(db, order, in.logName, out.first);
            }
        }
        // An upper bound only when a contact follows the last one.
        if (const QList<QVariantList> ends = KeysFrom(db, order, in.logName, out.last, 2);
            ends.size() == 2)
            lastKeys = ends.first();
        if (!firstKeys.isEmpty() || !lastKeys.isEmpty()) {
            // The leading key's plain bounds, implied by the exact ones, let
            // the logbook use an index.
            const bool byId = order.isEmpty();
            const bool descending = !byId && order.first().dir == SortKey::Dir::Desc;
            const QString lead =
                byId ? QStringLiteral("MainLog.id") : SortKeyExpression(order.first());
            // In descending order the first contact has the highest leading key, so the two ends
            // swap roles.
            const QVariantList &lowKeys = descending ? lastKeys : firstKeys;
            const QVariantList &highKeys = descending ? firstKeys : lastKeys;
            // A null key gets no plain bound: comparing with NULL is never true in SQL and would
            // drop every row.
            if (!lowKeys.isEmpty() && !lowKeys.first().isNull()) {
                where << lead + QStringLiteral(" >= ?");
                binds << lowKeys.first();
            }
            if (!highKeys.isEmpty() && !highKeys.first().isNull()) {
                where << lead + QStringLiteral(" <= ?");
                binds << highKeys.first();
            }
            // The negation keeps the end contacts themselves, and since the keys finish with the
            // id, equal calls or times on either side of an end are still told apart.
            if (!firstKeys.isEmpty())
                where << QStringLiteral("NOT (") + RowsBeforePredicate(order, firstKeys, binds) +
                             QLatin1Char(')');
            if (!lastKeys.isEmpty())
                where << QStringLiteral("NOT (") +
                             RowsBeforePredicate(order, lastKeys, binds, true) + QLatin1Char(')');
            out.rangeApplied = true;
            cap = out.last - out.first + 1;
        }
    }
    // Without a filter the bounds are exact by themselves, so the cap applies only with one:
    // positions 5 to 10 then give LIMIT 6.
    if (!in.filterActive || in.filterSql.trimmed().isEmpty())
        cap = 0;

    out.sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM ") +
              (in.useSelection ? QStringLiteral("MainLog JOIN LogTemp ON LogTemp.id = MainLog.id")
                               : QStringLiteral("MainLog"));
    if (!where.isEmpty())
        out.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    out.sql += QStringLiteral(" ORDER BY ") + OrderByClause(order);
    if (cap > 0)
        out.sql += QStringLiteral(" LIMIT ") + QString::number(cap);
    out.binds = binds;
    return out;
}

// An empty list can mean empty SQL, no matching contacts or a failure; only a failure writes
// `error`.
QList<PrintedRow> ReadPrintedRows(const QSqlDatabase &db, const PrintedLogQuery &pq, int limit,
                                  bool *more, QString *error)
{
    QList<PrintedRow> rows;
    if (more)
        *more = false;
    if (pq.sql.isEmpty())
        return rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!Exec(q, pq.sql, pq.binds)) {
        if (error)
            *error = q.lastError().text();
        return rows;
    }
    const int n = int(pq.printed.size());
    while (q.next()) {
        // The test runs after next() has found a further row, so `more` is set only when one
        // exists. With a limit of 50 and 51 rows, the last is read but not returned.
        if (limit > 0 && rows.size() >= limit) {
            if (more)
                *more = true;
            break;
        }
        PrintedRow r;
        r.values.reserve(n + 1);
        for (int i = 0; i < n; ++i)
            r.values << PrintedValue(q.value(i), pq.printed[i].kind);
        if (pq.commentColumn)
            r.values << q.value(n).toString();
        // With five printed columns and a comment, the comment is value 5 and the id value 6.
        r.id = q.value(n + (pq.commentColumn ? 1 : 0)).toLongLong();
        rows << r;
    }
    return rows;
}

// Must keep the order of PrintedRow::values, with the comment last, or headings stand over the
// wrong values.
QStringList PrintedHeadings(const PrintedLogQuery &q)
{
    QStringList h;
    for (const PrintedColumn &c : q.printed)
        h << c.heading;
    if (q.commentColumn)
        h << QStringLiteral("COMMENT");
    return h;
}

} // namespace velorin::designers::log
