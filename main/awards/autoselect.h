#pragma once

#include "main/awards/awardcontext.h"

#include <QStringList>

namespace velorin::awards {

struct AutoSelectResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;
    int filled = 0;
    QStringList unresolvedModes;
};

// One pass (0 to 3) of Auto Select over temp70: every row without a
// contact takes its entity's newest qualifying contact among, by pass,
// the contacts submitted for a standard slot, the LoTW confirmations, the
// contacts linked to a standard slot, or the whole log; the row is marked
// added. One query for all entities, one transaction. Any thread.
AutoSelectResult AutoSelectAwardQsos(const AwardContext &context, const QString &categoryCaption,
                                     int pass, const Progress &progress = {});

// The operator's message after a pass that filled n rows.
QString AutoSelectMessage(int pass, int filled);
QString AutoSelectUnresolvedMessage(const QStringList &modes);

} // namespace velorin::awards
