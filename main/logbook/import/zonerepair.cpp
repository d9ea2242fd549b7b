#include "main/logbook/import/zonerepair.h"

#include "calldata/entity/bandplantables.h"
#include "calldata/entity/prefixresolver.h"
#include "calldata/lookup/addresstext.h"
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/callrecord.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/import/entityrepair.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

namespace velorin {

namespace {

// "5", " 05 " and "05" are one zone.
QString Zone(const QString &text)
{
    const QString z = text.trimmed();
    return z.size() == 1 ? QStringLiteral("0") + z : z;
}

struct Zones
{
    QString cq, itu;
    bool operator==(const Zones &o) const { return cq == o.cq && itu == o.itu; }
};

// The DXCC numbers whose contacts a repair may change: those with an entity
// row whose zones are not the first row's. None when a row lacks its number
// or a zone, as the quick resolution then keeps the value of the call
// resolved before and any contact may change.
std::optional<QList<qint16>> ZonedDxccs(calldata::BandPlanTables &tables)
{
    QList<qint16> out;
    for (const calldata::EntityRow &row : tables.entityRows()) {
        if (!row.dxcc || *row.dxcc <= 0 || !row.cqZone || row.cqZone->isEmpty() || !row.ituZone ||
            row.ituZone->isEmpty())
            return std::nullopt;
        const auto dxcc = qint16(*row.dxcc);
        const calldata::EntityRow *first = tables.findEntityByDxcc(dxcc);
        const Zones zones{Zone(*row.cqZone), Zone(*row.ituZone)};
        if (first && !zones.cq.isEmpty() && !zones.itu.isEmpty() && !out.contains(dxcc) &&
            !(zones == Zones{Zone(first->cqZone.value_or(QString())),
                             Zone(first->ituZone.value_or(QString()))}))
            out << dxcc;
    }
    return out;
}

// Which contacts to read: all with a DXCC number, or those of `dxccs` as the
// loop below reads a stored number (rounded, cut to 16 bits). A text sorts
// above every number, so "dxcc > 32767" holds texts and numbers past 16
// bits; a number that is not whole falls in its range. Each range is a search
// of the log's DXCC index.
QString ContactsToRead(const std::optional<QList<qint16>> &dxccs)
{
    if (!dxccs)
        return QStringLiteral("dxcc > 0");
    QStringList ranges{QStringLiteral("dxcc > 32767")};
    for (const qint16 dxcc : *dxccs)
        if (dxcc > 0)
            ranges << QStringLiteral("(dxcc > %1 AND dxcc < %2)").arg(dxcc - 1).arg(dxcc + 1);
    return QLatin1Char('(') + ranges.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

QList<ZoneRepair> FindZoneRepairs(const QString &logbookPath, const QString &bandPlanPath,
                                  QString *error, std::stop_token stop)
{
    QList<ZoneRepair> out;
    calldata::BandPlanTables tables;
    if (!tables.open(bandPlanPath, error))
        return out;
    DbConnection c(logbookPath);
    if (!c.isOpen()) {
        if (error)
            *error = c.errorText();
        return out;
    }
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, call, cqzone, ituzone, dxcc, state FROM MainLog "
                               "WHERE ") +
                ContactsToRead(ZonedDxccs(tables)) +
                QStringLiteral(" AND COALESCE(call, '') <> ''"))) {
        if (error)
            *error = q.lastError().text();
        return out;
    }
    calldata::CallRecord record;
    while (q.next()) {
        if (stop.stop_requested()) {
            if (error)
                *error = StoppedText();
            return {};
        }
        const QString call = q.value(1).toString();
        const auto dxcc = qint16(q.value(4).toInt());
        const Zones stored{Zone(q.value(2).toString()), Zone(q.value(3).toString())};
        const QString state = q.value(5).toString().trimmed();
        // A US state gave the zones its own, not the prefix's.
        if (calldata::IsMaritimeMobile(call) ||
            (state.size() == 2 && calldata::CQZoneFromState(state) != QLatin1String("00")))
            continue;
        const calldata::EntityRow *entity = tables.findEntityByDxcc(dxcc);
        if (!entity)
            continue;
        const Zones own{Zone(entity->cqZone.value_or(QString())),
                        Zone(entity->ituZone.value_or(QString()))};
        if (!(stored == own))
            continue;
        calldata::ParsedCall parsed = calldata::ParseCallsign(call, &tables);
        if (calldata::QuickResolveEntities(tables, record, parsed.written, parsed.callPart,
                                           parsed.prefixPart) ||
            record.PrefixDXCCNumber != dxcc)
            continue;
        const Zones prefix{Zone(record.PrefixCQZone), Zone(record.PrefixITUZone)};
        if (prefix.cq.isEmpty() || prefix.itu.isEmpty() || prefix == own)
            continue;
        out << ZoneRepair{q.value(0).toLongLong(), prefix.cq, prefix.itu};
    }
    return out;
}

bool WriteZoneRepairs(const QString &logbookPath, const QList<ZoneRepair> &repairs, QString *error)
{
    QList<QVariantList> rows;
    for (const ZoneRepair &r : repairs)
        rows << QVariantList{r.cqZone, r.ituZone, r.rowid};
    return WriteRowsInOneTransaction(
        logbookPath, QStringLiteral("UPDATE MainLog SET cqzone = ?, ituzone = ? WHERE id = ?"),
        rows, error);
}

int RepairZonesOfPrefixes(const QString &logbookPath, const QString &bandPlanPath, QString *error,
                          std::stop_token stop)
{
    QString e;
    const QList<ZoneRepair> repairs = FindZoneRepairs(logbookPath, bandPlanPath, &e, stop);
    if (!e.isEmpty()) {
        if (error)
            *error = e;
        return -1;
    }
    return WriteZoneRepairs(logbookPath, repairs, error) ? int(repairs.size()) : -1;
}

} // namespace velorin
