#pragma once

#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/rules/rulerecord.h"

#include <QSqlQuery>
#include <QVariantList>
#include <functional>

// A spot list as the program's start-up leaves it (rule tables and the
// standard folders), filled in one transaction by an INSERT with "?" marks
// and the values `row` gives for each of `rows` rows.
inline QString MakeBenchSpotList(const QString &path, int rows, const QString &insert,
                                 const std::function<QVariantList(int)> &row)
{
    velorin::CreateSpotList(path);
    velorin::UpdateDatabaseFields(path, QString());
    velorin::spots::MigrateRuleTables(path);
    velorin::DbConnection c(path);
    QSqlDatabase db = c.db();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(insert);
    for (int i = 0; i < rows; ++i) {
        const QVariantList values = row(i);
        for (int k = 0; k < values.size(); ++k)
            q.bindValue(k, values.at(k));
        q.exec();
    }
    db.commit();
    return path;
}
