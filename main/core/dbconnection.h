#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlRecord;

namespace velorin {

// One SQLite connection for the length of a scope: each operation on a
// database file opens it, works and lets go, as no connection may outlive
// the file's replacement (restore, compaction).
class DbConnection
{
public:
    enum class Mode { ExistingOnly, CreateIfMissing };

    explicit DbConnection(const QString &path, Mode mode = Mode::ExistingOnly);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    bool isOpen() const { return m_open; }
    QSqlDatabase db() const;
    QString errorText() const { return m_error; }

private:
    QString m_name;
    QString m_error;
    bool m_open = false;
};

// Runs `sql` with `bound` on the database file and hands the statement,
// run, to `read`; false when the file cannot be opened or the statement
// fails.
template <typename Read>
bool RunSelect(const QString &path, const QString &sql, const QVariantList &bound, Read &&read)
{
    DbConnection c(path);
    if (!c.isOpen())
        return false;
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : bound)
        q.addBindValue(v);
    if (!q.exec())
        return false;
    read(q);
    return true;
}

// Hands each row the statement selects to `row`; false as RunSelect.
template <typename Row>
bool ForEachRow(const QString &path, const QString &sql, const QVariantList &bound, Row &&row)
{
    return RunSelect(path, sql, bound, [&](QSqlQuery &q) {
        while (q.next())
            row(q);
    });
}

// Hands the first row the statement selects to `row`; false when there is
// none or as RunSelect.
template <typename Row>
bool ReadFirstRow(const QString &path, const QString &sql, const QVariantList &bound, Row &&row)
{
    bool found = false;
    RunSelect(path, sql, bound, [&](QSqlQuery &q) {
        if ((found = q.next()))
            row(q);
    });
    return found;
}

// Whether the statement selects any row.
inline bool SelectsAnyRow(const QString &path, const QString &sql, const QVariantList &bound = {})
{
    return ReadFirstRow(path, sql, bound, [](const QSqlQuery &) {});
}

// What a database file on disk is.
enum class DatabaseFileState { Missing, Valid, NotSqlite, Corrupt };

// How far a check of a database file goes.
enum class DatabaseCheck {
    Quick, // SQLite's quick check: every page of the file is read
    Open   // the header, the opening and the schema: a few pages
};

// Looks at the header and runs the check asked for; the file is only read.
DatabaseFileState CheckDatabaseFile(const QString &path, QString *detail = nullptr,
                                    DatabaseCheck check = DatabaseCheck::Quick);

// The operator's message for a file that is not a usable database.
QString DatabaseFileMessage(const QString &path, DatabaseFileState state, const QString &detail);

// Whether a change to the database would be stored: the header's user
// version is written with its own value and rolled back, so the file, its
// folder (the journal) and the file system are all asked. The reason when
// not; a database another writer holds busy counts as writable.
bool DatabaseTakesWrites(const QString &path, QString *reason = nullptr);

// The operator's message for a database that can be read but not written.
QString UnwritableDatabaseMessage(const QString &path, const QString &reason);

// A table or column name made safe to stand in SQL text.
QString QuoteIdentifier(const QString &name);

// The operator's "*" and "?" as LIKE wildcards, for `LIKE ? ESCAPE '\'`;
// "%", "_" and "\" match as they stand.
QString LikePattern(const QString &pattern);

// True when the database has a table (or view) of that name, letter case ignored.
bool TableExists(const QSqlDatabase &db, const QString &table);

// Begins a transaction that takes the write lock at once (BEGIN IMMEDIATE).
// A transaction that reads first and writes later fails at its first write
// whenever another connection has committed meanwhile (its snapshot of the
// write-ahead log is out of date, and SQLite does not wait then). Another
// writer that holds the lock is waited for through the connection's busy
// time-out, at most `attempts` times; false with the reason in `error`.
bool BeginWriteTransaction(QSqlDatabase db, QString *error = nullptr, int attempts = 1);

// The names of a record's fields (a table's columns, a query's), in order.
QStringList FieldNames(const QSqlRecord &record);

// A column as the table declares it.
struct ColumnInfo
{
    QString name;        // as the table spells it
    QString declaration; // "VARCHAR(50)" and the like, as written
};

// The table's columns in order; empty when the table cannot be read.
QList<ColumnInfo> TableColumns(const QSqlDatabase &db, const QString &table);

// What a column's declaration makes of its values: the SQLite driver calls
// a DATETIME or SMALLINT column text, the declaration does not.
struct DeclaredType
{
    enum class Kind { Text, Memo, DateTime, SmallInteger, Integer, Number, Boolean };
    Kind kind = Kind::Text;
    int textSize = 0; // characters a "VARCHAR(n)" holds; 0 for every other kind
};
DeclaredType TypeOfDeclaration(const QString &declaration);

} // namespace velorin
