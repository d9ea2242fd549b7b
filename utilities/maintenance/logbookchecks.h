#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace velorin::maintenance {

// True when the file is a logbook the passes can work on: a database with
// MainLog, and LogList and LogConfig holding at least one row each.
bool IsValidLogbook(const QString &logbookPath);

// One error of a failed repair: its number and description.
struct EngineError
{
    int number = 0;
    QString description;
};

// SQLite's integrity check; its messages are the error list (empty when the
// file is sound).
QList<EngineError> RepairLogbook(const QString &logbookPath);

// Writes the compacted copy to `workFile`, adding the status lines
// (name and version, collating order, "Deleted ..."). False, after the line
// "Error encountered in compact phase.", when it failed.
bool CompactLogbook(const QString &logbookPath, const QString &workFile,
                    const std::function<void(const QString &)> &status);

// "Compact and Repair" whole: integrity check, compacted copy into
// `workFile`, the copy put in place of the logbook. Each status line goes to
// `status` as its step begins or ends; the texts for message boxes come back.
struct CompactionReport
{
    QStringList messages;
    // The repair's own errors, one box each under the utility's title.
    QStringList repairErrors = {};
};
CompactionReport CompactAndRepair(const QString &logbookPath, const QString &workFile,
                                  const std::function<void(const QString &)> &status);

// The six MainLog fields that must each have a single-field index, in the
// order missing ones are made.
QStringList RequiredIndexFields();

// Makes the missing indexes (as "MainLog_<field>"), all or none. The status
// line to show, or the error when the logbook could not be changed.
struct IndexCheck
{
    QString statusLine;
    QStringList added;
    QString error;
};
IndexCheck CheckIndexes(const QString &logbookPath);

} // namespace velorin::maintenance
