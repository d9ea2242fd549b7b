#pragma once

#include "main/logbook/import/adifreader.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/import/importdb.h"
#include "main/logbook/import/importstage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace velorin {

// One import of a file's records, worked through in steps so the window
// stays responsive. The records go to a stage (ImportStage) and reach the
// logbook together at the end, in one transaction on a worker thread
// (Storing): a cancel or a failure leave the logbook as it was, and the log
// window can store contacts meanwhile. The end is written to the check log.
class ImportRun
{
public:
    enum class Status { Running, Storing, Done, Cancelled, Failed };

    virtual ~ImportRun() = default;

    // Works through up to `records` records; Running until the file ends,
    // then Storing until the logbook has them.
    Status step(int records);
    // Ends a run that still reads; a run that stores goes on to its end.
    void cancel();
    // Steps until the run has ended (tests and benchmarks).
    Status runToEnd(int recordsPerStep = 500);

    Status status() const { return m_status; }
    int percent() const;
    qint32 total() const { return m_total; }
    qint32 recordsDone() const { return m_done; }
    QStringList checkLines() const { return m_log.lines(); }
    // The message that reports the end (done, cancelled or failed).
    QString endMessage() const { return m_endMessage; }
    // False when the check log could not be written at the end.
    bool checkLogWritten() const { return m_checkLogWritten; }

protected:
    // Takes the next record; false at the end of the file.
    virtual bool importNext();
    virtual void importRecord(const AdifRecord &record) = 0;
    // Ends a run whose records are all read: writes, commits, reports.
    virtual void finish() = 0;
    // Lets go of the prepared statements before the transaction ends.
    virtual void releaseQueries() = 0;
    // Creates the check log (none for an empty path) and the stage with the
    // target log's row; false with the operator's message.
    bool openOutputs(const QString &checkLogPath, const QString &logbookPath,
                     const QString &targetLog, QString *message);
    // Writes the check log out after the end message is set; a log that
    // cannot be written is told in that message.
    void closeCheckLog();
    // Drops the stage and reports the failure; `prefix` opens the message.
    void fail(const QString &error, const QString &prefix);
    // Starts storing the stage in the logbook; `stored` runs once it is
    // there, a failure is reported with `failurePrefix`.
    void commit(const QString &failurePrefix, std::function<void()> stored);

    std::shared_ptr<AdifReader> m_reader;
    std::unique_ptr<ImportStage> m_db;
    CheckLog m_log;
    Status m_status = Status::Failed;
    QString m_endMessage;
    qint32 m_total = 0;
    qint32 m_done = 0;

private:
    bool m_cancel = false;
    bool m_checkLogWritten = true;
    QString m_storeFailurePrefix;
    std::function<void()> m_stored;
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

// What an import makes of a file with nothing in it: refused, or a list of
// no lines that imports nothing (a call list whose header line is blanks).
enum class EmptyImportFile { Refused, NothingToImport };

// Reads a file to import: false with the operator's message when there is
// no path (`noPathMessage`), it cannot be read, or it cannot be imported at
// all (RefuseImportFile).
bool ReadImportFile(const QString &path, const QString &noPathMessage, const QString &kind,
                    const QString &checkWord, QByteArray *data, QString *message,
                    EmptyImportFile empty = EmptyImportFile::Refused);

// Why a file cannot be imported at all (empty, binary, a web page, a blank
// or unprintable first line); empty when it may be read. `kind` names the
// format ("ADIF"), `checkWord` the file in the first-line messages ("ADI").
QString RefuseImportFile(const QString &path, const QByteArray &data, const QString &kind,
                         const QString &checkWord,
                         EmptyImportFile empty = EmptyImportFile::Refused);

// "now" as the check log writes it.
QString CheckLogNow();

// What the operator hears of an import cancelled before it stored anything.
QString ImportCancelledMessage();

} // namespace velorin
