#pragma once

#include "benchrows.h"
#include "main/logbook/logbookschema.h"

#include <QStringList>

// Makes an empty logbook at `path` filled with `contacts` rows as
// InsertBenchRows does; returns the names of MainLog's columns.
inline QStringList FillBenchLogbook(const QString &path, const QString &insert, int contacts,
                                    const std::function<QVariantList(int)> &row)
{
    velorin::CreateEmptyLogbook(path);
    InsertBenchRows(path, insert, contacts, row);
    velorin::DbConnection c(path);
    QStringList columns;
    QSqlQuery info(c.db());
    info.exec(QStringLiteral("SELECT name FROM pragma_table_info('MainLog')"));
    while (info.next())
        columns << info.value(0).toString();
    return columns;
}
