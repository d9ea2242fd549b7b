#pragma once

#include "main/awards/awardcontext.h"

namespace velorin::awards {

struct SaveResult
{
    bool ok = false;
    bool skipped = false; // nothing to save (the log view, no table built)
    QString error;
    int written = 0;
};

// Makes temp70's choices the award links of the slot the table was built
// for, in one transaction: the slot's links of the table's scope are
// replaced by one link per row with a contact, carrying the log the table
// was built in. Links of entities the table does not show are kept, as are
// links to contacts outside the scope or no longer in the log. On failure
// nothing changes.
SaveResult SaveAwardSelections(const QString &logbookPath, const EntityTableState &state);

QString SaveFailedMessage(const QString &error);

} // namespace velorin::awards
