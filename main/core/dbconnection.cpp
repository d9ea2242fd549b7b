/*
 * Opens SQLite files through Qt's named connections, judges whether a file is usable or takes
 * writes, and helps with SQL text and schema lookups. A DbConnection registers a name of its own
 * with Qt and gives it up when destroyed; db() finds the handle by that name, so queries and
 * handles taken from it must be gone before the object is. The file checks open their own
 * short-lived connections and report through return values and optional texts.
 */
#include "main/core/dbconnection.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace velorin {

namespace {

// Qt keeps its connections in one registry for the whole process, and adding a name already in use
// replaces the earlier connection. The atomic counter keeps names apart across threads too:
// "velorin-db-0", "velorin-db-1" and so on.
QString NextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("velorin-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The signature is 15 characters and a closing zero byte; the explicit length of 16 keeps that
// zero in the comparison. A file that cannot be opened counts as having no header.
bool HasSqliteHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    // An empty file is what SQLite makes of a new database; it holds nothing to lose.
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

} // namespace

// Both file tests come before the open, because SQLite would create a missing file. After any
// early return m_open stays false and m_error holds the reason, so callers test isOpen() before
// they use db().
DbConnection::DbConnection(const QString &path, Mode mode) : m_name(NextConnectionName())
{
    if (!QFileInfo::exists(path) && mode == Mode::ExistingOnly) {
        m_error = path + QStringLiteral(" not found");
        return;
    }
    if (QFileInfo::exists(path) && !HasSqliteHeader(path)) {
        m_error = path + QStringLiteral(" is not a database");
        return;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    // A statement that meets another connection's lock waits up to 2000 ms before it fails as
    // busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    m_open = true;
}

DbConnection::~DbConnection()
{
    {
        // The handle lives in an inner block so that it is gone before removeDatabase, which
        // otherwise warns that the connection is still in use. The false argument looks the name
        // up without opening it again; after a constructor that stopped early the handle is
        // invalid and nothing is closed.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase DbConnection::db() const
{
    return QSqlDatabase::database(m_name, false);
}

// The tests run from cheap to costly: existence, header, opening, then the requested check. A
// missing file leaves the detail untouched.
DatabaseFileState CheckDatabaseFile(const QString &path, QString *detail, DatabaseCheck check)
{
    if (!QFileInfo::exists(path))
        return DatabaseFileState::Missing;
    if (!HasSqliteHeader(path)) {
        if (detail)
            *detail = QStringLiteral("the file is not an SQLite database");
        return DatabaseFileState::NotSqlite;
    }
    DbConnection c(path);
    if (!c.isOpen()) {
        if (detail)
            *detail = c.errorText();
        return DatabaseFileState::Corrupt;
    }
    QSqlQuery q(c.db());
    if (check == DatabaseCheck::Open) {
        // SQLite reads little when it opens a file; a query on sqlite_master makes it load the
        // schema.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
            if (detail)
                *detail = q.lastError().text();
            return DatabaseFileState::Corrupt;
        }
        return DatabaseFileState::Valid;
    }
    // A sound database answers with the single row "ok". Otherwise the first row describes a
    // problem and becomes the detail, unless the statement itself failed and left an SQL error.
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() ||
        q.value(0).toString() != QLatin1String("ok")) {
        if (detail)
            *detail = q.lastError().isValid() ? q.lastError().text() : q.value(0).toString();
        return DatabaseFileState::Corrupt;
    }
    return DatabaseFileState::Valid;
}

QString DatabaseFileMessage(const QString &path, DatabaseFileState state, const QString &detail)
{
    // Every state but NotSqlite is worded as damage, so a missing file has to be dealt with before
    // this call.
    const QString what = state == DatabaseFileState::NotSqlite
                             ? QStringLiteral(" is not a Velorin database")
                             : QStringLiteral(" is damaged and cannot be used");
    return path + what + QStringLiteral(" (") + detail +
           QStringLiteral(").\nThe file has been left as it is.");
}

bool DatabaseTakesWrites(const QString &path, QString *reason)
{
    DbConnection c(path);
    if (!c.isOpen()) {
        if (reason)
            *reason = c.errorText();
        return false;
    }
    QSqlQuery q(c.db());
    int version = 0;
    if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
        version = q.value(0).toInt();
    q.finish();
    const bool written = q.exec(QStringLiteral("BEGIN IMMEDIATE")) &&
                         q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    // Kept before the ROLLBACK, which runs on the same query and replaces its last error.
    const QSqlError error = q.lastError();
    q.exec(QStringLiteral("ROLLBACK"));
    if (written)
        return true;
    // SQLITE_BUSY and SQLITE_LOCKED: another writer, not a file that refuses writes.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        return true;
    if (reason)
        *reason = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return false;
}

QString UnwritableDatabaseMessage(const QString &path, const QString &reason)
{
    return path + QStringLiteral(" cannot be written (") + reason +
           QStringLiteral(").\nNo contact or change can be stored in it. The file has been "
                          "left as it is.");
}

QString QuoteIdentifier(const QString &name)
{
    QString n = name;
    // An embedded quote is doubled: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString LikePattern(const QString &pattern)
{
    QString out;
    out.reserve(pattern.size() + 4);
    // Going character by character keeps a wildcard just written from being escaped again: G*_1?
    // becomes G%\_1_.
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*'))
            out += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            out += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + QString(c);
        else
            out += c;
    }
    return out;
}

bool BeginWriteTransaction(QSqlDatabase db, QString *error, int attempts)
{
    QSqlQuery q(db);
    // Only SQLITE_BUSY (5) is tried again, and each try can last the connection's whole busy
    // time-out: with 2000 ms and three attempts, about six seconds. The first try is made even
    // when `attempts` is 0.
    for (int attempt = 1;; ++attempt) {
        if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return true;
        const bool busy = q.lastError().nativeErrorCode() == QLatin1String("5");
        if (!busy || attempt >= attempts) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
}

bool TableExists(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND "
                             "lower(name) = lower(?)"));
    q.addBindValue(table);
    // A query that fails gives false as well, the same answer as for an absent table.
    return q.exec() && q.next();
}

QStringList FieldNames(const QSqlRecord &record)
{
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    return names;
}

QList<ColumnInfo> TableColumns(const QSqlDatabase &db, const QString &table)
{
    QList<ColumnInfo> out;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

DeclaredType TypeOfDeclaration(const QString &declaration)
{
    using Kind = DeclaredType::Kind;
    // The order of the tests decides: SMALLINT also contains INT, so it must be tested first.
    // Sizes count only for what is left: VARCHAR(50) gives Text with 50, TEXT gives Memo, and
    // NUMERIC(10) is a Number whose size is ignored.
    const QString type = declaration.toUpper();
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return {Kind::DateTime};
    if (type.contains(QLatin1String("BOOL")))
        return {Kind::Boolean};
    if (type.contains(QLatin1String("SMALLINT")) || type.contains(QLatin1String("TINYINT")))
        return {Kind::SmallInteger};
    if (type.contains(QLatin1String("INT")))
        return {Kind::Integer};
    if (type.contains(QLatin1String("DOUBLE")) || type.contains(QLatin1String("REAL")) ||
        type.contains(QLatin1String("FLOAT")) || type.contains(QLatin1String("NUM")))
        return {Kind::Number};
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    const QRegularExpressionMatch m = sized.match(type);
    return m.hasMatch() ? DeclaredType{Kind::Text, m.captured(1).toInt()}
                        : DeclaredType{Kind::Memo};
}

} // namespace velorin
