#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace velorin {

// The five paper-QSL items of the "&QSL Status" menu, in display order.
enum class QslItem { SentReceivedYY, SentReceivedPY, SentP, SentY, ReceivedY };

// Which of the five items carry a check mark for a contact's flags ("Y" and
// "P" in either letter case, as the query's filters read them).
struct QslChecks
{
    bool yy = false, py = false, sentP = false, sentY = false, received = false;
    bool operator==(const QslChecks &) const = default;
};
QslChecks QslChecksFor(const QString &qslSent, const QString &qslReceived);

// The columns an item writes when it is set (mark was clear) or cleared;
// a null QVariant stores NULL. Dates are stored as MainLog dates.
QVariantMap QslItemWrite(QslItem item, bool set, const QDate &today);

// Writes the values into the contact's row in one statement; false when the
// row is gone or the write failed.
bool WriteContactColumns(const QString &logbookPath, qint64 id, const QVariantMap &values,
                         QString *error = nullptr);

} // namespace velorin
