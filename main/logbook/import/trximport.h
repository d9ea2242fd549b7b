#pragma once

#include "main/logbook/import/importrun.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>

namespace velorin {

// The rows of a TRX Manager log table, field names in lower case; a null
// value is a field without content.
class TrxRowSource
{
public:
    virtual ~TrxRowSource() = default;
    virtual qint64 rowCount() const = 0;
    virtual bool next(QHash<QString, QVariant> &row) = 0;
};

// Table "LogBook" of a TRX Manager Jet database, read through libmdb. Null
// with the reason when the file is no Jet database or lacks the table.
std::unique_ptr<TrxRowSource> OpenTrxManagerLog(const QString &path, QString *error);

// TRX Manager's frequency in MHz ("14.025") in the logbook's 10 Hz units,
// digits below 10 Hz dropped; -1 when it is no number or beyond the 32-bit
// frequencies the logbook holds.
qint64 TrxFrequency(const QString &mhz);

struct TrxImportOptions
{
    QString logbookPath;
    QString targetLog;
};

// Copies every row of a TRX Manager log into a log of the logbook, in one
// transaction. The check log is left alone: it holds the checks of the last
// ADIF or LoTW import, still to be worked through.
class TrxImport : public RowImport
{
public:
    TrxImport(TrxImportOptions options, std::unique_ptr<TrxRowSource> rows);

    bool start(const QString &displayPath, QString *message);

protected:
    bool importNext() override;
    QString doneMessage() const override;

private:
    TrxImportOptions m_o;
    std::unique_ptr<TrxRowSource> m_rows;
    QHash<QString, LogColumn> m_columns;
};

} // namespace velorin
