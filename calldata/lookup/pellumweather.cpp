// The beacon schedule and the weather near a station.
#include "calldata/entity/beacons.h"
#include "calldata/entity/geometry.h"
#include "calldata/entity/weather.h"
#include "calldata/lookup/pellumcontrolimpl.h"
#include "calldata/lookup/pellumshared.h"

#include <QFile>
#include <QMetaMethod>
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

// Works the slots out from the clock on each call, so the answer is current even while the timer
// sleeps.
qint16 PellumControl::GetBeaconCurrentBaseSlot()
{
    updateBeaconSlots();
    return pellumShared().BeaconBaseSlot;
}

qint16 PellumControl::GetBeaconCurrentSlot()
{
    updateBeaconSlots();
    return pellumShared().BeaconCurrentSlot;
}

// Moves the current slot but not the base slot. No event is raised here: BeaconTimerTick reports
// only a change of base slot, so followers see the new offset with the next one.
qint16 PellumControl::SetBeaconBandOffset(qint16 BandOffset)
{
    pellumShared().BeaconBandOffset = BandOffset;
    return 0;
}

// Slots past the end wrap round once: BeaconCount + 1 reads slot 1. Zero and negative slots are
// passed on as they are.
QString PellumControl::GetBeaconData(qint16 Slot, qint16 what)
{
    return BeaconField(Slot > BeaconCount ? Slot - BeaconCount : Slot, what);
}

// The one place where the time becomes slots. Both results go to the shared state, and the base is
// returned so the timer can compare it with the last one.
int PellumControl::updateBeaconSlots()
{
    PellumShared &s = pellumShared();
    const int base = BeaconBaseSlot(s.Clock().time());
    s.BeaconBaseSlot = qint16(base);
    s.BeaconCurrentSlot = qint16(BeaconCurrentSlot(base, s.BeaconBandOffset));
    return base;
}

// Qt calls this when something connects to a signal. A zero delay lets the first tick come from
// the event loop, after the connection is made; an active timer is left alone, so a second
// follower does not disturb the rhythm.
void PellumControl::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&PellumControl::BeaconChange) &&
        !d->beaconTimer.isActive())
        d->beaconTimer.start(0);
}

void PellumControl::BeaconTimerTick()
{
    // With no window following the beacons the timer sleeps; the slots are
    // worked out when asked for.
    if (!isSignalConnected(QMetaMethod::fromSignal(&PellumControl::BeaconChange)))
        return;
    const QTime now = pellumShared().Clock().time();
    // Aims 20 ms past the next full ten seconds, so the clock has crossed the boundary when it is
    // read. At 12:00:07.250 the wait is 10000 - 7000 - 250 + 20 = 2770 ms, which ends at
    // 12:00:10.020.
    d->beaconTimer.start(10000 - (now.second() % 10) * 1000 - now.msec() + 20);
    const int base = updateBeaconSlots();
    if (base == d->lastBaseSlot)
        return;
    // Remembered before the WebStopped test, so a change that falls into a stopped period is not
    // sent afterwards; followers hear of the next one.
    d->lastBaseSlot = base;
    const int current = pellumShared().BeaconCurrentSlot;
    if (d->WebStopped)
        return;
    // The slot goes out as text with a leading blank, slot 7 as " 7", followed by its fields 1 to
    // 5.
    emit BeaconChange(QLatin1Char(' ') + QString::number(current), BeaconField(current, 1),
                      BeaconField(current, 2), BeaconField(current, 3), BeaconField(current, 4),
                      BeaconField(current, 5));
}

// ---- Weather ----

namespace {

// The fetch failure is kept apart from a missing report inside this code only, since just the
// missing one leads to another station. endWeatherQuery turns 3 into 2 before a caller sees it.
enum WeatherResult : qint16 { WeatherOk = 0, WeatherMissing = 2, WeatherFetchFailed = 3 };

} // namespace

// The match is exact, so "IWIN" is refused with 1 and the earlier source stays. weatherAttempt
// holds the same four codes in a list of its own; a new code has to be added to both.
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

// One try at one station: look up the call, find the closest station, fetch its report. It ends in
// endWeatherQuery or, through readReport, in another attempt with one retry less. The exception is
// an object destroyed during CheckCall: then `done` is not called.
void PellumControl::weatherAttempt(const QString &callsign, int retriesLeft,
                                   std::function<void(qint16 result)> done)
{
    PellumShared &s = pellumShared();
    d->WeatherStationID.clear();
    // Emptied first, so that a query ending early does not show the previous report's values in
    // these fields.
    for (QString CallRecord::*f :
         {&CallRecord::Wind, &CallRecord::Visibility, &CallRecord::Sky, &CallRecord::Temperature,
          &CallRecord::Dew, &CallRecord::Relative, &CallRecord::Altimeter, &CallRecord::Tendency})
        (s.Record.*f).clear();
    // Becomes null if this object is destroyed while CheckCall runs; from then on no member may be
    // touched.
    QPointer<PellumControl> alive(this);
    CheckCall(callsign);
    if (!alive)
        return;
    CallRecord &r = s.Record;
    const double lat = ReadLeadingNumber(r.DXLatitude);
    const double lon = ReadLeadingNumber(r.DXLongitude);
    // Only both coordinates at zero mean "no position": latitude 0 with longitude 30 is used as a
    // place on the equator. The query then ends as answered, with the fields above left empty.
    if (lat == 0 && lon == 0) {
        r.WeatherURL.clear();
        return endWeatherQuery(callsign, WeatherOk, done);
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
        // The country stands in when the station has no state.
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
        return endWeatherQuery(callsign, WeatherOk, done);
    const qint16 dxcc = r.QuickDXCCNumber;
    r.WeatherURL = WeatherAddress(s.Hosts, code, dxcc, station, r.City);
    const QString url = r.WeatherURL;
    // An empty address means there is no report to ask for; the query ends as answered, with the
    // station already in the record.
    if (url.isEmpty())
        return endWeatherQuery(callsign, WeatherOk, done);
    if (!d->WebStopped)
        emit WebStatus(url);

    // The report read into the record; a missing one marks the station and
    // the next closest is tried, up to five more times.
    const auto readReport = [this, callsign, retriesLeft, code, dxcc, done](const QString &page,
                                                                            qint16 result) {
        // Looked up again, because this may run long after weatherAttempt has returned.
        CallRecord &record = pellumShared().Record;
        d->WeatherPage = page;
        d->WeatherPageLower = page.toLower();
        if (result == WeatherOk && WeatherReportMissing(page))
            result = WeatherMissing;
        if (result == WeatherOk) {
            // The iwin page is searched for the station's place; the other sources are read by
            // their labels.
            if (code == QLatin1String("iwin"))
                ParseWeatherRoundup(record, page, d->WeatherStationPlace);
            else
                ParseWeatherByLabels(record, page, WeatherXmlEntity(dxcc));
        } else {
            // While a further attempt runs, this call must not pass for one already answered.
            // endWeatherQuery enters it again once the query is over.
            record.WeatherCall.clear();
        }
        // Starting from 5, at most six stations are asked. A failed fetch does not come here, and
        // without a successful markMissing the query ends, as the next search has no station newly
        // ruled out.
        if (retriesLeft > 0 && result == WeatherMissing && !d->WeatherStationID.isEmpty() &&
            d->stations.markMissing(d->WeatherStationID))
            return weatherAttempt(callsign, retriesLeft - 1, done);
        endWeatherQuery(callsign, result, done);
    };
    if (!url.contains(QLatin1String("http"))) {
        // An address without "http" is a local file, read at once and up to 4194304 bytes. An
        // unreadable one becomes an empty page, which WeatherReportMissing then judges.
        QFile file(url);
        return readReport(file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.read(4 << 20))
                                                         : QString(),
                          WeatherOk);
    }
    // An empty answer is asked for once more.
    WebGetLater(d->web, url, 2, [readReport](const platform::HttpClient::Result &answer) {
        // An empty 404 goes on as WeatherOk, leaving the verdict to WeatherReportMissing; an empty
        // body with another status becomes WeatherFetchFailed.
        const QString page = QString::fromUtf8(answer.body);
        // Only the service's own answer says a report is missing; a failed
        // connection says nothing about the station.
        readReport(page,
                   page.isEmpty() && answer.httpStatus != 404 ? WeatherFetchFailed : WeatherOk);
    });
}

// Closes the query that is out and starts the waiting ones. The state is settled before `done`
// runs, because the callback may ask for weather again or destroy this object.
void PellumControl::endWeatherQuery(const QString &callsign, qint16 result,
                                    const std::function<void(qint16 result)> &done)
{
    // Entered after a failure too; weatherFailureUnread then tells the first getter that the query
    // brought nothing.
    pellumShared().Record.WeatherCall = callsign;
    d->weatherQueryOut = false;
    d->weatherFailureUnread = result != WeatherOk;
    QPointer<PellumControl> alive(this);
    if (done)
        done(result == WeatherOk ? WeatherOk : WeatherMissing);
    // A waiting query answered at once lets the one after it go as well.
    while (alive && !d->weatherQueryOut && !d->weatherWaiting.empty()) {
        // Taken out of the queue before it is run, since GetWeatherLater may add to the queue. If
        // this query really goes out, the loop stops and its own end picks up the next one.
        auto [call, next] = std::move(d->weatherWaiting.front());
        d->weatherWaiting.pop_front();
        GetWeatherLater(call, std::move(next));
    }
}

namespace {

// Steps of a weather query that need no report: the call asked last, or a
// call without a position (a portable one placed at its prefix's position).
bool WeatherAnsweredAtOnce(const QString &callsign)
{
    CallRecord &r = pellumShared().Record;
    // The fields in the record already belong to this call, so nothing is fetched again.
    if (callsign == r.WeatherCall)
        return true;
    if (callsign.contains(QLatin1Char('/'))) {
        // Changes the record and not just the answer: readers of the position see the prefix's
        // place from here on.
        r.DXLatitude = r.PrefixDXLatitude;
        r.DXLongitude = r.PrefixDXLongitude;
    }
    // Judges by the position the record holds at this moment; CheckCall is not run before
    // weatherAttempt.
    return ReadLeadingNumber(r.DXLatitude) == 0 && ReadLeadingNumber(r.DXLongitude) == 0;
}

} // namespace

qint16 PellumControl::GetWeatherForCall(const QString &callsign)
{
    // A failed query's first getter answers "not found", the following ones
    // the fields as they stand.
    if (callsign == pellumShared().Record.WeatherCall && d->weatherFailureUnread) {
        d->weatherFailureUnread = false;
        return WeatherMissing;
    }
    // Never waits for a report: until GetWeatherLater has brought it, the
    // call's weather is not known.
    return WeatherAnsweredAtOnce(callsign) ? WeatherOk : WeatherMissing;
}

// Queries are answered in the order they were asked. A call answered at once gets `done` inside
// this function, so callers must be ready for it before calling.
void PellumControl::GetWeatherLater(const QString &callsign,
                                    std::function<void(qint16 result)> done)
{
    // One query at a time: this one follows the one that is out.
    if (d->weatherQueryOut) {
        // Queued before WeatherAnsweredAtOnce is asked, because that may write the record the
        // running query is using.
        d->weatherWaiting.emplace_back(callsign, std::move(done));
        return;
    }
    if (WeatherAnsweredAtOnce(callsign)) {
        if (done)
            done(WeatherOk);
        return;
    }
    // Must be set before the attempt, which can finish inside this call, for instance without a
    // position or with a local file. Set afterwards, it would undo endWeatherQuery's reset and
    // leave every later query waiting.
    d->weatherQueryOut = true;
    d->weatherFailureUnread = false;
    weatherAttempt(callsign, 5, std::move(done));
}

// The member pointer picks the field. "not found" means no weather is known for the call, while an
// empty text means the query ended without that value. The first read after a failure uses up the
// failure mark.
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

// Precipitation is not a QString, so weatherValue's member pointer cannot name it and the check is
// repeated here.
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
