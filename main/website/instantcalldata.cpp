/*
 * Collects what the call pages show about a station: callbook fields, news, spot comments,
 * weather, country facts and notes. GatherInstantWebData asks the source getter by getter, tidies
 * the answers into the call data and reports which parts will come later. KeepDxNews and
 * KeepSpotComments store such a part both in the data and in a file under html. The remaining
 * functions stand alone and give empty or absent values when their source has nothing.
 */
#include "main/website/instantcalldata.h"

#include "main/core/conversions.h"
#include "main/core/frequency.h"
#include "main/core/timezones.h"
#include "main/logbook/callnote.h"
#include "main/logbook/dbconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>

namespace velorin::website {

namespace {

// dx.txt is shared with the spot manager and the rule engine, which keep it
// in the system's code page, UTF-8 here: quotes, dashes and the euro sign of
// the news read back as they came, whoever wrote them.
QString ReadNewsCache(const QString &path, bool *ok)
{
    QFile f(path);
    *ok = f.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(f.readAll()) : QString();
}

void WriteNewsCache(const QString &path, const QString &text)
{
    WriteInstantWebFile(path, text.toUtf8());
}

} // namespace

QString ActivityFromLastSeen(const QString &lastSeen, const QDateTime &nowLocal,
                             double utcOffsetHours)
{
    bool ok = false;
    const qint64 seconds = lastSeen.trimmed().toLongLong(&ok);
    // Text that is no number, values below 1 and values above 2147483647 give no activity; the
    // upper bound keeps the cast below from wrapping.
    if (!ok || seconds < 1 || seconds > std::numeric_limits<qint32>::max())
        return {};
    const QDateTime last = UnixSecondsToDate(qint32(seconds));
    // The local wall clock taken as UTC, less the station's offset.
    QDateTime now(nowLocal.date(), nowLocal.time(), Qt::UTC);
    // With an offset of -5 hours, 07:00 local gets 18000 seconds added and becomes 12:00 UTC.
    // Rounding to whole seconds keeps offsets such as 5.5 hours exact.
    now = now.addSecs(qint64(std::llround(-utcOffsetHours * 3600.0)));
    // Both times are relabelled as UTC, so secsTo compares the clock values without converting a
    // zone in between.
    QDateTime lastUtc(last.date(), last.time(), Qt::UTC);
    return ActivityText(lastUtc.secsTo(now));
}

void KeepDxNews(IwpCallData &d, const QString &dataFolder, const QString &news)
{
    // The folder has to exist before the file is written. The file keeps the whole news, while the
    // data gets the item for its own call, so d.Call must be set before this.
    QDir().mkpath(dataFolder + QStringLiteral("/html"));
    WriteNewsCache(dataFolder + QStringLiteral("/html/dx.txt"), news);
    d.DXNews = DxNewsItem(news, d.Call);
}

void KeepSpotComments(IwpCallData &d, const QString &dataFolder, const QString &comments)
{
    d.SpotComments = SpotCommentsPage(comments);
    WritePageFile(dataFolder + QStringLiteral("/html/iSpotComments.htm"), {d.SpotComments});
}

LateCallData GatherInstantWebData(IwpCallData &d, const QString &call, const GatherInputs &in,
                                  const CallDataSource &src)
{
    LateCallData late;
    const auto get = [&src, &call](const char *getter) { return src.get(getter, call); };
    d.Call = call;
    d.CallHasSlash = call.contains(QLatin1Char('/'));
    // Counted before the early return below, which keeps this value.
    if (in.liveActive || in.orlimbActive)
        d.ClipCount = src.clipCount(call);
    // A call that is not in focus, while contact entry is inactive, gets just its name, slash flag
    // and clip count; no getter is asked for it.
    if (!in.contactEntryActive && call != in.focusCall) {
        // Nothing of another station may stay under this call.
        IwpCallData fresh;
        fresh.Call = d.Call;
        fresh.CallHasSlash = d.CallHasSlash;
        fresh.ClipCount = d.ClipCount;
        d = fresh;
        return late;
    }
    if (in.showBio && !call.isEmpty())
        d.Biography = get("GetBiography");
    d.FullName = ToProperCase(get("GetFullName")).trimmed();
    TidyNameText(d.FullName);
    d.FirstName = ToProperCase(get("GetFirstName"));
    // A placeholder name from the source clears both name fields.
    if (d.FullName.contains(QStringLiteral("Name Goes "))) {
        d.FullName.clear();
        d.FirstName.clear();
    }
    src.clearQuickCheckCall();
    late.mapKey = QStringLiteral("Map Key: *") + get("GetQuickMasterPrefix");
    d.City = ToProperCase(get("GetCity"));
    d.County = ToProperCase(get("GetCounty"));
    d.State = get("GetState");
    d.CountryName = get("GetQuickPrefixCountry");
    d.CountryAbbreviation = get("GetPrefixCountryAbbreviation");
    d.EmailAddress = get("GetEmailAddress");

    d.Activity = ActivityFromLastSeen(get("GetLast"), in.nowLocal, in.utcOffsetHours);
    // Frequency and mode are asked for just when there is an activity to add them to and its text
    // has no "Not" in it.
    if (!d.Activity.isEmpty() && !d.Activity.contains(QStringLiteral("Not"))) {
        double f = get("GetFrequency").trimmed().toDouble();
        // Rounding "nan" or "inf" gives no frequency at all, nor does a number
        // beyond what a frequency holds: cast, it would wrap to another.
        if (!std::isfinite(f) || std::abs(f) > std::numeric_limits<RadioFrequency>::max())
            f = 0;
        d.Activity += QStringLiteral(" on ") +
                      FormatFrequency(RadioFrequency(std::llround(f)), in.frequencyStyle) +
                      QLatin1Char(' ') + get("GetMode");
    }

    d.BirthDate = get("GetBirthDate");
    d.DataSource = src.dataSource();
    if (d.DataSource.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
        d.DataSource =
            QStringLiteral("Not selected.  Go to Tools, Station Settings..., Callbook US or "
                           "Callbook International to configure.");
    d.Callsign = get("GetCallsign");
    d.DataStatus = get("GetDataStatus");
    d.DateFirstIssue = get("GetDateFirstIssue");

    // A call with a slash takes distance and bearing from the prefix getters.
    QString distance = d.CallHasSlash ? get("GetPrefixDXDistance") : get("GetDXDistance");
    QString bearing = d.CallHasSlash ? get("GetPrefixDXBearing") : get("GetDXBearing");
    // The bearing is an angle and stays as it is. An unreadable distance counts as 0, and 15
    // digits keep ordinary distances out of exponent form until the decimals are cut.
    if (in.km)
        distance =
            QString::number(MilesToKilometers(distance.trimmed().toDouble()), 'g', 15).trimmed();
    d.Distance = CutAfterFirstDecimal(distance);
    d.Bearing = CutAfterFirstDecimal(bearing);

    d.ExpirationDate = get("GetExpirationDate");
    d.GridSquare = get("GetGridSquare");
    d.IOTA = get("GetIOTA");
    d.Trustee = get("GetTrustee");
    d.LicenseClass = get("GetLicenseClass");
    d.PreviousCall = get("GetPreviousCall");
    d.PreviousClass = get("GetPreviousClass");
    d.QSLManager = get("GetQSLManager");
    d.QTH = get("GetQTH");
    TidyNameText(d.QTH);
    d.URL = get("GetURL");
    if (in.showBio)
        d.Photo = get("GetPhoto");
    d.Biography = BiographyWithHosts(d.Biography, in.qrzAddress);

    // The DX news: one request a day, kept in dx.txt.
    const QString dxFile = in.dataFolder + QStringLiteral("/html/dx.txt");
    const QFileInfo info(dxFile);
    QString news;
    bool fresh = false;
    // A file exactly 86400 seconds old still counts as fresh; one second more and the news is
    // asked for again.
    if (info.exists() && info.lastModified().secsTo(in.nowLocal) <= 24 * 3600) {
        bool ok = false;
        news = ReadNewsCache(dxFile, &ok);
        // A cache that cannot be opened counts as stale, so the news is fetched instead of shown
        // empty.
        fresh = ok;
    }
    if (fresh) {
        d.DXNews = DxNewsItem(news, call);
    } else if (src.answersLater().news) {
        // Nothing is written to the cache yet; the field is cleared so that another call's item
        // does not stand under this one.
        late.news = true;
        d.DXNews.clear();
    } else {
        KeepDxNews(d, in.dataFolder, src.dxNews());
    }

    d.Sunset = SunTimeText(get("GetSunset"));
    d.Sunrise = SunTimeText(get("GetSunrise"));

    if (in.liveActive || in.orlimbActive) {
        // No other station's comments stand meanwhile.
        late.spotComments = src.answersLater().spotComments;
        if (late.spotComments) {
            d.SpotComments.clear();
            // The page file is emptied along with the field, since it may still hold the comments
            // of the call before.
            WritePageFile(in.dataFolder + QStringLiteral("/html/iSpotComments.htm"), {QString()});
        } else {
            KeepSpotComments(d, in.dataFolder, get("GetSpotComments"));
        }
    }
    return late;
}

} // namespace velorin::website

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextDocument>

namespace velorin::website {

WeatherValues FetchWeatherValues(const QString &call, bool km, bool offline,
                                 const CallDataSource &src)
{
    WeatherValues w;
    // Offline, no getter is asked, and the temperature field carries the message.
    if (offline) {
        w.temperature = QStringLiteral("Weather not found, not connected to net.");
        return w;
    }
    const auto get = [&src, &call](const char *getter) { return src.get(getter, call); };
    // Distance and visibility are the two values turned to the chosen units here; the others pass
    // on as the source gives them.
    w.distance = WeatherDistanceText(get("GetDistanceToWeatherStation"), km);
    w.station = get("GetWeatherStation");
    w.temperature = get("GetTemperature");
    w.wind = get("GetWind");
    w.pressure = get("GetAltimeter");
    w.tendency = get("GetTendency");
    w.visibility = VisibilityText(get("GetVisibility"), km);
    w.dew = get("GetDew");
    w.sky = get("GetSky");
    w.current = get("GetCurrentWeather");
    w.humidity = get("GetRelative");
    w.observationTime = ObservationTimeText(get("GetWeatherDateTime"));
    return w;
}

FactbookRow LookUpFactbookRow(const QString &worldFactsPath, const QString &abbreviation)
{
    FactbookRow row;
    if (worldFactsPath.isEmpty())
        return row;
    // Declared before the query, so on return the query is destroyed ahead of the connection it
    // uses.
    DbConnection s(worldFactsPath, DbConnection::Mode::CreateIfMissing);
    if (!s.isOpen())
        return row;
    QSqlQuery q(s.db());
    // Creating the table first lets a new, empty database answer with no row instead of a failed
    // query.
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS Country (abbreviation TEXT, name TEXT, "
                          "flagsmall INTEGER DEFAULT 0, FlagLarge INTEGER DEFAULT 0, "
                          "Map INTEGER DEFAULT 0, MapReference TEXT)"));
    q.prepare(QStringLiteral("SELECT flagsmall, FlagLarge, Map, MapReference FROM Country "
                             "WHERE abbreviation = ? LIMIT 1"));
    // With several rows for one abbreviation a single one is used; with none, found stays as the
    // row was built.
    q.addBindValue(abbreviation);
    if (q.exec() && q.next()) {
        row.found = true;
        row.flagSmall = q.value(0).toBool();
        row.flagLarge = q.value(1).toBool();
        row.map = q.value(2).toBool();
        row.mapReference = q.value(3).toString();
    }
    return row;
}

// No value means there is no logbook or no note, which differs from a note with empty text.
std::optional<QString> CallNotes(const QString &logbookPath, const QString &call)
{
    if (logbookPath.isEmpty() || !QFileInfo::exists(logbookPath))
        return std::nullopt;
    const std::optional<QString> note = ReadCallNote(logbookPath, call);
    if (!note)
        return std::nullopt;
    const QString &stored = *note;
    // Plain text is returned untouched because reading it as HTML would run its line breaks
    // together.
    if (!Qt::mightBeRichText(stored))
        return stored;
    QTextDocument doc;
    doc.setHtml(stored);
    return doc.toPlainText();
}

} // namespace velorin::website
