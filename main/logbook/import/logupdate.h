#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace velorin {

// The two lists of the Log Update window from the lines of a LoTW import's
// check log: the warnings, and the confirmations without a contact in the
// current log.
struct LogUpdateLists
{
    QStringList warnings;
    QStringList notInLog;
};
// Told after each line how far the reading has come.
class LineProgress
{
public:
    // The line's number (from 1) x 100 / the number of lines.
    virtual void linesRead(int percent) = 0;

protected:
    ~LineProgress() = default;
};
// Only the first 32,000 lines are read.
LogUpdateLists ReadLogUpdateLists(const QStringList &checkLogLines,
                                  LineProgress *progress = nullptr);

// What a warning line asks to repair: the contact's id, the field and the
// value LoTW gives. `field` is empty for a line that repairs nothing.
struct LogRepair
{
    qint64 id = -1;
    QString field;
    QVariant value;
};
LogRepair ParseLogRepair(const QString &warningLine);

// Writes the repairs into the contacts of the log, in one transaction.
// Each id not found in that log is returned in `missing`, the number of
// contacts changed in `repaired`.
bool ApplyLogRepairs(const QString &logbookPath, const QString &logName,
                     const QList<LogRepair> &repairs, QList<qint64> *missing,
                     qsizetype *repaired = nullptr, QString *error = nullptr);

// The call of a check-log line: the text after " for " up to the next
// blank, without a trailing ":".
QString CallOfLogLine(const QString &line);

} // namespace velorin
