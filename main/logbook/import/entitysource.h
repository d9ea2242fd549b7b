#pragma once

#include <QDate>
#include <QString>

namespace velorin {

// What the record completion asks the callsign control and the band plan:
// entity, zones and prefix of a call, and the dates an entity was valid.
class ImportEntitySource
{
public:
    virtual ~ImportEntitySource() = default;

    virtual void clearQuickCheck() {}
    virtual bool isAmbiguousPrefix(const QString &call) = 0;
    // The entity id valid for the call on that date ("yyyy-MM-dd HH:mm:ss"); 0: none.
    virtual qint16 entityId(const QString &call, const QString &dateTime) = 0;
    virtual QString continentFromId(qint16 id) = 0;
    virtual QString countryFromId(qint16 id) = 0;
    // The entity of a DXCC number, as a file may name it.
    virtual QString continentFromDxcc(qint16 dxcc) = 0;
    virtual QString countryFromDxcc(qint16 dxcc) = 0;
    virtual qint16 dxccNumber(const QString &call) = 0;
    virtual QString prefixWpx(const QString &call) = 0;
    virtual QString cqZoneFromState(const QString &state) = 0;
    virtual QString cqZone(const QString &call) = 0;
    virtual QString ituZoneFromState(const QString &state) = 0;
    virtual QString ituZone(const QString &call) = 0;
    // The band name of a frequency in 10 Hz units.
    virtual QString bandFromFrequency(qint32 frequency) = 0;
    // The dates of the entity's first prefixes row; false when there is none.
    virtual bool entityDates(qint16 dxcc, QDate *begin, QDate *end) = 0;
};

} // namespace velorin
