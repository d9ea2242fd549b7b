/*
 * Checks an import file before anything is written, then drives the import in small steps so that
 * the caller keeps control between them. openOutputs opens the check log and the logbook stage,
 * step takes records from the reader until none are left, and finish hands the stage to its store.
 * The status then goes from Running to Storing, and later calls of step poll the store until it is
 * Done or Failed. A cancel ends the run only while it is Running. Cancelling and failing both drop
 * the stage, and each ending closes the check log last.
 */
#include "main/logbook/import/importrun.h"

#include "main/logbook/import/adifreader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <thread>

namespace velorin {

namespace {
bool BadFirstLineCharacter(const QString &line)
{
    // Tab, line feed and carriage return pass, and so does everything above 127, so accented
    // letters are no reason to refuse a file.
    for (const QChar c : line) {
        const ushort u = c.unicode();
        if (u <= 7 || u == 11 || u == 12 || (u >= 14 && u <= 31) || u == 127)
            return true;
    }
    return false;
}

const QString CrLf = QStringLiteral("\r\n");
const QString NothingImported = QStringLiteral("Nothing was imported: the log is as it was.");
} // namespace

// The reasons a file cannot be imported at all, before anything is written.
QString RefuseImportFile(const QString &path, const QByteArray &data, const QString &kind,
                         const QString &checkWord, EmptyImportFile empty)
{
    const QString name = QFileInfo(path).fileName();
    // In this mode only a file of zero bytes is let through; one holding just blanks goes on to
    // the checks below. In the other mode both are refused as empty.
    if (empty == EmptyImportFile::NothingToImport) {
        // No bytes: no header and no line, nothing to refuse.
        if (data.isEmpty())
            return {};
    } else if (data.trimmed().isEmpty()) {
        return QStringLiteral("The file ") + name + QStringLiteral(" is empty: nothing to import.");
    }
    // These two tests come before those of the first line, so that a binary file or web page gets
    // a message naming what it is.
    if (LooksBinary(data))
        return QStringLiteral("The file ") + name + QStringLiteral(" is not an ") + kind +
               QStringLiteral(" file: it holds binary data. Nothing was imported.");
    if (LooksLikeWebPage(data))
        return QStringLiteral("The file ") + name + QStringLiteral(" is a web page, not an ") +
               kind + QStringLiteral(" file. Nothing was imported.");
    // Only a line with nothing on it is blank: one of blanks is header text.
    const QString first = FirstLine(data);
    if (first.isEmpty())
        return QStringLiteral("Blank first line found.  Please check ") + checkWord +
               QStringLiteral(" file.");
    if (BadFirstLineCharacter(first))
        return QStringLiteral("An invalid (non-printable) character has been found.  Please "
                              "check ") +
               checkWord + QStringLiteral(" file.");
    return {};
}

// The message is both the text for the user and the verdict: empty means the file was accepted.
// The data is filled in even when the file is then refused, so callers go by the return value.
bool ReadImportFile(const QString &path, const QString &noPathMessage, const QString &kind,
                    const QString &checkWord, QByteArray *data, QString *message,
                    EmptyImportFile empty)
{
    if (path.isEmpty()) {
        *message = noPathMessage;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("The file ") + path + QStringLiteral(" cannot be read: ") +
                   file.errorString();
        return false;
    }
    *data = file.readAll();
    *message = RefuseImportFile(path, *data, kind, checkWord, empty);
    return message->isEmpty();
}

QString ImportCancelledMessage()
{
    return QStringLiteral("Import cancelled.") + CrLf + CrLf + NothingImported;
}

QString CheckLogNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

int ImportRun::percent() const
{
    // The wider type is needed because the product passes the 32-bit range above 21,474,836
    // records. With no total known the result stays 0 until the import is Done.
    if (m_total > 0)
        return int(qint64(m_done) * 100 / m_total);
    return m_status == Status::Done ? 100 : 0;
}

ImportRun::Status ImportRun::step(int records)
{
    if (m_status == Status::Storing) {
        // While the store is at work each call returns at once, so the caller has to keep calling
        // step to learn the outcome.
        if (m_db->storing())
            return m_status;
        // The error is copied first because fail() destroys the stage it comes from.
        const QString error = m_db->storeError();
        releaseQueries();
        if (!error.isEmpty()) {
            fail(error, m_storeFailurePrefix);
            return m_status;
        }
        m_db.reset();
        m_status = Status::Done;
        // Runs with the stage already gone and the status already Done. The callback is moved to a
        // local, so it is destroyed when this block ends.
        if (const auto stored = std::move(m_stored))
            stored();
        return m_status;
    }
    for (int i = 0; i < records && m_status == Status::Running; ++i) {
        // Looked at before each record, so a cancel never leaves a record half done.
        if (m_cancel) {
            cancel();
            break;
        }
        if (!importNext()) {
            finish();
            break;
        }
    }
    return m_status;
}

ImportRun::Status ImportRun::runToEnd(int recordsPerStep)
{
    // step can change Running to Storing, and the second test keeps the loop going until the store
    // ends. The short sleep keeps the polling from using a whole processor core. recordsPerStep
    // has to be above 0, or no record would ever be read and the loop would not end.
    while (step(recordsPerStep) == Status::Running || m_status == Status::Storing)
        if (m_status == Status::Storing)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_status;
}

bool ImportRun::importNext()
{
    AdifRecord record;
    if (!m_reader->next(record))
        return false;
    importRecord(record);
    return true;
}

void ImportRun::cancel()
{
    // The flag is set in any state, but step reads it only while Running; once storing has begun
    // the import runs to its end.
    m_cancel = true;
    if (m_status != Status::Running)
        return;
    // Queries go before the stage, as Qt wants them destroyed before their connection is removed.
    releaseQueries();
    m_db.reset(); // rolls back
    m_log.plain(QStringLiteral("Log import cancelled at ") + CheckLogNow());
    m_status = Status::Cancelled;
    m_endMessage = ImportCancelledMessage();
    closeCheckLog();
}

// Adds to the end message when the log cannot be written, so callers set that message first; set
// afterwards, it would wipe out the warning.
void ImportRun::closeCheckLog()
{
    // An import without a check log has none to write.
    if (m_log.path().isEmpty() || m_log.close())
        return;
    m_checkLogWritten = false;
    m_endMessage += CrLf + CrLf + QStringLiteral("The check log ") + m_log.path() +
                    QStringLiteral(" could not be written: its checks are lost.");
}

// `error` must not refer to text inside the stage, which is destroyed before the text is used.
void ImportRun::fail(const QString &error, const QString &prefix)
{
    releaseQueries();
    m_db.reset();
    m_log.plain(QStringLiteral("Log import failed at ") + CheckLogNow() + QStringLiteral(": ") +
                error);
    m_status = Status::Failed;
    m_endMessage = prefix + error + CrLf + CrLf + NothingImported;
    closeCheckLog();
}

bool ImportRun::openOutputs(const QString &checkLogPath, const QString &logbookPath,
                            const QString &targetLog, QString *message)
{
    QString error;
    // An import without a check log leaves the last import's log alone.
    if (!checkLogPath.isEmpty() && !m_log.open(checkLogPath, &error)) {
        *message = QStringLiteral("The check log ") + checkLogPath +
                   QStringLiteral(" cannot be created (") + error +
                   QStringLiteral("). Nothing was imported.");
        return false;
    }
    m_db = std::make_unique<ImportStage>(logbookPath);
    // ensureLog is tried only on an open stage, and the error text is fetched before the stage is
    // dropped.
    if (!m_db->isOpen() || !m_db->ensureLog(targetLog)) {
        *message = QStringLiteral("The logbook cannot be written: ") + m_db->errorText() +
                   QStringLiteral(". Nothing was imported.");
        m_db.reset();
        return false;
    }
    return true;
}

// Only starts the store. The prefix and the callback are kept for step, which uses the one on
// failure and the other on success.
void ImportRun::commit(const QString &failurePrefix, std::function<void()> stored)
{
    releaseQueries();
    m_storeFailurePrefix = failurePrefix;
    m_stored = std::move(stored);
    m_status = Status::Storing;
    m_db->store();
}

void RowImport::finish()
{
    // Run by step only after the store succeeded, so a failed import never gets the "complete"
    // line in its check log.
    commit(QStringLiteral("The import failed: "), [this] {
        m_log.plain(QStringLiteral("Import complete at ") + CheckLogNow());
        m_log.plain(QString::number(m_log.count()) + QStringLiteral(" checks found."));
        m_endMessage = doneMessage();
        closeCheckLog();
    });
}

} // namespace velorin
