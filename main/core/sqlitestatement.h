#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace velorin {

// One prepared statement straight on the SQLite handle of a Qt connection,
// for the rule pass's hot loops: no row cache and no value copies. Runs
// inside whatever transaction the connection has open.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    SqliteStatement(QSqlDatabase db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement &operator=(SqliteStatement &&other) noexcept;

    bool isValid() const { return m_stmt != nullptr; }
    QString error() const { return m_error; }

    // Values bind as the Qt driver binds them: null, whole number, real
    // number or text. Positions count from 0.
    void bind(int position, const QVariant &value);
    void bindInteger(int position, qint64 value);
    // Next row: true while there is one; false at the end or on an error
    // (error() tells which).
    bool next();
    // Runs a statement that returns no rows.
    bool exec();
    void reset();
    // Column values as the Qt driver gives them: null, qint64, double or text.
    QVariant value(int column) const;
    // The column's storage class as SQLite keeps it, and its value read
    // without a QVariant (for the hot loops' whole numbers and flags).
    enum class Kind { Null, Integer, Real, Text };
    Kind kind(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    int columnCount() const;
    QString columnName(int column) const;
    // A text column's UTF-8 bytes, valid until the next step.
    QByteArrayView utf8(int column) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
};

} // namespace velorin
