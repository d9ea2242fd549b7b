#pragma once

#include "calldata/entity/stationtables.h"

#include <QString>
#include <QVector>

namespace velorin::calldata {

struct CallRecord;
struct ServiceHosts;

struct ClosestWeatherStation
{
    QString id, place, state, country;
    double miles = 100000;
    bool found = false;
};

// The first usable station within 10 miles, else the closest one; the
// earlier row wins a tie. `iwin` judges usability by the roundup place name.
ClosestWeatherStation FindClosestWeatherStation(const QVector<WeatherStationRow> &rows,
                                                double latitude, double longitude, bool iwin);

// The report address of a source for a station; empty when the source has
// nothing to fetch for it ("wech" outside its condition).
QString WeatherAddress(const ServiceHosts &hosts, const QString &siteCode, qint16 dxcc,
                       const ClosestWeatherStation &station, const QString &city);

// Entities whose reports come as the weather service's XML observation.
bool WeatherXmlEntity(qint16 dxcc);

// One value of a report page, by label (page or XML mode).
QString ExtractWeatherValue(const QString &page, const QString &label, bool xmlMode);

// Fills the report values of the record from a page by labels.
void ParseWeatherByLabels(CallRecord &r, const QString &page, bool xmlMode);
// Fills them from a state's hourly roundup page.
void ParseWeatherRoundup(CallRecord &r, const QString &page, const QString &place);

// A page the service sent for a missing report.
bool WeatherReportMissing(const QString &page);

} // namespace velorin::calldata
