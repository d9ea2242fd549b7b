#pragma once

#include "main/core/hookmembers.h"

#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <functional>

namespace velorin {

// How the checks talk to the operator.
struct CheckPrompts
{
    // An exclamation box with OK.
    std::function<void(const QString &text)> warn;
    // Yes and No; true unless the answer is No.
    std::function<bool(const QString &text)> askReplace;
    // Yes, No and Cancel: QMessageBox::Yes, No or Cancel.
    std::function<int(const QString &text)> askUpdate;
    // Speech while the log window speaks; empty otherwise.
    std::function<void(const QString &text)> speak;
    using Members = MemberList<&CheckPrompts::warn, &CheckPrompts::askReplace,
                               &CheckPrompts::askUpdate, &CheckPrompts::speak>;
    using Optional = MemberList<
        // Empty while the log window does not speak.
        &CheckPrompts::speak>;
};

struct CheckResult
{
    // "" (save), "NO", "Cancelled", "Bad callsign", "Bad DXCC number", or
    // after a failure "Bad QSL-R or QSL-S", "Bad DXCC Number" or "".
    QString outcome;
    bool changed = false; // the record counts as edited
    int focusRow = -1;    // the row the grid is to show
};

// The checks before a save: call, QSL letters, entity number and the
// country, continent and zones that follow from it. They edit the rows.
CheckResult CheckQsoFields(QsoEditRows &rows, const CallFacts &facts, const CheckPrompts &prompts);

// Whether a result lets the save write the contact.
bool ChecksAllowSave(const QString &outcome);

} // namespace velorin
