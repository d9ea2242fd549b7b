#pragma once

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

namespace velorin::spots::fakes {

// The rows of table `spots` (or another table of the spot list) in id
// order, each the chosen columns joined by "|".
inline QStringList SpotRows(const QString &spotList, const QString &columns,
                            const QString &table = QStringLiteral("spots"))
{
    DbConnection c(spotList);
    QSqlQuery q(c.db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY id").arg(columns, table)));
    QStringList out;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << q.value(i).toString();
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace velorin::spots::fakes
