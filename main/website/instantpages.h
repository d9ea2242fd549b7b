#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace velorin::website {

// What is known of the page call: every page builder reads only this.
struct IwpCallData
{
    QString Call;
    bool CallHasSlash = false;
    qint32 ClipCount = 0;
    QString Biography, FullName, FirstName, City, County, State, CountryName, CountryAbbreviation,
        EmailAddress, Activity, BirthDate, DataSource, Callsign, DataStatus, DateFirstIssue,
        Distance, Bearing, ExpirationDate, GridSquare, IOTA, Trustee, LicenseClass, PreviousCall,
        PreviousClass, QSLManager, QTH, URL, Photo, DXNews, Sunset, Sunrise, SpotComments;
};

// The weather observation of the page call's nearest station.
struct WeatherValues
{
    QString station, observationTime, distance, current, temperature, visibility, sky, dew,
        pressure, tendency, wind, humidity;
};

// Empties the call's data (not the call's own look-up names, clips,
// activity, news or spots) and the weather, observation time included.
void ClearPageData(IwpCallData &d, WeatherValues &w);
// Empties the weather values but the observation time.
void ClearWeatherData(WeatherValues &w);

// The row of the World Factbook table for the call's entity.
struct FactbookRow
{
    bool found = false;
    bool flagSmall = false, flagLarge = false, map = false;
    QString mapReference;
};

// What the common frame of every page needs besides the call data.
struct PageFrame
{
    QString dataFolder;    // the html folder is dataFolder + "/html"
    QString programFolder; // the local factbook lies below it
    QString serviceHost;   // the station web site service
    QString factbookHost;
    QString mapsHost; // the host of the map and flag files
    bool liveActive = false, orlimbActive = false, localFactbookMaps = false;
    FactbookRow country;
    // The entity's page and small flag in the local factbook, where they
    // exist (LocateFactbookFiles).
    QString localCountryPage, localFlag;

    bool serviceActive() const { return liveActive || orlimbActive; }
    QString htmlFile(const QString &name) const;
};

// Finds the entity's factbook page ("geos/<abbreviation>.html") and small
// flag ("Flags/<abbreviation>-flag.jpg") below the program folder's "CIA
// Factbook", whatever their letter case; none where there is no such file.
void LocateFactbookFiles(PageFrame &f, const QString &abbreviation);

// The page kinds of the navigation bar: personal 1, weather 2, country 3,
// maps 4, links 5.
enum PageKind { PersonalKind = 1, WeatherKind, CountryKind, MapsKind, LinksKind };

// Outside texts (callbook, site) never reach a local page as markup: plain
// values are escaped, HTML values pass the allow-list of SafeHtml.
QString PlainText(const QString &text);

// The location line under the call; may shorten `CountryName` at its
// first ":" (the later pages see the shortened name).
QString LocationLine(IwpCallData &d);

// The common head, banner and navigation map; the common tail.
QStringList PageHead(PageKind kind, IwpCallData &d, const PageFrame &f);
QStringList PageTail();
QStringList IntroPage();

// What the personal page needs beyond the call data.
struct PersonalInputs
{
    bool header = true, showBio = true, showGoogleMap = false, km = false,
         sendoraSpotEnable = false;
    QString qrzHost = QStringLiteral("www.qrz.com");
    QString productAddress = QStringLiteral("www.velorinlive.com");
    QStringList videoHosts = {QStringLiteral("www.youtube.com"), QStringLiteral("youtube.com")};
    // The operator's notes on the call (plain text); none when no row.
    std::optional<QString> notes;
    // The thank-you line; none when no log window is open.
    std::optional<QString> thanks;
    QString latitude, longitude;
    // Spells one character as a word ("A" gives "Alpha").
    std::function<QString(const QString &)> spell;
};

// The personal page's lines; `spoken` gets the texts to announce, in order.
QStringList PersonalPage(IwpCallData &d, const PageFrame &f, const PersonalInputs &in,
                         QStringList *spoken);
// "Thanks for the 20M CW QSO on ..." from the log window's current row;
// empty unless its call box holds the call and the band is not "unk".
QString ThanksLine(const QString &call, const QString &callBox, const QString &band,
                   const QString &mode, const QString &date, const QString &time);

QStringList LinksPage(IwpCallData &d, const PageFrame &f, const QString &homeAddress);
QStringList CountryPage(IwpCallData &d, const PageFrame &f);
QStringList MapsPage(IwpCallData &d, const PageFrame &f);
// The file of a world region's map ("Europe" gives "Europe.pdf").
QString RegionMapFile(const QString &mapReference);

QStringList WeatherPage(IwpCallData &d, const PageFrame &f, const WeatherValues &w, bool km);
QStringList WeatherNotFoundPage(IwpCallData &d, const PageFrame &f);

// Treatments of the weather answers.
QString WeatherDistanceText(const QString &answer, bool km);
QString VisibilityText(const QString &answer, bool km);
QString ObservationTimeText(const QString &answer);

// Treatments of the call data.
QString TidyNameText(QString &text);
// "Last active ..." for an age in seconds; empty for a day or more.
QString ActivityText(qint64 ageSeconds);
QString SunTimeText(const QString &decimalHours);
// Cut after the first digit that follows the first ".".
QString CutAfterFirstDecimal(const QString &text);
// The DX news item between "||" marks that names the call; empty if none.
QString DxNewsItem(const QString &news, const QString &call);
QString BiographyWithHosts(QString biography, const QString &qrzAddress);
QString SpotCommentsPage(QString comments);

// Replaces the file with `bytes`; a failure is traced with the file's name.
bool WriteInstantWebFile(const QString &path, const QByteArray &bytes);
// Writes lines as Windows-1252 text with CR LF ends, replacing the file
// whole; false when it could not.
bool WritePageFile(const QString &path, const QStringList &lines);

} // namespace velorin::website
