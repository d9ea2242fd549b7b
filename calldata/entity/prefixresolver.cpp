#include "calldata/entity/prefixresolver.h"

#include "calldata/entity/entitytables.h"
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/callrecord.h"

#include <QDateTime>
#include <limits>
#include <optional>

namespace velorin::calldata {

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// A single digit or a run of consecutive ascending digits; the empty text too.
bool IsDigitRun(const QString &text)
{
    return QLatin1String("0123456789").contains(text);
}

QString TurnedOffset(const QString &offset)
{
    if (offset.startsWith(QLatin1Char('-')))
        return offset.mid(1);
    return QStringLiteral("-") + offset;
}

void CopyEntity(const EntityRow &row, const EntitySlots &s, CopyRules rules)
{
    const auto text = [](const std::optional<QString> &v, QString &target) {
        if (v)
            target = *v;
    };
    text(row.masterPrefix, s.masterPrefix);
    if (row.dxcc && (rules == CopyRules::Full ? *row.dxcc != 0 : *row.dxcc > 0))
        s.dxcc = static_cast<qint16>(*row.dxcc);
    text(row.country, s.country);
    text(row.latitude, s.latitude);
    text(row.longitude, s.longitude);
    if (s.hoursOffset && row.timeOffset)
        *s.hoursOffset = TurnedOffset(*row.timeOffset);
    const auto zone = [rules](const std::optional<QString> &v, QString &target) {
        if (v && (rules == CopyRules::Full || !v->isEmpty()))
            target = *v;
    };
    zone(row.cqZone, s.cqZone);
    zone(row.ituZone, s.ituZone);
    text(row.continent, s.continent);
    text(row.abbreviation, s.abbreviation);
    text(row.endDate, s.endDate);
    text(row.beginDate, s.beginDate);
    s.entityId = row.id;
}

// The compound step before a call search: "VP2E/K1ABC" or "K1ABC/VP2E" as a
// key of its own. Returns the compound that has a row, or empty.
QString CompoundKey(EntityTables &tables, const QString &k1, const QString &k2)
{
    if (tables.findLink(k1))
        return k1;
    if (tables.findLink(k2))
        return k2;
    return {};
}

// The "not found" values: a call that resolves to nothing answers no entity
// rather than the entity of the call resolved before it.
void ClearEntity(const EntitySlots &s)
{
    for (QString *t : {&s.masterPrefix, &s.country, &s.latitude, &s.longitude, &s.cqZone,
                       &s.ituZone, &s.continent, &s.abbreviation, &s.endDate, &s.beginDate})
        t->clear();
    if (s.hoursOffset)
        s.hoursOffset->clear();
    s.dxcc = 0;
    s.entityId = 0;
}

constexpr qint64 EarlierThanEveryDate = std::numeric_limits<qint64>::min();

} // namespace

SearchOutcome ShorteningSearch(EntityTables &tables, CallRecord &record, bool callSet,
                               CopyRules rules, QString key, qsizetype tries)
{
    SearchOutcome out;
    bool exact = true;
    for (qsizetype i = 0; i < tries && !key.isEmpty(); ++i) {
        const PrefixLink *link = tables.findLink(key);
        if (link && (exact || !link->inactive)) {
            const qint16 id = link->entityId;
            out.linkTaken = true;
            out.matchedKey = key;
            if (const EntityRow *row = tables.findEntity(id)) {
                CopyEntity(*row, callSet ? CallEntitySlots(record) : PrefixEntitySlots(record),
                           rules);
                out.entityFound = true;
            }
            return out;
        }
        key.chop(1);
        exact = false;
    }
    return out;
}

bool ResolveEntities(EntityTables &tables, CallRecord &record, const QString &callPart,
                     QString &prefixPart)
{
    QString work = callPart;
    work.replace(QLatin1Char('\\'), QLatin1Char('/'));
    work = RemovePortableSuffixes(work);
    const qsizetype n = work.size();

    const bool compound = !prefixPart.isEmpty() && !IsDigitRun(prefixPart);
    const QString k1 = prefixPart + QLatin1Char('/') + callPart;
    const QString k2 = callPart + QLatin1Char('/') + prefixPart;

    if (work.contains(QLatin1String("KG4")) && n != 5)
        prefixPart = QStringLiteral("W4");

    QString start = prefixPart.isEmpty() ? callPart : prefixPart;
    if (compound) {
        const QString hit = CompoundKey(tables, k1, k2);
        if (!hit.isEmpty()) {
            start = hit;
            prefixPart.clear();
        }
    }
    const SearchOutcome call = ShorteningSearch(tables, record, true, CopyRules::Full, start, n);

    bool prefixFound = false;
    if (IsDigitRun(prefixPart))
        prefixPart = callPart;
    if (prefixPart != callPart) {
        const SearchOutcome prefix =
            ShorteningSearch(tables, record, false, CopyRules::Full, prefixPart, prefixPart.size());
        if (prefix.linkTaken)
            record.PrefixWPX = prefix.matchedKey;
        prefixFound = prefix.entityFound;
    }
    return call.entityFound || prefixFound;
}

bool QuickResolveEntities(EntityTables &tables, CallRecord &record, const QString &callPart,
                          QString &prefixPart)
{
    record.DigitPrefix.clear();
    const bool compound = !prefixPart.isEmpty();
    const QString k1 = prefixPart + QLatin1Char('/') + callPart;
    const QString k2 = callPart + QLatin1Char('/') + prefixPart;

    if (callPart.contains(QLatin1String("KG4")) && callPart.size() != 5)
        prefixPart = QStringLiteral("W4");
    record.DigitPrefix = DigitPrefixOf(callPart);

    QString start = prefixPart.isEmpty() ? callPart : prefixPart;
    const qsizetype n = start.size();
    if (compound) {
        const QString hit = CompoundKey(tables, k1, k2);
        if (!hit.isEmpty()) {
            start = hit;
            prefixPart.clear();
        }
    }
    const SearchOutcome call = ShorteningSearch(tables, record, true, CopyRules::Quick, start, n);
    if (!call.entityFound)
        ClearEntity(CallEntitySlots(record));
    if (call.linkTaken && record.DigitPrefix.isEmpty())
        record.DigitPrefix = call.matchedKey;

    bool prefixFound = false;
    if (!prefixPart.isEmpty()) {
        const SearchOutcome prefix = ShorteningSearch(tables, record, false, CopyRules::Quick,
                                                      prefixPart, prefixPart.size());
        if (prefix.linkTaken && record.DigitPrefix.isEmpty())
            record.DigitPrefix = prefix.matchedKey;
        prefixFound = prefix.entityFound;
        if (!prefixFound)
            ClearEntity(PrefixEntitySlots(record));
    } else {
        CallRecord &r = record;
        r.PrefixMasterPrefix = r.QuickMasterPrefix;
        r.PrefixDXCCNumber = r.QuickDXCCNumber;
        r.PrefixCountry = r.QuickCountry;
        r.PrefixDXLatitude = r.QuickLatitude;
        r.PrefixDXLongitude = r.QuickLongitude;
        r.PrefixCQZone = r.QuickCQZone;
        r.PrefixITUZone = r.QuickITUZone;
        r.PrefixContinent = r.QuickContinent;
        r.PrefixCountryAbbreviation = r.CountryAbbreviation;
        r.PrefixEndDate = r.QuickEndDate;
        r.PrefixBeginDate = r.QuickBeginDate;
        r.PrefixEntityID = r.QuickEntityID;
    }
    record.PrefixWPX = record.DigitPrefix;
    return !(call.entityFound || prefixFound);
}

int FillFromPrefixData(EntityTables &tables, CallRecord &record, const QString &callPart,
                       QString &prefixPart)
{
    CallRecord &r = record;
    r.QuickLatitude = QStringLiteral("0");
    r.QuickLongitude = QStringLiteral("0");
    r.QuickDXCCNumber = 0;
    r.QuickCountry = QStringLiteral(" ");
    r.QuickContinent = QStringLiteral(" ");
    r.CountryAbbreviation.clear();

    const bool found = ResolveEntities(tables, record, callPart, prefixPart);
    if (r.DXLatitude.isEmpty()) {
        r.DataStatus = QStringLiteral(
            " Coordinates not found so all calculations based on location are approximate.");
        if (found)
            r.DXLatitude = r.QuickLatitude;
    }
    if (r.DXLongitude.isEmpty() && found)
        r.DXLongitude = r.QuickLongitude;
    if (found) {
        const auto fill = [](QString &field, const QString &value) {
            if (field.isEmpty())
                field = value;
        };
        fill(r.ITUZone, r.QuickITUZone);
        fill(r.Country, r.QuickCountry);
        fill(r.CQZone, r.QuickCQZone);
        if (r.DXCCNumber == 0)
            r.DXCCNumber = r.QuickDXCCNumber;
        fill(r.Continent, r.QuickContinent);
        fill(r.HoursOffset, r.PrefixHoursOffset);
    }
    return found ? 0 : 1;
}

bool ReadEntityDate(const QString &text, qint64 *seconds)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    static const char *const dateFormats[] = {"M/d/yyyy", "yyyy-MM-dd", "yyyyMMdd", "d MMM yyyy"};
    static const char *const timeFormats[] = {"",         " H:mm",       " H:mm:ss",
                                              " h:mm AP", " h:mm:ss AP", "THH:mm:ss",
                                              "THH:mm",   " HH:mm:ss",   " HHmm"};
    for (const char *df : dateFormats) {
        for (const char *tf : timeFormats) {
            const QString format = QLatin1String(df) + QLatin1String(tf);
            const QDateTime dt = QDateTime::fromString(t, format);
            if (dt.isValid()) {
                *seconds =
                    dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
                return true;
            }
            if (!*tf) {
                const QDate d = QDate::fromString(t, QLatin1String(df));
                if (d.isValid()) {
                    *seconds = d.toJulianDay() * 86400;
                    return true;
                }
            }
        }
    }
    return false;
}

qint16 LookupPrefixLinkByDate(EntityTables &tables, const CallRecord &record,
                              const QString &retiredKey, const QString &qsoDate)
{
    if (qsoDate.isEmpty())
        return 0;
    qint64 lastRead = EarlierThanEveryDate;
    qint64 qso = EarlierThanEveryDate;
    if (ReadEntityDate(qsoDate, &qso))
        lastRead = qso;
    // A date that cannot be read counts as the one read last before it.
    const auto read = [&lastRead](const QString &text) {
        qint64 v = 0;
        if (ReadEntityDate(text, &v))
            lastRead = v;
        return lastRead;
    };

    QString key = retiredKey;
    const qsizetype tries = key.size();
    std::optional<RetiredLink> retired;
    for (qsizetype i = 0; i < tries && !key.isEmpty(); ++i) {
        if (const RetiredLink *link = tables.findRetiredLink(key)) {
            retired = *link;
            break;
        }
        key.chop(1);
    }
    if (retired && retired->before.size() == 4) {
        const qint64 before = read(QStringLiteral("1/1/") + retired->before);
        if (qso < before)
            return retired->entityId;
    }
    if (record.PrefixEndDate.size() > 4 && qso > read(record.PrefixEndDate))
        return 0;
    if (record.PrefixBeginDate.size() > 4 && qso < read(record.PrefixBeginDate))
        return 0;
    return record.PrefixEntityID;
}

QString DigitPrefixOf(const QString &callPart)
{
    if (callPart.size() <= 2)
        return {};
    qsizetype end = callPart.size();
    while (end > 0 && !IsDigit(callPart.at(end - 1)))
        --end;
    return callPart.left(end);
}

qint16 AmbiguousPrefixCount(const QString &prefixPart, const QString &callsign)
{
    const QString &p = prefixPart;
    const QString &c = callsign;
    if (p.size() == c.size())
        return 0;
    const auto has = [&c](const char *s) { return c.contains(QLatin1String(s)); };
    const QString p3 = p.left(3);
    qint16 answer = 0;
    if (p3 == QLatin1String("ZK1"))
        answer = 2;
    else if (p3 == QLatin1String("3D2"))
        answer = (has("/R") || has("/C")) ? 0 : 3;
    else if (p3 == QLatin1String("CE0"))
        answer = (has("CE0X") || has("CE0Y") || has("CE0Z") || has("CE0A")) ? 0 : 2;
    else if (p3 == QLatin1String("HK0"))
        answer = (p.size() == 3 || p.size() == 4) ? 0 : 2;
    else if (p3 == QLatin1String("VK0"))
        answer = 2;
    else if (p3 == QLatin1String("VP8"))
        answer = 5;
    if (answer == 0) {
        const QString p2 = p.left(2);
        if (p2 == QLatin1String("3Y"))
            answer = 2;
        else if (p2 == QLatin1String("FR"))
            answer = (has("/T") || has("/J")) ? 0 : 4;
        else if (p2 == QLatin1String("FO"))
            answer = (has("/A") || has("/M")) ? 0 : 4;
    }
    return answer;
}

} // namespace velorin::calldata
