#pragma once

#include "main/awards/awardcontext.h"
#include "main/awards/awardtables.h"

namespace velorin::awards {

struct LogViewBuildResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;
    QVector<LogViewRow> rows; // LogView70 after the build, in its order
};

// Empties LogView70 and fills it in one transaction: one row per contact
// of the view (confirmed unless worked, the scope's logs), ordered by
// country, call and time, each award column ticked where the contact has
// a submitted link in that category's slot of the view. Any thread.
LogViewBuildResult BuildLogViewTable(const AwardContext &context, const Progress &progress = {});

QString NoLogRecordsMessage();

} // namespace velorin::awards
