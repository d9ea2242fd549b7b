/*
 * Turns text lists of entities, calls, band segments, modes, weather stations and zip codes into
 * one SQLite database, and brings older databases up to the same shape. The Parse functions fill
 * plain structs, and BuildBandPlanDatabase writes those to a temporary file that replaces the
 * target only after a commit. Keys in plink and plinkold lead by number to rows of prefixes: the
 * DXCC row itself, or an override row with values of its own. UpgradeEntityTables adds columns and
 * link ids to an existing database. AddKeyRowsFromShipped then copies override rows from a shipped
 * database, and it needs the prefix and use columns that the upgrade adds.
 */
#include "data/bandplangen.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <map>
#include <set>
#include <tuple>

namespace velorin::data {

namespace {

// Zones are compared as text later, so "5" and "05" must come out the same: "5" gives "05", "14"
// stays. Empty text stays empty, which ApplyOverrides reads as no override.
QString TwoDigits(const QString &zone)
{
    const QString z = zone.trimmed();
    return z.size() == 1 ? QStringLiteral("0") + z : z;
}

// Link ids are the rows' own keys, so the table order is the id order.
#define PLINK_COLUMNS "(id INTEGER PRIMARY KEY, prefix VARCHAR(30) NOT NULL, plink INTEGER, "
// UpgradeEntityTables runs this same statement, so a built and an upgraded table have the same
// columns. The mark in inactive is "!" for a whole call and null or empty for a prefix.
const char *const PlinkTable = "CREATE TABLE plink " PLINK_COLUMNS "inactive VARCHAR(1))";
// Before holds the year given by RetiredBeforeYear, as text of four characters.
const char *const PlinkoldTable = "CREATE TABLE plinkold " PLINK_COLUMNS "Before VARCHAR(4))";
#undef PLINK_COLUMNS

// An entity with an end date is deleted; every row is the master of its
// number since the row's ID is the DXCC number.
const char *const EntityFlagFills[] = {
    "UPDATE prefixes SET prefix = master_prefix WHERE prefix IS NULL",
    "UPDATE prefixes SET deleted = (COALESCE(End_Date, '') <> '')",
    "UPDATE prefixes SET use = 1",
};

// Run in this order, since the view and the indexes need their tables to exist.
// BuildBandPlanDatabase runs them before it opens its transaction.
const char *const SchemaStatements[] = {
    "CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC SMALLINT, "
    "Country VARCHAR(60), Latitude DOUBLE, Longitude DOUBLE, Time_Offset DOUBLE, "
    "CQ_Zone VARCHAR(10), ITU_Zone VARCHAR(10), Continent VARCHAR(2), Abbreviation VARCHAR(20), "
    "Begin_Date VARCHAR(12), End_Date VARCHAR(12), prefix VARCHAR(20), "
    "deleted BOOLEAN NOT NULL DEFAULT 0, use BOOLEAN NOT NULL DEFAULT 0, "
    "flag1 SMALLINT NOT NULL DEFAULT 0, flag2 SMALLINT NOT NULL DEFAULT 0, "
    "flag3 SMALLINT NOT NULL DEFAULT 0)",
    "CREATE INDEX prefixes_DXCC ON prefixes (DXCC)",
    // Entity queries by DXCC number read the entity table under this name.
    "CREATE VIEW DXCCA AS SELECT * FROM prefixes",
    PlinkTable,
    "CREATE INDEX plink_prefix ON plink (prefix)",
    PlinkoldTable,
    "CREATE INDEX plinkold_prefix ON plinkold (prefix)",
    "CREATE TABLE BandDetails (Band DOUBLE, FreqL DOUBLE, FreqH DOUBLE, Mode VARCHAR(20), "
    "Rig VARCHAR(20), Priv VARCHAR(20), Notes VARCHAR(100), ignore BOOLEAN NOT NULL DEFAULT 0)",
    "CREATE INDEX freqla ON BandDetails (FreqL)",
    "CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), modes VARCHAR(50), "
    "notes LONGTEXT, awardname VARCHAR(20))",
    "CREATE TABLE Weather (Location VARCHAR(10), Place VARCHAR(80), IwinPlace VARCHAR(80), "
    "State VARCHAR(2), Country VARCHAR(60), Stn_Lat DOUBLE, Stn_Lon DOUBLE, RBSN VARCHAR(1))",
    "CREATE TABLE zipcodes (zip INTEGER, latitude VARCHAR(12), longitude VARCHAR(12))",
    "CREATE INDEX zip ON zipcodes (zip)",
};

// Line numbers are lost here, so callers quote the text of a bad line instead. Trimming leaves a
// closing ";" in place, so an empty last field still counts when the line is split.
QStringList DataLines(const QString &text)
{
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

// Hands `read` the fields of each non-blank line split at `separator`; a
// line it cannot read (false) is named in `errors` by file and number.
template <typename Read>
void ReadRecords(const QString &text, QChar separator, const QString &fileName, QStringList *errors,
                 Read read)
{
    // Counts blank lines too, so the number in a message is the one an editor shows.
    int lineNumber = 0;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString line = raw.trimmed();
        // `read` is called before `errors` is tested, so records are collected even when the
        // caller passes no error list.
        if (!line.isEmpty() && !read(line.split(separator)) && errors)
            *errors << QStringLiteral("%1 line %2 cannot be read").arg(fileName).arg(lineNumber);
    }
}

// The "[name]" sections of a weather-util list with their "key = value" lines.
template <typename Visit> void ForEachSection(const QString &text, Visit visit)
{
    // Lines ahead of the first header have no section name and are dropped.
    QString name;
    QHash<QString, QString> values;
    // A section is handed over only once the next header or the end of the text closes it. The
    // first header finds an empty name and visits nothing. Clearing the values keeps one section's
    // keys from showing up in the next, which may lack them.
    const auto flush = [&] {
        if (!name.isEmpty())
            visit(name, values);
        values.clear();
    };
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Tested before the "=" branch, so a bracketed line is a header even if it contains "=".
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            flush();
            name = line.mid(1, line.size() - 2);
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0 && !name.isEmpty()) {
            // Only the first "=" divides the line, so the value may contain more of them. A key
            // repeated within a section keeps its last value.
            values.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    // Without this call the last section would be lost, as no header follows it.
    flush();
}

// "(0.7394378, -1.2394747)": a position in radians, as degrees.
bool ReadRadianPair(const QString &text, double *lat, double *lon)
{
    // A section without the key passes empty text, which fails here; both callers then skip that
    // section.
    if (!text.startsWith(QLatin1Char('(')) || !text.endsWith(QLatin1Char(')')))
        return false;
    const QStringList parts = text.mid(1, text.size() - 2).split(QLatin1Char(','));
    bool okLat = false, okLon = false;
    if (parts.size() != 2)
        return false;
    // The pair above becomes 42.3667 and -71.0167 degrees, with west negative. The outputs are
    // written even when a number fails to parse, so a caller may use them only after true.
    constexpr double degrees = 180.0 / 3.14159265358979323846;
    *lat = parts[0].trimmed().toDouble(&okLat) * degrees;
    *lon = parts[1].trimmed().toDouble(&okLon) * degrees;
    return okLat && okLon;
}

// The values an entity row carries for its keys.
struct EntityValues
{
    // Three strings, then three numbers: HeaderValues fills them by position, so a change of order
    // here has to be made there as well.
    QString cqZone, itu, continent;
    double latitude = 0, longitude = 0, timeOffset = 0;

    // Equality and order share this tuple, so the map in OverrideRows and the comparison with the
    // master row agree. A new field left out of it would let two keys that differ only in that
    // field share one row.
    auto tied() const { return std::tie(cqZone, itu, continent, latitude, longitude, timeOffset); }
    bool operator==(const EntityValues &o) const { return tied() == o.tied(); }
    bool operator<(const EntityValues &o) const { return tied() < o.tied(); }
};

// The values an entity line gives to those of its keys that carry no override.
EntityValues HeaderValues(const CtyEntity &e)
{
    return {e.cqZone, e.itu, e.continent, e.latitude, e.longitude, e.timeOffset};
}

// Replaces only what the key overrides. An empty string means unset, while the numbers are
// optionals, so an override of 0 still takes effect.
EntityValues ApplyOverrides(EntityValues v, const CtyOverrides &o)
{
    if (!o.cqZone.isEmpty())
        v.cqZone = o.cqZone;
    if (!o.itu.isEmpty())
        v.itu = o.itu;
    if (!o.continent.isEmpty())
        v.continent = o.continent;
    v.latitude = o.latitude.value_or(v.latitude);
    v.longitude = o.longitude.value_or(v.longitude);
    v.timeOffset = o.timeOffset.value_or(v.timeOffset);
    return v;
}

// The entity rows of keys with values of their own, numbered above every
// DXCC number, one per entity and set of values.
class OverrideRows
{
public:
    // BuildBandPlanDatabase clears `use` on rows from this id up, so an entity's own number has to
    // stay below it.
    static constexpr int FirstId = 1001;

    struct Row
    {
        int id = 0;
        // Points into the caller's entity vector, which must not grow or be destroyed while the
        // rows are in use.
        const CtyEntity *entity = nullptr; // the line that named the first key
        EntityValues values;
        QString prefix; // the key the row is known by in entity lists
        // True while only whole calls have named the row; the first prefix clears it for good.
        bool wholeCall = false;
    };

    // Returns the row for this entity number and set of values, making it on first sight. Lines
    // that share a DXCC number share rows too. Later keys can change only the name the row is
    // known by, not its id or values.
    int idOf(const CtyEntity &e, const EntityValues &v, const QString &key, bool wholeCall)
    {
        // The stored index is that of the row about to be appended, so it must be taken before the
        // push_back. The first row gets id 1001, the second 1002.
        auto [it, added] = m_byValues.try_emplace({e.dxcc, v}, m_rows.size());
        if (added) {
            m_rows.push_back({FirstId + int(m_rows.size()), &e, v, key, wholeCall});
        } else {
            // Known by a prefix rather than a whole call, and by one of the
            // entity's own main prefix where there is one ("VE3", not "CF3").
            Row &r = m_rows[it->second];
            const QString &main = r.entity->masterPrefix;
            // With the main prefix "VE", a row first named by a whole call takes "CF3" when that
            // prefix comes, then "VE3". A later "VE4" changes nothing, since the name already
            // starts with "VE".
            if (!wholeCall &&
                (r.wholeCall || (!r.prefix.startsWith(main) && key.startsWith(main)))) {
                r.prefix = key;
                r.wholeCall = false;
            }
        }
        return m_rows[it->second].id;
    }
    // In id order, as rows are only appended.
    const std::vector<Row> &rows() const { return m_rows; }

private:
    // Holds indexes rather than pointers, because the vector moves its rows when it grows.
    std::map<std::pair<int, EntityValues>, size_t> m_byValues;
    std::vector<Row> m_rows;
};

} // namespace

// Reads the description from its end: "Boston, MA, United States" gives the country, the state
// "MA" and the place "Boston", while "Paris, France" has no state. Sections with fewer than two
// parts or no readable position are left out without a message.
std::vector<WeatherStation> ParseWeatherStations(const QString &text)
{
    static const QRegularExpression stateCode(QStringLiteral("^[A-Z]{2}$"));
    std::vector<WeatherStation> stations;
    ForEachSection(text, [&](const QString &name, const QHash<QString, QString> &values) {
        WeatherStation s;
        const QStringList parts = values.value(QStringLiteral("description"))
                                      .split(QStringLiteral(", "), Qt::SkipEmptyParts);
        if (parts.size() < 2 ||
            !ReadRadianPair(values.value(QStringLiteral("location")), &s.latitude, &s.longitude))
            return;
        s.location = name.toUpper();
        s.country = parts.last();
        // Counts the leading parts that form the place. The country is already taken off, and a
        // state takes off one more.
        qsizetype placeParts = parts.size() - 1;
        // At least three parts are required, so that something is left for the place once state
        // and country are gone.
        if (s.country == QLatin1String("United States") && parts.size() >= 3 &&
            stateCode.match(parts[parts.size() - 2]).hasMatch()) {
            s.state = parts[parts.size() - 2];
            --placeParts;
        }
        s.place = parts.mid(0, placeParts).join(QStringLiteral(", "));
        stations.push_back(s);
    });
    return stations;
}

// Longitude is kept as text with west positive, unlike the signed degrees of the weather stations:
// -71.01667 is stored as "71.0167".
std::vector<ZipCentroid> ParseZipCentroids(const QString &text)
{
    std::vector<ZipCentroid> zips;
    ForEachSection(text, [&](const QString &name, const QHash<QString, QString> &values) {
        bool ok = false;
        ZipCentroid z;
        // "01001" becomes 1001. The column is an integer, so the leading zero is gone, and the
        // length test below is made on the text instead.
        z.zip = name.toInt(&ok);
        double lat = 0, lon = 0;
        // An eastern longitude is refused, as the stored form has west positive.
        if (!ok || name.size() != 5 ||
            !ReadRadianPair(values.value(QStringLiteral("centroid")), &lat, &lon) || lon > 0)
            return;
        z.latitude = QString::number(lat, 'f', 4);
        z.longitude = QString::number(-lon, 'f', 4);
        zips.push_back(z);
    });
    return zips;
}

// Collects the marks after a key in whatever order they stand; a repeated mark keeps its last
// value. "KH0(27)[64]<15.2/-145.7>" gives CQ zone "27", ITU zone "64", latitude 15.2 and longitude
// 145.7.
CtyOverrides ReadCtyOverrides(const QString &token)
{
    static const QRegularExpression parts(QStringLiteral(
        R"(\((\d+)\)|\[(\d+)\]|<\s*([-+]?[\d.]+)\s*/\s*([-+]?[\d.]+)\s*>|\{([^}]*)\}|~([^~]*)~)"));
    CtyOverrides o;
    for (auto it = parts.globalMatch(token); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        // Each match comes from one alternative of the pattern, so the group that captured tells
        // which mark it is. Group 4 comes only together with group 3.
        if (m.hasCaptured(1)) {
            o.cqZone = TwoDigits(m.captured(1));
        } else if (m.hasCaptured(2)) {
            o.itu = TwoDigits(m.captured(2));
        } else if (m.hasCaptured(3)) {
            bool okLon = false;
            const double lat = m.captured(3).toDouble(&ok);
            const double lon = m.captured(4).toDouble(&okLon);
            // The pattern lets through texts such as "1.2.3" that are no numbers. Both halves must
            // convert, so a key never gets a latitude without its longitude.
            if (ok && okLon) {
                o.latitude = lat;
                o.longitude = -lon; // the file counts west positive
            }
        } else if (m.hasCaptured(5)) {
            // Empty braces leave the continent empty, which counts as no override.
            o.continent = m.captured(5).trimmed().toUpper();
        } else if (m.hasCaptured(6)) {
            const double offset = m.captured(6).trimmed().toDouble(&ok);
            if (ok)
                o.timeOffset = offset;
        }
    }
    return o;
}

// Its patterns for positions are looser than the reader's, so a malformed "<...>" is still cut
// from the key although it sets no value. "ve3(4)" becomes "VE3". A token made only of marks
// becomes empty, and callers skip it.
QString StripCtyOverrides(const QString &token)
{
    static const QRegularExpression overrides(
        QStringLiteral(R"(\(\d+\)|\[\d+\]|<[^>]*>|\{[^}]*\}|~[^~]*~)"));
    QString t = token.trimmed();
    t.remove(overrides);
    return t.toUpper();
}

// The first nine fields describe the entity and the rest is its key list. A line that cannot be
// read is reported and left out, and reading goes on with the next.
std::vector<CtyEntity> ParseCtyCsv(const QString &text, QStringList *errors)
{
    std::vector<CtyEntity> entities;
    ReadRecords(text, QLatin1Char(','), QStringLiteral("cty.csv"), errors,
                [&](const QStringList &f) {
                    bool okDxcc = false, okLat = false, okLon = false, okTz = false;
                    CtyEntity e;
                    // A short line leaves the four flags false, so the one test below rejects both
                    // missing fields and bad numbers.
                    if (f.size() >= 10) {
                        e.dxcc = f[2].toInt(&okDxcc);
                        e.latitude = f[6].toDouble(&okLat);
                        e.longitude = -f[7].toDouble(&okLon); // the file counts west positive
                        e.timeOffset = f[8].toDouble(&okTz);
                    }
                    if (!okDxcc || !okLat || !okLon || !okTz)
                        return false;
                    // The star marks a line that gets no entity row of its own in the database;
                    // its keys lead to the entity with the same DXCC number, or to an override
                    // row.
                    e.waeOnly = f[0].startsWith(QLatin1Char('*'));
                    e.masterPrefix = (e.waeOnly ? f[0].mid(1) : f[0]).toUpper();
                    e.country = f[1];
                    e.continent = f[3];
                    e.cqZone = TwoDigits(f[4]);
                    e.itu = TwoDigits(f[5]);
                    // A comma inside the key list has also been split, so the pieces are joined
                    // again before the list is cut at spaces.
                    QString list = f.mid(9).join(QLatin1Char(','));
                    list.remove(QLatin1Char(';'));
                    for (const QString &token : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                        // "=" marks a whole call, which must match completely, as opposed to a
                        // prefix.
                        const bool exact = token.startsWith(QLatin1Char('='));
                        const QString written = exact ? token.mid(1) : token;
                        // The key is stored without its marks, while the overrides are read from
                        // the text that still has them.
                        const QString key = StripCtyOverrides(written);
                        if (key.isEmpty())
                            continue;
                        (exact ? e.exactCalls : e.prefixes) << key;
                        // Only keys with an override get a map entry, and emplace keeps the first
                        // one when a key is repeated in the same entity.
                        if (const CtyOverrides o = ReadCtyOverrides(written); !o.isEmpty())
                            (exact ? e.callOverrides : e.prefixOverrides).emplace(key, o);
                    }
                    entities.push_back(std::move(e));
                    return true;
                });
    return entities;
}

// Adds whole calls that the CSV list lacks and leaves prefixes as they are. Where both lists name
// a call for the same entity, the CSV entry stands with its overrides.
void AddCtyDatWholeCalls(std::vector<CtyEntity> &entities, const QString &ctyDat,
                         QStringList *errors)
{
    // Holds pointers into `entities`, so the vector must not change size in this function. The
    // star is part of the key, which keeps a starred line apart from an entity with the same main
    // prefix.
    std::map<QString, CtyEntity *> byMain;
    for (CtyEntity &e : entities)
        byMain[(e.waeOnly ? QStringLiteral("*") : QString()) + e.masterPrefix] = &e;
    // Each entity: eight header fields ended by ":", then its keys up to ";".
    for (const QString &record : ctyDat.split(QLatin1Char(';'))) {
        // The text after the last ";" is normally only a line end and is no error.
        if (record.trimmed().isEmpty())
            continue;
        const QStringList f = record.split(QLatin1Char(':'));
        // Eight headers and the key list make nine parts. Any other count takes the same path as
        // an unknown main prefix: it is reported and skipped.
        const auto it = f.size() == 9 ? byMain.find(f[7].trimmed().toUpper()) : byMain.end();
        if (it == byMain.end()) {
            if (errors)
                *errors << QStringLiteral("cty.dat entity cannot be matched: ") +
                               record.trimmed().section(QLatin1Char('\n'), 0, 0);
            continue;
        }
        CtyEntity &e = *it->second;
        // Filled from the CSV calls and extended below, so a call repeated within this text is
        // also added once.
        QSet<QString> known(e.exactCalls.cbegin(), e.exactCalls.cend());
        for (const QString &token :
             f[8].split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
            if (!token.startsWith(QLatin1Char('=')))
                continue;
            const QString call = StripCtyOverrides(token.mid(1));
            if (!call.isEmpty() && !known.contains(call)) {
                known.insert(call);
                e.exactCalls << call;
                if (const CtyOverrides o = ReadCtyOverrides(token.mid(1)); !o.isEmpty())
                    e.callOverrides.emplace(call, o);
            }
        }
    }
}

// Works on the first bracket set and calls itself for the text behind it: "A[B-D]" gives AB, AC
// and AD, and "[AB][12]" gives A1, A2, B1 and B2. A pattern with "(" or an unclosed "[" gives an
// empty list.
QStringList ExpandPrefixPattern(const QString &pattern)
{
    if (pattern.contains(QLatin1Char('(')))
        return {};
    const qsizetype open = pattern.indexOf(QLatin1Char('['));
    // Ends the recursion: text without a set, even empty text, stands for itself.
    if (open < 0)
        return {pattern.toUpper()};
    const qsizetype close = pattern.indexOf(QLatin1Char(']'), open);
    if (close < 0)
        return {};
    const QString head = pattern.left(open);
    const QString set = pattern.mid(open + 1, close - open - 1);
    const QString tail = pattern.mid(close + 1);
    QString chars;
    for (qsizetype i = 0; i < set.size(); ++i) {
        // A "-" is a range only with a character on both sides; at either end of the set it is
        // taken literally. A range that runs backwards adds nothing.
        if (i + 2 < set.size() && set[i + 1] == QLatin1Char('-')) {
            for (QChar c = set[i]; c <= set[i + 2]; c = QChar(c.unicode() + 1))
                chars += c;
            // Together with the loop's own step this passes all three characters of the range.
            i += 2;
        } else {
            chars += set[i];
        }
    }
    QStringList out;
    for (const QChar c : chars)
        for (const QString &rest : ExpandPrefixPattern(tail))
            out << (head + c + rest).toUpper();
    if (tail.isEmpty())
        for (const QChar c : chars)
            if (!out.contains((head + c).toUpper()))
                out << (head + c).toUpper();
    return out;
}

// The hemisphere letter gives the sign: "12.5S" is -12.5 and "12.5E" is 12.5. East is positive in
// the result, so the caller need not negate it as it does for the CTY longitudes. `ok` tells
// whether the number itself was readable.
double ParseCoordinate(const QString &text, bool *ok)
{
    QString t = text.trimmed().toUpper();
    double sign = 1;
    if (t.endsWith(QLatin1Char('S')) || t.endsWith(QLatin1Char('W')))
        sign = -1;
    if (t.endsWith(QLatin1Char('N')) || t.endsWith(QLatin1Char('S')) ||
        t.endsWith(QLatin1Char('E')) || t.endsWith(QLatin1Char('W')))
        t.chop(1);
    return sign * t.toDouble(ok);
}

// An entity with several periods has one record for each, and these are not merged here;
// BuildBandPlanDatabase does that by DXCC number.
std::vector<DeletedEntity> ParseDeletedEntities(const QString &text, QStringList *errors)
{
    std::vector<DeletedEntity> out;
    ReadRecords(text, QLatin1Char('|'), QStringLiteral("CountryDel.tab"), errors,
                [&](const QStringList &f) {
                    bool okDxcc = false, okLat = false, okLon = false, okTz = false;
                    DeletedEntity e;
                    if (f.size() >= 11) {
                        e.dxcc = f[8].toInt(&okDxcc);
                        e.latitude = ParseCoordinate(f[4], &okLat);
                        e.longitude = ParseCoordinate(f[5], &okLon);
                        e.timeOffset = f[3].toDouble(&okTz);
                        // Only the first word of the field is the span, such as
                        // "1960/01/01-1992/12/31"; what follows a space is ignored.
                        const QString span =
                            f[10].split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
                        const qsizetype dash = span.indexOf(QLatin1Char('-'));
                        const QString fmt = QStringLiteral("yyyy/MM/dd");
                        // Without a dash both dates stay invalid and the record is refused below.
                        // A missing begin date alone is accepted.
                        if (dash >= 0) {
                            e.beginDate = QDate::fromString(span.left(dash), fmt);
                            e.endDate = QDate::fromString(span.mid(dash + 1), fmt);
                        }
                    }
                    if (!okDxcc || !okLat || !okLon || !okTz || !e.endDate.isValid())
                        return false;
                    const QStringList keys = f[0].split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    QString master = keys.value(0);
                    // The main prefix is the first key up to its first bracket: "Y[2-9]" gives
                    // "Y". With no bracket, indexOf returns -1 and left then returns the whole
                    // text.
                    master = master.left(master.indexOf(QLatin1Char('(')))
                                 .left(master.indexOf(QLatin1Char('[')));
                    e.masterPrefix = master.toUpper();
                    // Patterns may overlap, so each expanded prefix is kept once; a second copy
                    // would become a second link in plinkold.
                    for (const QString &k : keys)
                        for (const QString &p : ExpandPrefixPattern(k))
                            if (!e.retiredPrefixes.contains(p))
                                e.retiredPrefixes << p;
                    e.country = f[1];
                    e.continent = f[2];
                    // Several zones ("47;52") keep the first.
                    e.itu = TwoDigits(f[6].section(QLatin1Char(';'), 0, 0));
                    e.cqZone = TwoDigits(f[7].section(QLatin1Char(';'), 0, 0));
                    out.push_back(std::move(e));
                    return true;
                });
    return out;
}

// Gives dates only for entities that took over from deleted ones; a number absent from the result
// has no known begin date.
std::map<int, QDate> CurrentEntityBeginDates(const std::vector<CtyEntity> &current,
                                             const std::vector<DeletedEntity> &deleted)
{
    // The deleted entity a prefix led to: the one whose retired prefix is its
    // longest leading part, as the call lookup finds it.
    const auto heldBy = [&deleted](const QString &prefix) -> const DeletedEntity * {
        // Shortens the text from the right, so the longest match wins over a shorter one of
        // another entity. At equal length the first in the list is taken.
        for (QString key = prefix; !key.isEmpty(); key.chop(1))
            for (const DeletedEntity &d : deleted)
                if (d.retiredPrefixes.contains(key))
                    return &d;
        return nullptr;
    };
    std::map<int, QDate> begins;
    for (const CtyEntity &e : current) {
        if (e.waeOnly || e.prefixes.isEmpty())
            continue;
        // Only an entity all of whose prefixes a deleted one held began then:
        // the Federal Republic of Germany kept prefixes old Germany never had.
        QDate begin;
        // One prefix that no deleted entity held is enough to leave the entity out, so the search
        // stops there.
        bool allHeld = true;
        for (const QString &p : e.prefixes) {
            const DeletedEntity *d = heldBy(p);
            if (!d) {
                allHeld = false;
                break;
            }
            // The first of its prefixes to come free.
            const QDate free = d->endDate.addDays(1);
            // Keeps the earliest date. With prefixes freed by entities that ended on 1992/12/31
            // and 1990/10/02, the begin is 1990/10/03.
            begin = begin.isValid() ? std::min(begin, free) : free;
        }
        if (allHeld && begin.isValid())
            begins[e.dxcc] = begin;
    }
    return begins;
}

// Counts from the day after the end, so an end on 1992/12/31 gives "1993" but one on 1990/10/02
// gives "1990". The date must be valid, which ParseDeletedEntities makes sure of.
QString RetiredBeforeYear(const QDate &endDate)
{
    return QString::number(endDate.addDays(1).year());
}

// No padding: the first day of 1993 is "1/1/1993". An invalid date gives a null string, which is
// why the insert in BuildBandPlanDatabase wraps both dates in COALESCE.
QString EntityDateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("M/d/yyyy")) : QString();
}

// A failure before the final rename leaves the file at outputPath as it was. On false, `error`, if
// given, holds the parse problems or the first database failure.
bool BuildBandPlanDatabase(const BandPlanSources &sources, const QString &outputPath,
                           QString *error)
{
    QStringList problems;
    std::vector<CtyEntity> current = ParseCtyCsv(sources.ctyCsv, &problems);
    AddCtyDatWholeCalls(current, sources.ctyDat, &problems);
    const std::vector<DeletedEntity> deleted =
        ParseDeletedEntities(sources.deletedEntities, &problems);
    // Problems of all three entity sources are reported together, before a database file is
    // created.
    if (!problems.isEmpty()) {
        if (error)
            *error = problems.join(QLatin1Char('\n'));
        return false;
    }

    // Lies beside the target, so the final rename stays within one directory.
    const QString temp = outputPath + QStringLiteral(".part");
    // Removes what an interrupted run may have left; the CREATE TABLE statements would fail on it.
    QFile::remove(temp);
    // A fresh name keeps this connection apart from those the program already has open.
    const QString connection = QUuid::createUuid().toString();
    // Once this is false the helpers below do nothing, so `failure` keeps the error that came
    // first instead of one that followed from it.
    bool ok = true;
    QString failure;
    {
        // The block around the connection and its query ends before removeDatabase, because Qt
        // requires both to be gone by then.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(temp);
        if (!db.open()) {
            failure = db.lastError().text();
            ok = false;
        }
        QSqlQuery q(db);
        const auto run = [&](const QString &sql) {
            if (ok && !q.exec(sql)) {
                failure = sql + QStringLiteral(": ") + q.lastError().text();
                ok = false;
            }
        };
        const auto exec = [&]() {
            if (ok && !q.exec()) {
                failure = q.lastError().text();
                ok = false;
            }
        };
        for (const char *statement : SchemaStatements)
            run(QLatin1String(statement));
        // One transaction for all the inserts: without it SQLite would commit each row separately,
        // which is far slower.
        if (ok)
            db.transaction();

        // Numbers that have an entity row. An INTEGER PRIMARY KEY cannot be inserted twice, so
        // deleted entities are checked against this set first.
        std::set<int> ids;
        // `id` and `dxcc` differ only for override rows, which carry the number of the entity they
        // belong to.
        const auto addRow = [&](int id, int dxcc, const QString &master, const QString &country,
                                double lat, double lon, double tz, const QString &cq,
                                const QString &itu, const QString &cont, const QDate &begin,
                                const QDate &end, const QString &prefix, bool use) {
            if (!ok)
                return;
            q.prepare(QStringLiteral(
                "INSERT INTO prefixes (ID, master_prefix, DXCC, Country, Latitude, Longitude, "
                "Time_Offset, CQ_Zone, ITU_Zone, Continent, Abbreviation, Begin_Date, End_Date, "
                "prefix, use) VALUES (?,?,?,?,?,?,?,?,?,?,?,COALESCE(?,''),COALESCE(?,''),?,?)"));
            // The values are bound by position and must follow the column list above; the main
            // prefix is bound a second time as the abbreviation.
            for (const QVariant &v :
                 {QVariant(id), QVariant(master), QVariant(dxcc), QVariant(country), QVariant(lat),
                  QVariant(lon), QVariant(tz), QVariant(cq), QVariant(itu), QVariant(cont),
                  QVariant(master), QVariant(EntityDateText(begin)), QVariant(EntityDateText(end)),
                  QVariant(prefix), QVariant(use)})
                q.addBindValue(v);
            exec();
        };
        const auto addEntity = [&](int id, const QString &master, const QString &country,
                                   double lat, double lon, double tz, const QString &cq,
                                   const QString &itu, const QString &cont, const QDate &begin,
                                   const QDate &end) {
            addRow(id, id, master, country, lat, lon, tz, cq, itu, cont, begin, end, master, true);
            ids.insert(id);
        };
        // Gives override rows their entity's name and main prefix even when a starred line named
        // the key. The search succeeds for them, because rowOf makes such a row only for a number
        // that has a master.
        const auto entityOf = [&current](int dxcc) -> const CtyEntity & {
            for (const CtyEntity &e : current)
                if (!e.waeOnly && e.dxcc == dxcc)
                    return e;
            return current.front();
        };
        // `third` is the mark for plink and the retirement year for plinkold.
        const auto addLink = [&](const QString &table, const QString &key, int id,
                                 const QVariant &third) {
            if (!ok)
                return;
            q.prepare(
                table == QLatin1String("plink")
                    ? QStringLiteral("INSERT INTO plink (prefix, plink, inactive) VALUES (?,?,?)")
                    : QStringLiteral(
                          "INSERT INTO plinkold (prefix, plink, Before) VALUES (?,?,?)"));
            q.addBindValue(key);
            q.addBindValue(id);
            q.addBindValue(third);
            exec();
        };

        // The entity's ID is its DXCC number: stable across rebuilds.
        std::map<int, EntityValues> masters;
        // All masters have to be known before rowOf is first called, since a starred line may
        // stand ahead of the entity whose number it shares.
        for (const CtyEntity &e : current)
            if (!e.waeOnly) {
                addEntity(e.dxcc, e.masterPrefix, e.country, e.latitude, e.longitude, e.timeOffset,
                          e.cqZone, e.itu, e.continent, {}, {});
                masters.emplace(e.dxcc, HeaderValues(e));
            }
        // A key whose zones, position, continent or offset differ from its
        // entity's (an override, or a WAE line's own values) leads to a row of
        // its own, shared by every key of the entity with the same values.
        OverrideRows overrideRows;
        // Gives the number itself when the key's values equal the master's: an override "(5)" in
        // an entity of zone "05" makes no new row. The address of the override map tells whether
        // the key is a whole call.
        const auto rowOf = [&](const CtyEntity &e, const QString &key,
                               const std::map<QString, CtyOverrides> &overrides) {
            const auto master = masters.find(e.dxcc);
            if (master == masters.end())
                return e.dxcc;
            const auto o = overrides.find(key);
            const EntityValues v =
                o == overrides.end() ? HeaderValues(e) : ApplyOverrides(HeaderValues(e), o->second);
            return v == master->second
                       ? e.dxcc
                       : overrideRows.idOf(e, v, key, &overrides == &e.callOverrides);
        };
        // The entity the file's own prefixes give a text: its longest leading
        // part that some entity lists (0 when none).
        std::map<QString, int> listedBy;
        // When two entities list the same prefix, emplace leaves it with the first in file order.
        for (const CtyEntity &e : current)
            for (const QString &p : e.prefixes)
                listedBy.emplace(p, e.dxcc);
        const auto byPrefixes = [&listedBy](QString text) {
            for (; !text.isEmpty(); text.chop(1))
                if (const auto it = listedBy.find(text); it != listedBy.end())
                    return it->second;
            return 0;
        };
        // An entity's main prefix ("VK9N", "3Y/B") leads to it where the file's
        // prefixes lead nowhere else: Sardinia's "IS" would take IS8 calls from
        // Italy, Franz Josef Land's "R1FJ" R1FJ calls from European Russia.
        std::vector<std::map<QString, int>> prefixKeys(current.size());
        // Prefixes go through rowOf before the whole calls below, so an override row that both
        // need is named by a prefix from the start.
        for (size_t i = 0; i < current.size(); ++i) {
            const CtyEntity &e = current[i];
            // 0 means that nothing in the file covers the main prefix, so linking it takes no
            // calls from another entity. One with "/" is linked in either case.
            const int listed = byPrefixes(e.masterPrefix);
            if (!e.waeOnly &&
                (listed == 0 || listed == e.dxcc || e.masterPrefix.contains(QLatin1Char('/'))))
                prefixKeys[i].emplace(e.masterPrefix, rowOf(e, e.masterPrefix, e.prefixOverrides));
            for (const QString &p : e.prefixes)
                prefixKeys[i].emplace(p, rowOf(e, p, e.prefixOverrides));
        }
        // For a prefix listed by several entities this holds the row that comes first, which is
        // the one a whole call is compared with below.
        std::map<QString, int> firstPrefixRow;
        for (const auto &keys : prefixKeys)
            for (const auto &[key, row] : keys)
                firstPrefixRow.emplace(key, row);
        std::set<QString> linked;
        for (const CtyEntity &e : current)
            for (const QString &c : e.exactCalls) {
                const int row = rowOf(e, c, e.callOverrides);
                const auto owner = firstPrefixRow.find(c);
                // A whole call that is also a prefix leading to the same row needs no link of its
                // own. If the rows differ, both links are written and the "!" tells them apart.
                const bool prefixRowServes = owner != firstPrefixRow.end() && owner->second == row;
                if (!prefixRowServes && linked.insert(c).second)
                    addLink(QStringLiteral("plink"), c, row, QStringLiteral("!"));
            }
        // Written after the whole calls, so prefixes have the higher link ids. Adding the keys to
        // `linked` lets the designator step below see what is already there.
        for (const auto &keys : prefixKeys)
            for (const auto &[key, row] : keys) {
                addLink(QStringLiteral("plink"), key, row, QVariant());
                linked.insert(key);
            }
        // Has to wait until the last rowOf call, as each further key may still change the prefix a
        // row is known by.
        for (const OverrideRows::Row &r : overrideRows.rows()) {
            const EntityValues &v = r.values;
            const CtyEntity &master = entityOf(r.entity->dxcc);
            addRow(r.id, master.dxcc, master.masterPrefix, master.country, v.latitude, v.longitude,
                   v.timeOffset, v.cqZone, v.itu, v.continent, {}, {}, r.prefix, false);
        }
        // The call parser forms "FR/T", "FR/G" and "FR/J" from calls such as
        // FR5ZZ/T; the CTY file names these entities FT/T, FT/G and FT/J.
        const std::pair<const char *, int> designatorKeys[] = {
            {"FR/T", 276}, {"FR/G", 99}, {"FR/J", 124}};
        // Adds a designator only if its entity is present and no key of that text was linked, so
        // an entry in the CTY file takes precedence.
        for (const auto &[key, dxcc] : designatorKeys)
            if (ids.count(dxcc) && !linked.count(QLatin1String(key)))
                addLink(QStringLiteral("plink"), QLatin1String(key), dxcc, QString());
        // A copy taken before deleted entities join `ids`. It separates a clash with a current
        // entity, which fails the build, from a second period of a deleted entity, which is
        // allowed.
        const std::set<int> currentIds = ids;
        std::map<int, QDate> ends;
        for (const DeletedEntity &e : deleted) {
            if (currentIds.count(e.dxcc)) {
                failure =
                    QStringLiteral("deleted entity %1 has the number of a current one").arg(e.dxcc);
                ok = false;
                break;
            }
            // The first record supplies the name, position and begin date; further records of the
            // same number only move the end date.
            if (!ids.count(e.dxcc)) {
                addEntity(e.dxcc, e.masterPrefix, e.country, e.latitude, e.longitude, e.timeOffset,
                          e.cqZone, e.itu, e.continent, e.beginDate, e.endDate);
                ends[e.dxcc] = e.endDate;
            } else if (ok) {
                // The records need not be in date order, so the later date is kept: periods that
                // end in 1990 and 1975 leave 1990.
                ends[e.dxcc] = std::max(ends[e.dxcc], e.endDate);
                // One entity listed once per prefix period: it ends with its last period.
                q.prepare(QStringLiteral("UPDATE prefixes SET End_Date = ? WHERE ID = ?"));
                q.addBindValue(EntityDateText(ends[e.dxcc]));
                q.addBindValue(e.dxcc);
                exec();
            }
            // Each period gives its prefixes its own retirement year, even when the entity as a
            // whole ended later.
            for (const QString &p : e.retiredPrefixes)
                addLink(QStringLiteral("plinkold"), p, e.dxcc, RetiredBeforeYear(e.endDate));
        }
        // A current entity whose prefixes deleted ones held began when they
        // ended (the Czech and Slovak Republics after Czechoslovakia).
        for (const auto &[dxcc, begin] : CurrentEntityBeginDates(current, deleted)) {
            if (!ok)
                break;
            q.prepare(QStringLiteral("UPDATE prefixes SET Begin_Date = ? WHERE ID = ?"));
            q.addBindValue(EntityDateText(begin));
            q.addBindValue(dxcc);
            exec();
        }

        for (const QString &line : DataLines(sources.bandPlan)) {
            const QStringList f = line.split(QLatin1Char(';'));
            // Checked before anything is bound, so the field accesses below stay in range. An
            // empty field still counts, as split keeps empty parts.
            if (f.size() != 8) {
                failure = QStringLiteral("band plan line cannot be read: ") + line;
                ok = false;
                break;
            }
            q.prepare(QStringLiteral("INSERT INTO BandDetails (Band, FreqL, FreqH, Mode, Rig, "
                                     "Priv, Notes, ignore) VALUES (?,?,?,?,?,?,?,?)"));
            q.addBindValue(f[0].toDouble());
            q.addBindValue(f[1].toDouble());
            q.addBindValue(f[2].toDouble());
            // Mode, Rig, Priv and Notes are stored as written; the last field is a number, and
            // nonzero means ignore.
            for (int i = 3; i < 7; ++i)
                q.addBindValue(f[i]);
            q.addBindValue(f[7].toInt() != 0);
            exec();
        }
        for (const QString &line : DataLines(sources.modes)) {
            const QStringList f = line.split(QLatin1Char(';'));
            if (f.size() != 5) {
                failure = QStringLiteral("mode line cannot be read: ") + line;
                ok = false;
                break;
            }
            q.prepare(QStringLiteral(
                "INSERT INTO modes (short, adifmode, modes, notes, awardname) VALUES (?,?,?,?,?)"));
            for (const QString &v : f)
                q.addBindValue(v);
            exec();
        }
        for (const WeatherStation &w : ParseWeatherStations(sources.weatherStations)) {
            q.prepare(QStringLiteral("INSERT INTO Weather (Location, Place, IwinPlace, State, "
                                     "Country, Stn_Lat, Stn_Lon) VALUES (?,?,?,?,?,?,?)"));
            // IwinPlace and State are filled only for stations with a state code; the others get
            // typed nulls rather than empty text.
            const bool us = !w.state.isEmpty();
            for (const QVariant &v :
                 {QVariant(w.location), QVariant(w.place),
                  us ? QVariant(w.place) : QVariant(QMetaType(QMetaType::QString)),
                  us ? QVariant(w.state) : QVariant(QMetaType(QMetaType::QString)),
                  QVariant(w.country), QVariant(w.latitude), QVariant(w.longitude)})
                q.addBindValue(v);
            exec();
        }
        // Prepared once for the many rows; each exec takes the three values bound just before it.
        q.prepare(QStringLiteral("INSERT INTO zipcodes (zip, latitude, longitude) VALUES (?,?,?)"));
        for (const ZipCentroid &z : ParseZipCentroids(sources.zipCentroids)) {
            q.addBindValue(z.zip);
            q.addBindValue(z.latitude);
            q.addBindValue(z.longitude);
            exec();
        }
        // Needs the finished entity rows, since `deleted` is worked out from End_Date. It also
        // sets `use` on all rows, so the statement that clears it for override rows has to come
        // after.
        for (const char *statement : EntityFlagFills)
            run(QLatin1String(statement));
        // The master row of each number stands for it in entity lists.
        run(QStringLiteral("UPDATE prefixes SET use = 0 WHERE ID >= %1")
                .arg(OverrideRows::FirstId));
        // With this stamp AddKeyRowsFromShipped sees that the key rows are already there and
        // leaves the database alone.
        run(QStringLiteral("PRAGMA user_version = %1").arg(BandPlanVersion));
        if (ok && !db.commit()) {
            failure = db.lastError().text();
            ok = false;
        }
        // The statement is released before the connection closes, so the file is no longer held
        // when it is renamed below.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (ok) {
        // QFile::rename does not replace an existing file, so the old one has to go first.
        QFile::remove(outputPath);
        ok = QFile::rename(temp, outputPath);
        if (!ok)
            failure = QStringLiteral("cannot write ") + outputPath;
    }
    if (!ok) {
        QFile::remove(temp);
        if (error)
            *error = failure;
    }
    return ok;
}

namespace {

// A missing table gives an empty list, because table_info then returns no rows. Names are put in
// lower case, so callers have to compare with lower-case names.
QStringList Columns(const QSqlDatabase &db, const QString &table)
{
    QStringList names;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        while (q.next())
            names << q.value(1).toString().toLower();
    return names;
}

} // namespace

// Plans the steps from the columns it finds, then runs them in one transaction, so a failed step
// leaves the tables as they were. With nothing to do it returns true and `changed` stays false,
// which makes a repeated call harmless.
bool UpgradeEntityTables(QSqlDatabase &db, bool *changed, QString *error)
{
    if (changed)
        *changed = false;
    const QStringList entityColumns = Columns(db, QStringLiteral("prefixes"));
    if (entityColumns.isEmpty()) {
        if (error)
            *error = QStringLiteral("table prefixes not found");
        return false;
    }
    QStringList steps;
    bool fill = false;
    const std::pair<const char *, const char *> added[] = {
        {"prefix", "VARCHAR(20)"},
        {"deleted", "BOOLEAN NOT NULL DEFAULT 0"},
        {"use", "BOOLEAN NOT NULL DEFAULT 0"}};
    // An older table may have some of these columns, so each is checked separately.
    for (const auto &[name, type] : added)
        if (!entityColumns.contains(QLatin1String(name))) {
            steps << QStringLiteral("ALTER TABLE prefixes ADD COLUMN %1 %2")
                         .arg(QLatin1String(name), QLatin1String(type));
            fill = true;
        }
    // Done only when a column was added. The fills set `use` on all rows and would undo the
    // cleared flag of override rows in a table that already has them.
    if (fill)
        for (const char *statement : EntityFlagFills)
            steps << QLatin1String(statement);
    // The summary windows' scratch marks: -1 set, 0 cleared.
    for (const char *mark : {"flag1", "flag2", "flag3"})
        if (!entityColumns.contains(QLatin1String(mark)))
            steps << QStringLiteral(
                         "ALTER TABLE prefixes ADD COLUMN %1 SMALLINT NOT NULL DEFAULT 0")
                         .arg(QLatin1String(mark));
    const std::tuple<const char *, const char *, const char *> links[] = {
        {"plink", PlinkTable, "inactive"}, {"plinkold", PlinkoldTable, "Before"}};
    for (const auto &[table, create, third] : links) {
        // The id column is the sign of a table that has been converted. A table that does not
        // exist gets past this test as well, and its rename then fails the upgrade.
        if (Columns(db, QLatin1String(table)).contains(QLatin1String("id")))
            continue;
        const QString t = QLatin1String(table);
        // The old table moves aside to free its name, and its index is dropped because it would
        // keep the name the new one needs. Copying by rowid turns the old row order into the id
        // order.
        steps << QStringLiteral("ALTER TABLE %1 RENAME TO %1_unkeyed").arg(t)
              << QStringLiteral("DROP INDEX IF EXISTS %1_prefix").arg(t) << QLatin1String(create)
              << QStringLiteral("INSERT INTO %1 (prefix, plink, %2) SELECT prefix, plink, %2 "
                                "FROM %1_unkeyed ORDER BY rowid")
                     .arg(t, QLatin1String(third))
              << QStringLiteral("DROP TABLE %1_unkeyed").arg(t)
              << QStringLiteral("CREATE INDEX %1_prefix ON %1 (prefix)").arg(t);
    }
    if (steps.isEmpty())
        return true;
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    for (const QString &sql : steps)
        if (!q.exec(sql)) {
            if (error)
                *error = sql + QStringLiteral(": ") + q.lastError().text();
            // The statement is ended first, so that it does not stand in the way of the rollback.
            q.finish();
            db.rollback();
            return false;
        }
    q.finish();
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    // Set only after the commit, so true means the new layout is in the file.
    if (changed)
        *changed = true;
    return true;
}

// Opens a connection of its own for callers that have only a path. If the file cannot be opened,
// `changed` is left as the caller set it.
bool UpgradeEntityTables(const QString &path, bool *changed, QString *error)
{
    const QString connection = QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // SQLite creates a missing file on opening, so existence is tested first; otherwise a
        // wrong path would leave an empty database behind.
        if (!QFile::exists(path) || !db.open()) {
            if (error)
                *error = path + QStringLiteral(" cannot be opened");
        } else {
            ok = UpgradeEntityTables(db, changed, error);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

namespace {

// 0 stands for a database that was not stamped and also for a failed query; the caller treats both
// as older than BandPlanVersion.
int UserVersion(QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : 0;
}

// The rows of the shipped band plan that are not their number's own, each
// with the keys leading to it.
struct ShippedKeyRow
{
    // Passed on unchanged to the insert in MoveKeysToShippedRows, whose twelve placeholders follow
    // the same column order.
    QVariantList values; // the columns of KeyRowColumns
    int dxcc = 0;
    // The keys leading to it, with their marks ("!" a whole call): a text
    // may be a whole call with one set of values and a prefix with another.
    QList<std::pair<QString, QString>> keys;
};

// Leaves out the ID, so SQLite assigns one on insert and a shipped id already in use here causes
// no clash. ReadShippedKeyRows puts "p." before each name by replacing ", ", so that exact
// separator has to be kept.
const QLatin1String KeyRowColumns("master_prefix, DXCC, Country, Latitude, Longitude, "
                                  "Time_Offset, CQ_Zone, ITU_Zone, Continent, Abbreviation, "
                                  "prefix, use");

// Expects the shipped database to be attached as "shipped". An empty result is an error only if
// `error` was filled.
std::vector<ShippedKeyRow> ReadShippedKeyRows(QSqlDatabase &db, QString *error)
{
    std::vector<ShippedKeyRow> rows;
    QSqlQuery q(db);
    const QString columns =
        QStringLiteral("p.") +
        QString(KeyRowColumns).replace(QStringLiteral(", "), QStringLiteral(", p."));
    // Sorting by ID puts the keys of one row next to each other, which the grouping below depends
    // on. The condition picks the rows that are not a number's own.
    if (!q.exec(QStringLiteral("SELECT p.ID, l.prefix, COALESCE(l.inactive, ''), ") + columns +
                QStringLiteral(" FROM shipped.prefixes p JOIN shipped.plink l ON l.plink = p.ID "
                               "WHERE p.ID <> p.DXCC AND NOT p.use ORDER BY p.ID, l.rowid"))) {
        *error = q.lastError().text();
        return {};
    }
    int lastId = -1;
    while (q.next()) {
        // A new ID starts a new row, and further records only add a key. The first record starts
        // one too, since no row has the ID -1, so rows.back() exists.
        if (q.value(0).toInt() != lastId) {
            lastId = q.value(0).toInt();
            ShippedKeyRow r;
            for (int i = 3; i < q.record().count(); ++i)
                r.values << q.value(i);
            // Three columns come before the entity columns and DXCC is the second of those, hence
            // 4.
            r.dxcc = q.value(4).toInt();
            rows.push_back(r);
        }
        rows.back().keys.append({q.value(1).toString(), q.value(2).toString()});
    }
    return rows;
}

} // namespace

namespace {

// Copies each shipped row a key of the band plan still needs and moves the
// key to it; true when done (`moved` tells whether a key moved).
bool MoveKeysToShippedRows(QSqlDatabase &db, const std::vector<ShippedKeyRow> &rows, bool *moved,
                           QString *error)
{
    const auto fail = [error](const QSqlQuery &q) {
        *error = q.lastError().text();
        return false;
    };
    // Prepared once and bound again for each key, as the loops below may run over many of them.
    QSqlQuery needs(db), insert(db), relink(db);
    // A key still leading to its number's own row, as the earlier release wrote it.
    if (!needs.prepare(QStringLiteral("SELECT 1 FROM plink l JOIN prefixes p ON p.ID = l.plink "
                                      "WHERE l.prefix = ? AND COALESCE(l.inactive, '') = ? AND "
                                      "p.DXCC = ? AND p.use")))
        return fail(needs);
    if (!insert.prepare(QStringLiteral("INSERT INTO prefixes (") + KeyRowColumns +
                        QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?)")))
        return fail(insert);
    // The subquery moves a link only while it still leads to the number's own row; one that leads
    // elsewhere by now stays as it is.
    if (!relink.prepare(QStringLiteral("UPDATE plink SET plink = ? WHERE prefix = ? AND "
                                       "COALESCE(inactive, '') = ? AND plink IN (SELECT ID FROM "
                                       "prefixes WHERE DXCC = ? AND use)")))
        return fail(relink);
    for (const ShippedKeyRow &r : rows) {
        // Unset until a key needs the row. The row is then copied once and its other keys share
        // the new id; a row that no key needs is not copied.
        std::optional<qint64> id;
        for (const auto &[key, mark] : r.keys) {
            needs.addBindValue(key);
            needs.addBindValue(mark);
            needs.addBindValue(r.dxcc);
            if (!needs.exec())
                return fail(needs);
            const bool needed = needs.next();
            // Ends the read before the insert and update that follow on the same connection.
            needs.finish();
            if (!needed)
                continue;
            if (!id) {
                for (const QVariant &v : r.values)
                    insert.addBindValue(v);
                if (!insert.exec())
                    return fail(insert);
                id = insert.lastInsertId().toLongLong();
            }
            relink.addBindValue(*id);
            relink.addBindValue(key);
            relink.addBindValue(mark);
            relink.addBindValue(r.dxcc);
            if (!relink.exec())
                return fail(relink);
            *moved = true;
        }
    }
    return true;
}

} // namespace

// Does its work once for each BandPlanVersion: a database with that stamp or a later one is left
// alone and the result is true. On failure `changed` is false.
bool AddKeyRowsFromShipped(const QString &path, const QString &shippedPath, bool *changed,
                           QString *error)
{
    if (changed)
        *changed = false;
    const QString connection = QUuid::createUuid().toString();
    QString failure;
    bool moved = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (!QFile::exists(path) || !db.open()) {
            failure = path + QStringLiteral(" cannot be opened");
        } else if (UserVersion(db) < BandPlanVersion) {
            q.prepare(QStringLiteral("ATTACH DATABASE ? AS shipped"));
            q.addBindValue(shippedPath);
            std::vector<ShippedKeyRow> rows;
            // ATTACH would create a missing file, so the path is checked before the statement is
            // run.
            if (!QFile::exists(shippedPath))
                failure = shippedPath + QStringLiteral(" not found");
            else if (!q.exec())
                failure = q.lastError().text();
            else
                rows = ReadShippedKeyRows(db, &failure);
            if (failure.isEmpty() && !db.transaction())
                failure = db.lastError().text();
            else if (failure.isEmpty()) {
                // The stamp belongs to the same transaction as the moved keys, so a database
                // cannot be marked as done without them. It is set even when no key had to move.
                const bool done =
                    MoveKeysToShippedRows(db, rows, &moved, &failure) &&
                    q.exec(QStringLiteral("PRAGMA user_version = %1").arg(BandPlanVersion));
                if (!done || !db.commit()) {
                    // A message from MoveKeysToShippedRows is kept. Otherwise `done` tells whether
                    // the commit or the stamp failed, and so which object holds the error.
                    if (failure.isEmpty())
                        failure = done ? db.lastError().text() : q.lastError().text();
                    db.rollback();
                    // The rollback has undone the moves counted so far.
                    moved = false;
                }
            }
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // False together with a true result means there was no key left to move.
    if (changed)
        *changed = moved;
    return true;
}

} // namespace velorin::data
