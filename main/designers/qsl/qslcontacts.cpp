/*
 * Reads the contacts to print from the logbook and works out their positions and sheet labels.
 * LoadCardContacts has SourceQuery build the SQL and Run execute it, and repeats both without the
 * filter when the filtered pass fails or finds nothing. One sort order, by call, time and id,
 * serves the contact list, the numbered range and CallOrderPosition, so their positions agree only
 * while they share it.
 */
#include "main/designers/qsl/qslcontacts.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin::designers::qsl {

namespace {

// By time, whatever form a start time is stored in.
const QString Order = QStringLiteral(" ORDER BY call, julianday(time_start) ASC, id");

// A column the table lacks reads as a null value, the same as a stored NULL, instead of failing
// the load.
QVariant Column(const QSqlRecord &r, const QSqlQuery &q, const char *name)
{
    const int i = r.indexOf(QLatin1String(name));
    return i < 0 ? QVariant() : q.value(i);
}

CardContact ContactOf(const QSqlQuery &q)
{
    const QSqlRecord r = q.record();
    CardContact c;
    c.id = Column(r, q, "id").toLongLong();
    c.call = Column(r, q, "call");
    c.timeStart = Column(r, q, "time_start");
    c.band = Column(r, q, "band");
    c.rxFrequency = Column(r, q, "rx_frequency");
    c.mode = Column(r, q, "mode");
    c.hisRst = Column(r, q, "his_rst");
    c.qslSent = Column(r, q, "qsl_sent");
    c.transmitter = Column(r, q, "Transmitter");
    c.receiver = Column(r, q, "Receiver");
    c.txPower = Column(r, q, "TX_Power");
    c.txAntenna = Column(r, q, "TX_Antenna");
    c.rxAntenna = Column(r, q, "RX_Antenna");
    c.amplifier = Column(r, q, "Amplifier");
    c.qslNote = Column(r, q, "QSL_Note");
    c.qslManager = Column(r, q, "QSL_Manager");
    c.qslAddress = Column(r, q, "qsl_address");
    return c;
}

struct Query
{
    QString sql;
    QVariantList values;
    qint32 firstQso = 0;
};

// The values are bound by position, so each one must be appended in the order its placeholder
// appears in the finished SQL.
Query SourceQuery(QSqlDatabase db, const ContactSourceRequest &r, bool filtered, QString *error)
{
    Query q;
    q.firstQso = r.firstQso;
    QStringList where;
    const QString table =
        r.useSelection && !r.allLogs ? QStringLiteral("LogTemp") : QStringLiteral("MainLog");
    if (r.useSelection && r.allLogs) {
        // Every copied row, of whatever log.
        q.sql = QStringLiteral("SELECT * FROM LogTemp") + Order;
        return q;
    }
    if (!r.allLogs) {
        where << QStringLiteral("log_name = ? COLLATE NOCASE");
        q.values << r.currentLog;
    }
    if (filtered && !r.filterSql.trimmed().isEmpty()) {
        // The first and last numbers apply to the main log only; a selection is already a chosen
        // set of rows.
        if (!r.useSelection) {
            QSqlQuery count(db);
            count.prepare(
                QStringLiteral("SELECT COUNT(*) FROM MainLog WHERE log_name = ? COLLATE NOCASE"));
            count.addBindValue(r.currentLog);
            // A failed count gives 0, and with it no range condition.
            const qint32 n = count.exec() && count.next() ? count.value(0).toInt() : 0;
            q.firstQso = std::min(r.firstQso, n);
            // The range counts contacts of the whole log before the filter is applied, hence the
            // subquery with its own order. For 11 to 20 of 50 it binds LIMIT 10 OFFSET 10.
            const QsoRange range = EffectiveQsoRange(r.firstQso, r.lastQso, n, true);
            if (range.first > 0) {
                where << QStringLiteral(
                             "id IN (SELECT id FROM MainLog WHERE log_name = ? COLLATE NOCASE") +
                             Order + QStringLiteral(" LIMIT ? OFFSET ?)");
                q.values << r.currentLog << (range.last - range.first + 1) << (range.first - 1);
            }
        }
        where << QStringLiteral("(") + r.filterSql + QStringLiteral(")");
        // The filter text stands in parentheses so that an OR inside it cannot escape the log and
        // range conditions. Its values come last, as its placeholders do.
        q.values << r.filterValues;
    }
    Q_UNUSED(error);
    q.sql = QStringLiteral("SELECT * FROM ") + table +
            (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(" AND ")) + Order;
    return q;
}

// Appends to `out` without emptying it, and writes `error` on failure only, so `error` must not be
// null.
bool Run(QSqlDatabase db, const Query &query, QList<CardContact> &out, QString *error)
{
    QSqlQuery q(db);
    // Rows are read once from first to last, so the driver need not cache them.
    q.setForwardOnly(true);
    if (!q.prepare(query.sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : query.values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        out << ContactOf(q);
    return true;
}

} // namespace

// Numbers are 1-based and inclusive. With 50 contacts, 11 to 80 becomes 11 to 50, while 1 to 50
// covers everything and yields no range.
QsoRange EffectiveQsoRange(qint32 first, qint32 last, qint32 count, bool filtered)
{
    if (!filtered)
        return {};
    if (first > count)
        first = count;
    const bool applies = (last < count || first > 1) && first > 0 && last > 0 && first < count;
    if (!applies || last < first)
        return {};
    return {first, std::min(last, count)};
}

ContactSource LoadCardContacts(const QString &logbookPath, const ContactSourceRequest &request)
{
    ContactSource s;
    s.firstQso = request.firstQso;
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        s.error = c.errorText();
        return s;
    }
    const bool filtered = !request.filterSql.trimmed().isEmpty();
    QString error;
    const Query query = SourceQuery(c.db(), request, filtered, &error);
    s.firstQso = query.firstQso;
    const bool ok = Run(c.db(), query, s.contacts, &error);
    // An empty result without an error also goes on to the fallback when a filter was set.
    if (ok && !s.contacts.isEmpty())
        return s;
    if (!filtered) {
        s.error = error;
        return s;
    }
    // Nothing (or a filter the logbook refuses): without the filter.
    s.contacts.clear();
    // Tells the caller that the contacts are not the filtered ones. The first pass's error is not
    // passed on; `error` is set only if the second pass fails too.
    s.filterDropped = true;
    if (!Run(c.db(), SourceQuery(c.db(), request, false, &error), s.contacts, &error))
        s.error = error;
    return s;
}

// Counts from 1 within the whole log, ignoring filter and range; 0 means the id is not in that
// log.
qint32 CallOrderPosition(const QString &logbookPath, const QString &logName, qint64 id)
{
    qint32 position = 0;
    RunSelect(logbookPath,
              QStringLiteral("SELECT pos FROM (SELECT id, ROW_NUMBER() OVER (") + Order.mid(1) +
                  QStringLiteral(") AS pos FROM MainLog WHERE log_name = ? COLLATE NOCASE) "
                                 "WHERE id = ?"),
              {logName, id}, [&position](QSqlQuery &q) {
                  if (q.next())
                      position = q.value(0).toInt();
              });
    return position;
}

// True only after a successful read, so a logbook that cannot be read is not reported as empty.
bool LogbookWithoutContacts(const QString &logbookPath)
{
    bool any = true;
    const bool read = RunSelect(logbookPath, QStringLiteral("SELECT 1 FROM MainLog LIMIT 1"), {},
                                [&any](QSqlQuery &q) { any = q.next(); });
    return read && !any;
}

// `index` is 0-based. With two cards a sheet, five cards need (5 + 1) / 2 = 3 sheets: index 0 is
// "1A of 3", index 1 "1B of 3" and index 4 "3A of 3".
QString SheetLabel(int index, int count, bool oneCardASheet)
{
    const int i = index + 1;
    if (oneCardASheet)
        return QStringLiteral("%1 of %2").arg(i).arg(count);
    const int sheets = (count + 1) / 2;
    if (i % 2 == 1)
        return QStringLiteral("%1A of %2").arg(i / 2 + 1).arg(sheets);
    return QStringLiteral("%1B of %2").arg(i / 2).arg(sheets);
}

} // namespace velorin::designers::qsl
