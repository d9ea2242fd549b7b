#pragma once

#include "main/awards/awardcontext.h"

#include <functional>

namespace velorin::awards {

// The contact of a log view row that is put into an award slot.
struct AssignedContact
{
    qint64 dxcc = 0; // as the contact holds it: no other entity by its low bits
    qint64 callLink = 0;
    QString mode;
    qint32 band = 0;
};

enum class AssignOutcome {
    NoSlot,      // the column stands for no award
    BandRefused, // the contact is not on the column's band
    ModeRefused, // the contact's mode is not of the column's group
    Cancelled,   // the operator kept the other submitted contact
    Written,
    Failed,
};

struct AssignResult
{
    AssignOutcome outcome = AssignOutcome::Failed;
    QString message; // the refusal to show, or the failure
};

// Puts the contact into the slot of a log view award column (0..15) in the
// view: every link the entity has in that slot (within the scope) is
// replaced by one link of the contact, submitted today when `ticked`. When
// another contact of the entity is submitted there, `confirmReplace` is
// asked with the question first and Cancel changes nothing. One
// transaction; `today` dates the submission.
AssignResult AssignQsoToAward(const AwardContext &context, int award,
                              const AssignedContact &contact, bool ticked, const QDate &today,
                              const std::function<bool(const QString &question)> &confirmReplace);

QString BandRefusedMessage();
QString ModeRefusedMessage();

} // namespace velorin::awards
