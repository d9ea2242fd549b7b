#pragma once

#include "main/designers/log/logcolumns.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;

namespace velorin::designers::log {

// The report order of a printed log.
enum class ReportOrder { AsEntered, DateTime, Call, LogWindow };

// Everything the printed log's query is built from.
struct PrintedLogInputs
{
    LogColumnTable columns;
    bool comments = false;     // "Log: Comments"
    bool emptyColumns = false; // "Log: Empty Columns"
    bool designerMode = true;  // the designer's own preview: always the current log, whole
    bool allLogs = false;      // the print preview's All Logs
    bool useSelection = false; // the log window's selection, copied into LogTemp
    QString logName;
    bool filterActive = false; // the report filter applies
    QString filterSql;
    QVariantList filterValues;
    ReportOrder order = ReportOrder::AsEntered;
    QString logGridOrder; // the log window's order text
    qint32 first = 1;     // QSO numbers, from 1, in report order
    qint32 last = 0;
};

struct PrintedLogQuery
{
    bool noContacts = false; // the current log holds none: nothing to print
    QString sql;             // selects the printed fields, then MainLog.id
    QVariantList binds;
    QList<PrintedColumn> printed; // the printed columns, in select order
    bool commentColumn = false;   // the last printed value is the comment
    qint32 qsoCount = 0;          // contacts of the current log, when they were counted
    qint32 first = 1, last = 0;   // the range as the build left it
    bool rangeApplied = false;
};

// Builds the printed log's statement. The range takes exactly the contacts
// at those positions of the current log in report order (repeated calls or
// times at its ends included), and a filter caps it at last - first + 1.
PrintedLogQuery BuildPrintedLogQuery(const QSqlDatabase &db, const PrintedLogInputs &in);

// One printed row: the values as printed, and the contact's id.
struct PrintedRow
{
    QStringList values;
    qint64 id = 0;
};

// Runs the statement and writes every value as the log prints it; stops
// after `limit` rows when above 0. `more` tells whether rows were left.
QList<PrintedRow> ReadPrintedRows(const QSqlDatabase &db, const PrintedLogQuery &q, int limit,
                                  bool *more = nullptr, QString *error = nullptr);

// The headings of the printed table.
QStringList PrintedHeadings(const PrintedLogQuery &q);

} // namespace velorin::designers::log
