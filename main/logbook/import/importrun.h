#pragma once

#include "main/logbook/import/adifreader.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/importdb.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velorin {

// One import of a file's records in one transaction, worked through in
// steps so the window stays responsive: cancel or a failure roll back, so
// the logbook is as it was; the end is written to the check log.
class ImportRun
{
public:
    enum class Status { Running, Done, Cancelled, Failed };

    virtual ~ImportRun() = default;

    // Works through up to `records` records; Running until the file ends.
    Status step(int records);
    void cancel();

    Status status() const { return m_status; }
    int percent() const;
    qint32 total() const { return m_total; }
    QStringList checkLines() const { return m_log.lines(); }
    // The message that reports the end (done, cancelled or failed).
    QString endMessage() const { return m_endMessage; }

protected:
    // Takes the next record; false at the end of the file.
    virtual bool importNext();
    virtual void importRecord(const AdifRecord &record) = 0;
    // Ends a run whose records are all read: writes, commits, reports.
    virtual void finish() = 0;
    // Lets go of the prepared statements before the transaction ends.
    virtual void releaseQueries() = 0;
    // Creates the check log and opens the transaction with the target log's
    // row; false with the operator's message.
    bool openOutputs(const QString &checkLogPath, const QString &logbookPath,
                     const QString &targetLog, QString *message);
    // Rolls back and reports the failure; `prefix` opens the message.
    void fail(const QString &error, const QString &prefix);
    // Commits; on failure reports it and returns false.
    bool commit(const QString &failurePrefix);

    std::unique_ptr<AdifReader> m_reader;
    std::unique_ptr<ImportTransaction> m_db;
    CheckLog m_log;
    Status m_status = Status::Failed;
    QString m_endMessage;
    qint32 m_total = 0;
    qint32 m_done = 0;

private:
    bool m_cancel = false;
};

// An import of plain rows through one prepared INSERT (SCP lists, other
// loggers' tables): ends with the two closing lines and `doneMessage()`.
class RowImport : public ImportRun
{
public:
    ~RowImport() override { m_insert.reset(); }
    qint32 stored() const { return m_stored; }

protected:
    void importRecord(const AdifRecord &) override {}
    void releaseQueries() override { m_insert.reset(); }
    void finish() override;
    virtual QString doneMessage() const = 0;

    std::unique_ptr<QSqlQuery> m_insert;
    qint32 m_stored = 0;
};

// Reads a file to import: false with the operator's message when there is
// no path (`noPathMessage`), it cannot be read, or it cannot be imported at
// all (RefuseImportFile).
bool ReadImportFile(const QString &path, const QString &noPathMessage, const QString &kind,
                    const QString &checkWord, QByteArray *data, QString *message);

// Why a file cannot be imported at all (empty, binary, a web page, a blank
// or unprintable first line); empty when it may be read. `kind` names the
// format ("ADIF"), `checkWord` the file in the first-line messages ("ADI").
QString RefuseImportFile(const QString &path, const QByteArray &data, const QString &kind,
                         const QString &checkWord);

// "now" as the check log writes it.
QString CheckLogNow();

} // namespace velorin
