#include "calldata/entity/prefixresolver.h"

#include "calldata/entity/entitytables.h"
#include "calldata/lookup/callparser.h"
#include "calldata/lookup/callrecord.h"
#include "platform/isodatetime.h"

#include <QDateTime>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace velorin::calldata {

namespace {

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Guantanamo Bay's "KG4" anywhere in the call, looked for without a general
// text search: every call asks.
bool HoldsKG4(QStringView call)
{
    for (qsizetype i = 0; i + 2 < call.size(); ++i)
        if (call[i] == u'K' && call[i + 1] == u'G' && call[i + 2] == u'4')
            return true;
    return false;
}

// A single digit or a run of consecutive ascending digits; the empty text too.
bool IsDigitRun(const QString &text)
{
    return QLatin1String("0123456789").contains(text);
}

// The stored offset with its sign turned: 5 becomes -5, -3.5 becomes 3.5.
// Left alone when the target holds that text already.
void SetTurnedOffset(QString &target, const QString &offset)
{
    const QStringView stored(offset);
    if (stored.startsWith(QLatin1Char('-'))) {
        if (target != stored.mid(1))
            target = stored.mid(1).toString();
    } else if (!target.startsWith(QLatin1Char('-')) || QStringView(target).mid(1) != stored) {
        target = QStringLiteral("-") + offset;
    }
}

// Most calls in a row belong to the entity of the call before: a value that
// already shares the stored text is left as it is.
void Assign(QString &target, const QString &value)
{
    if (!target.isSharedWith(value))
        target = value;
}

void AssignText(QString &target, QStringView value)
{
    if (target != value)
        target = value.toString();
}

QStringView DigitPrefixView(const QString &callPart)
{
    if (callPart.size() <= 2)
        return {};
    qsizetype end = callPart.size();
    while (end > 0 && !IsDigit(callPart.at(end - 1)))
        --end;
    return QStringView(callPart).left(end);
}

void CopyEntity(const EntityRow &row, const EntitySlots &s, CopyRules rules)
{
    const auto text = [](const std::optional<QString> &v, QString &target) {
        if (v)
            Assign(target, *v);
    };
    text(row.masterPrefix, s.masterPrefix);
    if (const std::optional<qint16> dxcc = SixteenBitDxcc(row.dxcc);
        dxcc && (rules == CopyRules::Full ? *dxcc != 0 : *dxcc > 0))
        s.dxcc = *dxcc;
    text(row.country, s.country);
    text(row.latitude, s.latitude);
    text(row.longitude, s.longitude);
    if (s.hoursOffset && row.timeOffset)
        SetTurnedOffset(*s.hoursOffset, *row.timeOffset);
    const auto zone = [rules](const std::optional<QString> &v, QString &target) {
        if (v && (rules == CopyRules::Full || !v->isEmpty()))
            Assign(target, *v);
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
// key of its own. Returns the compound that has a row, or empty. The two
// texts are looked up from a buffer on the stack: most calls have none.
QString CompoundKey(EntityTables &tables, const QString &prefixPart, const QString &callPart)
{
    QVarLengthArray<QChar, 64> text;
    const auto lookUp = [&](const QString &first, const QString &second) {
        text.clear();
        text.append(first.constData(), first.size());
        text.append(QLatin1Char('/'));
        text.append(second.constData(), second.size());
        const QStringView key(text.constData(), text.size());
        return tables.findLink(key) ? key.toString() : QString();
    };
    const QString k1 = lookUp(prefixPart, callPart);
    return k1.isEmpty() ? lookUp(callPart, prefixPart) : k1;
}

// The text values of a set, in the same order for every set.
std::array<QString *, 10> TextSlots(const EntitySlots &s)
{
    return {&s.masterPrefix, &s.country,   &s.latitude,     &s.longitude, &s.cqZone,
            &s.ituZone,      &s.continent, &s.abbreviation, &s.endDate,   &s.beginDate};
}

// The "not found" values: a call that resolves to nothing answers no entity
// rather than the entity of the call resolved before it.
void ClearEntity(const EntitySlots &s)
{
    for (QString *t : TextSlots(s))
        t->clear();
    if (s.hoursOffset)
        s.hoursOffset->clear();
    s.dxcc = 0;
    s.entityId = 0;
}

constexpr qint64 EarlierThanEveryDate = std::numeric_limits<qint64>::min();

} // namespace

SearchOutcome ShorteningSearch(EntityTables &tables, CallRecord &record, bool callSet,
                               CopyRules rules, const QString &startKey, qsizetype tries,
                               StartKey kind)
{
    SearchOutcome out;
    bool exact = kind == StartKey::WholeCall;
    const QStringView start(startKey);
    // Leading parts longer than every key cannot match: looking each up
    // would make a long text cost the square of its length.
    const qsizetype longest = tables.longestLinkKey();
    qsizetype length = start.size(), i = 0;
    if (length > longest) {
        i = length - longest;
        length = longest;
        exact = false;
    }
    // The tries left reach down to this length; only the first try is exact.
    const qsizetype shortest = std::max<qsizetype>(1, length - (tries - i) + 1);
    qsizetype found = 0;
    for (qsizetype upper = length; upper >= shortest; upper = found - 1) {
        const PrefixLink *link = tables.findLongestLink(start, shortest, upper, found);
        if (!link)
            break;
        const std::optional<qint16> id =
            exact && found == length ? std::optional<qint16>(link->entityId) : link->activeEntityId;
        if (id) {
            out.linkTaken = true;
            out.matchedLength = found;
            if (const EntityRow *row = tables.findEntity(*id)) {
                CopyEntity(*row, callSet ? CallEntitySlots(record) : PrefixEntitySlots(record),
                           rules);
                out.entityFound = true;
            }
            return out;
        }
    }
    return out;
}

namespace {

// A search from the call part answers a whole-call row of that call; one from
// a designator ("DL", "W7", "EF6") reads only prefix rows.
StartKey KindOf(const QString &key, const QString &callPart)
{
    return key == callPart ? StartKey::WholeCall : StartKey::Designator;
}

// The whole-call key of the call as written, before any rule rewrites it
// ("KL7QT/7", "3D2AG/P", "AF7DQ" before its call area makes it "W7"): the
// text itself, then the text without its portable suffix. Empty when neither
// is a key, or when the call search would look up the same text first anyway.
QString WholeCallKey(EntityTables &tables, const QString &written, const QString &callPart,
                     const QString &prefixPart)
{
    if (written.isEmpty() || (prefixPart.isEmpty() && written == callPart))
        return {};
    if (tables.findLink(written))
        return written;
    const QString bare = RemovePortableSuffixes(written);
    if (bare != written && !(prefixPart.isEmpty() && bare == callPart) && tables.findLink(bare))
        return bare;
    return {};
}

void CopyCallSetToPrefixSet(CallRecord &r)
{
    const EntitySlots from = CallEntitySlots(r);
    const EntitySlots to = PrefixEntitySlots(r);
    const auto source = TextSlots(from);
    const auto target = TextSlots(to);
    for (size_t i = 0; i < source.size(); ++i)
        Assign(*target[i], *source[i]);
    to.dxcc = from.dxcc;
    to.entityId = from.entityId;
}

bool QuickResolve(EntityTables &tables, CallRecord &record, const QString &written,
                  const QString &callPart, QString &prefixPart, bool mayFallBack)
{
    QString whole = WholeCallKey(tables, written, callPart, prefixPart);
    QString compound;
    const QString *start = &whole;
    StartKey kind = StartKey::WholeCall;
    if (!whole.isEmpty()) {
        // A whole-call key wins over every prefix rule.
        prefixPart.clear();
    } else {
        // The compound keys are built from the texts before the KG4 rule, and
        // only for a call written with a designator: a call area ("W7" of
        // AF7DQ) makes no compound that anyone writes.
        const bool designator = !prefixPart.isEmpty() && written.contains(QLatin1Char('/'));
        if (designator)
            compound = CompoundKey(tables, prefixPart, callPart);
        if (callPart.size() != 5 && HoldsKG4(callPart))
            prefixPart = QStringLiteral("W4");
        if (!compound.isEmpty()) {
            start = &compound;
            prefixPart.clear();
        } else {
            start = prefixPart.isEmpty() ? &callPart : &prefixPart;
            kind = KindOf(*start, callPart);
        }
    }
    AssignText(record.DigitPrefix, DigitPrefixView(callPart));

    // A whole-call or compound key is taken on its first try.
    const qsizetype tries = start == &whole || start == &compound ? 1 : start->size();
    const SearchOutcome call =
        ShorteningSearch(tables, record, true, CopyRules::Quick, *start, tries, kind);
    if (!call.linkTaken && mayFallBack && !prefixPart.isEmpty() && prefixPart != callPart) {
        // A designator that leads nowhere ("/C", "/X", "/70") leaves the call
        // to its own prefix, as if written without it.
        prefixPart = ParseCallsign(callPart, &tables).prefixPart;
        return QuickResolve(tables, record, callPart, callPart, prefixPart, false);
    }
    if (!call.entityFound)
        ClearEntity(CallEntitySlots(record));
    if (call.linkTaken && record.DigitPrefix.isEmpty())
        record.DigitPrefix = start->left(call.matchedLength);

    // The prefix search would start where the call search did (from the
    // prefix part, or from nothing after a whole-call or compound hit), so
    // both sets describe the one entity found.
    CopyCallSetToPrefixSet(record);
    Assign(record.PrefixWPX, record.DigitPrefix);
    return !call.entityFound;
}

} // namespace

bool ResolveEntities(EntityTables &tables, CallRecord &record, const QString &callPart,
                     QString &prefixPart)
{
    QString work = callPart;
    work.replace(QLatin1Char('\\'), QLatin1Char('/'));
    work = RemovePortableSuffixes(work);
    const qsizetype n = work.size();

    const QString designator = prefixPart;
    const bool compound = !prefixPart.isEmpty() && !IsDigitRun(prefixPart);

    if (n != 5 && HoldsKG4(work))
        prefixPart = QStringLiteral("W4");

    QString start = prefixPart.isEmpty() ? callPart : prefixPart;
    StartKey kind = KindOf(start, callPart);
    if (compound) {
        const QString hit = CompoundKey(tables, designator, callPart);
        if (!hit.isEmpty()) {
            start = hit;
            kind = StartKey::WholeCall;
            prefixPart.clear();
        }
    }
    const SearchOutcome call =
        ShorteningSearch(tables, record, true, CopyRules::Full, start, n, kind);

    bool prefixFound = false;
    if (IsDigitRun(prefixPart))
        prefixPart = callPart;
    if (prefixPart != callPart) {
        const SearchOutcome prefix =
            ShorteningSearch(tables, record, false, CopyRules::Full, prefixPart, prefixPart.size(),
                             StartKey::Designator);
        prefixFound = prefix.entityFound;
    }
    return call.entityFound || prefixFound;
}

bool AtSeaWithoutEntity(EntityTables &tables, const QString &written)
{
    return IsMaritimeMobile(written) && !tables.findLink(written);
}

bool QuickResolveEntities(EntityTables &tables, CallRecord &record, const QString &written,
                          const QString &callPart, QString &prefixPart)
{
    // Most calls have no "/": neither the sea nor the WPX rules of portable
    // calls apply to them.
    if (!written.contains(QLatin1Char('/')))
        return QuickResolve(tables, record, written, callPart, prefixPart, true);
    const QString designator = prefixPart;
    if (AtSeaWithoutEntity(tables, written)) {
        // At sea: no entity, no zones; the home call's prefix for WPX.
        ClearEntity(CallEntitySlots(record));
        ClearEntity(PrefixEntitySlots(record));
        prefixPart.clear();
        record.DigitPrefix = WpxPrefix(written);
        Assign(record.PrefixWPX, record.DigitPrefix);
        return true;
    }
    const bool notFound = QuickResolve(tables, record, written, callPart, prefixPart, true);
    if (const QString wpx = WpxPrefix(written, designator); !wpx.isEmpty())
        Assign(record.PrefixWPX, wpx);
    return notFound;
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

namespace {

// The common forms read by hand: the ISO forms every stored time takes
// ("2015-01-01T01:38:11Z", "2015-01-01 01:38:11"), "yyyyMMdd" or "M/d/yyyy"
// then nothing or " H:mm[:ss]". Parsing through QDateTime would ask the
// local time zone for every date (a file look-up each time).
bool ReadCommonEntityDate(QStringView t, qint64 *seconds)
{
    if (t.size() >= 10 && t[4] == QLatin1Char('-')) {
        const std::optional<platform::JulianSeconds> iso = platform::ReadIsoDateTime(t);
        if (iso)
            *seconds = *iso;
        return iso.has_value();
    }
    qsizetype i = 0;
    const auto number = [&t, &i](qsizetype least, qsizetype most, int *value) {
        qsizetype n = 0;
        *value = 0;
        while (n < most && i < t.size() && t[i].isDigit() && t[i].unicode() < 128) {
            *value = *value * 10 + (t[i].unicode() - '0');
            ++i;
            ++n;
        }
        return n >= least;
    };
    const auto take = [&t, &i](char c) {
        if (i < t.size() && t[i] == QLatin1Char(c)) {
            ++i;
            return true;
        }
        return false;
    };
    int y = 0, m = 0, d = 0;
    if (t.size() >= 8 && t.indexOf(QLatin1Char('/')) < 0) {
        if (!number(4, 4, &y) || !number(2, 2, &m) || !number(2, 2, &d))
            return false;
    } else {
        if (!number(1, 2, &m) || !take('/') || !number(1, 2, &d) || !take('/') || !number(4, 4, &y))
            return false;
    }
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    int h = 0, min = 0, sec = 0;
    if (i < t.size()) {
        if (!take(' ') && !take('T'))
            return false;
        if (!number(1, 2, &h) || !take(':') || !number(2, 2, &min))
            return false;
        if (take(':') && !number(2, 2, &sec))
            return false;
        if (i != t.size() || h > 23 || min > 59 || sec > 59)
            return false;
    }
    *seconds = date.toJulianDay() * 86400 + h * 3600 + min * 60 + sec;
    return true;
}

} // namespace

bool ReadEntityDate(const QString &text, qint64 *seconds)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (ReadCommonEntityDate(t, seconds))
        return true;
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
    return DigitPrefixView(callPart).toString();
}

namespace {

bool HasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), IsDigit);
}

// What follows a call and names no place: maritime, aeronautical and
// portable marks, low power, lighthouses, a letter ("/P", "/C", "/R") or a
// word ("/EXPO", "/NAVY").
bool NamesNoPlace(const QString &part)
{
    if (part.size() == 1 && !IsDigit(part.at(0)))
        return true;
    for (const char *mark : {"MM", "AM", "QRP", "QRPP", "LH"})
        if (part == QLatin1String(mark))
            return true;
    return part.size() >= 3 && !HasDigit(part);
}

} // namespace

QString WpxPrefix(const QString &written, const QString &designator)
{
    if (!written.contains(QLatin1Char('/')))
        return {};
    const QStringList all = written.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QStringList parts;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (i == 0 || !NamesNoPlace(all[i]))
            parts << all[i];
    if (parts.isEmpty())
        return {};
    // The call is the longest part; of two as long, the one the parser did
    // not take for the designator.
    qsizetype home = 0;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts[i].size() > parts[home].size() ||
            (parts[i].size() == parts[home].size() && parts[home] == designator))
            home = i;
    const QString own = DigitPrefixOf(parts[home]);
    if (parts.size() == 1)
        return own;
    const QString &place = parts[home == 0 ? 1 : 0];
    const bool number = std::all_of(place.begin(), place.end(), IsDigit);
    if (number) {
        // "W3AKD/1": the call's own prefix in the numbered area.
        QString letters = own;
        while (!letters.isEmpty() && IsDigit(letters.back()))
            letters.chop(1);
        return letters.isEmpty() ? QString() : letters + place;
    }
    if (!HasDigit(place))
        return place + QLatin1Char('0'); // "PA/N8BJQ" counts as PA0
    const QString cut = DigitPrefixOf(place);
    return cut.isEmpty() ? place : cut;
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
