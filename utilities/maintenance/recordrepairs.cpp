/*
 * Corrects fields of logged contacts and marks rows of the band plan, each writing pass inside one
 * transaction. A pass opens its file through Pass, reads the rows into a list of new values with
 * the row id last, ends the read, and gives the list to writeRows or writeContacts, which bind,
 * execute and commit. The rules for a single value stand in functions that touch no database, such
 * as RepairCounty and ParseTimeOffset. The WPX pass is split into a read and a write so that slow
 * look-ups can run between them. A PassResult carries `lines` for the status log and `error` for a
 * failure.
 */
#include "utilities/maintenance/recordrepairs.h"

#include "main/core/contactchanges.h"
#include "main/core/dbconnection.h"
#include "utilities/maintenance/logbookchecks.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin::maintenance {

namespace {

const QString kNotValid = QStringLiteral("Not a valid log file.");

// One pass over one database: the rows are read, the changed ones written
// back, all in one transaction so a failure leaves the table as it was.
class Pass
{
public:
    explicit Pass(QString path) : m_path(std::move(path)) {}

    // Begins the pass only on a file that is a valid logbook.
    bool beginOnLogbook(PassResult &result)
    {
        if (IsValidLogbook(m_path))
            return begin(result);
        result.error = kNotValid;
        return false;
    }
    // Opens the file and starts the transaction that later queries on db() join. On failure it
    // sets `error` but adds no line, unlike fail().
    bool begin(PassResult &result)
    {
        m_connection.emplace(m_path);
        if (!m_connection->isOpen()) {
            result.error = m_connection->errorText();
            return false;
        }
        if (!m_connection->db().transaction()) {
            result.error = m_connection->db().lastError().text();
            return false;
        }
        return true;
    }
    // Valid only after begin has made the connection; before that the optional is empty.
    QSqlDatabase db() const { return m_connection->db(); }
    // Runs `sql` on `query`; a failure ends the pass with nothing kept.
    bool exec(QSqlQuery &query, const QString &sql, PassResult &result)
    {
        // fail returns false, so the whole expression is true only when the query ran.
        return query.exec(sql) || fail(result, query.lastError().text());
    }
    // Runs `sql` once a row with the row's values bound, then commits.
    bool writeRows(const QString &sql, const QList<QVariantList> &rows, PassResult &result)
    {
        // One prepared statement serves the rows. Values bind to the question marks by position,
        // so each list must follow the order of the marks in `sql`.
        QSqlQuery write(db());
        write.prepare(sql);
        for (const QVariantList &values : rows) {
            for (const QVariant &value : values)
                write.addBindValue(value);
            if (!write.exec())
                return fail(result, write.lastError().text());
        }
        // Reached with no rows too; the commit is then what ends the transaction that begin
        // opened.
        return commit(result);
    }
    // As writeRows, on the logbook's contacts: the program, closed now,
    // takes the change as one of the log's when it next starts.
    bool writeContacts(const QString &sql, const QList<QVariantList> &rows, PassResult &result)
    {
        if (!writeRows(sql, rows, result))
            return false;
        // The rows are committed by now, so a stamp that fails adds a line but the pass still
        // counts as done. With no rows written, nothing is stamped.
        QString error;
        if (!rows.isEmpty() && !StampContactsChangedOutside(m_path, &error))
            result.lines << QStringLiteral("The change was not marked for the next backup: ") +
                                error;
        return true;
    }
    bool commit(PassResult &result)
    {
        if (m_connection->db().commit())
            return true;
        return fail(result, m_connection->db().lastError().text());
    }
    // Undoes the transaction and records the error both as `error` for the caller and as a line
    // for the status log. It returns false so that callers can return its result directly.
    bool fail(PassResult &result, const QString &error)
    {
        m_connection->db().rollback();
        result.error = error;
        result.lines << QStringLiteral("Error: ") + error +
                            QStringLiteral(" - no change of this pass was kept.");
        return false;
    }

private:
    QString m_path;
    // Lives as long as the pass, so queries made from it are declared after the pass and go before
    // it.
    std::optional<DbConnection> m_connection;
};

PassResult NotValid()
{
    PassResult r;
    r.error = kNotValid;
    return r;
}

QString Text(const QVariant &v)
{
    return v.toString();
}

} // namespace

// Drops spaces, tabs and line feeds anywhere in the text, then reads the number at its start, or
// gives 0 when there is none. " 1 2A" becomes "12A" and gives 12; "-1.5x" gives -1.5; "A1" gives
// 0.
double NumberValue(const QString &text)
{
    QString compact;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            compact.append(c);
    // Static, so the pattern is built once. It has no exponent, so "1e3" gives 1.
    static const QRegularExpression leading(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(compact);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// Changes `row` in place and returns true if a field was set. Running it again on its own result
// changes nothing: "05", " " and "20M" meet none of the conditions.
bool RepairZoneBand(ZoneBand &row)
{
    bool changed = false;
    const auto set = [&](QVariant &field, const QString &value) {
        field = value;
        changed = true;
    };
    // A one-character zone gets its leading zero; " 5" becomes "05".
    if (!row.cqzone.isNull() && Text(row.cqzone).trimmed().size() == 1)
        set(row.cqzone, QStringLiteral("0") + Text(row.cqzone).trimmed());
    // Comes after the padding, so "0" is now "00" and "K" is now "0K"; both read as the number 0
    // and end as one space. A zone of spaces alone is left as it is.
    if (row.cqzone.isNull())
        set(row.cqzone, QStringLiteral(" "));
    else if (!Text(row.cqzone).trimmed().isEmpty() && NumberValue(Text(row.cqzone)) == 0)
        set(row.cqzone, QStringLiteral(" "));
    if (row.ituzone.isNull())
        set(row.ituzone, QStringLiteral(" "));
    // A lower-case m is the sign that the band needs capitals: "20m" becomes "20M" and "70cm"
    // becomes "70CM", while "20M" is not touched.
    if (!row.band.isNull() && Text(row.band).contains(QLatin1Char('m')))
        set(row.band, Text(row.band).toUpper());
    return changed;
}

// Reads the log whole, then writes the rows that RepairZoneBand changed. The three fields are
// written together, so an unchanged one gets its old value again.
PassResult RepairRecords(const QString &logbookPath)
{
    PassResult result;
    Pass pass(logbookPath);
    if (!pass.beginOnLogbook(result))
        return result;
    QSqlQuery read(pass.db());
    if (!pass.exec(read, QStringLiteral("SELECT rowid, cqzone, ituzone, band FROM MainLog"),
                   result))
        return result;
    QList<QVariantList> changes;
    // Tells an empty log, which ends without a line, from one whose rows needed nothing, which
    // reports "No bad records found".
    bool any = false;
    while (read.next()) {
        any = true;
        ZoneBand row{read.value(1), read.value(2), read.value(3)};
        if (RepairZoneBand(row))
            changes.append({row.cqzone, row.ituzone, row.band, read.value(0).toLongLong()});
    }
    // Ends the select so that it is not open on the table while its rows are updated.
    read.finish();
    if (!any) {
        pass.commit(result);
        return result; // an empty log: nothing to say
    }
    result.lines << QStringLiteral("Starting record repair");
    if (!pass.writeContacts(QStringLiteral("UPDATE MainLog SET cqzone = ?, ituzone = ?, band = ? "
                                           "WHERE rowid = ?"),
                            changes, result))
        return result;
    result.lines << QStringLiteral("Ending record repair");
    result.lines << (changes.isEmpty()
                         ? QStringLiteral("No bad records found")
                         : QStringLiteral("Records repaired: %1").arg(changes.size()));
    return result;
}

// Gives the offset in minutes, or no value when the form is wrong. "-01:30" is 1 * 60 + 30 = 90,
// returned as -90; ":45" has no hours and gives 45; "1:90" gives 150, as minutes are not limited
// to 59.
std::optional<qint64> ParseTimeOffset(const QString &offset)
{
    QString text = offset;
    // Signs are removed wherever they stand; the minus is looked for later in the untouched
    // `offset`.
    text.remove(QLatin1Char('-')).remove(QLatin1Char('+'));
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d*)\\s*:\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 minutes = m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong();
    return offset.contains(QLatin1Char('-')) ? -minutes : minutes;
}

// Returns either a question or a status line and leaves the other empty; the caller asks only when
// there is no status line.
TimeQuestion CorrectTimeQuestion(const QString &answer)
{
    const QString none = QStringLiteral("No time corrections applied.");
    if (answer.isEmpty())
        return {{}, none};
    if (!answer.contains(QLatin1Char(':')))
        return {{},
                QStringLiteral("No time corrections applied: incorrect time format (use hh:mm or "
                               "-hh:mm).")};
    // Without the colon "00:00" reads as 0 and stops here, while "-00:30" reads as -30 and goes
    // on. This does not check the whole form: "1:x" reads as 1 and is turned down later by
    // ParseTimeOffset.
    if (NumberValue(QString(answer).remove(QLatin1Char(':'))) == 0)
        return {{}, none};
    if (!answer.contains(QLatin1Char('-')))
        return {QStringLiteral("Are you sure you want to add ") +
                    QString(answer).remove(QLatin1Char('+')) +
                    QStringLiteral(" to all start and end times in your log?"),
                {}};
    return {QStringLiteral("Are you sure you want to subtract ") +
                QString(answer).remove(QLatin1Char('-')) +
                QStringLiteral(" from all start and end times in your log?"),
            {}};
}

// The offset is parsed before the pass begins, so a wrong form starts no transaction. The shifted
// times are collected in memory first and then written together.
PassResult ShiftLogTimes(const QString &logbookPath, const QString &offset)
{
    if (!IsValidLogbook(logbookPath))
        return NotValid();
    PassResult result;
    const std::optional<qint64> minutes = ParseTimeOffset(offset);
    if (!minutes) {
        result.lines << QStringLiteral("No time corrections applied: incorrect time format (use "
                                       "hh:mm or -hh:mm).");
        return result;
    }
    Pass pass(logbookPath);
    if (!pass.begin(result))
        return result;
    result.lines << QStringLiteral("Starting date/time correction");
    QSqlQuery read(pass.db());
    if (!pass.exec(read, QStringLiteral("SELECT rowid, time_start, time_end FROM MainLog"), result))
        return result;
    // Times are kept as UTC ISO text; one that is missing or unreadable stays.
    const auto shifted = [&](const QVariant &v) -> QVariant {
        if (v.isNull())
            return v;
        QDateTime t = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
        // Second try, for text with a space between date and time.
        if (!t.isValid())
            t = QDateTime::fromString(v.toString().trimmed(),
                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!t.isValid())
            return v;
        // Text without a zone is read as local time. Changing the label instead of converting
        // keeps 12:00 as 12:00 UTC; otherwise toUTC below would move it by the computer's own zone
        // difference.
        if (t.timeSpec() == Qt::LocalTime)
            t.setTimeSpec(Qt::UTC);
        // With -90 minutes this adds -5400 seconds, so 00:30 becomes 23:00 of the day before. A
        // text that carried its own zone is turned into UTC first.
        return t.toUTC().addSecs(*minutes * 60).toString(Qt::ISODate);
    };
    QList<QVariantList> rows;
    while (read.next())
        rows.append({shifted(read.value(1)), shifted(read.value(2)), read.value(0).toLongLong()});
    read.finish();
    if (!pass.writeContacts(
            QStringLiteral("UPDATE MainLog SET time_start = ?, time_end = ? WHERE rowid = ?"), rows,
            result))
        return result;
    // Counts the rows written, including those whose times stayed as they were.
    result.lines << QStringLiteral("Corrected %1 records.").arg(rows.size());
    return result;
}

// Returns the new text, or no value when there is nothing to write; an empty text is a real result
// that clears the field. `corrections` must point to a counter, raised once for each rule that
// applies: "MA,Select" becomes "Select", then empty, and adds 2.
std::optional<QString> RepairCounty(const QString &county, int *corrections)
{
    QString value = county;
    bool changed = false;
    // Only the "ST,County" form loses its state; "Middlesex, MA" stays.
    static const QRegularExpression stateFirst(QStringLiteral("^\\s*[A-Za-z]{2}\\s*,(.*)$"));
    const QRegularExpressionMatch m = stateFirst.match(value);
    if (m.hasMatch()) {
        value = m.captured(1).trimmed();
        changed = true;
        ++*corrections;
    }
    // Looks at what is left once the state is gone, in either letter case and anywhere in the
    // text.
    if (value.toLower().contains(QStringLiteral("select"))) {
        value.clear();
        changed = true;
        ++*corrections;
    }
    return changed ? std::optional<QString>(value) : std::nullopt;
}

PassResult RepairCountyInfo(const QString &logbookPath)
{
    PassResult result;
    Pass pass(logbookPath);
    if (!pass.beginOnLogbook(result))
        return result;
    result.lines << QStringLiteral("Starting County fixes");
    QSqlQuery read(pass.db());
    if (!pass.exec(read,
                   QStringLiteral("SELECT rowid, county FROM MainLog WHERE county IS NOT NULL"),
                   result))
        return result;
    int corrected = 0;
    QList<QVariantList> changes;
    while (read.next())
        if (const auto v = RepairCounty(read.value(1).toString(), &corrected))
            changes.append({*v, read.value(0).toLongLong()});
    read.finish();
    if (!pass.writeContacts(QStringLiteral("UPDATE MainLog SET county = ? WHERE rowid = ?"),
                            changes, result))
        return result;
    // Counts fixes, not rows, so it can be higher than the number of rows written.
    result.lines << QStringLiteral("Corrected %1 errors.").arg(corrected);
    return result;
}

// Uses its own connection and no transaction. No value means a failure, told in `error` if a
// pointer was given; an empty list means that no row qualifies.
std::optional<QList<WpxRow>> ReadWpxRows(const QString &logbookPath, QString *error)
{
    DbConnection c(logbookPath);
    QSqlQuery read(c.db());
    // isOpen is tested first, so the select is not run on a closed connection; the same test then
    // picks whose error text is reported.
    if (!c.isOpen() ||
        !read.exec(QStringLiteral("SELECT rowid, call, wpx_prefix, log_name, id FROM MainLog "
                                  "WHERE wpx_prefix IS NOT NULL AND log_name IS NOT NULL"))) {
        if (error)
            *error = c.isOpen() ? read.lastError().text() : c.errorText();
        return std::nullopt;
    }
    QList<WpxRow> rows;
    // Rows under this log name get no look-up and so no change.
    while (read.next())
        if (read.value(3).toString() != QLatin1String("SCP"))
            rows.append({read.value(0).toLongLong(), read.value(1).toString(),
                         read.value(2).toString(), read.value(4).toString()});
    return rows;
}

// The comparison is exact, so a difference in letter case or spaces also counts as a correction.
std::optional<QString> WpxCorrection(const WpxRow &row, const QString &prefix, int changesSoFar)
{
    if (row.oldPrefix == prefix)
        return std::nullopt;
    // The number is the count before this change, so it starts at 0. The four texts go in with one
    // call, so a percent sign inside one of them is not taken for a place marker.
    return QStringLiteral("WPX: change %1 %2 to %3 for %4 with ID %5")
        .arg(changesSoFar)
        .arg(row.oldPrefix, prefix, row.call, row.id);
}

// Finds the rows by row id, so `changes` must come from the same file. It does not test for a
// valid logbook; callers do that before they read the rows.
PassResult WriteWpxPrefixes(const QString &logbookPath, const QList<WpxChange> &changes)
{
    PassResult result;
    Pass pass(logbookPath);
    if (!pass.begin(result))
        return result;
    QList<QVariantList> rows;
    for (const WpxChange &c : changes)
        rows.append({c.prefix, c.rowid});
    if (!pass.writeContacts(QStringLiteral("UPDATE MainLog SET wpx_prefix = ? WHERE rowid = ?"),
                            rows, result))
        return result;
    result.lines << QStringLiteral("Corrected %1 WPX prefix errors.").arg(changes.size());
    return result;
}

// The whole WPX pass in one blocking call. The look-ups come before the write transaction begins,
// so it is not held open while wpxOf works.
PassResult RepairWpxPrefixes(const QString &logbookPath,
                             const std::function<QString(const QString &call)> &wpxOf)
{
    if (!IsValidLogbook(logbookPath))
        return NotValid();
    PassResult result;
    QString error;
    const std::optional<QList<WpxRow>> rows = ReadWpxRows(logbookPath, &error);
    if (!rows) {
        result.error = error;
        result.lines << QStringLiteral("Error: ") + error;
        return result;
    }
    result.lines << QStringLiteral("Starting WPX Prefix fixes");
    QList<WpxChange> changes;
    for (const WpxRow &row : *rows) {
        const QString w = wpxOf(row.call);
        if (const auto line = WpxCorrection(row, w, int(changes.size()))) {
            result.lines << *line;
            changes.append({row.rowid, w});
        }
    }
    const PassResult written = WriteWpxPrefixes(logbookPath, changes);
    result.lines << written.lines;
    result.error = written.error;
    return result;
}

// Puts the mark "!" on the plink rows that qualify. A second run finds the mark there and skips
// them.
PassResult MarkSpecialCalls(const QString &bandPlanPath)
{
    PassResult result;
    if (CheckDatabaseFile(bandPlanPath) != DatabaseFileState::Valid) {
        result.error = bandPlanPath + QStringLiteral(" is not a usable band-plan database.");
        return result;
    }
    Pass pass(bandPlanPath);
    if (!pass.begin(result))
        return result;
    result.lines << QStringLiteral("Starting Prefix check");
    // An entity's own prefixes resolve calls under them: they are never whole calls.
    QSet<QString> entityPrefixes;
    QSqlQuery prefixes(pass.db());
    if (!prefixes.exec(QStringLiteral("SELECT prefix, master_prefix FROM prefixes"))) {
        pass.fail(result, prefixes.lastError().text());
        return result;
    }
    while (prefixes.next()) {
        entityPrefixes.insert(prefixes.value(0).toString());
        entityPrefixes.insert(prefixes.value(1).toString());
    }
    QSqlQuery read(pass.db());
    if (!pass.exec(read, QStringLiteral("SELECT rowid, prefix, inactive FROM plink"), result))
        return result;
    QList<QVariantList> marks;
    while (read.next()) {
        const QString prefix = read.value(1).toString();
        const QVariant inactive = read.value(2);
        // The length is tested first, which also makes back() valid. "AB" is too short and "AB1"
        // ends in a digit, so neither is marked; "AB1C" is, unless it is an entity prefix or
        // already marked.
        if (prefix.size() > 2 && (inactive.isNull() || inactive.toString() != QLatin1String("!")) &&
            !prefix.back().isDigit() && !entityPrefixes.contains(prefix)) {
            result.lines << QStringLiteral("Prefix change %1: %2 marked as Special")
                                .arg(marks.size() + 1)
                                .arg(prefix);
            marks.append(QVariantList{read.value(0).toLongLong()});
        }
    }
    read.finish();
    // Uses writeRows rather than writeContacts because no contact of the logbook changes, so
    // nothing is stamped.
    if (!pass.writeRows(QStringLiteral("UPDATE plink SET inactive = '!' WHERE rowid = ?"), marks,
                        result))
        return result;
    result.lines << QStringLiteral("Ending Prefix check: %1 records changed.").arg(marks.size());
    return result;
}

} // namespace velorin::maintenance
