/*
 * Builds one UPDATE with placeholders from the filled parts of a stamp, runs it on a connection
 * opened for this call, and tells written from missing by the number of rows touched.
 */
#include "main/logcompanions/findqso/qslstamp.h"

#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace velorin::findqso {

StampResult WriteQslStamp(const QString &logbookPath, qint64 id, const QslStamp &stamp,
                          QString *error)
{
    if (id < 0)
        return StampResult::NoContact;
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return StampResult::Failed;
    };
    DbConnection c(logbookPath);
    if (!c.isOpen())
        return fail(c.errorText());
    QStringList sets;
    QVariantList values;
    if (!stamp.sent.trimmed().isEmpty()) {
        sets << QStringLiteral("qsl_sent = ?");
        values << stamp.sent.trimmed();
    }
    if (!stamp.received.trimmed().isEmpty()) {
        sets << QStringLiteral("qsl_received = ?");
        values << stamp.received.trimmed();
    }
    // The mark goes in whatever the boxes hold, so the SET list is never empty, even when both
    // flags are blank.
    sets << QStringLiteral("export_flag = ?");
    values << (stamp.exportMark ? QStringLiteral("True") : QStringLiteral("False"));
    QSqlQuery q(c.db());
    q.prepare(
        QStringLiteral("UPDATE MainLog SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))));
    // Binding is by position: the values in the order their columns were added, then the id for
    // the WHERE.
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(id);
    if (!q.exec())
        return fail(q.lastError().text());
    return q.numRowsAffected() == 1 ? StampResult::Written : StampResult::NoContact;
}

} // namespace velorin::findqso
