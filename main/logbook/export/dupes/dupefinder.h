#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace velorin {

// The fields of a contact the duplicate check reads.
struct DupeRow
{
    qint64 id = 0;
    QVariant call, band, mode, timeStart; // null stays null
    QString rxFrequency;
    QVariant qslSent, qslReceived;
    QString satName;
};

// The group key: same call, band, mode key ("SB" for any sideband mode) and
// start minute; letter case ignored. Empty for a row that starts no group.
QString DupeKey(const DupeRow &row);

// A candidate for deletion and the row whose flags it may carry over to.
struct DupeCandidate
{
    qint64 id = 0;
    qint64 keptId = 0;
    bool combined = false;
    QString reportLine;
};

struct DupeOutcome
{
    std::vector<DupeCandidate> candidates; // in report order
};

// One sorted pass: rows grouped by key, each group walked in the chosen
// direction, exactly one row of every group kept (the first with both QSL
// flags; else the earlier of the first sent and first received row, the
// other "combined"; else the first with one flag; else the last row).
DupeOutcome FindDuplicates(std::vector<DupeRow> rows, bool lastToFirst);

// The report line: number, "   ID", id, "   ", the call, padded to the next
// multiple of 14, then time, frequency, band, mode and the QSL flags.
QString DupeReportLine(int number, const DupeRow &candidate, const DupeRow &start, bool combined);

// Why the log could not be read: the database's error number, where it
// gave one, and its message.
struct DupeReadFailure
{
    QString number;
    QString text;
};

// Reads the rows of one log ordered by id; false with the failure.
bool LoadDupeRows(const QString &logbookPath, const QString &logName, std::vector<DupeRow> *rows,
                  DupeReadFailure *failure);

// Deletes the candidates in one transaction; a combined candidate's QSL
// flag, date and type go to the row that stays first, so no confirmation
// is lost. False with the message; the logbook is then as it was.
bool DeleteDuplicates(const QString &logbookPath, const std::vector<DupeCandidate> &candidates,
                      QString *error);

} // namespace velorin
