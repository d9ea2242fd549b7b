#pragma once

#include "main/core/tracelog.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace velorin::radio {

// An own connection to a database file for the duration of one job.
class DatabaseConnection
{
public:
    explicit DatabaseConnection(const QString &path)
        : m_name(QStringLiteral("radio-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        m_ok = QFileInfo::exists(path) && db.open();
    }
    ~DatabaseConnection() { QSqlDatabase::removeDatabase(m_name); }
    bool ok() const { return m_ok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_ok = false;
};

// The first row of `sql` with one bound value; false when none or on error.
inline bool firstRow(QSqlQuery &q, const QString &sql, const QVariant &value)
{
    q.prepare(sql);
    q.addBindValue(value);
    if (!q.exec()) {
        DebugTrace(QStringLiteral("Antenna database: ") + q.lastError().text());
        return false;
    }
    return q.next();
}

} // namespace velorin::radio
