/*
 * Declares the import's entity source, which forwards to a callsign control and caches entity
 * dates.
 */
#pragma once

#include "main/logbook/import/entitysource.h"

#include <QHash>
#include <QPair>

namespace velorin::calldata {
class PellumControl;
}

namespace velorin {

// The record completion's questions answered by the callsign control, and
// the entities' dates by the band plan's prefixes table.
class PellumEntitySource : public ImportEntitySource
{
public:
    // The control is used through a plain pointer and is not owned; null is allowed and makes its
    // lookups answer empty or 0.
    PellumEntitySource(calldata::PellumControl *pellum, QString bandPlanPath);

    void clearQuickCheck() override;
    bool isAmbiguousPrefix(const QString &call) override;
    qint16 entityId(const QString &call, const QString &dateTime) override;
    QString continentFromId(qint16 id) override;
    QString countryFromId(qint16 id) override;
    QString continentFromDxcc(qint16 dxcc) override;
    QString countryFromDxcc(qint16 dxcc) override;
    qint16 dxccNumber(const QString &call) override;
    QString prefixWpx(const QString &call) override;
    QString cqZoneFromState(const QString &state) override;
    QString cqZone(const QString &call) override;
    QString ituZoneFromState(const QString &state) override;
    QString ituZone(const QString &call) override;
    QString bandFromFrequency(qint32 frequency) override;
    bool entityDates(qint16 dxcc, QDate *begin, QDate *end) override;

private:
    calldata::PellumControl *m_pellum;
    QString m_bandPlan;
    // One cached answer: `found` tells whether the table had a row, and a date stays null when it
    // could not be read.
    struct Dates
    {
        bool found = false;
        QDate begin, end;
    };
    // Keyed by DXCC number, filled on first use and never cleared, so a changed table shows only
    // in a new object.
    QHash<qint16, Dates> m_dates;
};

} // namespace velorin
