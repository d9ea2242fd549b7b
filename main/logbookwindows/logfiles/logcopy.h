#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velorin {

// Where the contacts of a log saved under a new name come from.
enum class LogCopySource {
    Logs,     // every contact of the named logs (the current log, or a combination)
    Selection // the contacts listed in LogTemp, in their order there
};

struct LogCopyRequest
{
    QString newName; // trimmed
    QString comment;
    QString style;
    LogCopySource source = LogCopySource::Logs;
    QStringList logs;
};

enum class LogCopyOutcome { Saved, NameInUse, Failed };

struct LogCopyResult
{
    LogCopyOutcome outcome = LogCopyOutcome::Failed;
    int copied = 0;
    QString error;
};

// Creates the new log's LogList row and a copy of every source contact under
// the new name, each with a new id and every other column as it was. One
// transaction: on any failure nothing of the new log is stored.
LogCopyResult CopyToNewLog(const QString &logbookPath, const LogCopyRequest &request);

// Fills LogTemp anew with the contacts of the ids, in the given order. False
// when the logbook cannot be written or a contact no longer exists (`missing`
// counts those); LogTemp is then left empty.
bool CopySelectedToLogTemp(const QString &logbookPath, const QList<qint64> &ids, int *missing,
                           QString *error = nullptr);

} // namespace velorin
