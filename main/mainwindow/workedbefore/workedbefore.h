#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace velorin {

// One earlier contact with the watched call.
struct WorkedBeforeRow
{
    QString call;
    QString timeStart;
    QString band, mode;
    QString qslReceived;
    QVariant qslReceivedDate;
    QVariant name, qth, yl, email;
    qint64 id = 0; // the logbook numbers contacts in 64 bits
};

// The contacts of one log with exactly that call, newest first; empty when
// the logbook cannot be read.
QList<WorkedBeforeRow> QueryWorkedBefore(const QString &logbookPath, const QString &logName,
                                         const QString &call);

// The grid's caption and what the log window may copy: from the newest
// contact that has each.
struct WorkedBeforeSummary
{
    QString caption;
    bool found = false;
    QString name, qth;
    QVariant email, yl; // invalid: none listed
};
WorkedBeforeSummary SummarizeWorkedBefore(const QString &call, const QList<WorkedBeforeRow> &rows);

// How a contact is marked: made on the radio's band, or on its band and mode.
enum class WorkedBeforeMark { None, Band, BandAndMode };
WorkedBeforeMark MarkWorkedBefore(const WorkedBeforeRow &row, const QString &currentBand,
                                  const QString &currentMode);

} // namespace velorin
