#pragma once

#include "main/awards/awardcontext.h"
#include "main/awards/awardtables.h"

#include <QStringList>

namespace velorin::awards {

struct EntityBuildRequest
{
    AwardContext context;
    qint32 itemData = MixedItemData; // the category on show
    bool composite = false;
    QString activeAwards; // the composite selection
    bool withCounts = true;
};

struct EntityBuildResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;
    // The composite selection chose no category: the table was left as it was.
    bool nothingChosen = false;
    EntityTableState state;
    QStringList unresolvedModes; // logged modes without award group, once each
    bool unresolvedBand = false; // a chosen contact's band read as 0
    QVector<EntityRow> rows;     // temp70 as the grid selects it after the build
    bool hideEmpty = false;
};

// Empties temp70 and fills it for the category and view in one
// transaction: one row per entity with its qualifying count and the
// contact chosen for the slot, or, for the composite, one row per chosen
// contact of the selected slots not yet submitted. Any thread.
EntityBuildResult BuildAwardEntityTable(const EntityBuildRequest &request,
                                        const Progress &progress = {});

// Empties temp70 (the composite with nothing chosen).
bool ClearAwardEntityTable(const QString &logbookPath, QString *error = nullptr);

// The per-entity qualifying counts of a category in a view, by entity.
QHash<qint32, qint32> CountEntityQsos(QSqlDatabase &db, const CategoryRule &rule,
                                      const ModeAwards &modes, const AwardContext &context,
                                      bool *ok = nullptr);

// "DXCC Award: Mixed (Current Log)".
QString AwardWindowCaption(const QString &categoryCaption, bool allLogs);

// The two warnings after a build.
QString UnresolvedModesMessage(const QStringList &modes);
QString UnresolvedBandMessage();

} // namespace velorin::awards
