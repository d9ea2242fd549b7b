#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class QSqlDatabase;

namespace velorin::data {

// What a prefix or whole call of the CTY file sets for itself instead of its
// entity's values: "(4)" CQ zone, "[7]" ITU zone, "<lat/lon>" position,
// "{NA}" continent, "~5~" time offset. The longitude is read east positive,
// the time offset keeps the file's sign.
struct CtyOverrides
{
    QString cqZone; // two digits; empty when not set
    QString itu;
    QString continent;
    std::optional<double> latitude, longitude, timeOffset;

    bool isEmpty() const
    {
        return cqZone.isEmpty() && itu.isEmpty() && continent.isEmpty() && !latitude &&
               !longitude && !timeOffset;
    }
};

// The overrides written after a key ("VE3(4)[4]" sets zones 04 and 04).
CtyOverrides ReadCtyOverrides(const QString &token);

// One entity line of the CTY file in its CSV form. Positions are east
// positive; the time offset keeps the file's sign (hours west of UTC).
struct CtyEntity
{
    QString masterPrefix;
    QString country;
    int dxcc = 0;
    QString continent;
    QString cqZone;
    QString itu;
    double latitude = 0;
    double longitude = 0;
    double timeOffset = 0;
    QStringList prefixes;   // prefix keys, overrides removed, upper case
    QStringList exactCalls; // whole calls ("=" keys)
    bool waeOnly = false;   // "*" lines: not an entity of their own
    // The keys that carry overrides.
    std::map<QString, CtyOverrides> prefixOverrides, callOverrides;
};

// An entity of the deleted-entity list.
struct DeletedEntity
{
    QString masterPrefix;
    QStringList retiredPrefixes; // plain prefixes only; suffix-qualified keys are left out
    QString country;
    QString continent;
    double timeOffset = 0;
    double latitude = 0;
    double longitude = 0;
    QString cqZone;
    QString itu;
    int dxcc = 0;
    QDate beginDate; // invalid when open
    QDate endDate;
};

// A token of a prefix list without its zone, position, continent and time
// overrides: "AA0(4)[7]" gives "AA0".
QString StripCtyOverrides(const QString &token);

// Parses the CSV form of the CTY file; lines that cannot be read are reported
// in `errors` with their line number and skipped.
std::vector<CtyEntity> ParseCtyCsv(const QString &text, QStringList *errors = nullptr);

// Adds to `entities` the whole calls that the .dat form of the same CTY file
// lists and the CSV form leaves out (its lines are cut short). Entities are
// matched by their main prefix, "*" of the WAE-only ones included; a .dat
// entity the CSV form lacks is reported in `errors`.
void AddCtyDatWholeCalls(std::vector<CtyEntity> &entities, const QString &ctyDat,
                         QStringList *errors = nullptr);

// "4W[02-9]" gives 4W0, 4W2 ... 4W9; a key with a "(...)" qualifier gives nothing.
QStringList ExpandPrefixPattern(const QString &pattern);

// "5.21S", "72.28E", "15N": decimal degrees, north and east positive.
double ParseCoordinate(const QString &text, bool *ok = nullptr);

std::vector<DeletedEntity> ParseDeletedEntities(const QString &text, QStringList *errors = nullptr);

// The begin dates of the current entities every prefix of which a deleted
// entity held: the day after the first of those entities ended, by DXCC number.
std::map<int, QDate> CurrentEntityBeginDates(const std::vector<CtyEntity> &current,
                                             const std::vector<DeletedEntity> &deleted);

// The year from which a retired prefix leads to its present entity: the year
// of the day after the deleted entity's last day.
QString RetiredBeforeYear(const QDate &endDate);

// Month/day/year as the entity tables store dates: "10/10/2010".
QString EntityDateText(const QDate &date);

// A weather reporting station of weather-util's station list.
struct WeatherStation
{
    QString location; // ICAO identifier, upper case
    QString place;
    QString state; // two letters for a US station, else empty
    QString country;
    double latitude = 0;
    double longitude = 0;
};

// The stations with a position: "[kbos]" sections with a description
// ("Boston Logan International, MA, United States") and a location in
// radians.
std::vector<WeatherStation> ParseWeatherStations(const QString &text);

struct ZipCentroid
{
    int zip = 0;
    QString latitude;  // decimal degrees, north positive
    QString longitude; // decimal degrees west, as the zipcodes table keeps them
};

// The centroids of US ZIP code areas west of Greenwich ("[02134]" sections).
std::vector<ZipCentroid> ParseZipCentroids(const QString &text);

struct BandPlanSources
{
    QString ctyCsv;
    QString ctyDat; // the same CTY file in its .dat form
    QString deletedEntities;
    QString bandPlan;        // "Band;FreqL;FreqH;Mode;Rig;Priv;Notes;ignore" lines
    QString modes;           // "short;adifmode;modes;notes;awardname" lines
    QString weatherStations; // weather-util's stations list
    QString zipCentroids;    // weather-util's zctas list
};

// Writes the filled band-plan database to `outputPath` (through a temporary
// file renamed at the end, so a failed run leaves no half-built file).
bool BuildBandPlanDatabase(const BandPlanSources &sources, const QString &outputPath,
                           QString *error);

// Brings the entity tables of an existing band plan to the present layout:
// `prefixes` gains `prefix` (the master prefix), `deleted` (an end date is
// set) and `use`; `plink` and `plinkold` gain `id` keys in their row order.
// One transaction: a failure leaves the file as it was.
bool UpgradeEntityTables(QSqlDatabase &db, bool *changed = nullptr, QString *error = nullptr);
bool UpgradeEntityTables(const QString &path, bool *changed = nullptr, QString *error = nullptr);

// The band plan's layout version (its user_version): 1 from the release
// whose keys with zones, position, continent or time offset of their own
// lead to entity rows of their own.
inline constexpr int BandPlanVersion = 1;

// Brings those rows of the shipped band plan into a band plan of an earlier
// release: each key whose link still leads to its entity's own row moves to
// a copy of the shipped row; links changed since are left as they are. Once
// per file (the version is set after), in one transaction.
bool AddKeyRowsFromShipped(const QString &path, const QString &shippedPath, bool *changed = nullptr,
                           QString *error = nullptr);

} // namespace velorin::data
