/*
 * Turns the choices of an export into one SELECT with placeholders, runs it on the logbook and
 * hands back the rows with their column names. BuildExportQuery() touches no database; its result
 * goes to LoadExportSet(), while LoadExportSetByIds() takes a list of ids and needs no built
 * query. Both loaders open their own connection and add the two per-contact tables after the rows.
 * The last two functions choose the folder and the first free name for the file.
 */
#include "main/logbook/export/exportset.h"

#include "main/core/textencoders.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/mainlogdates.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace velorin {

// Contents 0 and 1 add no condition, nor does contents 2 with an invalid start time or contents 3
// with a blank filter: the whole log selection is then returned.
ExportQuery BuildExportQuery(const ExportChoice &c)
{
    ExportQuery q;
    QString condition;
    if (c.contents == 2 && c.startTime.isValid()) {
        // Stored dates come in more than one text form: compared as times.
        condition = QStringLiteral("julianday(time_start) > julianday(?)");
        q.values << MainLogDateTimeText(c.startTime);
    } else if (c.contents == 3 && !c.filterSql.trimmed().isEmpty()) {
        // The brackets keep an OR inside the filter from reaching past the log restriction joined
        // to it with AND.
        condition = QLatin1Char('(') + c.filterSql + QLatin1Char(')');
    }
    QString logs;
    QVariantList logValues;
    // Log names are compared as the log window compares them: letter case
    // ignored, so the export holds the contacts the window shows.
    if (c.allLogs) {
        const AllLogsFilter f = BuildAllLogsFilter(c.allLogSelected, c.currentLog);
        QStringList marks;
        for (const QString &n : f.names) {
            marks << QStringLiteral("?");
            logValues << n;
        }
        logs = QStringLiteral("MainLog.log_name COLLATE NOCASE IN (") +
               marks.join(QLatin1Char(',')) + QLatin1Char(')');
    } else {
        logs = QStringLiteral("log_name = ? COLLATE NOCASE");
        logValues << c.currentLog;
    }
    q.sql = QStringLiteral("SELECT * FROM MainLog WHERE ") + logs;
    // Values are bound by position, so they must follow the order of the marks in the SQL. Logs A
    // and B with a start date give "IN (?,?) AND ... julianday(?)" and the values A, B, date.
    QVariantList values = logValues;
    if (!condition.isEmpty()) {
        q.sql += QStringLiteral(" AND ") + condition;
        values += q.values;
        if (c.contents == 3)
            values += c.filterValues;
    }
    q.values = values;
    // One log is in time order; all logs only when a condition applies.
    if (!c.databaseOrder && (!c.allLogs || !condition.isEmpty()))
        q.sql += QStringLiteral(" ORDER BY julianday(time_start), id");
    else
        q.sql += QStringLiteral(" ORDER BY id");
    return q;
}

namespace {

bool Fill(QSqlQuery &query, ExportSet *set)
{
    // Read before the first row, so a result without rows still has its column names.
    set->fields = FieldNames(query.record());
    const qsizetype columns = set->fields.size();
    set->rows.clear();
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        set->rows.push_back(std::move(row));
    }
    // next() returns false at the end and on an error alike; lastError() tells the two apart.
    return !query.lastError().isValid();
}

} // namespace

bool LoadExportSet(const QString &logbookPath, const ExportQuery &query, ExportSet *set,
                   QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        *error = c.errorText();
        return false;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.prepare(query.sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant &v : query.values)
        q.addBindValue(v);
    if (!q.exec() || !Fill(q, set)) {
        *error = q.lastError().text();
        return false;
    }
    set->adifFields = ReadAllContactFields(c.db());
    set->timesWithoutSeconds = ReadAllTimesWithoutSeconds(c.db());
    return true;
}

// An id without a row is skipped and an id given twice yields two rows, so the row count can
// differ from the id count. An empty list succeeds with no fields.
bool LoadExportSetByIds(const QString &logbookPath, const QList<qint64> &ids, ExportSet *set,
                        QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        *error = c.errorText();
        return false;
    }
    QSqlQuery q(c.db());
    if (!q.prepare(QStringLiteral("SELECT * FROM MainLog WHERE id = ?"))) {
        *error = q.lastError().text();
        return false;
    }
    set->rows.clear();
    set->fields.clear();
    for (qint64 id : ids) {
        q.addBindValue(id);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        if (set->fields.isEmpty())
            set->fields = FieldNames(q.record());
        if (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
            set->rows.push_back(std::move(row));
        }
    }
    set->adifFields = ReadAllContactFields(c.db());
    set->timesWithoutSeconds = ReadAllTimesWithoutSeconds(c.db());
    return true;
}

QString ProgramExportFolder(const QString &dataPath)
{
    return dataPath + QStringLiteral("/ADIF");
}

// For K1ABC/P the names tried are K1ABC-P.adi, K1ABC-P1.adi and so on up to K1ABC-P1000.adi.
// Nothing is created here, so the name stays free until a file is written.
QString DefaultExportName(const QString &dataPath, const QString &myCall, bool tab,
                          const QString &last)
{
    const QString extension = tab ? QStringLiteral(".txt") : QStringLiteral(".adi");
    // A call holds "/" (K1ABC/P): it must not make a folder of the name.
    // Without a call the name would start with its dot, a hidden file.
    QString call = myCall.trimmed();
    call.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (call.isEmpty())
        call = QStringLiteral("Velorin");
    const QString base = ProgramExportFolder(dataPath) + QLatin1Char('/') + call;
    if (!QFileInfo::exists(base + extension))
        return base + extension;
    for (int n = 1; n <= 1000; ++n) {
        const QString name = base + QString::number(n) + extension;
        if (!QFileInfo::exists(name))
            return name;
    }
    return last;
}

} // namespace velorin
