#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <array>

namespace velorin::spots {

// The awards whose needed spots the Awards panel can show.
enum class Award { DXCC, WPX, WAZ, IOTA, WAS, County };

// One award's options on the Awards panel: the mode class and the bands
// 160, 80, 60, 40, 30, 20, 17, 15, 12, 10, 6 and 2 m.
struct AwardFilterOptions
{
    bool mixed = false;
    bool phone = false;
    bool digital = false;
    bool cw = false;
    std::array<bool, 12> bands{};
    bool ignoreAmbiguousZones = false; // WAZ only
};

struct NeededSpotQuery
{
    bool ok = false;
    QString error;      // why the filter could not be built; no list is shown then
    QString sql;        // a complete SELECT whose WHERE ends in a condition
    QVariantList binds; // its values in order
    qint64 confirmed = 0;
    QString countText; // the award's count label
};

struct NeededSpotContext
{
    QString logbookPath;
    QString logName;
    QString folderNodeText; // the folder tree's selected node, "Inbox (12)"
    QString bandPlanPath;   // for the award names of the modes
};

// Rebuilds the award's confirmed set as a temporary work table on the spot
// list's connection (the logbook attached by its bound path) and answers
// the spot query that keeps the spots whose value is not in it. The query
// must run on `spotDb`. On any failure the work table is dropped, so no
// stale set is ever shown as needed.
NeededSpotQuery CheckSpotsNeeded(QSqlDatabase spotDb, Award award,
                                 const AwardFilterOptions &options,
                                 const NeededSpotContext &context);

// The folder name of a tree node's text: without the trailing " (n)" count.
QString FolderFromNodeText(const QString &nodeText);

} // namespace velorin::spots
