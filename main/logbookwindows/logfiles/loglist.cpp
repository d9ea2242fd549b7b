/*
 * Reads and writes the LogList table of a logbook and looks up a style's QSL defaults in
 * LogConfig, opening a DbConnection for each call. Lookups go through findRow and styleQsl, which
 * tell a failed query from a missing row through `ok`. OpenNamedLog and CreateNamedLog keep their
 * lookup and their change in one transaction. OpenNamedLog and TakeStyleDefaults work on a copy of
 * the caller's CurrentLog and assign it back only after the last step has succeeded, so a failure
 * halfway leaves the caller's values whole.
 */
#include "main/logbookwindows/logfiles/loglist.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

// The trace is written even when the caller passed no error pointer, so a failure the caller
// ignores still leaves a mark.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    DebugTrace(QStringLiteral("Log list: ") + text);
}

// An empty list can mean either no names or a failure; only `error` tells them apart. It is not
// touched on success, so a caller that tests it has to start with an empty string. Rows whose name
// is NULL are skipped.
QStringList readNames(const QString &logbookPath, const QString &sql, QString *error)
{
    DbConnection c(logbookPath);
    QStringList names;
    if (!c.isOpen()) {
        setError(error, c.errorText());
        return names;
    }
    QSqlQuery q(c.db());
    if (!q.exec(sql)) {
        setError(error, q.lastError().text());
        return names;
    }
    while (q.next())
        if (!q.value(0).isNull())
            names << q.value(0).toString();
    return names;
}

// nullopt with `*ok` true means there is no such row, with `*ok` false that the query failed, so
// callers look at both. SQLite's NOCASE folds only the ASCII letters: "contest" finds "Contest",
// but "Ä" and "ä" stay different names. Where several rows match, the lowest rowid wins. A NULL
// comment or style comes back as an empty string.
std::optional<LogListRow> findRow(QSqlDatabase &db, const QString &name, bool *ok)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Log_Name, Comment, log_style FROM LogList "
                             "WHERE Log_Name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    q.addBindValue(name);
    *ok = q.exec();
    if (!*ok || !q.next())
        return std::nullopt;
    return LogListRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

// The QSL defaults of a style's LogConfig row; nullopt when it has none.
std::optional<std::pair<QString, QString>> styleQsl(QSqlDatabase &db, const QString &style,
                                                    bool *ok)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT qsl_sent, qsl_received FROM LogConfig "
                             "WHERE style_name = ? COLLATE NOCASE LIMIT 1"));
    q.addBindValue(style);
    *ok = q.exec();
    if (!*ok || !q.next())
        return std::nullopt;
    return std::make_pair(q.value(0).toString(), q.value(1).toString());
}

// Fills the style and QSL flags of `log`, leaving its name alone. A style "Contest" without a
// LogConfig row is looked up, missed, and replaced by "All Fields", so `log.style` then says "All
// Fields" too. The second lookup runs only after a miss, not after a failed query.
bool styleDefaults(QSqlDatabase &db, const QString &style, CurrentLog &log, QString *error)
{
    bool ok = false;
    QString name = style.isEmpty() ? AllFieldsStyle() : style;
    auto qsl = styleQsl(db, name, &ok);
    if (ok && !qsl) {
        name = AllFieldsStyle();
        qsl = styleQsl(db, name, &ok);
    }
    if (!ok) {
        setError(error, db.lastError().text());
        return false;
    }
    log.style = name;
    // Without even the built-in style's row new contacts start unsent and
    // unreceived, as that style gives them.
    log.qslSent = qsl ? qsl->first : QStringLiteral("N");
    log.qslReceived = qsl ? qsl->second : QStringLiteral("N");
    return true;
}

} // namespace

QString NewLogNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Please specify new log name.");
    // QString::size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
    // uses up two of the allowed length.
    if (name.size() > MaxLogNameLength)
        return QStringLiteral("Log names can be at most %1 characters long.").arg(MaxLogNameLength);
    return {};
}

QStringList SortedLogNames(const QString &logbookPath, QString *error)
{
    // In the logbook's text order, letter case ignored as in its comparisons.
    return readNames(logbookPath,
                     QStringLiteral("SELECT DISTINCT Log_Name FROM LogList ORDER BY Log_Name "
                                    "COLLATE NOCASE, Log_Name"),
                     error);
}

QStringList StoredLogNames(const QString &logbookPath, QString *error)
{
    return readNames(logbookPath, QStringLiteral("SELECT Log_Name FROM LogList ORDER BY rowid"),
                     error);
}

std::optional<LogListRow> FindLogListRow(const QString &logbookPath, const QString &name,
                                         QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        setError(error, c.errorText());
        return std::nullopt;
    }
    QSqlDatabase db = c.db();
    bool ok = false;
    auto row = findRow(db, name, &ok);
    if (!ok)
        setError(error, db.lastError().text());
    return row;
}

bool TakeStyleDefaults(const QString &logbookPath, const QString &style, CurrentLog &log,
                       QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        setError(error, c.errorText());
        return false;
    }
    QSqlDatabase db = c.db();
    CurrentLog next = log;
    if (!styleDefaults(db, style, next, error))
        return false;
    log = next;
    return true;
}

bool OpenNamedLog(const QString &logbookPath, const QString &name, const QString &comment,
                  bool mayAddRow, CurrentLog &current, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        setError(error, c.errorText());
        return false;
    }
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        setError(error, db.lastError().text());
        return false;
    }
    // All changes go to this copy; `current` is assigned only after the commit.
    CurrentLog next = current;
    next.name = name;
    bool ok = false;
    const std::optional<LogListRow> row = findRow(db, name, &ok);
    QSqlQuery q(db);
    // A name without a row and without `mayAddRow` takes neither branch: nothing is written, and
    // the log still opens under that name with the current style.
    if (ok && !row && mayAddRow) {
        q.prepare(QStringLiteral("INSERT INTO LogList (Log_Name, Comment, log_style) "
                                 "VALUES (?, ?, ?)"));
        q.addBindValue(name);
        q.addBindValue(comment);
        q.addBindValue(next.style);
        ok = q.exec();
    } else if (ok && row) {
        // Only a changed comment is written: a log of a logbook that takes
        // no writes opens all the same.
        if (row->comment != comment) {
            // The subquery picks its row by the same rule as findRow, so with duplicate names the
            // row that was read is the one updated and the others keep their comments.
            q.prepare(QStringLiteral("UPDATE LogList SET Comment = ? WHERE rowid = "
                                     "(SELECT rowid FROM LogList WHERE Log_Name = ? COLLATE "
                                     "NOCASE ORDER BY rowid LIMIT 1)"));
            q.addBindValue(comment);
            q.addBindValue(name);
            ok = q.exec();
        }
        // This may be empty; styleDefaults turns an empty style into "All Fields".
        next.style = row->style;
    }
    if (!ok)
        setError(error,
                 q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text());
    // Still inside the transaction, so a failure here also undoes the comment or row written
    // above.
    ok = ok && styleDefaults(db, next.style, next, error);
    if (!ok || !db.commit()) {
        if (ok)
            setError(error, db.lastError().text());
        db.rollback();
        return false;
    }
    current = next;
    return true;
}

CreateLogResult CreateNamedLog(const QString &logbookPath, const QString &name,
                               const QString &comment, const QString &style, QString *error)
{
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        setError(error, c.errorText());
        return CreateLogResult::Failed;
    }
    QSqlDatabase db = c.db();
    if (!db.transaction()) {
        setError(error, db.lastError().text());
        return CreateLogResult::Failed;
    }
    bool ok = false;
    // Looking up and inserting in one transaction ties the answer to the insert: the row is added
    // only if this lookup found none.
    const bool exists = findRow(db, name, &ok).has_value();
    QSqlQuery q(db);
    if (ok && !exists) {
        q.prepare(QStringLiteral("INSERT INTO LogList (Log_Name, Comment, log_style) "
                                 "VALUES (?, ?, ?)"));
        q.addBindValue(name);
        q.addBindValue(comment);
        q.addBindValue(style);
        ok = q.exec();
    }
    // The commit runs only when the lookup and the insert succeeded and the name was free. A taken
    // name ends in the rollback with NameInUse and no error text; a failed query, insert or commit
    // gives Failed with one.
    if (!ok || exists || !db.commit()) {
        if (!ok || !exists)
            setError(error,
                     q.lastError().text().isEmpty() ? db.lastError().text() : q.lastError().text());
        db.rollback();
        return ok && exists ? CreateLogResult::NameInUse : CreateLogResult::Failed;
    }
    return CreateLogResult::Created;
}

} // namespace velorin
