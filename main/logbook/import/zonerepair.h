#pragma once

#include <QList>
#include <QString>
#include <stop_token>

namespace velorin {

// New zones for one stored contact.
struct ZoneRepair
{
    qint64 rowid = 0;
    QString cqZone, ituZone;
};

// The contacts stored with their entity's own CQ and ITU zones while their
// call's prefix has zones of its own in the band plan (the band plan once
// carried only the entity's): the prefix's zones. A contact of another
// entity, with other zones, signed maritime mobile or with a US state whose
// zones are known is left alone. Reads the band plan on a connection of its
// own and touches no window: it may run on a worker. A stop asked for ends
// the read with `error` set.
QList<ZoneRepair> FindZoneRepairs(const QString &logbookPath, const QString &bandPlanPath,
                                  QString *error, std::stop_token stop = {});

// Writes the repairs in one transaction; false (nothing written) on failure.
bool WriteZoneRepairs(const QString &logbookPath, const QList<ZoneRepair> &repairs, QString *error);

// The whole pass: the count repaired, or -1 with `error` set; stopped, it
// writes nothing.
int RepairZonesOfPrefixes(const QString &logbookPath, const QString &bandPlanPath, QString *error,
                          std::stop_token stop = {});

} // namespace velorin
