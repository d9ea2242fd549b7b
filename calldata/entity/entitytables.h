#pragma once

#include <QString>
#include <algorithm>
#include <limits>
#include <optional>

namespace velorin::calldata {

// The rows of `plink` for a key: the first row, and the first row without
// the inactive mark. A marked row ("!", a whole call or a special call)
// answers only the key itself; a key reached by shortening a longer text
// answers its first unmarked row, so a whole call and a prefix of the same
// text can both be kept.
struct PrefixLink
{
    qint16 entityId = 0;
    bool inactive = false; // "!" in `inactive` of the first row
    std::optional<qint16> activeEntityId;
};

// First row of `plinkold` for a key.
struct RetiredLink
{
    qint16 entityId = 0;
    QString before; // a four-digit year
};

// A row of `prefixes` with its columns as text; an empty optional is a Null
// column. Numbers keep the text of the stored number ("37.6", "-5").
struct EntityRow
{
    qint16 id = 0;
    std::optional<QString> masterPrefix, country, latitude, longitude, timeOffset;
    std::optional<QString> cqZone, ituZone, continent, abbreviation, beginDate, endDate;
    std::optional<int> dxcc;
};

// A stored DXCC number as every contact holds it, in 16 bits; none beyond
// them (the entity editor stores what is typed), where a cast would name
// another entity (65827 the USA).
inline std::optional<qint16> SixteenBitDxcc(std::optional<int> stored)
{
    if (!stored || *stored < std::numeric_limits<qint16>::min() ||
        *stored > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(*stored);
}

// Equality look-ups on the three entity tables. Returned pointers stay valid
// until the next look-up of another kind or the next refresh.
class EntityTables
{
public:
    virtual ~EntityTables() = default;
    virtual const PrefixLink *findLink(QStringView key) = 0;
    // The longest leading part of `start` of `minLength` to `maxLength`
    // characters that is a key, its length in `length`; nullptr when none is.
    virtual const PrefixLink *findLongestLink(QStringView start, qsizetype minLength,
                                              qsizetype maxLength, qsizetype &length)
    {
        for (length = std::min(maxLength, start.size()); length >= minLength && length > 0;
             --length)
            if (const PrefixLink *link = findLink(start.left(length)))
                return link;
        return nullptr;
    }
    // No key of plink is longer: a search skips the leading parts above it.
    virtual qsizetype longestLinkKey() { return std::numeric_limits<qsizetype>::max(); }
    virtual const EntityRow *findEntity(qint16 id) = 0;
    virtual const RetiredLink *findRetiredLink(const QString &key) = 0;
};

} // namespace velorin::calldata
