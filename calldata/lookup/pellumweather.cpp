// The beacon schedule and the weather near a station.
#include "calldata/entity/beacons.h"
#include "calldata/entity/geometry.h"
#include "calldata/entity/weather.h"
#include "calldata/lookup/pellumcontrolimpl.h"
#include "calldata/lookup/pellumshared.h"

#include <QFile>
#include <QPointer>

namespace velorin::calldata {

// ---- Beacon schedule ----

void PellumControl::LoadBeaconTable()
{
    // The table is fixed; the shared band offset stays as another window set it.
}

qint16 PellumControl::GetBeaconSlots()
{
    return BeaconCount;
}

qint16 PellumControl::GetBeaconCurrentBaseSlot()
{
    return pellumShared().BeaconBaseSlot;
}

qint16 PellumControl::GetBeaconCurrentSlot()
{
    return pellumShared().BeaconCurrentSlot;
}

qint16 PellumControl::SetBeaconBandOffset(qint16 BandOffset)
{
    pellumShared().BeaconBandOffset = BandOffset;
    return 0;
}

QString PellumControl::GetBeaconData(qint16 Slot, qint16 what)
{
    return BeaconField(Slot > BeaconCount ? Slot - BeaconCount : Slot, what);
}

void PellumControl::BeaconTimerTick()
{
    PellumShared &s = pellumShared();
    const QTime now = s.Clock().time();
    d->beaconTimer.start(10000 - (now.second() % 10) * 1000 - now.msec() + 20);
    const int base = BeaconBaseSlot(now);
    if (base == d->lastBaseSlot)
        return;
    d->lastBaseSlot = base;
    s.BeaconBaseSlot = qint16(base);
    const int current = BeaconCurrentSlot(base, s.BeaconBandOffset);
    s.BeaconCurrentSlot = qint16(current);
    if (d->WebStopped)
        return;
    emit BeaconChange(QLatin1Char(' ') + QString::number(current), BeaconField(current, 1),
                      BeaconField(current, 2), BeaconField(current, 3), BeaconField(current, 4),
                      BeaconField(current, 5));
}

// ---- Weather ----

namespace {

enum WeatherResult : qint16 { WeatherOk = 0, WeatherMissing = 2, WeatherFetchFailed = 3 };

} // namespace

qint16 PellumControl::SetWeatherSourceSite(const QString &sitecode)
{
    for (const char *code : {"iwin", "tgsv", "file", "wech"}) {
        if (sitecode == QLatin1String(code)) {
            pellumShared().Record.WeatherSiteCode = sitecode;
            return 0;
        }
    }
    return 1;
}

QString PellumControl::weatherStationID() const
{
    return d->WeatherStationID;
}

qint16 PellumControl::fetchWeather(const QString &callsign)
{
    PellumShared &s = pellumShared();
    d->WeatherStationID.clear();
    for (QString CallRecord::*f :
         {&CallRecord::Wind, &CallRecord::Visibility, &CallRecord::Sky, &CallRecord::Temperature,
          &CallRecord::Dew, &CallRecord::Relative, &CallRecord::Altimeter, &CallRecord::Tendency})
        (s.Record.*f).clear();
    QPointer<PellumControl> alive(this);
    CheckCall(callsign);
    if (!alive)
        return WeatherFetchFailed;
    CallRecord &r = s.Record;
    const double lat = ReadLeadingNumber(r.DXLatitude);
    const double lon = ReadLeadingNumber(r.DXLongitude);
    if (lat == 0 && lon == 0) {
        r.WeatherURL.clear();
        return WeatherOk;
    }
    const QString code = r.WeatherSiteCode;
    if (!d->WebStopped)
        emit WebStatus(QStringLiteral("Finding closest weather station..."));
    const ClosestWeatherStation station = FindClosestWeatherStation(
        d->stations.weatherStations(), lat, lon, code == QLatin1String("iwin"));
    d->WeatherStationID = station.id;
    d->WeatherStationPlace = station.place;
    d->WeatherStationState = station.state;
    d->WeatherStationCountry = station.country;
    if (station.found) {
        r.DistanceToWeatherStation = PlainNumberText(station.miles);
        r.WeatherStation = station.place + QStringLiteral(", ") +
                           (station.state.isEmpty() ? station.country : station.state);
    } else {
        r.WeatherStation = r.DistanceToWeatherStation = QStringLiteral("Not found");
    }
    if (!d->WebStopped)
        emit WebStatus(QStringLiteral("Closest weather station is ") +
                       PlainNumberText(station.miles) + QStringLiteral(" away."));

    // Without a known source there is nothing to fetch.
    static const QStringList codes = {QStringLiteral("iwin"), QStringLiteral("tgsv"),
                                      QStringLiteral("wech"), QStringLiteral("file")};
    if (!codes.contains(code))
        return WeatherOk;
    const qint16 dxcc = r.QuickDXCCNumber;
    r.WeatherURL = WeatherAddress(s.Hosts, code, dxcc, station, r.City);
    const QString url = r.WeatherURL;
    if (url.isEmpty())
        return WeatherOk;
    if (!d->WebStopped)
        emit WebStatus(url);
    qint16 result = WeatherOk;
    if (url.contains(QLatin1String("http"))) {
        long status = 0;
        QString error;
        QString page = webGet(url, &status, &error);
        if (alive && page.isEmpty())
            page = webGet(url, &status, &error);
        if (!alive)
            return WeatherFetchFailed;
        d->WeatherPage = page;
        // Only the service's own answer says a report is missing; a failed
        // connection says nothing about the station.
        if (page.isEmpty() && status != 404)
            result = WeatherFetchFailed;
    } else {
        QFile file(url);
        d->WeatherPage =
            file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(4 << 20)) : QString();
    }
    d->WeatherPageLower = d->WeatherPage.toLower();
    if (result == WeatherOk && WeatherReportMissing(d->WeatherPage))
        result = WeatherMissing;
    if (result == WeatherOk) {
        if (code == QLatin1String("iwin"))
            ParseWeatherRoundup(r, d->WeatherPage, d->WeatherStationPlace);
        else
            ParseWeatherByLabels(r, d->WeatherPage, WeatherXmlEntity(dxcc));
    }
    if (result != WeatherOk)
        r.WeatherCall.clear();
    return result;
}

qint16 PellumControl::GetWeatherForCall(const QString &callsign)
{
    PellumShared &s = pellumShared();
    if (callsign == s.Record.WeatherCall)
        return WeatherOk;
    if (callsign.contains(QLatin1Char('/'))) {
        s.Record.DXLatitude = s.Record.PrefixDXLatitude;
        s.Record.DXLongitude = s.Record.PrefixDXLongitude;
    }
    if (ReadLeadingNumber(s.Record.DXLatitude) == 0 && ReadLeadingNumber(s.Record.DXLongitude) == 0)
        return WeatherOk;
    QPointer<PellumControl> alive(this);
    qint16 result = fetchWeather(callsign);
    for (int attempt = 0; alive && attempt < 5; ++attempt) {
        if (d->WeatherStationID.isEmpty() || result != WeatherMissing)
            break;
        if (!d->stations.markMissing(d->WeatherStationID))
            break;
        result = fetchWeather(callsign);
    }
    pellumShared().Record.WeatherCall = callsign;
    return result == WeatherOk ? WeatherOk : WeatherMissing;
}

QString PellumControl::weatherValue(const QString &callsign, QString CallRecord::*field)
{
    if (GetWeatherForCall(callsign) != WeatherOk)
        return QStringLiteral("not found");
    return pellumShared().Record.*field;
}

QString PellumControl::GetTemperature(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Temperature);
}

QString PellumControl::GetPrecipitation(const QString &callsign)
{
    if (GetWeatherForCall(callsign) != WeatherOk)
        return QStringLiteral("not found");
    return pellumShared().Record.Precipitation.toString();
}

QString PellumControl::GetWind(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Wind);
}

QString PellumControl::GetSky(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Sky);
}

QString PellumControl::GetDew(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Dew);
}

QString PellumControl::GetVisibility(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Visibility);
}

QString PellumControl::GetRelative(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Relative);
}

QString PellumControl::GetAltimeter(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Altimeter);
}

QString PellumControl::GetTendency(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::Tendency);
}

QString PellumControl::GetCurrentWeather(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::CurrentWeather);
}

QString PellumControl::GetWeatherStation(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::WeatherStation);
}

QString PellumControl::GetDistanceToWeatherStation(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::DistanceToWeatherStation);
}

QString PellumControl::GetWeatherDateTime(const QString &callsign)
{
    return weatherValue(callsign, &CallRecord::WeatherDateTime);
}

} // namespace velorin::calldata
