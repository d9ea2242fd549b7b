#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velorin {

// A row of table `modes` of the band-plan database.
struct ModeRow
{
    QString shortName; // `short`
    QString adifMode;
    QString longName; // `modes`
    QString notes;
    QString awardName;
};

// The text to store in MainLog.mode: the mode's `adifmode` when the row
// (found with letter case ignored) has one of another length, else the mode
// as passed. `ok` is false when the table could not be read.
QString ConvertModeToLog(const QString &bandPlanPath, const QString &mode, bool *ok = nullptr);

// `adifmode` and `awardname` of the mode's row, letter case ignored; empty
// text when there is no row or the table cannot be read.
QString GetAdifMode(const QString &bandPlanPath, const QString &mode);
QString GetModeAwardName(const QString &bandPlanPath, const QString &mode);

// The `short` names whose `awardname` equals the award mode exactly, in
// table order: callers that build their own query bind these.
QStringList AwardModeShorts(const QString &bandPlanPath, const QString &awardMode);

// The short and ADIF names of every row, in table order.
struct ModeNames
{
    QString shortName, adifMode;
};
QList<ModeNames> ModeNameTable(const QString &bandPlanPath);

// The logbook's short mode name for a mode as another program or a radio
// names it ("BPSK31", "MFSK16", "OLIVIA-8/500"): the row whose short name or
// ADIF mode is that name, with the "B" of binary PSK dropped, else the row
// of its family (the letters before its figures); the name itself, in
// capitals, when the table knows neither.
QString LogbookShortMode(const QString &name, const QList<ModeNames> &modes);

// Every `short`, in table order.
QStringList ModeShortNames(const QString &bandPlanPath, bool *ok = nullptr);

enum class AddModeResult { Added, Empty, Exists, Failed };

// Adds the row unless `short` is empty or stored already (compared exactly).
AddModeResult AddMode(const QString &bandPlanPath, const ModeRow &row);

} // namespace velorin
