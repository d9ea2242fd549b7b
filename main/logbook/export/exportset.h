#pragma once

#include "main/logbook/contactfields.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace velorin {

// The contacts an export writes: MainLog's fields in MainLog's order and
// one row per contact, in the export's order.
struct ExportSet
{
    QStringList fields;
    std::vector<QVariantList> rows;
    // The ADIF fields without a column, by contact id.
    QHash<qint64, QList<ContactField>> adifFields;
    // The times that came without seconds, by contact id.
    QHash<qint64, TimesWithoutSeconds> timesWithoutSeconds;

    int column(const QString &field) const { return fields.indexOf(field); }
    QVariant value(int row, int column) const
    {
        return column < 0 ? QVariant() : rows[size_t(row)].value(column);
    }
    QString text(int row, const QString &field) const
    {
        const QVariant v = value(row, column(field));
        return v.isNull() ? QString() : v.toString();
    }
    int size() const { return int(rows.size()); }
};

// The query the Export window builds: SQL with placeholders and the values
// to bind, never the operator's text spliced in.
struct ExportQuery
{
    QString sql;
    QVariantList values;
};

struct ExportChoice
{
    bool allLogs = false;
    QString currentLog;
    QString allLogSelected; // the "All Logs" selection as stored
    int contents = 1;       // 0 none, 1 entire, 2 after the start date, 3 report filter
    QDateTime startTime;    // contents 2 (UTC); a date alone is its midnight
    QString filterSql;      // contents 3: a translated condition over MainLog fields
    QVariantList filterValues;
    bool databaseOrder = false; // the rows as stored, not in time order
};

ExportQuery BuildExportQuery(const ExportChoice &choice);

// Runs the query on the logbook; false with the database's message.
bool LoadExportSet(const QString &logbookPath, const ExportQuery &query, ExportSet *set,
                   QString *error);
// The contacts of the ids, in the ids' order (the log window's selection).
bool LoadExportSetByIds(const QString &logbookPath, const QList<qint64> &ids, ExportSet *set,
                        QString *error);

// The data folder's own export folder, where the default export names lie.
QString ProgramExportFolder(const QString &dataPath);

// The default export file: "<data>/ADIF/<MyCall>.adi" (".txt" for the tab
// kind; "Velorin" without a call), numbered 1..1000 when taken; `last` when
// every name is taken.
QString DefaultExportName(const QString &dataPath, const QString &myCall, bool tab,
                          const QString &last);

} // namespace velorin
