#pragma once

#include "main/core/globals.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/rules/rulerecord.h"
#include "testsupport/tempfolder.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

namespace velorin::testing {

// A spot list as the program's start-up leaves it: the rule marks and the
// standard folder tree (Inbox, Band Edges, ...).
inline QString MakeSpotList(const TempFolder &folder)
{
    const QString path = folder.file(QStringLiteral("SpotList.db"));
    EXPECT_TRUE(CreateSpotList(path));
    UpdateDatabaseFields(path, QString());
    QString error;
    EXPECT_TRUE(spots::MigrateRuleTables(path, &error)) << error.toStdString();
    return path;
}

// Runs one statement with bound values on a database file.
inline void Exec(const QString &path, const QString &sql, const QVariantList &binds = {})
{
    DbConnection c(path);
    ASSERT_TRUE(c.isOpen());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.prepare(sql)) << sql.toStdString();
    for (const QVariant &v : binds)
        q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString();
}

inline QVariant Scalar(const QString &path, const QString &sql)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0);
}

// Lets queued calls (the windows' first layout) run.
inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace velorin::testing
