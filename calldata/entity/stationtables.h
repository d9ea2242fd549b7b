#pragma once

#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace velorin::calldata {

// One row of the band plan's weather station table.
struct WeatherStationRow
{
    QString location;
    std::optional<QString> place, iwinPlace, state, country, rbsn;
    std::optional<double> latitude, longitude;
};

// The band plan's `Weather` and `zipcodes` tables on a connection of their own.
class StationTables
{
public:
    StationTables();
    ~StationTables();
    StationTables(const StationTables &) = delete;
    StationTables &operator=(const StationTables &) = delete;

    bool open(const QString &bandPlanPath);
    bool isOpen() const;

    // Latitude and stored longitude of a ZIP code.
    bool zipPosition(int zip, QString *latitude, QString *longitude) const;
    // Every station in stored order.
    QVector<WeatherStationRow> weatherStations() const;
    // Marks the first station of `location` as missing; false when none.
    bool markMissing(const QString &location);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velorin::calldata
