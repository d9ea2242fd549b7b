#pragma once

#include "main/awards/awardsql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace velorin::awards {

// What an edit of the award links or of temp70 did; on failure nothing
// changed and `error` says why.
struct LinkEdit
{
    bool ok = false;
    QString error;
    int changed = 0;
};

// Closing a record sheet: every unsubmitted link of the contacts, in any
// slot, becomes submitted on `date`; only links written in the current log
// unless the scope is all logs.
LinkEdit MarkContactsSubmitted(const QString &logbookPath, const QList<qint64> &callLinks,
                               const QDate &date, const LogScope &scope);

// Clear All Unsubmitted: the slot's links whose Sub is false (a null Sub
// is kept), of the current log unless the scope is all logs.
LinkEdit DeleteUnsubmittedLinks(const QString &logbookPath, qint32 slot, const LogScope &scope);

// Clear Selected QSO: the contact's first link in the slot, whatever its
// marks and log.
LinkEdit DeleteContactLink(const QString &logbookPath, qint64 callLink, qint32 slot);

// The log view's Clear Selected QSO: the submitted mark comes off the
// contact's links of every slot whose last digit is `viewOffset` and, in
// the worked view, of the confirmed variant of the same logs as well.
LinkEdit UnsubmitContact(const QString &logbookPath, qint64 callLink, qint32 viewOffset);

// The order preview's duplicate pass: of the temp70 rows with a call that
// are not both submitted and checked, each contact keeps its first row.
LinkEdit RemoveDuplicateContactRows(const QString &logbookPath);

// The links of a slot with Sub equal to `submitted`, of the current log
// unless the scope is all logs; nothing when they cannot be counted.
std::optional<int> CountAwardLinks(const QString &logbookPath, qint32 slot, bool submitted,
                                   const LogScope &scope);

} // namespace velorin::awards
