/*
 * Answers questions about a callsign by upper-casing it, trying a hash and going to the callsign
 * control or the LoTW database on a miss. beginBatch() must run before each batch: it empties
 * those hashes and reads the home location that bearings and distances start from. Callbook
 * answers from the web take another path: they arrive by callback, live in a hash that outlasts
 * batches and are passed on to the listener.
 */
#include "main/spots/spotlookups.h"

#include "calldata/entity/geometry.h"
#include "calldata/lookup/pellumcontrol.h"
#include "main/spots/callbookplace.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace velorin::spots {

// `pellum` and `showBiography` are held as references and must outlive this object. Without a
// `home` function the location stays 0, 0.
PellumSpotLookups::PellumSpotLookups(calldata::PellumControl &pellum,
                                     std::function<Location()> home, const QString &lotwUsersPath,
                                     const bool &showBiography)
    : m_pellum(pellum), m_homeNow(std::move(home)), m_showBiography(showBiography)
{
    if (m_homeNow)
        m_home = m_homeNow();
    // When the file is missing, m_lotwConnection stays empty, and that is the sign by which
    // isLotwUser() and the destructor know there is nothing to query or close.
    if (!lotwUsersPath.isEmpty() && QFileInfo::exists(lotwUsersPath)) {
        m_lotwConnection = QStringLiteral("spots-lotw-") + QUuid::createUuid().toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_lotwConnection);
        db.setDatabaseName(lotwUsersPath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
    }
}

PellumSpotLookups::~PellumSpotLookups()
{
    if (!m_lotwConnection.isEmpty()) {
        QSqlDatabase::database(m_lotwConnection, false).close();
        QSqlDatabase::removeDatabase(m_lotwConnection);
    }
}

void PellumSpotLookups::beginBatch()
{
    if (m_homeNow)
        m_home = m_homeNow();
    // m_stations and m_asked are left alone, because a web answer can arrive several batches after
    // its question.
    m_entities.clear();
    m_continents.clear();
    m_prefixes.clear();
    m_lotw.clear();
}

SpotLookups::Entity PellumSpotLookups::entity(const QString &call)
{
    const QString dx = call.toUpper();
    if (auto it = m_entities.constFind(dx); it != m_entities.constEnd())
        return *it;
    m_pellum.ClearQuickCheckCall();
    Entity e;
    e.country = m_pellum.GetQuickPrefixCountry(dx);
    e.dxccNumber = m_pellum.GetQuickPrefixDXCCNumber(dx).toInt();
    e.continent = m_pellum.GetQuickPrefixContinent(dx);
    e.latitude = m_pellum.GetQuickPrefixLatitude(dx).toDouble();
    e.longitude = m_pellum.GetQuickPrefixLongitude(dx).toDouble();
    e.cqZone = m_pellum.GetQuickPrefixCQZone(dx);
    m_entities.insert(dx, e);
    return e;
}

QString PellumSpotLookups::continent(const QString &call)
{
    const QString key = call.toUpper();
    if (auto it = m_continents.constFind(key); it != m_continents.constEnd())
        return *it;
    m_pellum.ClearQuickCheckCall();
    const QString c = m_pellum.GetQuickPrefixContinent(key);
    m_continents.insert(key, c);
    return c;
}

QString PellumSpotLookups::wpxPrefix(const QString &call)
{
    const QString key = call.toUpper();
    if (auto it = m_prefixes.constFind(key); it != m_prefixes.constEnd())
        return *it;
    const QString p = m_pellum.GetPrefixWPX(key).toString();
    m_prefixes.insert(key, p);
    return p;
}

// A missing database or a failed query counts as "no", and that answer too is cached until the
// next batch.
bool PellumSpotLookups::isLotwUser(const QString &call)
{
    const QString key = call.toUpper();
    if (auto it = m_lotw.constFind(key); it != m_lotw.constEnd())
        return *it;
    bool user = false;
    if (!m_lotwConnection.isEmpty()) {
        QSqlQuery q(QSqlDatabase::database(m_lotwConnection, false));
        q.prepare(QStringLiteral("SELECT 1 FROM LoTW WHERE call = ? COLLATE NOCASE LIMIT 1"));
        q.addBindValue(key);
        user = q.exec() && q.next();
    }
    m_lotw.insert(key, user);
    return user;
}

int PellumSpotLookups::bearingFromHome(double latitude, double longitude)
{
    return qRound(
        m_pellum.GetBearingFromLatLon(m_home.latitude, m_home.longitude, latitude, longitude)
            .toDouble());
}

SpotLookups::Station PellumSpotLookups::callbook(const QString &call)
{
    const QString key = call.toUpper();
    if (const auto it = m_stations.constFind(key); it != m_stations.cend())
        return *it;
    if (!m_pellum.AnswersAtOnce(key)) {
        // While an answer is out, further spots of the call do not ask again; they get the empty
        // station below.
        if (!m_asked.contains(key)) {
            m_asked.insert(key);
            const std::weak_ptr<bool> alive = m_alive;
            m_pellum.LookupLater(key, !m_showBiography, [this, alive, key] {
                // The callback can run after this object is gone. m_alive dies with the object, so
                // the test must come before any member is touched.
                if (alive.expired())
                    return;
                m_asked.remove(key);
                // A long run of new calls keeps only the recent answers.
                if (m_stations.size() >= 5000)
                    m_stations.clear();
                const Station station = heldStation(key);
                m_stations.insert(key, station);
                // Told last, when the answer is already in m_stations, so a listener that asks
                // callbook() again gets it.
                answeredLate(key, station);
            });
        }
        return {};
    }
    return heldStation(key);
}

SpotLookups::Station PellumSpotLookups::heldStation(const QString &key)
{
    m_pellum.GetFullName(key); // makes the control look the call up
    Station s;
    ReadCallbookPlace(m_pellum, key, s);
    return s;
}

double PellumSpotLookups::distanceFromHome(double latitude, double longitude)
{
    return calldata::GreatCircleDistance(m_home.latitude, m_home.longitude, latitude, longitude);
}

} // namespace velorin::spots
