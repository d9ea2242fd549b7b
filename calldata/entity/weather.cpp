/*
 * Picks the nearest usable weather station, builds the address of its report and fills the weather
 * fields of a call record from the page text. The station found by the search supplies the id,
 * state and place that the address is made of. Pages are read in one of two ways: by label or XML
 * tag, one value at a time, or by the column positions of a plain text table. The functions keep
 * no state between calls beyond a constant tag table.
 */
#include "calldata/entity/weather.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/callrecord.h"
#include "calldata/lookup/webjob.h"

#include <QUrl>

namespace velorin::calldata {

// `iwin` chooses which name column must be filled for a row to count; the place returned is still
// the ordinary one, empty when the row has none. Row order matters, both for ties and for the
// early end of the search.
ClosestWeatherStation FindClosestWeatherStation(const QVector<WeatherStationRow> &rows,
                                                double latitude, double longitude, bool iwin)
{
    ClosestWeatherStation best;
    for (const WeatherStationRow &row : rows) {
        const std::optional<QString> &place = iwin ? row.iwinPlace : row.place;
        if (!row.latitude || !row.longitude || !place)
            continue;
        // Stations flagged by StationTables::markMissing are passed over, so a repeated search on
        // freshly read rows moves on to another one.
        if (row.rbsn && *row.rbsn == QLatin1String("I"))
            continue;
        double d = GreatCircleDistance(latitude, longitude, *row.latitude, *row.longitude);
        if (d < 1)
            d = 0;
        // Strictly less, so the earlier of two equally distant stations stays.
        if (d < best.miles) {
            best.miles = d;
            best.found = true;
            best.id = row.location;
            best.place = row.place.value_or(QString());
            best.state = row.state.value_or(QString()).trimmed();
            best.country = row.country.value_or(QString()).trimmed();
        }
        // The first station under ten miles ends the search, even if a later row lies nearer.
        if (best.miles < 10)
            break;
    }
    return best;
}

bool WeatherXmlEntity(qint16 dxcc)
{
    return dxcc == 291 || dxcc == 6 || dxcc == 210;
}

// Returns an empty string for an unknown site code, or when the "wech" site cannot be given a page
// for this station.
QString WeatherAddress(const ServiceHosts &hosts, const QString &siteCode, qint16 dxcc,
                       const ClosestWeatherStation &station, const QString &city)
{
    const auto part = [](const QString &text) {
        // Percent-encoding keeps a blank or slash in a table value from changing the path of the
        // address.
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    if (siteCode == QLatin1String("iwin"))
        return hosts.iwin + QStringLiteral("/iwin/") + part(station.state.toLower()) +
               QStringLiteral("/hourly.html");
    if (siteCode == QLatin1String("tgsv")) {
        if (WeatherXmlEntity(dxcc))
            return hosts.nwsXml + QStringLiteral("/xml/current_obs/display.php?stid=") +
                   part(station.id);
        return hosts.noaa + QStringLiteral("/weather/current/") + part(station.id) +
               QStringLiteral(".html");
    }
    if (siteCode == QLatin1String("wech")) {
        // `city` is only tested for being empty here; the name in the address comes from the
        // station.
        if (station.country.toLower() != QLatin1String("united states") ||
            station.state.size() != 2 || city.isEmpty())
            return {};
        // Cuts the name at the first slash, or at the first comma if it has no slash. "Dallas/Fort
        // Worth" in "TX" ends in "us_tx_dallas.html", and "San Antonio, TX" in
        // "us_tx_san_antonio.html".
        QString place = station.place;
        qsizetype cut = place.indexOf(QLatin1Char('/'));
        if (cut < 0)
            cut = place.indexOf(QLatin1Char(','));
        if (cut >= 0)
            place = place.left(cut);
        place = place.trimmed().replace(QLatin1Char(' '), QLatin1Char('_'));
        return hosts.wech + QStringLiteral("/weather/cities/us_") + part(station.state.toLower()) +
               QLatin1Char('_') + part(place.toLower()) + QStringLiteral(".html");
    }
    if (siteCode == QLatin1String("file"))
        return hosts.weatherFile;
    return {};
}

// `label` must be lower case, since it is compared with lower-case names and searched for in a
// lowered copy of the page. An empty result means that the value was not found or was blank.
QString ExtractWeatherValue(const QString &page, const QString &label, bool xmlMode)
{
    if (xmlMode) {
        static const QList<QPair<QString, QString>> tags = {
            {QStringLiteral("wind:"), QStringLiteral("<wind_string>")},
            {QStringLiteral("visibility"), QStringLiteral("<visibility_mi>")},
            {QStringLiteral("temperature"), QStringLiteral("<temp_f>")},
            {QStringLiteral("dew point"), QStringLiteral("<dewpoint_string>")},
            {QStringLiteral("relative humidity"), QStringLiteral("<relative_humidity>")},
            {QStringLiteral("barometer:"), QStringLiteral("<pressure_string>")},
            {QStringLiteral("weather <"), QStringLiteral("<weather>")},
            {QStringLiteral("utc"), QStringLiteral("<observation_time>")}};
        for (const auto &[name, tag] : tags) {
            if (name != label)
                continue;
            const qsizetype at = page.indexOf(tag);
            if (at < 0)
                return {};
            const qsizetype from = at + tag.size();
            const qsizetype end = page.indexOf(QLatin1Char('<'), from);
            // Without a closing bracket the length is -1, which makes mid() take the rest of the
            // page.
            return page.mid(from, end < 0 ? -1 : end - from).trimmed();
        }
        return {};
    }
    const QString lower = page.toLower();
    const qsizetype pos = lower.indexOf(label);
    if (pos < 0)
        return {};
    // The time stands before its label, so the cut takes the 17 characters ahead of "utc" and the
    // three of the label itself.
    if (label == QLatin1String("utc"))
        return pos < 17 ? QString() : page.mid(pos - 17, 20).trimmed();
    // The value is the content of the next FONT element after the label, not the text directly
    // behind it.
    const qsizetype font = page.indexOf(QLatin1String("FONT FACE"), pos + 4);
    if (font < 0)
        return {};
    const qsizetype gt = page.indexOf(QLatin1Char('>'), font);
    if (gt < 0)
        return {};
    const qsizetype end = page.indexOf(QLatin1String("</FONT"), gt + 1);
    QString v = page.mid(gt + 1, end < 0 ? -1 : end - gt - 1).trimmed();
    for (const char *junk : {"\n", "\r", "<b>", "</b>", "<B>", "</B>"})
        v.remove(QLatin1String(junk));
    // Line breaks inside a value become separators: "<B>10 MPH<BR>gusts</B>" ends as "10 MPH -
    // gusts".
    v.replace(QLatin1String("<BR>"), QLatin1String(" - "));
    return v.trimmed();
}

// Overwrites each of these fields, with an empty string where the page has no value. In XML mode
// the labels without a tag, such as "sky" and "tendency", always come out empty.
void ParseWeatherByLabels(CallRecord &r, const QString &page, bool xmlMode)
{
    // The second label is tried only when the first yields nothing. In XML mode "altimeter" has no
    // tag, so the pressure is found through "barometer:".
    const auto value = [&](const char *first, const char *second) {
        QString v = ExtractWeatherValue(page, QLatin1String(first), xmlMode);
        if (v.isEmpty() && second)
            v = ExtractWeatherValue(page, QLatin1String(second), xmlMode);
        return v;
    };
    r.Wind = value("wind:", "wind ");
    r.Visibility = value("visibility", nullptr);
    r.Sky = value("sky", nullptr);
    r.Temperature = value("temperature", nullptr);
    if (ReadLeadingNumber(r.Temperature) == 0)
        r.Temperature = ExtractWeatherValue(page, QStringLiteral("temp:"), xmlMode);
    r.Dew = value("dew point", "dewpoint:");
    r.Relative = value("relative humidity", "humidity:");
    r.Altimeter = value("altimeter", "barometer:");
    r.CurrentWeather = value("weather <", "wx_icons");
    r.Tendency = value("tendency", nullptr);
    r.Precipitation = value("precipitation in", nullptr);
    r.WeatherDateTime = value("utc", nullptr);
}

// Returns early, leaving the record as it was, unless the place, a heading above it and a complete
// column header between the two are found. The values are cut from the lowered page and so are
// lower case.
void ParseWeatherRoundup(CallRecord &r, const QString &page, const QString &place)
{
    const QString lower = page.toLower();
    const QString key = place.left(8).toLower();
    const qsizetype pos = key.isEmpty() ? -1 : lower.indexOf(key);
    if (pos < 0)
        return;
    // Searches backwards from the place, so the heading nearest above it supplies the column
    // layout.
    const qsizetype nws = lower.left(pos).lastIndexOf(QLatin1String("national weather service"));
    if (nws < 0)
        return;
    const qsizetype city = lower.indexOf(QLatin1String("city"), nws);
    if (city < 0 || city > pos)
        return;
    const QString header = lower.mid(city, 100);
    // Holds the position of the blank before each of words two to seven in the header. For "city
    // sky/wx    tmp" the first two are 6 and 16, so the sky column is ten characters from offset
    // 6.
    QVector<qsizetype> b;
    int words = 0;
    for (qsizetype i = 0; i < header.size() && b.size() < 6; ++i) {
        if (header.at(i) != QLatin1Char(' ') && (i == 0 || header.at(i - 1) == QLatin1Char(' '))) {
            ++words;
            if (words >= 2)
                b.append(i - 1);
        }
    }
    if (b.size() < 6)
        return;
    // Offsets measured from "city" are applied to text starting at the place name, which relies on
    // both beginning in the same column.
    const QString row = lower.mid(pos);
    const auto cut = [&row](qsizetype from, qsizetype length) {
        return length <= 0 ? QString() : row.mid(from, length).trimmed();
    };
    r.Sky = cut(b[0], b[1] - b[0]);
    r.Temperature = cut(b[1], b[2] - b[1]);
    r.Dew = cut(b[2], b[3] - b[2]);
    r.Relative = cut(b[3], b[4] - b[3]);
    r.Wind = cut(b[4], b[5] - b[4]);
    const qsizetype n = row.indexOf(QLatin1Char(' '), b[5] + 1);
    r.Altimeter = cut(b[5], (n < 0 ? row.size() : n) - b[5] - 1);
}

// An empty page counts as missing, just like one that carries an error text.
bool WeatherReportMissing(const QString &page)
{
    return page.isEmpty() || page.contains(QLatin1String("not found")) ||
           page.toLower().contains(QLatin1String("error 404"));
}

} // namespace velorin::calldata
