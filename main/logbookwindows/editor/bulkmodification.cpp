#include "main/logbookwindows/editor/bulkmodification.h"

#include "main/core/fieldtext.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"
#include "main/logbook/schemaupgrade.h"
#include "main/logbookwindows/editor/fieldvalidation.h"
#include "main/logwindow/grid/logquery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>

#include <cmath>

namespace velorin {

namespace {

// An empty text that is stored as such, not as null.
QString EmptyText()
{
    return QStringLiteral("");
}

std::optional<double> ReadNumber(const QString &text, const QLocale &locale)
{
    const QString t = text.trimmed();
    bool ok = false;
    double n = QLocale::c().toDouble(t, &ok);
    if (!ok)
        n = locale.toDouble(t, &ok);
    // "nan" and "inf" read as numbers but are none a contact can hold.
    return ok && std::isfinite(n) ? std::optional<double>(n) : std::nullopt;
}

std::optional<QVariant> ReadValue(const LogColumn &c, const QString &text, const QLocale &locale)
{
    switch (c.kind) {
    case LogColumn::Kind::Text:
        return QVariant(CutToLength(text, c.size));
    case LogColumn::Kind::Integer: {
        const std::optional<double> n = ReadNumber(text, locale);
        if (!n)
            return std::nullopt;
        // The range holds for the whole number the value rounds to.
        const double whole = std::round(*n);
        const double limit = c.size == 16 ? 32767.0 : 9.0e15;
        if (whole > limit || whole < -limit - 1)
            return std::nullopt;
        return QVariant(qint64(whole));
    }
    case LogColumn::Kind::Real:
        if (const std::optional<double> n = ReadNumber(text, locale))
            return QVariant(*n);
        return std::nullopt;
    case LogColumn::Kind::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("on"))
            return QVariant(true);
        if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("off"))
            return QVariant(false);
        if (const std::optional<double> n = ReadNumber(t, locale))
            return QVariant(*n != 0);
        return std::nullopt;
    }
    case LogColumn::Kind::DateTime:
        if (const QDate d = ReadTypedDate(text, locale); d.isValid())
            return QVariant(MainLogDateText(d));
        return std::nullopt;
    }
    return std::nullopt;
}

// "930" is 09:30: the last four digits of the time behind zeros.
std::optional<QString> Stamp(const QString &date, const QString &time, const QLocale &locale)
{
    const QTime t = ParseEntryTime((QStringLiteral("0000") + time.trimmed()).right(4));
    const QDate d = ReadTypedDate(date, locale);
    if (!t.isValid() || !d.isValid())
        return std::nullopt;
    return MainLogDateTimeText(QDateTime(d, t, QTimeZone::utc()));
}

} // namespace

const LogColumn *FindLogColumn(const QList<LogColumn> &columns, const QString &name)
{
    for (const LogColumn &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QList<LogColumn> ReadLogColumns(const QString &logbookPath)
{
    QList<LogColumn> out;
    for (const ColumnInfo &info : TableColumns(logbookPath, QStringLiteral("MainLog"))) {
        LogColumn c;
        c.name = info.name;
        const QString d = info.declaration.toUpper();
        if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("TEXT"))) {
            c.kind = LogColumn::Kind::Text;
            c.size = qMax(0, DeclaredSize(d));
        } else if (d.contains(QLatin1String("BOOL"))) {
            c.kind = LogColumn::Kind::Boolean;
        } else if (d.contains(QLatin1String("DATE")) || d.contains(QLatin1String("TIME"))) {
            c.kind = LogColumn::Kind::DateTime;
        } else if (d.contains(QLatin1String("INT"))) {
            c.kind = LogColumn::Kind::Integer;
            c.size = d.contains(QLatin1String("SMALLINT")) ? 16 : 64;
        } else if (d.contains(QLatin1String("DOUB")) || d.contains(QLatin1String("REAL")) ||
                   d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("NUM"))) {
            c.kind = LogColumn::Kind::Real;
        }
        out.append(c);
    }
    return out;
}

std::optional<ModificationPlan> PlanModification(const QList<FieldRow> &rows,
                                                 const QString &comment,
                                                 const QList<LogColumn> &columns,
                                                 PlanFailure *failure, const QLocale &locale)
{
    const auto badData = [failure](const QString &step) {
        if (failure)
            *failure = {QStringLiteral("Velorin found bad data: ") + step, true};
        return std::nullopt;
    };
    ModificationPlan plan;
    const auto set = [&plan](const QString &column, const QVariant &value) {
        for (ColumnValue &v : plan.values)
            if (v.column == column) {
                v.value = value;
                return;
            }
        plan.values.append({column, value});
    };
    std::optional<QString> startTime, startDate, endTime, endDate;
    for (const FieldRow &r : rows) {
        if (r.value.isEmpty())
            continue;
        const QString &cap = r.caption;
        if (cap == QLatin1String("Time"))
            startTime = r.value;
        else if (cap == QLatin1String("Date"))
            startDate = r.value;
        else if (cap == QLatin1String("Time End"))
            endTime = r.value;
        else if (cap == QLatin1String("Date End"))
            endDate = r.value;
        else if (cap != QLatin1String("Photo")) {
            const LogColumn *c = FindLogColumn(columns, r.dataField);
            if (!c || c->name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
                return badData(cap);
            if (r.value == QLatin1String("<>")) {
                set(c->name, c->kind == LogColumn::Kind::Text ? QVariant(EmptyText()) : QVariant());
                continue;
            }
            const std::optional<QVariant> v = ReadValue(*c, r.value, locale);
            if (!v)
                return badData(cap);
            set(c->name, *v);
        }
    }
    const struct
    {
        std::optional<QString> &time, &date;
        const char *step, *column, *message;
    } pairs[] = {{startTime, startDate, "Time or date start", "time_start",
                  "Please enter both new time and date."},
                 {endTime, endDate, "Time or date end", "time_end",
                  "Please enter both new ending time and date."}};
    for (const auto &p : pairs) {
        if (!p.time && !p.date)
            continue;
        if (!p.time || !p.date) {
            if (failure)
                *failure = {QLatin1String(p.message), false};
            return std::nullopt;
        }
        const std::optional<QString> stamp = Stamp(*p.date, *p.time, locale);
        const LogColumn *c = FindLogColumn(columns, QLatin1String(p.column));
        if (!stamp || !c)
            return badData(QLatin1String(p.step));
        set(c->name, *stamp);
    }
    if (!comment.isEmpty()) {
        const LogColumn *c = FindLogColumn(columns, QStringLiteral("comment"));
        if (!c)
            return badData(QStringLiteral("Comment"));
        set(c->name, comment == QLatin1String("<>") ? EmptyText() : comment);
    }
    return plan;
}

QString ModificationSql(const ModificationPlan &plan, const QList<LogColumn> &columns,
                        QVariantList &binds)
{
    binds.clear();
    QStringList sets;
    // A column the plan sets reads its new value; the tidied ones their own.
    const auto source = [&plan](const QString &column, int uses, QVariantList &b) {
        for (const ColumnValue &v : plan.values)
            if (v.column.compare(column, Qt::CaseInsensitive) == 0) {
                for (int i = 0; i < uses; ++i)
                    b.append(v.value);
                return QStringLiteral("?");
            }
        return QuoteIdentifier(column);
    };
    static const QStringList tidied{QStringLiteral("qsl_received"), QStringLiteral("qsl_sent"),
                                    QStringLiteral("band")};
    for (const ColumnValue &v : plan.values) {
        if (tidied.contains(v.column, Qt::CaseInsensitive))
            continue;
        sets << QuoteIdentifier(v.column) + QStringLiteral(" = ?");
        binds.append(v.value);
    }
    for (const char *flag : {"qsl_received", "qsl_sent"}) {
        const LogColumn *c = FindLogColumn(columns, QLatin1String(flag));
        if (!c)
            continue;
        const QString x = source(c->name, 1, binds);
        sets << QuoteIdentifier(c->name) + QStringLiteral(" = COALESCE(UPPER(%1), '')").arg(x);
    }
    if (const LogColumn *c = FindLogColumn(columns, QStringLiteral("band"))) {
        // Upper case; a number without "M" gets it ("20" is "20M").
        const QString b = QStringLiteral("UPPER(%1)").arg(source(c->name, 4, binds));
        sets << QuoteIdentifier(c->name) +
                    QStringLiteral(" = CASE WHEN instr(%1, 'M') = 0 AND CAST(%1 AS REAL) > 0 "
                                   "THEN trim(%1) || 'M' ELSE %1 END")
                        .arg(b);
    }
    if (sets.isEmpty())
        sets << QStringLiteral("id = id");
    return QStringLiteral("UPDATE MainLog SET %1 WHERE id IN (SELECT value FROM json_each(?))")
        .arg(sets.join(QStringLiteral(", ")));
}

QString IdArray(const QList<qint64> &ids, qsizetype from, qsizetype count)
{
    QString out = QStringLiteral("[");
    const qsizetype end = qMin(ids.size(), from + count);
    for (qsizetype i = from; i < end; ++i) {
        if (i > from)
            out += QLatin1Char(',');
        out += QString::number(ids.at(i));
    }
    return out + QLatin1Char(']');
}

ModificationRun::ModificationRun(const QString &logbookPath, ModificationPlan plan,
                                 QList<qint64> ids)
    : m_path(logbookPath), m_plan(std::move(plan)), m_ids(std::move(ids))
{}

ModificationRun::~ModificationRun()
{
    m_cancel.store(true);
    if (m_worker.joinable())
        m_worker.join();
}

bool ModificationRun::start()
{
    m_columns = ReadLogColumns(m_path);
    if (m_columns.isEmpty()) {
        DbConnection probe(m_path);
        m_error = probe.isOpen() ? QStringLiteral("MainLog cannot be read") : probe.errorText();
        m_status = Status::Failed;
        return false;
    }
    m_sql = ModificationSql(m_plan, m_columns, m_binds);
    m_started = true;
    m_worker = std::thread([this] { work(); });
    return true;
}

void ModificationRun::work()
{
    // The status is told once the connection is closed (its close may
    // checkpoint the write-ahead log), so the window never waits for that.
    const Status end = change();
    m_status.store(end);
}

ModificationRun::Status ModificationRun::change()
{
    DbConnection c(m_path);
    if (!c.isOpen()) {
        m_error = c.errorText();
        return Status::Failed;
    }
    QSqlQuery q(c.db());
    const auto failed = [this, &q](const QSqlQuery &statement) {
        m_error = statement.lastError().text();
        q.exec(QStringLiteral("ROLLBACK"));
        return Status::Failed;
    };
    // The write lock is taken now; an import's store or a contact being
    // saved may hold it for a moment: this thread can wait.
    if (!BeginWriteTransaction(c.db(), &m_error, 16))
        return Status::Failed;
    QSqlQuery missing(c.db());
    missing.prepare(QStringLiteral(
        "SELECT value FROM json_each(?) WHERE value NOT IN (SELECT id FROM MainLog)"));
    missing.addBindValue(IdArray(m_ids, 0, m_ids.size()));
    if (!missing.exec())
        return failed(missing);
    while (missing.next())
        m_vanished.append(missing.value(0).toLongLong());
    missing.finish();
    QSqlQuery update(c.db());
    if (!update.prepare(m_sql)) {
        m_dataRefused = true;
        return failed(update);
    }
    for (qsizetype next = 0; next < m_ids.size(); next += m_chunk) {
        if (m_cancel.load()) {
            q.exec(QStringLiteral("ROLLBACK"));
            return Status::Cancelled;
        }
        for (int i = 0; i < m_binds.size(); ++i)
            update.bindValue(i, m_binds.at(i));
        update.bindValue(int(m_binds.size()), IdArray(m_ids, next, m_chunk));
        if (!update.exec()) {
            m_dataRefused = true;
            return failed(update);
        }
        m_done.store(int(qMin<qsizetype>(m_ids.size(), next + m_chunk)));
        if (m_watch)
            m_watch->chunkDone(*this, m_done.load());
    }
    if (m_cancel.load()) {
        q.exec(QStringLiteral("ROLLBACK"));
        return Status::Cancelled;
    }
    if (!q.exec(QStringLiteral("COMMIT")))
        return failed(q);
    return Status::Done;
}

void ModificationRun::finished()
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_worker.joinable())
        m_worker.join();
    for (qsizetype i = m_ids.size() - 1; i >= 0; --i)
        if (!m_vanished.contains(m_ids.at(i))) {
            m_lastId = m_ids.at(i);
            break;
        }
}

ModificationRun::Status ModificationRun::poll()
{
    const Status s = m_status.load();
    if (s != Status::Running && m_started)
        finished();
    return s;
}

void ModificationRun::cancel()
{
    m_cancel.store(true);
    if (!m_started) {
        m_status = Status::Cancelled;
        return;
    }
    finished();
}

} // namespace velorin
