#pragma once

#include "main/awards/awardsql.h"
#include "main/awards/wazcount.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace velorin::awards {

// The DXCC summary's awards: "Mixed", "Phone", "CW", "RTTY", the bands
// "160 meters" ... "2 meters", "Satellite" and "5BDXCC" (five columns).
const QStringList &DxccSummaryAwards();
// The award a text names, letter case ignored; empty for none.
QString DxccSummaryAward(const QString &text);
bool IsFiveBandDxcc(const QString &award);

// The entity totals of the band plan: entities in use and not deleted
// (numbers 1 to 999), and deleted entities.
struct EntityCounts
{
    int active = 0;
    int deleted = 0;
};
std::optional<EntityCounts> CountEntityTotals(const QString &bandPlanPath, QString *error);

// The figures of each column (one, or the five bands 80 ... 10 m).
struct DxccSummaryCounts
{
    QVector<int> worked;
    QVector<int> pending; // a card sent, none received ("N" or blank), not confirmed
    QVector<int> confirmed;
    QVector<int> needed;
    // The entities of the last column, for the marks: worked, with a card
    // out (confirmed or not), confirmed.
    QList<int> workedEntities, pendingEntities, confirmedEntities;
};

struct DxccSummaryInput
{
    QString logbookPath;
    QString bandPlanPath;
    QString award;        // as typed; a text naming no award counts nothing
    bool deleted = false; // count deleted entities instead of current ones
    LogScope scope;
    WazModes modes; // the modes of the groups PHONE, CW and RTTY
    int total = 0;  // the entities needed is this total less the confirmed
};

// Nothing worked and every entity needed, in the columns of `award`.
DxccSummaryCounts NoDxccSummary(const QString &award, int total);

// Counts the entities of the award; nothing when the logbook or band plan
// cannot be read.
std::optional<DxccSummaryCounts> CountDxccSummary(const DxccSummaryInput &in, QString *error);

// The summary's marks in `prefixes` (flag1 worked, flag2 pending, flag3
// confirmed, -1 set): all cleared, then set on the first row of each
// entity, in one transaction. A band plan without the marks is left alone.
bool WriteSummaryMarks(const QString &bandPlanPath, const DxccSummaryCounts *counts,
                       QString *error);

} // namespace velorin::awards
