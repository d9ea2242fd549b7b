#pragma once

#include "main/awards/awardcategories.h"
#include "main/awards/awardsql.h"

#include <QSet>
#include <QString>
#include <functional>

namespace velorin::awards {

// What every award operation works on: the two databases, the view checks
// and the logs they stand for.
struct AwardContext
{
    QString logbookPath;
    QString bandPlanPath;
    AwardView view;
    LogScope scope;
};

// Told the share done (0 to 1); answers false to stop the work, which then
// leaves every table as it was.
using Progress = std::function<bool(double)>;

// What the entity table was built for. Saving uses this, not the view of
// the moment, so a change of log or view in between cannot file one
// slot's choices under another.
struct EntityTableState
{
    bool valid = false;
    qint32 slot = 0;
    bool composite = false;
    LogScope scope;
    // Entities whose links in the slot the table does not show (the mode
    // has no award group, the confirmed view counts none, no entity row):
    // a save leaves their links alone unless a contact was chosen since.
    QSet<qint32> hiddenEntities;
};

} // namespace velorin::awards
