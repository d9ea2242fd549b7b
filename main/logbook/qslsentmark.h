#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace velorin {

// The pending mark ("P") of a card not yet sent; an ADIF enumeration, so
// letter case plays no part.
bool IsPendingQslSent(const QString &mark);

// Contacts whose card or label went out: those among `ids` still pending
// ("P", any letter case) become sent ("Y"), with `when` as the sent date when it is valid. One
// transaction: on a failure nothing changes. The number of rows changed, -1
// when the logbook could not be written.
int MarkPendingQslSent(const QString &logbookPath, const QList<qint64> &ids,
                       const QDateTime &when = {});

} // namespace velorin
