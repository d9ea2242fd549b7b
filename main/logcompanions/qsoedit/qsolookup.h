#pragma once

#include "main/core/hookmembers.h"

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
    using Members = MemberList<&LookupFill::fullName, &LookupFill::goListUse,
                               &LookupFill::goListManager, &LookupFill::countyList>;
};

// Fills the rows from what the callsign control knows of the call: empty
// rows, zones that differ or hold two zones, and the QSL address of a
// known manager. "not found" answers fill nothing. True when a row changed.
bool FillRowsFromCall(QsoEditRows &rows, const QString &call, const CallFacts &facts,
                      const LookupFill &fill);

// FillRowsFromCall without waiting for a callbook on the web: the call is
// looked up first, then the QSL manager whose address the rows take, each
// once; the getters' answers are kept, so no getter asks the callbook
// again. `done` gets the filled rows and whether a row changed.
void FillRowsFromCallLater(QsoEditRows rows, const QString &call, const CallFacts &facts,
                           const LookupFill &fill,
                           std::function<void(QsoEditRows rows, bool changed)> done);

} // namespace velorin
