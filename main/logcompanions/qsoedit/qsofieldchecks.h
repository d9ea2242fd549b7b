#pragma once

#include "main/core/hookmembers.h"

#include "main/logcompanions/qsoedit/callfacts.h"
#include "main/logcompanions/qsoedit/qsoeditrows.h"

#include <functional>

namespace velorin {

// How the checks talk to the operator.
class CheckPrompts
{
public:
    virtual ~CheckPrompts() = default;
    // An exclamation box with OK.
    virtual void warn(const QString &text) const = 0;
    // Yes and No; true unless the answer is No.
    virtual bool askReplace(const QString &text) const = 0;
    // Yes, No and Cancel: QMessageBox::Yes, No or Cancel.
    virtual int askUpdate(const QString &text) const = 0;
    // Speech while the log window speaks; nothing otherwise.
    virtual void speak(const QString &text) const = 0;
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

// The fields that follow the entity and the window does not show
// (continent, zones), as rows to write beside the shown ones, when the
// rows' entity number differs from the stored contact's (MainLog fields in
// lower case): an entity changed takes its continent and zones along.
QsoEditRows EntityFollowers(const QsoEditRows &rows, const QVariantMap &stored,
                            const CallFacts &facts);

// Whether a result lets the save write the contact.
bool ChecksAllowSave(const QString &outcome);

} // namespace velorin
