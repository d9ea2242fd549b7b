#pragma once

#include "main/logbook/dbconnection.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace velorin::testing {

// Runs statements on a database file, failing loudly.
inline bool Exec(const QString &path, const QStringList &statements)
{
    DbConnection c(path, DbConnection::Mode::CreateIfMissing);
    QSqlQuery q(c.db());
    for (const QString &s : statements)
        if (!q.exec(s))
            return false;
    return true;
}

// A small stand-in for the shipped band plan: its band and mode tables.
inline bool WriteBandPlanStandIn(const QString &path)
{
    return Exec(path,
                {QStringLiteral("CREATE TABLE BandDetails (Band DOUBLE, FreqL DOUBLE, FreqH "
                                "DOUBLE, Mode VARCHAR(20), ignore BOOLEAN)"),
                 QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                                "modes VARCHAR(50), notes LONGTEXT, awardname VARCHAR(20))")});
}

// Runs `sql` with `bound` on the file; `read` takes the query and whether it
// ran, while the connection is still open.
template <typename Read>
auto RunBound(const QString &path, const QString &sql, const QVariantList &bound, Read read)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    q.prepare(sql);
    for (const QVariant &v : bound)
        q.addBindValue(v);
    const bool ran = q.exec();
    return read(q, ran);
}

inline QVariant Scalar(const QString &path, const QString &sql, const QVariantList &bound = {})
{
    return RunBound(path, sql, bound, [](QSqlQuery &q, bool ran) {
        return ran && q.next() ? q.value(0) : QVariant();
    });
}

// Runs one statement with `bound`; false when it fails.
inline bool RunStatement(const QString &path, const QString &sql, const QVariantList &bound = {})
{
    return RunBound(path, sql, bound, [](QSqlQuery &, bool ran) { return ran; });
}

// Every row `sql` selects, each as its values by column name.
inline QList<QVariantMap> Records(const QString &path, const QString &sql,
                                  const QVariantList &bound = {})
{
    return RunBound(path, sql, bound, [](QSqlQuery &q, bool ran) {
        QList<QVariantMap> out;
        while (ran && q.next()) {
            QVariantMap m;
            for (int i = 0; i < q.record().count(); ++i)
                m.insert(q.record().fieldName(i), q.value(i));
            out << m;
        }
        return out;
    });
}

inline QStringList Column(const QString &path, const QString &sql)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    QStringList out;
    if (q.exec(sql))
        while (q.next())
            out << q.value(0).toString();
    return out;
}

} // namespace velorin::testing
