#pragma once

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>
#include <QVariantList>
#include <functional>

// Fills a database file in one transaction by an INSERT with "?" marks and
// the values `row` gives for each of `rows` rows.
inline void InsertBenchRows(const QString &path, const QString &insert, int rows,
                            const std::function<QVariantList(int)> &row)
{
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
}
