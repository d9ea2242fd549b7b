#include "main/logwindow/entitychoice.h"

#include "main/logbook/dbconnection.h"

#include <QSqlQuery>

namespace velorin {

QList<EntityCandidate> EntityCandidates(const QString &bandPlanPath, const QString &masterPrefix)
{
    QList<EntityCandidate> out;
    if (masterPrefix.isEmpty())
        return out;
    DbConnection conn(bandPlanPath);
    if (!conn.isOpen())
        return out;
    QSqlQuery q(conn.db());
    q.prepare(QStringLiteral("SELECT p.DXCC, p.Country, p.Continent FROM plink l "
                             "JOIN prefixes p ON p.ID = l.plink WHERE l.prefix = ? "
                             "ORDER BY l.rowid"));
    q.addBindValue(masterPrefix);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({qint16(q.value(0).toInt()), q.value(1).toString(), q.value(2).toString()});
    return out;
}

} // namespace velorin
