/*
 * Reads weather stations and ZIP positions from the band plan database and flags stations whose
 * reports are missing. open() has to succeed first; until then the lookups return false or an
 * empty list. Each call builds its own query on the one private connection. The 'I' that
 * markMissing writes comes back in the rbsn field of the next weatherStations() call, and the
 * closest-station search skips such rows.
 */
#include "calldata/entity/stationtables.h"

#include "calldata/entity/geometry.h"
#include "calldata/entity/privateconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace velorin::calldata {

struct StationTables::Impl
{
    PrivateConnection connection;
};

StationTables::StationTables() : d(std::make_unique<Impl>()) {}

StationTables::~StationTables() = default;

bool StationTables::open(const QString &bandPlanPath)
{
    // SQLite waits up to two seconds for a lock held by another connection before a statement
    // fails.
    return d->connection.open("stations", this, bandPlanPath,
                              QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
}

bool StationTables::isOpen() const
{
    return d->connection.isOpen();
}

// On false, both outputs keep what the caller had in them.
bool StationTables::zipPosition(int zip, QString *latitude, QString *longitude) const
{
    if (!d->connection.isOpen())
        return false;
    QSqlQuery q(d->connection.database());
    q.prepare(QStringLiteral("SELECT latitude, longitude FROM zipcodes WHERE zip = ? LIMIT 1"));
    q.addBindValue(zip);
    if (!q.exec() || !q.next())
        return false;
    *latitude = q.value(0).toString();
    *longitude = q.value(1).toString();
    return true;
}

QVector<WeatherStationRow> StationTables::weatherStations() const
{
    QVector<WeatherStationRow> rows;
    if (!d->connection.isOpen())
        return rows;
    QSqlQuery q(d->connection.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT Location, Place, IwinPlace, State, Country, Stn_Lat, "
                               "Stn_Lon, RBSN FROM Weather ORDER BY rowid")))
        return rows;
    // Keeps NULL apart from an empty string, so a search can tell a station without a name from
    // one whose name is blank.
    const auto text = [&q](int i) -> std::optional<QString> {
        const QVariant v = q.value(i);
        return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
    };
    // A position's numeric value is its leading number, as the record's own.
    const auto number = [&q](int i) -> std::optional<double> {
        const QVariant v = q.value(i);
        return v.isNull() ? std::nullopt : std::optional<double>(ReadLeadingNumber(v.toString()));
    };
    while (q.next()) {
        WeatherStationRow r;
        r.location = q.value(0).toString();
        r.place = text(1);
        r.iwinPlace = text(2);
        r.state = text(3);
        r.country = text(4);
        r.latitude = number(5);
        r.longitude = number(6);
        r.rbsn = text(7);
        rows.append(r);
    }
    return rows;
}

bool StationTables::markMissing(const QString &location)
{
    if (!d->connection.isOpen())
        return false;
    QSqlQuery q(d->connection.database());
    // A location may occur in several rows; the subquery limits the update to the lowest rowid,
    // the one weatherStations() lists first.
    q.prepare(QStringLiteral("UPDATE Weather SET RBSN = 'I' WHERE rowid = (SELECT rowid FROM "
                             "Weather WHERE Location = ? ORDER BY rowid LIMIT 1)"));
    q.addBindValue(location);
    return q.exec() && q.numRowsAffected() > 0;
}

} // namespace velorin::calldata
