/*
 * Settles which entity a call belongs to when its prefix fits several. ResolveEntityChoice asks
 * the callsign control for the master prefix, EntityCandidates lists the entities from the band
 * plan database, and the callback picks one by index. The names returned are then read again from
 * table prefixes.
 */
#include "main/logwindow/entitychoice.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/logbook/dbconnection.h"

#include <QSet>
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
    // The entities the master prefix links to, then the current entities of
    // the prefixes it begins ("3D2" with "3D2/C" and "3D2/R", "FR" with
    // "FR/T"); single calls linked elsewhere ("!") are no entity of the prefix.
    QSqlQuery q(conn.db());
    // Rank 0 is an exact link, 1 a link that merely begins with the prefix, 2 an entity whose own
    // master prefix begins with it. An entity with an end date survives only at rank 0. Comparing
    // with substr takes the prefix literally, with no wildcards.
    q.prepare(QStringLiteral(
        "WITH m(v) AS (SELECT ?) "
        "SELECT p.DXCC, p.Country, p.Continent FROM ("
        "  SELECT l.plink AS entity, CASE WHEN l.prefix = m.v THEN 0 ELSE 1 END AS rank, "
        "         l.rowid AS ord FROM plink l, m "
        "  WHERE l.prefix = m.v OR (substr(l.prefix, 1, length(m.v)) = m.v "
        "        AND coalesce(l.inactive, '') <> '!') "
        "  UNION ALL "
        "  SELECT e.ID, 2, e.ID FROM prefixes e, m "
        "  WHERE substr(e.master_prefix, 1, length(m.v)) = m.v"
        ") c JOIN prefixes p ON p.ID = c.entity "
        "WHERE coalesce(p.End_Date, '') = '' OR c.rank = 0 "
        "ORDER BY c.rank, c.ord"));
    q.addBindValue(masterPrefix);
    if (!q.exec())
        return out;
    QSet<qint16> seen;
    while (q.next()) {
        const auto dxcc = qint16(q.value(0).toInt());
        // Rows come in rank order, so an entity found in several ways keeps its best place.
        if (seen.contains(dxcc))
            continue;
        seen.insert(dxcc);
        out.append({dxcc, q.value(1).toString(), q.value(2).toString()});
    }
    return out;
}

EntityResolution
ResolveEntityChoice(calldata::PellumControl &pellum, const QString &call,
                    const QString &bandPlanPath,
                    const std::function<int(const QList<EntityCandidate> &)> &choose)
{
    EntityResolution r;
    // A callbook look-up may have replaced the control's record since the
    // call's prefix was checked.
    pellum.ClearQuickCheckCall();
    // A count of 0 or 1 leaves nothing to pick; the result stays unambiguous and without a choice.
    if (pellum.GetIsAmbiguousPrefix(call) <= 1)
        return r;
    r.ambiguous = true;
    const QString master = pellum.GetPrefixMasterPrefix(call).toString();
    const QList<EntityCandidate> candidates = EntityCandidates(bandPlanPath, master);
    if (candidates.isEmpty())
        return r;
    // Without a callback the first candidate is taken, as it is for an index such as -1.
    int chosen = choose ? choose(candidates) : 0;
    if (chosen < 0 || chosen >= candidates.size())
        chosen = 0;
    const qint16 dxcc = candidates.at(chosen).dxcc;
    // The candidate may come from any prefix row of the entity; the row with the lowest ID settles
    // its names.
    ReadFirstRow(bandPlanPath,
                 QStringLiteral(
                     "SELECT Continent, Country FROM prefixes WHERE DXCC = ? ORDER BY ID LIMIT 1"),
                 {dxcc}, [&](const QSqlQuery &q) {
                     r.chosen = EntityCandidate{dxcc, q.value(1).toString(), q.value(0).toString()};
                 });
    return r;
}

} // namespace velorin
