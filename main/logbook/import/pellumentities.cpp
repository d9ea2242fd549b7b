/*
 * Answers the import's questions about calls, entities and zones by passing them to a
 * PellumControl, and entity dates from the band plan's prefixes table. Without a control those
 * lookups answer 0, false or an empty string, while bandFromFrequency and entityDates do not need
 * one. Entity dates are read once per DXCC number and then served from m_dates.
 */
#include "main/logbook/import/pellumentities.h"

#include "calldata/entity/prefixresolver.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/core/frequency.h"
#include "main/logbook/dbconnection.h"

#include <QSqlQuery>
#include <QVariant>

namespace velorin {

namespace {

// Read as the call's entity of a date is: a form only one of them knew would
// let a contact before its entity began take the entity's number.
QDate EntityDate(const QString &text)
{
    qint64 seconds = 0;
    // Text of three characters or fewer, and text the reader refuses, give a null date.
    if (text.trimmed().size() <= 3 || !calldata::ReadEntityDate(text, &seconds))
        return {};
    // The seconds count from Julian day 0, so dividing by 86400 gives the day number: 212572080000
    // / 86400 = 2460325, which is 15 January 2024. The time of day is dropped.
    return QDate::fromJulianDay(seconds / 86400);
}

} // namespace

PellumEntitySource::PellumEntitySource(calldata::PellumControl *pellum, QString bandPlanPath)
    : m_pellum(pellum), m_bandPlan(std::move(bandPlanPath))
{}

void PellumEntitySource::clearQuickCheck()
{
    if (m_pellum)
        m_pellum->ClearQuickCheckCall();
}

bool PellumEntitySource::isAmbiguousPrefix(const QString &call)
{
    return m_pellum && m_pellum->GetIsAmbiguousPrefix(call) > 0;
}

qint16 PellumEntitySource::entityId(const QString &call, const QString &dateTime)
{
    return m_pellum ? m_pellum->GetQuickStatus(call, dateTime) : 0;
}

QString PellumEntitySource::continentFromId(qint16 id)
{
    return m_pellum ? m_pellum->GetContinentFromID(id) : QString();
}

QString PellumEntitySource::countryFromId(qint16 id)
{
    return m_pellum ? m_pellum->GetCountryFromID(id) : QString();
}

QString PellumEntitySource::continentFromDxcc(qint16 dxcc)
{
    return m_pellum ? m_pellum->GetContinentFromDXCC(dxcc) : QString();
}

QString PellumEntitySource::countryFromDxcc(qint16 dxcc)
{
    return m_pellum ? m_pellum->GetCountryFromDXCC(dxcc) : QString();
}

qint16 PellumEntitySource::dxccNumber(const QString &call)
{
    // toInt gives 0 for text that is no number, the same answer as having no control.
    return m_pellum ? qint16(m_pellum->GetQuickPrefixDXCCNumber(call).toInt()) : 0;
}

QString PellumEntitySource::prefixWpx(const QString &call)
{
    return m_pellum ? m_pellum->GetPrefixWPX(call).toString() : QString();
}

QString PellumEntitySource::cqZoneFromState(const QString &state)
{
    return m_pellum ? m_pellum->GetCQZoneFromST(state) : QString();
}

QString PellumEntitySource::cqZone(const QString &call)
{
    return m_pellum ? m_pellum->GetQuickPrefixCQZone(call) : QString();
}

QString PellumEntitySource::ituZoneFromState(const QString &state)
{
    return m_pellum ? m_pellum->GetITUZoneFromST(state) : QString();
}

QString PellumEntitySource::ituZone(const QString &call)
{
    return m_pellum ? m_pellum->GetQuickPrefixITUZone(call) : QString();
}

QString PellumEntitySource::bandFromFrequency(qint32 frequency)
{
    return BandFromFrequency(frequency).band;
}

bool PellumEntitySource::entityDates(qint16 dxcc, QDate *begin, QDate *end)
{
    auto it = m_dates.constFind(dxcc);
    if (it == m_dates.cend()) {
        // A number without a row is remembered too, with null dates, so it costs one query and not
        // one per record.
        Dates d;
        d.found = ReadFirstRow(
            m_bandPlan,
            QStringLiteral(
                "SELECT Begin_Date, End_Date FROM prefixes WHERE DXCC = ? ORDER BY ID LIMIT 1"),
            {dxcc}, [&](const QSqlQuery &q) {
                d.begin = EntityDate(q.value(0).toString());
                d.end = EntityDate(q.value(1).toString());
            });
        it = m_dates.insert(dxcc, d);
    }
    *begin = it->begin;
    *end = it->end;
    // The result can be true while a date is null, when the row's text holds no readable date.
    return it->found;
}

} // namespace velorin
