#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace velorin {

// Contacts whose card or label went out: those among `ids` still pending
// ("P") become sent ("Y"), with `when` as the sent date when it is valid. One
// transaction: on a failure nothing changes. The number of rows changed, -1
// when the logbook could not be written.
int MarkPendingQslSent(const QString &logbookPath, const QList<qint64> &ids,
                       const QDateTime &when = {});

} // namespace velorin
