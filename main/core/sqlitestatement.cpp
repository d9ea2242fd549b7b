/*
 * Wraps one SQLite statement prepared on the handle that a Qt connection owns. The usual path is
 * construct, bind, then next() until it returns false, reading columns after each true; reset()
 * comes before binding again. The statement is finalized here but the connection is only borrowed,
 * so it must stay open for as long as the object is used. Without a statement, calls do nothing or
 * give false, zero, empty or null.
 */
#include "main/core/sqlitestatement.h"

#include <QSqlDriver>
#include <sqlite3.h>
#include <utility>

namespace velorin {

SqliteStatement::SqliteStatement(QSqlDatabase db, const QString &sql)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked first because the cast below is right only for a handle that holds
    // an sqlite3 pointer.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) {
        m_error = QStringLiteral("not an SQLite connection");
        return;
    }
    m_db = *static_cast<sqlite3 *const *>(handle.constData());
    if (!m_db) {
        m_error = QStringLiteral("the connection is closed");
        return;
    }
    // The length is in bytes, two for each QChar: "SELECT 1" has 8 characters and passes 16.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_stmt,
                             nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        m_stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null statement does nothing, so default-built and moved-from objects need no
    // test.
    sqlite3_finalize(m_stmt);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_error(std::move(other.m_error))
{}

SqliteStatement &SqliteStatement::operator=(SqliteStatement &&other) noexcept
{
    // Moving an object onto itself would otherwise finalize the statement it is about to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void SqliteStatement::bind(int position, const QVariant &value)
{
    if (!m_stmt)
        return;
    // SQLite numbers its parameters from 1, so position 0 becomes 1.
    const int p = position + 1;
    // A null string is stored as NULL, while an empty but non-null one goes on to be bound as
    // text.
    if (value.isNull()) {
        sqlite3_bind_null(m_stmt, p);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Char:
        sqlite3_bind_int64(m_stmt, p, value.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(m_stmt, p, value.toDouble());
        return;
    default: {
        // As UTF-8, the files' own encoding: SQLite stores it without
        // translating it first.
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, as the byte array is gone when this
        // block ends.
        sqlite3_bind_text(m_stmt, p, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

void SqliteStatement::bindInteger(int position, qint64 value)
{
    if (m_stmt)
        sqlite3_bind_int64(m_stmt, position + 1, value);
}

bool SqliteStatement::next()
{
    if (!m_stmt)
        return false;
    // Cleared on each step, so after a false an empty error means the rows ended and a filled one
    // means the step failed.
    m_error.clear();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

bool SqliteStatement::exec()
{
    if (!m_stmt)
        return false;
    m_error.clear();
    const int rc = sqlite3_step(m_stmt);
    // Resetting at once lets a loop bind and exec again without calling reset(). Bound values
    // survive a reset, so only those that differ need binding anew.
    sqlite3_reset(m_stmt);
    // A row counts as success too, but only the first step is run and its row is dropped.
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

void SqliteStatement::reset()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
}

int SqliteStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

SqliteStatement::Kind SqliteStatement::kind(int column) const
{
    switch (m_stmt ? sqlite3_column_type(m_stmt, column) : SQLITE_NULL) {
    case SQLITE_INTEGER:
        return Kind::Integer;
    case SQLITE_FLOAT:
        return Kind::Real;
    case SQLITE_NULL:
        return Kind::Null;
    // Blobs land here as well and are reported as Text.
    default:
        return Kind::Text;
    }
}

qint64 SqliteStatement::integer(int column) const
{
    return m_stmt ? sqlite3_column_int64(m_stmt, column) : 0;
}

double SqliteStatement::real(int column) const
{
    return m_stmt ? sqlite3_column_double(m_stmt, column) : 0;
}

QByteArrayView SqliteStatement::utf8(int column) const
{
    if (!m_stmt)
        return {};
    // The text is fetched before its length: the call may convert the value to UTF-8, and the byte
    // count must be that of the converted form. A NULL column gives an empty view.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return QByteArrayView(text, sqlite3_column_bytes(m_stmt, column));
}

QString SqliteStatement::columnName(int column) const
{
    return m_stmt ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

QVariant SqliteStatement::value(int column) const
{
    if (!m_stmt)
        return {};
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, column);
    case SQLITE_NULL:
        // A null that still carries the string type, so isNull() holds and toString() gives an
        // empty string.
        return QVariant(QMetaType::fromType<QString>());
    default:
        // The file keeps UTF-8: one conversion, straight into the QString.
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
            sqlite3_column_bytes(m_stmt, column));
    }
}

} // namespace velorin
