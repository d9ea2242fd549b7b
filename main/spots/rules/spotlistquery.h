#pragma once

#include "main/core/globals.h"
#include "main/spots/neededspots.h"
#include "main/spots/rules/quickfilterstate.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <optional>

namespace velorin::spots {

// The side panels' filter state that the spot list reads.
struct SpotListFilter
{
    bool quickFilterOn = false;
    bool currentBandOnly = false;
    QString currentRadioBand; // "20M"
    // 160, 80, 75, 60, 40, 30, 20, 17, 15, 12, 10, 6, 2, 1.25 m
    std::array<bool, 14> bands{};
    bool cw = false, rtty = false, phone = false;
    std::array<bool, 7> dxContinents{}; // NA SA EU AF AS OC AN
    std::array<bool, 7> spotterContinents{};
    std::array<bool, 8> bearings{}; // sectors around 0, 45, .. 315 degrees
    QString watchList;
    bool watchMode = false;
    QString folder; // empty: Inbox
    // The award panel's needed-spot SELECT, when it narrows the list, and
    // its bound values (they come first).
    QString awardSelect;
    QVariantList awardBinds;
    // The needed-spot filter asked for could not be built: the list shows
    // no spot rather than every spot.
    bool awardFailed = false;
};

// The Awards side panel as the spot list reads it.
struct AwardPanelFilter
{
    bool onTop = false;         // the Awards panel is the side panel shown
    QString award;              // the selected tab: "DXCC", "WPX", "IOTA", "WAZ", "WAS" or "County"
    AwardFilterOptions options; // that award's options
};

// The Awards panel's tab names in its order, and the panel as the global
// quick-filter record and the shown side panel (5) give it.
const QStringList &AwardTabs();
AwardPanelFilter AwardPanelOf(const Globals &g, const SpotQuickFilter &q);

// The award whose needed spots narrow the list: the panel is on top, its tab
// names an award and one of the award's mode options (Mixed, Phone, Digital,
// CW) is on.
std::optional<Award> ListedAward(const AwardPanelFilter &panel);

// The spot list's SQL with its bound values, in the order they stand.
struct SpotListQuery
{
    QString sql;
    QVariantList binds;
    QString orderName;     // "by DX Call"; empty for an unknown code
    QString conditions;    // the WHERE conditions
    QString spotterFilter; // the same without "spots.", for the band spotter
};

// The condition of a band of the band filter, by its number of metres (125
// for 1.25 m): spots of 1.25 m carry band 1, as those of 70 cm do, so that
// band is told apart by its frequency.
QString SpotBandTerm(int metres);

// ORDER BY text and order name of an order code; both empty for other codes.
std::pair<QString, QString> SpotListOrder(int code);

SpotListQuery BuildSpotListQuery(int orderCode, const SpotListFilter &filter);

// The side panels' quick-filter record, the current folder and the radio's
// band as the spot list reads them; the award part stays empty.
SpotListFilter SpotListFilterOf(const Globals &g, const SpotQuickFilter &q);

// Whether a group of the quick filters narrows the list: the award panels'
// indicators.
bool IsBandOrModeFilterActive(const SpotListFilter &f);
bool IsContinentFilterActive(const SpotListFilter &f);
bool IsBearingFilterActive(const SpotListFilter &f);

// The calls of a watch list: split at commas, blanks and semicolons.
QStringList WatchedCalls(const QString &watchList);

} // namespace velorin::spots
