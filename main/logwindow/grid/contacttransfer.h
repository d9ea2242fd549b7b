#pragma once

#include <QList>
#include <QString>

namespace velorin {

// The log name under which cut contacts wait for their paste.
QString HoldingLogName();

struct TransferResult
{
    QList<qint64> ids;     // the rows written (new ids for a copy)
    QString error;         // empty when the whole transfer was stored
    QList<qint64> missing; // asked-for ids whose row was not there
    bool ok() const { return error.isEmpty(); }
};

// Each transfer runs in one transaction: all of it is stored or nothing.
// Ids whose row no longer exists are skipped.

// Copies of the rows, every column kept, under new ids in `logName`.
TransferResult CopyContactsToLog(const QString &logbookPath, const QList<qint64> &ids,
                                 const QString &logName);
// The rows themselves move to `logName` (ids kept).
TransferResult MoveContactsToLog(const QString &logbookPath, const QList<qint64> &ids,
                                 const QString &logName);
// Deletes exactly these rows.
TransferResult DeleteContacts(const QString &logbookPath, const QList<qint64> &ids);

// Rows waiting in the holding log, oldest first.
QList<qint64> HeldContactIds(const QString &logbookPath);

// The id list of the window's private clipboard: each id in decimal and CR LF.
QString IdListText(const QList<qint64> &ids);
QList<qint64> ParseIdList(const QString &text);

} // namespace velorin
