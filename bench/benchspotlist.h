#pragma once

#include "benchrows.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/rules/rulerecord.h"

// A spot list as the program's start-up leaves it (rule tables and the
// standard folders), filled in one transaction by an INSERT with "?" marks
// and the values `row` gives for each of `rows` rows.
inline QString MakeBenchSpotList(const QString &path, int rows, const QString &insert,
                                 const std::function<QVariantList(int)> &row)
{
    velorin::CreateSpotList(path);
    velorin::UpdateDatabaseFields(path, QString());
    velorin::spots::MigrateRuleTables(path);
    InsertBenchRows(path, insert, rows, row);
    return path;
}
