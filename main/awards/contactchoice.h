#pragma once

#include "main/awards/awardcontext.h"
#include "main/awards/awardtables.h"

#include <QStringList>

namespace velorin::awards {

// One contact the operator may choose for an entity.
struct ContactChoice
{
    qint64 id = 0;
    QString text; // "CALL  BAND  MODE dd/MM/yy TYPE LOG"
    QVariant band;
    QVariant timeStart;
    QString mode;
};

// The entity's contacts that qualify for the category in the view, newest
// first. `ok` is false when they could not be read.
QList<ContactChoice> EntityContacts(const AwardContext &context, const QString &categoryCaption,
                                    qint32 dxcc, bool *ok = nullptr);

// The list's entries: "None" first, then one per contact.
QStringList ContactListEntries(const QList<ContactChoice> &contacts);

// The row after choosing a contact (or nothing, for "None"): the new
// contact's call, link, date, band and award mode, its marks cleared.
void ApplyContactChoice(EntityRow &row, const ContactChoice *choice, const ModeAwards &modes);

QString NoConfirmedContactMessage();

} // namespace velorin::awards
