#pragma once

#include <QString>

namespace velorin::calldata {

class EntityTables;
struct CallRecord;

// Which of the two copy rules a search follows: the full resolution after a
// callbook lookup, or the quick resolution of spots and typed calls.
enum class CopyRules { Full, Quick };

// Whether the start key of a search is the whole call (or a compound of it),
// which may take a row marked for that exact text only, or a designator
// ("DL", "W7"), which reads prefix rows only.
enum class StartKey { WholeCall, Designator };

// Longest-leading-part search of `plink` from `startKey` with at most `tries`
// look-ups; copies the entity record into the call set (`callSet`) or the
// prefix set. A row marked inactive answers only the start key itself, and
// only when it is the whole call; a shortened key answers its first unmarked
// row. `matchedLength` is the length of the leading part of the start key
// whose link was taken (0 when none).
struct SearchOutcome
{
    bool linkTaken = false;
    bool entityFound = false;
    qsizetype matchedLength = 0;
};
SearchOutcome ShorteningSearch(EntityTables &tables, CallRecord &record, bool callSet,
                               CopyRules rules, const QString &startKey, qsizetype tries,
                               StartKey kind = StartKey::WholeCall);

// Full resolution (after a callbook lookup). True when either search found an
// entity record. `prefixPart` may be rewritten.
bool ResolveEntities(EntityTables &tables, CallRecord &record, const QString &callPart,
                     QString &prefixPart);

// Quick resolution of a parsed call; `written` is the call as written (upper
// case, "/" for "\\"), whose whole-call key wins over every prefix rule. A
// designator that leads to no key falls back to the call's own prefix. True
// when neither search found an entity record. `prefixPart` may be rewritten.
bool QuickResolveEntities(EntityTables &tables, CallRecord &record, const QString &written,
                          const QString &callPart, QString &prefixPart);

// A call at sea ("/MM") counts for no entity and no zone, unless the table
// lists the whole call, "/MM" and all, with an entity of its own.
// `written` as for QuickResolveEntities.
bool AtSeaWithoutEntity(EntityTables &tables, const QString &written);

// Presets, full resolution and filling of the callbook fields left empty.
// 0 when an entity was found, 1 when none was.
int FillFromPrefixData(EntityTables &tables, CallRecord &record, const QString &callPart,
                       QString &prefixPart);

// The entity a call belonged to on the QSO date: a retired link of
// `retiredKey` before its year, 0 outside the entity's dates, else
// `PrefixEntityID`.
qint16 LookupPrefixLinkByDate(EntityTables &tables, const CallRecord &record,
                              const QString &retiredKey, const QString &qsoDate);

// The WPX prefix of a call part: cut after its last digit; empty when the
// call part has two characters or fewer, or no digit.
QString DigitPrefixOf(const QString &callPart);

// The WPX prefix of a call written with "/" (upper case, "/" for "\\"): a
// designator before or after the call is the prefix ("EA8/DL4FO/P" EA8,
// "K1ABC/KH6" KH6, "PA/N8BJQ" PA0), a number after it replaces the call's
// own ("W3AKD/1" W1); suffixes that name no place ("/P", "/M", "/MM", "/QRP",
// "/LH", a single letter, a word without digits) leave the call's own.
// `designator` is the parser's choice between two parts of equal length.
// Empty for a call without "/", or without a digit to go by.
QString WpxPrefix(const QString &written, const QString &designator = {});

// Number of candidate entities of an ambiguous prefix part, 0 when the prefix
// leaves the entity open to no choice.
qint16 AmbiguousPrefixCount(const QString &prefixPart, const QString &callsign);

// Reads "10/10/2010", "2010-10-10", "20101010" (optionally with a time) as
// seconds since the epoch of the Julian day count; false when unreadable.
bool ReadEntityDate(const QString &text, qint64 *seconds);

} // namespace velorin::calldata
