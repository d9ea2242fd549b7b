#include "main/website/logsync.h"

#include "main/core/conversions.h"
#include "main/core/leadingnumber.h"
#include "main/core/logsyncresult.h"
#include "main/core/tracelog.h"
#include "main/logbook/contactinsert.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/website/siteclient.h"
#include "main/website/stationweb/sitetexts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QXmlStreamReader>
#include <cmath>

namespace velorin::website {

namespace {

// The latest start a date column can hold (31 Dec 9999).
constexpr double kLastSecond = 253402300799.0;

enum class Kind { Text, NullText, Hertz, Number };

struct FieldMap
{
    const char *element;
    const char *column;
    Kind kind;
};

// Every element but call, start, end and logname, with its column.
constexpr FieldMap kFields[] = {
    {"mode", "mode", Kind::Text},
    {"band", "band", Kind::Text},
    {"freq", "rx_frequency", Kind::Hertz},
    {"freqsplit", "tx_frequency", Kind::Hertz},
    {"rsts", "his_rst", Kind::NullText},
    {"rstr", "my_rst", Kind::NullText},
    {"qsls", "qsl_sent", Kind::Text},
    {"qslr", "qsl_received", Kind::Text},
    {"qth", "qth", Kind::Text},
    {"name", "his_name", Kind::Text},
    {"note", "comment", Kind::Text},
    {"state", "state", Kind::Text},
    {"dxcc", "dxcc", Kind::Number},
    {"email", "his_email", Kind::Text},
    {"url", "his_url", Kind::Text},
    {"county", "county", Kind::Text},
    {"country", "country", Kind::Text},
    {"cont", "continent", Kind::Text},
    {"grid", "gridsquare", Kind::Text},
    {"iota", "iota", Kind::Text},
    {"cqz", "cqzone", Kind::Text},
    {"ituz", "ituzone", Kind::Text},
    {"receiver", "receiver", Kind::Text},
    {"transmitter", "transmitter", Kind::Text},
    {"amplifier", "amplifier", Kind::Text},
    {"mycall", "my_call", Kind::Text},
    {"tx_power", "tx_power", Kind::NullText},
};

const QStringList kZoneColumns{QStringLiteral("cqzone"), QStringLiteral("ituzone")};

// Seconds since 1970 a field begins with; nothing when it begins with no
// number or lies beyond what a date can hold.
std::optional<qint64> Seconds(const std::optional<QString> &field)
{
    if (!field)
        return std::nullopt;
    const std::optional<double> n = LeadingNumberIfAny(*field, {.sign = false});
    if (!n)
        return std::nullopt;
    const double v = std::round(*n);
    if (!std::isfinite(v) || v > kLastSecond)
        return std::nullopt;
    return qint64(v);
}

QString DateText(qint64 seconds)
{
    return MainLogDateTimeText(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC));
}

// The value a mapped element gives its column; nothing when the element is
// missing or holds what the column cannot take (the column keeps its value).
std::optional<QVariant> ColumnValue(Kind kind, const std::optional<QString> &field)
{
    if (!field)
        return std::nullopt;
    switch (kind) {
    case Kind::Text:
        return QVariant(*field);
    case Kind::NullText:
        return QVariant(*field == QLatin1String("(null)") ? QStringLiteral("") : *field);
    case Kind::Hertz: {
        const std::optional<double> hz = LeadingNumberIfAny(*field, {.sign = false});
        if (!hz || !std::isfinite(*hz) || *hz / 10 > 2147483647.0)
            return std::nullopt;
        return QVariant(qint32(std::llround(*hz / 10)));
    }
    case Kind::Number: {
        bool ok = false;
        const qint32 n = field->trimmed().toInt(&ok);
        return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
    }
    }
    return std::nullopt;
}

// The row the contact writes: log, call, start, end above 0 and every
// element present.
ContactRow RowOf(const LogSyncContact &c, const QString &call, qint64 start)
{
    ContactRow row;
    if (const std::optional<QString> log = c.value(QStringLiteral("logname")))
        row.append({QStringLiteral("log_name"),
                    log->trimmed().isEmpty() ? QStringLiteral("UNK") : log->trimmed()});
    row.append({QStringLiteral("call"), call});
    row.append({QStringLiteral("time_start"), DateText(start)});
    if (const std::optional<qint64> end = Seconds(c.value(QStringLiteral("end"))); end && *end > 0)
        row.append({QStringLiteral("time_end"), DateText(*end)});
    for (const FieldMap &f : kFields)
        if (const std::optional<QVariant> v =
                ColumnValue(f.kind, c.value(QLatin1String(f.element))))
            row.append({QLatin1String(f.column), *v});
    return row;
}

QString LogNameOf(const LogSyncContact &c)
{
    const QString log = c.value(QStringLiteral("logname")).value_or(QString()).trimmed();
    return log.isEmpty() ? QStringLiteral("UNK") : log;
}

// Adds the log to LogList unless it is there (names compare without case).
bool EnsureLog(const QSqlDatabase &db, const QString &log, QString *error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM LogList WHERE Log_Name = ? COLLATE NOCASE LIMIT 1"));
    q.addBindValue(log);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (q.next())
        return true;
    QSqlQuery add(db);
    add.prepare(QStringLiteral("INSERT INTO LogList (Log_Name, log_style) VALUES (?, ?)"));
    add.addBindValue(log);
    add.addBindValue(QStringLiteral("All Fields"));
    if (!add.exec()) {
        *error = add.lastError().text();
        return false;
    }
    return true;
}

// The stored contacts of the call within a minute of the start, first
// stored first.
std::optional<QList<qint64>> Matches(const QSqlDatabase &db, const QString &call, qint64 start,
                                     QString *error)
{
    QSqlQuery q(db);
    // Compared as moments: older imports stored the start with a blank
    // instead of the "T" and zone.
    q.prepare(QStringLiteral("SELECT id FROM MainLog WHERE call = ? COLLATE NOCASE "
                             "AND julianday(time_start) >= julianday(?) "
                             "AND julianday(time_start) <= julianday(?) ORDER BY id"));
    q.addBindValue(call);
    q.addBindValue(DateText(start - 60));
    q.addBindValue(DateText(start + 60));
    if (!q.exec()) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

bool IsAddType(const QString &t)
{
    return t == QLatin1String("1") || t == QLatin1String("3");
}

bool IsEditType(const QString &t)
{
    return t == QLatin1String("2") || t == QLatin1String("4");
}

} // namespace

std::optional<QList<LogSyncContact>> ParseLogSync(const QByteArray &answer)
{
    QXmlStreamReader r(answer);
    while (!r.atEnd() && !r.isStartElement()) {
        r.readNext();
        // A document type may declare entities; the answer never needs one.
        if (r.isDTD())
            return std::nullopt;
    }
    if (!r.isStartElement())
        return std::nullopt;
    QList<LogSyncContact> contacts;
    while (r.readNextStartElement()) {
        if (r.name() != QLatin1String("contact")) {
            r.skipCurrentElement();
            continue;
        }
        LogSyncContact c;
        while (r.readNextStartElement()) {
            const QString name = r.name().toString();
            const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            if (!c.fields.contains(name))
                c.fields.insert(name, text);
        }
        contacts << c;
    }
    while (!r.atEnd() && !r.hasError())
        r.readNext();
    if (r.hasError())
        return std::nullopt;
    return contacts;
}

QString LogSyncUrl(const QString &host, const QString &myCall, const QString &installationId,
                   const QString &changeType)
{
    using stationweb::FormEncode;
    return QStringLiteral("https://") + host +
           QStringLiteral("/programs/get_log_sync.php?mycall=") + FormEncode(myCall) +
           QStringLiteral("&reg=") + FormEncode(installationId) +
           QStringLiteral("&limit=100&change=") +
           FormEncode(changeType.isEmpty() ? QStringLiteral("0") : changeType);
}

LogSyncOutcome MergeLogSync(const QString &logbookPath, const QString &changeType,
                            const QList<LogSyncContact> &contacts)
{
    LogSyncOutcome out;
    out.contacts = int(contacts.size());
    const bool add = IsAddType(changeType);
    if (!add && !IsEditType(changeType))
        return out;
    DbConnection conn(logbookPath);
    QSqlDatabase db = conn.db();
    if (!conn.isOpen() || !db.transaction()) {
        out.error = conn.isOpen() ? db.lastError().text() : conn.errorText();
        return out;
    }
    // One contact into the transaction; false when the logbook refused it.
    const auto merge = [&](const LogSyncContact &c, QString *error) {
        const QString call = c.value(QStringLiteral("call")).value_or(QString()).trimmed();
        if (call.isEmpty())
            return true;
        // A start that is no number is 1 January 1970: the contact is kept
        // and can be put right in the log, not lost.
        const std::optional<qint64> start =
            Seconds(c.value(QStringLiteral("start"))).value_or(qint64(0));
        const std::optional<QList<qint64>> ids = Matches(db, call, *start, error);
        if (!ids)
            return false;
        if (add == !ids->isEmpty())
            return true;
        // An edit that moves a contact into a new log creates the log too, so
        // the contact stays in the logbook's logs.
        if ((add || c.value(QStringLiteral("logname"))) && !EnsureLog(db, LogNameOf(c), error))
            return false;
        ContactRow row = RowOf(c, call, *start);
        if (add && !c.value(QStringLiteral("logname")))
            row.prepend({QStringLiteral("log_name"), QStringLiteral("UNK")});
        // A zone too wide for its column is kept as the log window keeps one,
        // "See Grid" whole, not cut to a zone that was never given.
        for (auto &[column, value] : row)
            if (kZoneColumns.contains(column))
                value = ZoneOrSeeGrid(value.toString(), MainLogTextSize(db, column));
        const InsertResult r = add ? InsertContactRow(db, row, kZoneColumns)
                                   : UpdateContactRow(db, ids->constFirst(), row, kZoneColumns);
        if (!r.ok()) {
            *error = r.error;
            return false;
        }
        ++(add ? out.added : out.edited);
        return true;
    };
    const QString done = (add ? QStringLiteral("Added ") : QStringLiteral("Edited ")) +
                         QString::number(out.contacts) + QStringLiteral(" contacts.");
    // Each contact under a savepoint: one the logbook refuses is lost, the
    // others of the answer are still stored.
    QSqlQuery point(db);
    for (const LogSyncContact &c : contacts) {
        QString error;
        if (!point.exec(QStringLiteral("SAVEPOINT sync_contact"))) {
            error = point.lastError().text();
        } else if (!merge(c, &error)) {
            // Counted only once stored, so nothing to take back.
            point.exec(QStringLiteral("ROLLBACK TO sync_contact"));
            point.exec(QStringLiteral("RELEASE sync_contact"));
        } else if (!point.exec(QStringLiteral("RELEASE sync_contact"))) {
            error = point.lastError().text();
        }
        if (!error.isEmpty())
            out.trace << QStringLiteral("Log sync: ") +
                             c.value(QStringLiteral("call")).value_or(QString()).trimmed() +
                             QStringLiteral(" not stored: ") + error;
        out.trace << done;
    }
    if (db.commit())
        return out;
    out.error = db.lastError().text();
    db.rollback();
    out.added = out.edited = 0;
    return out;
}

LogSync::LogSync(std::unique_ptr<LogSyncLinks> links, QObject *parent)
    : QObject(parent), m_links(std::move(links)), m_client(new SiteClient(SiteAccess(), this))
{
    Q_ASSERT(m_links);
}

LogSync::~LogSync() = default;

void LogSync::GetSyncLog(const QString &changeType, std::function<void(int)> done)
{
    m_queue.append({changeType.isEmpty() ? QStringLiteral("0") : changeType, std::move(done)});
    if (!m_running)
        next();
}

void LogSync::next()
{
    if (m_queue.isEmpty()) {
        m_running = false;
        return;
    }
    m_running = true;
    const Request request = m_queue.takeFirst();
    const SiteAccess access = m_links->access();
    m_client->setAccess(access);
    const QString url =
        LogSyncUrl(access.host, access.myCall.toUpper(), access.installationId, request.type);
    const QString logbook = m_links->logbookPath();
    const QString type = request.type;
    m_client->run<LogSyncOutcome>(
        [url, logbook, type](const SiteClient::Job &job) {
            SiteAnswer answer = FetchText(job.access, url, job.abort);
            if (answer.body.isEmpty() && !job.abort)
                answer = FetchText(job.access, url, job.abort);
            const std::optional<QList<LogSyncContact>> contacts = ParseLogSync(answer.body);
            LogSyncOutcome out;
            if (!contacts) {
                out.contacts = LogSyncNoAnswer; // not a sync of nothing: the operator hears it
                out.trace << QStringLiteral("Log sync: no contacts in the answer") +
                                 (answer.error.isEmpty()
                                      ? QString()
                                      : QStringLiteral(" (") + answer.error + QLatin1Char(')'));
                return out;
            }
            return MergeLogSync(logbook, type, *contacts);
        },
        [this, request](LogSyncOutcome out) {
            for (const QString &line : std::as_const(out.trace))
                DebugTrace(line);
            if (!out.error.isEmpty())
                TraceAlways(QStringLiteral("Log sync not stored: ") + out.error);
            emit synced(request.type, out.contacts, out.added, out.edited);
            // An answer the logbook did not take is not a count of contacts synced.
            if (request.done)
                request.done(out.error.isEmpty() ? out.contacts : LogSyncNotStored);
            next();
        });
}

} // namespace velorin::website
