#pragma once

#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <functional>

namespace velorin {

struct LookupFill
{
    bool fullName = false;  // LogLookupFullName
    bool goListUse = false; // GoListUse
    // The manager picked from GoList for a call; empty for none.
    std::function<QString(const QString &call)> goListManager;
    // The county list follows a state the look-up filled (empty: cleared),
    // with the county to select.
    std::function<void(const QString &state, const QString &county)> countyList;
};

// Fills the rows from what the callsign control knows of the call: empty
// rows, zones that differ or hold two zones, and the QSL address of a
// known manager. "not found" answers fill nothing. True when a row changed.
bool FillRowsFromCall(QsoEditRows &rows, const QString &call, const CallFacts &facts,
                      const LookupFill &fill);

} // namespace velorin
