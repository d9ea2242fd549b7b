#pragma once

#include "main/awards/awardsql.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace velorin::awards {

// The WAZ summary's categories: "Mixed", "Phone", "CW", "RTTY", the bands
// "160 meters" ... "2 meters", "Satellite" and "5BZone" (the five-band view).
const QStringList &WazCategories();
// "5BZone" in any case.
bool IsFiveBandView(const QString &category);
// The five bands of the five-band view: "80M", "40M", "20M", "15M", "10M".
const QStringList &WazFiveBands();

enum class ZoneText { OneOrTwo, TwoCharacters };

// The zone a cqzone text names: one or two characters (blanks trimmed; two
// only under TwoCharacters) whose leading number, rounded, is 1 to 40; 0 for
// any other text.
int WazZoneOf(const QVariant &cqzone, ZoneText rule = ZoneText::OneOrTwo);

// The counts of each column (five in the five-band view, one otherwise).
struct WazCounts
{
    QVector<int> worked;
    QVector<int> pending; // a card sent, none received ("N" or blank), not confirmed in the column
    QVector<int> confirmed;
};

// What the mode groups of "Phone", "CW" and "RTTY" hold.
struct WazModes
{
    QStringList phone;
    QStringList cw;
    QStringList rtty;
};

// The modes of the groups from the band plan's mode table.
WazModes ReadWazModes(const QString &bandPlanPath);

// The summaries' condition (" WHERE ...") for a category of the list,
// letter case ignored, whose five-band category is named `fiveBand`; a
// group without modes matches nothing; nothing for a text outside the list.
std::optional<SqlText> SummaryCategoryWhere(const QString &category, const WazModes &modes,
                                            const QString &fiveBand);

// Nothing worked in any column of `category`.
WazCounts NoWazCounts(const QString &category);

// Counts the zones of the category in the scope's logs. A category outside
// the list counts nothing and asks nothing. Nothing when the logbook cannot
// be read.
std::optional<WazCounts> CountWazZones(const QString &logbookPath, const QString &category,
                                       const WazModes &modes, const LogScope &scope,
                                       QString *error);

} // namespace velorin::awards
