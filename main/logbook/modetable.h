#pragma once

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

// " mode = 'A' OR mode = 'B'" for the award mode, empty when no row has it.
// The names come from the mode table and are quoted as SQL literals.
QString BuildAwardModeFilter(const QString &bandPlanPath, const QString &awardMode);

// Every `short`, in table order.
QStringList ModeShortNames(const QString &bandPlanPath, bool *ok = nullptr);

enum class AddModeResult { Added, Empty, Exists, Failed };

// Adds the row unless `short` is empty or stored already (compared exactly).
AddModeResult AddMode(const QString &bandPlanPath, const ModeRow &row);

} // namespace velorin
