#pragma once

#include <QString>
#include <QVariant>

namespace velorin::calldata {

// First row of `plink` for a key.
struct PrefixLink
{
    qint16 entityId = 0;
    bool inactive = false; // "!" in `inactive`
};

// First row of `plinkold` for a key.
struct RetiredLink
{
    qint16 entityId = 0;
    QString before; // a four-digit year
};

// A row of `prefixes`; a null QVariant is a Null column.
struct EntityRow
{
    qint16 id = 0;
    QVariant masterPrefix, dxcc, country, latitude, longitude, timeOffset;
    QVariant cqZone, ituZone, continent, abbreviation, beginDate, endDate;
};

// Equality look-ups on the three entity tables. Returned pointers stay valid
// until the next look-up of another kind or the next refresh.
class EntityTables
{
public:
    virtual ~EntityTables() = default;
    virtual const PrefixLink *findLink(const QString &key) = 0;
    virtual const EntityRow *findEntity(qint16 id) = 0;
    virtual const RetiredLink *findRetiredLink(const QString &key) = 0;
};

} // namespace velorin::calldata
