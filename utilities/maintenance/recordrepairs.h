#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace velorin::maintenance {

// What a pass reports: its status lines in order, and the error that
// stopped it (the table is then as it was before the pass).
struct PassResult
{
    QStringList lines;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The number a text starts with once spaces, tabs and line feeds are gone
// (sign and decimal point included); 0 when it starts with none.
double NumberValue(const QString &text);

// Zone and band values after the record rules; changed tells whether any fired.
struct ZoneBand
{
    QVariant cqzone, ituzone, band;
};
bool RepairZoneBand(ZoneBand &row);

// The county after the county rules; nullopt when it stays.
std::optional<QString> RepairCounty(const QString &county, int *corrections);

// "Repair Records": zones and bands of every contact, in one transaction.
PassResult RepairRecords(const QString &logbookPath);

// An offset "hh:mm", "-hh:mm", ":45" in minutes; nullopt when it cannot be read.
std::optional<qint64> ParseTimeOffset(const QString &offset);
// "Correct Time...": every present start and end time moved by the offset.
PassResult ShiftLogTimes(const QString &logbookPath, const QString &offset);

// "Repair County Info".
PassResult RepairCountyInfo(const QString &logbookPath);

// "Repair WPX Prefixes": each contact's prefix recomputed by `wpxOf`, the
// log named "SCP" left alone. The window runs the same in three steps: the
// rows are read, their prefixes looked up a slice at a time, the changes
// written in one transaction.
PassResult RepairWpxPrefixes(const QString &logbookPath,
                             const std::function<QString(const QString &call)> &wpxOf);

struct WpxRow
{
    qint64 rowid = 0;
    QString call, oldPrefix, id;
};
struct WpxChange
{
    qint64 rowid = 0;
    QString prefix;
};
// The contacts whose prefix may be corrected (both fields present, not "SCP").
std::optional<QList<WpxRow>> ReadWpxRows(const QString &logbookPath, QString *error);
// The status line of a correction, nullopt when the prefix stays.
std::optional<QString> WpxCorrection(const WpxRow &row, const QString &prefix, int changesSoFar);
// Writes the changes in one transaction; its line is "Corrected n WPX prefix errors.".
PassResult WriteWpxPrefixes(const QString &logbookPath, const QList<WpxChange> &changes);

// "Check Special Calls": link entries that are whole calls get "!". The
// entities' own prefixes and master prefixes are never marked.
PassResult MarkSpecialCalls(const QString &bandPlanPath);

// The messages of "Correct Time...": the question to confirm, or the status
// line when the answer applies nothing.
struct TimeQuestion
{
    QString question;   // empty when nothing is to be asked
    QString statusLine; // set when nothing will be applied
};
TimeQuestion CorrectTimeQuestion(const QString &answer);

} // namespace velorin::maintenance
