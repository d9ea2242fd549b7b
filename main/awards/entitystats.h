#pragma once

#include "main/awards/awardsql.h"
#include "main/awards/wazcount.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::awards {

// The entity list the DXCC entity status grid counts: every entity row in
// use (as the window loads), the current entities, or the deleted ones.
enum class EntityListForm { Loaded, Current, Deleted };

// What a rebuild of `stats` counts: the grid's Band ("All", "160M" ...
// "2M", "Satellite") and Mode ("Mixed", "CW", "Phone", "RTTY") texts, any
// case, the log scope and the entity list.
struct EntityStatsRequest
{
    QString logbookPath;
    QString bandPlanPath;
    QString band = QStringLiteral("All");
    QString mode = QStringLiteral("Mixed");
    LogScope scope;
    WazModes modes;
    EntityListForm list = EntityListForm::Loaded;
};

struct EntityStatsTotals
{
    qint64 worked = 0;
    qint64 pending = 0;
    qint64 confirmed = 0;
    int entities = 0; // rows written
};

// The band and mode conditions on MainLog (" AND ..."); a band or mode
// text outside the lists adds nothing, a mode group without modes matches
// nothing.
SqlText EntityStatsBandCondition(const QString &band);
SqlText EntityStatsModeCondition(const QString &mode, const WazModes &modes);

// Makes `stats` in the band plan when it is missing.
bool EnsureStatsTable(const QString &bandPlanPath, QString *error);

// Empties `stats` and writes one row per entity row of the list with its
// worked, pending (sent "Y", received "N" or blank) and confirmed ("Y")
// counts, letter case as written, in one transaction: a failure leaves the table as it was. Runs
// on any thread.
std::optional<EntityStatsTotals> RebuildEntityStats(const EntityStatsRequest &request,
                                                    QString *error);

// One row of the grid.
struct EntityStatsRow
{
    QString prefix; // master_prefix
    QString country;
    int dxcc = 0;
    qint64 worked = 0;
    qint64 pending = 0;
    qint64 confirmed = 0;
};

// The grid's status filter (" AND ...") for the Status box's text, any case.
QString EntityStatusFilter(const QString &status);
// The order term of a grid column (0 Prefix ... 5 Confirmed).
QString EntityStatsOrder(int column, bool ascending);

// The grid's rows: `stats` joined with the entity rows, as the window loads
// (`loadForm`), after a rebuild or by a header's order (`order` empty:
// by entity name).
std::optional<QList<EntityStatsRow>> ReadEntityStats(const QString &bandPlanPath, bool loadForm,
                                                     bool deleted, const QString &status,
                                                     const QString &order, QString *error);

// The calls behind a count (kind 1 worked, 2 pending, 3 confirmed), in
// order; nothing when the logbook cannot be read.
std::optional<QStringList> EntityStatsCalls(const QString &logbookPath, int dxcc, int kind,
                                            const QString &band, const QString &mode,
                                            const WazModes &modes, const LogScope &scope,
                                            QString *error);

} // namespace velorin::awards
