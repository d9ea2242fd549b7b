/*
 * Turns incoming spots into rows of the spots table, a whole batch in one write transaction.
 * store() opens the file when needed, takes the lock, refreshes the look-ups and hands over to
 * storeIn(), which thins a web batch through stage() and then calls writeRow() spot by spot.
 * writeRow() settles duplicates by key and time, counts the spotter, works out the distance and
 * inserts the row. The outcome object travels along and carries the counts and the last step
 * reached, also out of a failure. Callbook answers that come later are written in by fillStation()
 * in a transaction of its own.
 */
#include "main/spots/spotstore.h"

#include <optional>

#include "main/spots/spotterdata.h"

#include "main/core/conversions.h"
#include "main/core/sqlitestatement.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/spotfields.h"
#include "main/spots/spotlookups.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <optional>

namespace velorin::spots {

// Names and values come from the same pairs in the same order, so placeholder n belongs to name n.
// No transaction is begun here.
bool InsertSpotRow(QSqlDatabase db, std::span<const SpotColumn> columns, QString *error)
{
    QStringList names;
    for (const SpotColumn &c : columns)
        names << QuoteIdentifier(QLatin1String(c.first));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO spots (%1) VALUES (%2)")
                  .arg(names.join(QStringLiteral(", ")),
                       QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))));
    for (const SpotColumn &c : columns)
        q.addBindValue(c.second);
    if (q.exec())
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

namespace {

// The order is a contract with the value list in writeRow(), which binds by position: a column
// added, dropped or moved here needs the same change there, or values land in the wrong columns.
// kStageColumns and stage() are tied in the same way.
const char *const kSpotColumns[] = {
    "dx",       "zone",       "prefix",   "dxcc",       "dxccnumber", "continent",   "frequency",
    "freqstr",  "from",       "note",     "webtime",    "webdate",    "source",      "datehere",
    "longtime", "longdate",   "latitude", "longitude",  "lotwok",     "dxgrid",      "dxbearing",
    "index",    "band",       "mode",     "Foldername", "dow",        "spottercont", "county",
    "state",    "dxdistance", "priority", "IOTA",       "tested",     "keep"};

const char *const kStageColumns[] = {
    "dx",      "dxcc",       "dxccnumber", "continent", "latitude", "longitude",
    "lotwok",  "frequency",  "mode",       "from",      "note",     "webtime",
    "webdate", "source",     "datehere",   "longtime",  "longdate", "index",
    "band",    "FolderName", "dow",        "IOTA"};

template <size_t N> QString InsertSql(const QString &table, const char *const (&columns)[N])
{
    QStringList names;
    for (const char *c : columns)
        names << QuoteIdentifier(QLatin1String(c));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, names.join(QStringLiteral(", ")),
             QStringList(int(N), QStringLiteral("?")).join(QStringLiteral(", ")));
}

// The same three numbers stand in the county UPDATE of fillStation(); change them together, or
// late answers reach other rows than the first look-up serves.
bool IsUsEntity(int dxcc)
{
    return dxcc == 291 || dxcc == 6 || dxcc == 110;
}

QString OrBlank(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// The web list writes a missing IOTA reference as a single blank.
QString SpotIota(const IncomingSpot &spot)
{
    const QString iota = ExtractIotaReference(spot.note);
    return spot.origin == SpotOrigin::WebList ? OrBlank(iota) : iota;
}

} // namespace

// The three SqliteStatement members get their SQL in this constructor; the QSqlQuery members are
// merely tied to the database here and get theirs in prepare(). If a key has several rows, the
// seek takes the one with the lowest id.
struct SpotStore::Statements
{
    explicit Statements(const QSqlDatabase &db)
        : seek(db, QStringLiteral(
                       "SELECT id, longtime FROM spots WHERE \"index\" = ? ORDER BY id LIMIT 1")),
          remove(db, QStringLiteral("DELETE FROM spots WHERE id = ?")),
          insert(db, InsertSql(QStringLiteral("spots"), kSpotColumns)), stageClear(db),
          stageInsert(db), spotterSeek(db), spotterCount(db), spotterCountWeb(db), spotterInsert(db)
    {}
    // A burst's every line runs these: straight on the SQLite handle.
    SqliteStatement seek, remove, insert;
    QSqlQuery stageClear, stageInsert;
    QSqlQuery spotterSeek, spotterCount, spotterCountWeb, spotterInsert;
};

SpotStore::SpotStore(const QString &spotListPath, const QString &spotterDistancePath,
                     StoredBandPlan *bandPlan)
    : m_spotListPath(spotListPath), m_spotterPath(spotterDistancePath), m_bandPlan(bandPlan)
{}

SpotStore::~SpotStore()
{
    // The statements go first: SQLite does not fully close a connection that still has prepared
    // statements, and Qt warns when a connection is removed while queries use it.
    m_q.reset();
    if (!m_connection.isEmpty()) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool SpotStore::isOpen() const
{
    return m_open;
}

QSqlDatabase SpotStore::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

bool SpotStore::open(QString *error)
{
    if (m_open)
        return true;
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // SQLite would create a missing file as an empty database, so its absence is tested here and
    // reported as an error.
    if (m_spotListPath.isEmpty() || !QFileInfo::exists(m_spotListPath))
        return fail(QStringLiteral("the spot database is missing: ") + m_spotListPath);
    if (m_connection.isEmpty())
        m_connection = QStringLiteral("spots-store-") + QUuid::createUuid().toString();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_spotListPath);
    if (!db.open())
        return fail(db.lastError().text());
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    // A burst commits every few hundred lines: with a write-ahead log a
    // commit does not wait for the disk, and a crash still leaves the file
    // whole (only the last batches can be lost, never the file).
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    m_hasSpotters = false;
    // The spotter file is attached to the same connection as `sd`, so counts and spots share one
    // transaction and roll back together. It is optional: on failure the reason is traced and
    // spots are stored without it.
    if (!m_spotterPath.isEmpty()) {
        q.prepare(QStringLiteral("ATTACH DATABASE ? AS sd"));
        q.addBindValue(m_spotterPath);
        QString why;
        if (q.exec() && EnsureSpotterData(db, &why, QStringLiteral("sd")))
            m_hasSpotters = true;
        else
            TraceAlways(QStringLiteral("Spotter distances not kept: ") +
                        (why.isEmpty() ? q.lastError().text() : why));
    }
    // Runs after m_hasSpotters is settled, as prepare() skips the `sd` statements when it is
    // false. On failure the statements are released before the connection is closed.
    if (!prepare(error)) {
        m_q.reset();
        db.close();
        return false;
    }
    m_open = true;
    return true;
}

// Creating Statements sets up the direct statements, which are checked first; the table then pairs
// the other queries with their SQL. After a failure open() discards the half-prepared set.
bool SpotStore::prepare(QString *error)
{
    m_q = std::make_unique<Statements>(database());
    struct
    {
        QSqlQuery &q;
        QString sql;
        bool spotters;
    } const all[] = {
        {m_q->stageClear, QStringLiteral("DELETE FROM tempspot"), false},
        {m_q->stageInsert, InsertSql(QStringLiteral("tempspot"), kStageColumns), false},
        {m_q->spotterSeek,
         QStringLiteral("SELECT distance, lat, lon FROM sd.spotterdata WHERE call = ? LIMIT 1"),
         true},
        {m_q->spotterCount,
         QStringLiteral(
             "UPDATE sd.spotterdata SET scoreother = coalesce(scoreother, 0) + 1 WHERE call = ?"),
         true},
        {m_q->spotterCountWeb,
         QStringLiteral(
             "UPDATE sd.spotterdata SET scoreweb = coalesce(scoreweb, 0) + 1 WHERE call = ?"),
         true},
        {m_q->spotterInsert,
         QStringLiteral("INSERT INTO sd.spotterdata (call, scoreweb, scoreother, distance, lat, "
                        "lon, bearing, state, county) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         true},
    };
    for (const SqliteStatement *direct : {&m_q->seek, &m_q->remove, &m_q->insert}) {
        if (!direct->isValid()) {
            if (error)
                *error = direct->error();
            return false;
        }
    }
    for (const auto &s : all) {
        if (s.spotters && !m_hasSpotters)
            continue;
        if (!s.q.prepare(s.sql)) {
            if (error)
                *error = s.q.lastError().text();
            return false;
        }
    }
    return true;
}

// All or nothing: a failure at any spot or at the commit undoes the whole batch. `progress` tells
// the last step begun, from 2 on entry to 18 at the commit, and is left standing on failure.
StoreOutcome SpotStore::store(const QList<IncomingSpot> &spots, SpotLookups &lookups,
                              const SpotStoreOptions &options)
{
    StoreOutcome outcome;
    outcome.progress = 2;
    QString error;
    if (!open(&error)) {
        outcome.ok = false;
        outcome.error = error;
        return outcome;
    }
    QSqlDatabase db = database();
    // The write lock from the start: a rule pass that commits while this
    // batch reads would otherwise make its first insert fail.
    if (!BeginWriteTransaction(db, &outcome.error)) {
        outcome.ok = false;
        return outcome;
    }
    // Done before the first spot, so that home and caches are fresh for this batch; the one time
    // stamp below goes into each staged and stored row.
    lookups.beginBatch();
    m_storedAt = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    outcome = storeIn(spots, lookups, options);
    if (outcome.ok) {
        outcome.progress = 18;
        if (!db.commit()) {
            outcome.ok = false;
            outcome.error = db.lastError().text();
        }
    }
    if (!outcome.ok) {
        // The batch is taken back, so its counts return to 0; error, progress and failedSpot are
        // kept for the caller.
        db.rollback();
        outcome.stored = outcome.replaced = outcome.dropped = 0;
    }
    return outcome;
}

bool SpotStore::emptyStage(QString *error)
{
    if (!open(error))
        return false;
    if (m_q->stageClear.exec())
        return true;
    if (error)
        *error = m_q->stageClear.lastError().text();
    return false;
}

// A batch is taken as web or cluster by its first spot alone, so callers must not mix the two; an
// empty list runs as cluster and stores nothing. failedSpot is kept up in the cluster loop, where
// an index still fits the caller's list, unlike after staging.
StoreOutcome SpotStore::storeIn(const QList<IncomingSpot> &spots, SpotLookups &lookups,
                                const SpotStoreOptions &options)
{
    StoreOutcome outcome;
    outcome.progress = 2;
    const bool web = !spots.isEmpty() && spots.first().origin != SpotOrigin::ClusterLine;
    QList<IncomingSpot> staged;
    if (web) {
        outcome.progress = 9;
        if (!stage(spots, staged, &outcome.error)) {
            outcome.ok = false;
            return outcome;
        }
        outcome.progress = 12;
        // Spots merged away by staging count as dropped: 10 spots with 7 staged give 3. writeRow()
        // adds those that are no newer than the stored row.
        outcome.dropped = int(spots.size() - staged.size());
        for (auto it = staged.crbegin(); it != staged.crend(); ++it)
            if (!writeRow(*it, lookups, options, outcome))
                return outcome;
        return outcome;
    }
    for (qsizetype i = 0; i < spots.size(); ++i) {
        // Set before the row is written, so that an early return leaves the index of the failing
        // spot; the -1 after the loop means none failed.
        outcome.failedSpot = int(i);
        outcome.progress = 12; // each line's row is begun on its own
        if (!writeRow(spots.at(i), lookups, options, outcome))
            return outcome;
    }
    outcome.failedSpot = -1;
    return outcome;
}

bool SpotStore::stage(const QList<IncomingSpot> &spots, QList<IncomingSpot> &staged, QString *error)
{
    // One staged spot per key, in the order of its first staging.
    QHash<QString, qsizetype> byKey;
    for (const IncomingSpot &spot : spots) {
        // A spot without a key matches nothing and is staged each time. The hash holds positions
        // in `staged` rather than pointers, which growth of the list could invalidate.
        const auto found = spot.key.isEmpty() ? byKey.constEnd() : byKey.constFind(spot.key);
        if (found == byKey.constEnd()) {
            if (!spot.key.isEmpty())
                byKey.insert(spot.key, staged.size());
            staged.append(spot);
        } else if (spot.longTime > staged.at(*found).longTime) {
            // The newer spot takes the older one's place in the order; equal times keep the first.
            // For one key with times 100, 120, 110 the 120 remains, in the slot of the 100.
            staged[*found] = spot;
        }
    }
    if (!m_q->stageClear.exec()) {
        *error = m_q->stageClear.lastError().text();
        return false;
    }
    const QString &now = m_storedAt;
    QSqlQuery &q = m_q->stageInsert;
    for (const IncomingSpot &s : staged) {
        const QVariantList values = {s.dxCall,
                                     QVariant(),
                                     QVariant(),
                                     QVariant(),
                                     QVariant(),
                                     QVariant(),
                                     QVariant(),
                                     s.frequency,
                                     QVariant(),
                                     s.spotter,
                                     s.note,
                                     s.timeText,
                                     s.dateText,
                                     s.source,
                                     now,
                                     s.longTime,
                                     s.longDate,
                                     s.key,
                                     BandNumber(s.frequency),
                                     QStringLiteral("Inbox"),
                                     s.weekday,
                                     SpotIota(s)};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Returns true also for a spot dropped as not newer. False means that `outcome` holds an error and
// the batch must be rolled back, since the old row may already be deleted.
bool SpotStore::writeRow(const IncomingSpot &spot, SpotLookups &lookups,
                         const SpotStoreOptions &options, StoreOutcome &outcome)
{
    auto failed = [&outcome](const SqliteStatement &q) {
        outcome.ok = false;
        outcome.error = q.error();
        return false;
    };
    if (!spot.key.isEmpty()) {
        SqliteStatement &seek = m_q->seek;
        seek.bind(0, spot.key.trimmed());
        const bool found = seek.next();
        if (!found && !seek.error().isEmpty())
            return failed(seek);
        if (found) {
            const qint64 id = seek.integer(0);
            const double stored = seek.value(1).toDouble();
            // Id and time are read before the reset, which gives up the row; the reset comes
            // before the DELETE so that this read of the table is not left open.
            seek.reset();
            // An equal time counts as the same spot: with 1000 stored, 1000 is dropped and 1001
            // replaces the row.
            if (spot.longTime <= stored) {
                ++outcome.dropped;
                return true;
            }
            m_q->remove.bindInteger(0, id);
            if (!m_q->remove.exec())
                return failed(m_q->remove);
            ++outcome.replaced;
        }
        seek.reset();
    }
    outcome.progress = 13;

    const bool cluster = spot.origin == SpotOrigin::ClusterLine;
    const SpotLookups::Entity entity = lookups.entity(spot.dxCall);
    const QString spotterBase = SpotterBase(spot.spotter).remove(QLatin1Char(' '));
    QString from = cluster ? SpotterBase(spot.spotter) : spot.spotter.trimmed();

    outcome.progress = 14;
    QString county;
    QString state;
    // For a call whose web answer is still out the look-up gives empty texts; the row is stored
    // with them, and empty texts are what fillStation() later looks for.
    if (options.countyLookup && IsUsEntity(entity.dxccNumber)) {
        const SpotLookups::Station st = lookups.callbook(spot.dxCall);
        county = st.county;
        state = st.state;
    }
    outcome.progress = 15;
    if (m_hasSpotters && (cluster || options.spotterAuto)) {
        QString error;
        if (!countSpotter(spot, lookups, options, &error)) {
            outcome.ok = false;
            outcome.error = error;
            return false;
        }
    }
    outcome.progress = 16;
    // Comes after countSpotter(), whose row for a new spotter it should find, and before the value
    // list is built, because it may put a mark on `from`.
    const double distance = spotterDistance(spot, lookups, options, from);
    outcome.progress = 17;

    QString mode = ModeFromNote(spot.note);
    if (mode.isEmpty())
        mode = m_bandPlan ? m_bandPlan->index().lookup(spot.frequency) : QStringLiteral("UNK");
    QString grid = GridFromNote(spot.note);
    if (spot.origin == SpotOrigin::WebList)
        grid = OrBlank(grid);
    const QString iota = SpotIota(spot);
    const QVariantList values = {
        spot.dxCall,
        entity.cqZone,
        lookups.wpxPrefix(spot.dxCall),
        entity.country,
        entity.dxccNumber,
        entity.continent,
        spot.frequency,
        FormatFrequency(spot.frequency, options.frequencyFormat),
        from,
        spot.note,
        spot.timeText,
        ToProperCase(spot.dateText),
        spot.source,
        m_storedAt,
        spot.longTime,
        spot.longDate,
        entity.latitude,
        entity.longitude,
        lookups.isLotwUser(spot.dxCall) ? QStringLiteral("Y") : QStringLiteral("N"),
        grid,
        lookups.bearingFromHome(entity.latitude, entity.longitude),
        spot.key.trimmed(),
        BandNumber(spot.frequency),
        mode,
        QStringLiteral("Inbox"),
        spot.weekday,
        lookups.continent(cluster ? spotterBase : spot.spotter),
        county,
        state,
        qRound(distance),
        0,
        iota,
        0,
        // Not sticky: the clean-up of old spots passes over an empty mark.
        0,
    };
    SqliteStatement &insert = m_q->insert;
    for (int i = 0; i < values.size(); ++i)
        insert.bind(i, values.at(i));
    if (!insert.exec())
        return failed(insert);
    ++outcome.stored;
    return true;
}

// Adds one to the spotter's web or other count, or inserts the spotter with 1 in that column and 0
// in the other. It runs in the batch's transaction, so a failed batch takes the counts back.
bool SpotStore::countSpotter(const IncomingSpot &spot, SpotLookups &lookups,
                             const SpotStoreOptions &options, QString *error)
{
    const QString call = SpotterBase(spot.spotter).remove(QLatin1Char(' '));
    const bool web = spot.origin != SpotOrigin::ClusterLine;
    QSqlQuery &seek = m_q->spotterSeek;
    seek.bindValue(0, call);
    if (!seek.exec()) {
        *error = seek.lastError().text();
        return false;
    }
    const bool known = seek.next();
    seek.finish();
    if (known) {
        QSqlQuery &count = web ? m_q->spotterCountWeb : m_q->spotterCount;
        count.bindValue(0, call);
        if (!count.exec()) {
            *error = count.lastError().text();
            return false;
        }
        return true;
    }
    SpotLookups::Station st;
    const bool lookUp = options.spotterAuto;
    // May come back empty while the web is asked: distance and coordinates are then 0, the very
    // pattern that fillStation() accepts for filling.
    if (lookUp)
        st = lookups.callbook(call);
    QSqlQuery &add = m_q->spotterInsert;
    // A spotter not yet located has distance 0: the dialog counts it as new.
    const QVariantList values = {call,
                                 web ? 1 : 0,
                                 web ? 0 : 1,
                                 lookUp ? QVariant(st.distance) : QVariant(0.0),
                                 lookUp ? QVariant(st.latitude) : QVariant(),
                                 lookUp ? QVariant(st.longitude) : QVariant(),
                                 lookUp ? QVariant(st.bearing) : QVariant(),
                                 lookUp ? QVariant(OrBlank(st.state)) : QVariant(),
                                 lookUp ? QVariant(OrBlank(st.county)) : QVariant()};
    for (int i = 0; i < values.size(); ++i)
        add.bindValue(i, values.at(i));
    if (!add.exec()) {
        *error = add.lastError().text();
        return false;
    }
    return true;
}

// Returns the number of spot rows changed, 0 also when the store is not open, or -1 after an error
// and rollback. The spotter's own row is not in the count. It begins its own transaction, so it
// must not run inside a store() batch.
int SpotStore::fillStation(const QString &call, const SpotLookups::Station &station,
                           SpotLookups &lookups, const SpotStoreOptions &options, QString *error)
{
    if (!m_open || call.isEmpty())
        return 0;
    QSqlDatabase db = database();
    const auto failed = [&](const QSqlQuery &q) {
        if (error)
            *error = q.lastError().text();
        db.rollback();
        return -1;
    };
    db.transaction();
    QSqlQuery q(db);
    int changed = 0;
    // A place on the equator or on the zero meridian is accepted; both coordinates 0 together
    // count as no place. spotterDistance() applies the same test.
    const bool located = station.distance > 0 && !(station.latitude == 0 && station.longitude == 0);
    if (m_hasSpotters && options.spotterAuto && located) {
        // Only a row still without its answer: the operator's own edits stay.
        q.prepare(QStringLiteral("UPDATE sd.spotterdata SET distance = ?, lat = ?, lon = ?, "
                                 "bearing = ?, state = ?, county = ? WHERE call = ? AND "
                                 "coalesce(distance, 0) = 0 AND coalesce(lat, 0) = 0 AND "
                                 "coalesce(lon, 0) = 0"));
        for (const QVariant &v :
             {QVariant(station.distance), QVariant(station.latitude), QVariant(station.longitude),
              QVariant(station.bearing), QVariant(OrBlank(station.state)),
              QVariant(OrBlank(station.county)), QVariant(call)})
            q.addBindValue(v);
        if (!q.exec())
            return failed(q);
        if (q.numRowsAffected() > 0 && options.lookupSpotter) {
            // Computed as in spotterDistance(), from the current home rather than taken from
            // station.distance, so that old and new rows agree; 1000 miles become 1600 with
            // kilometres set.
            const double distance = lookups.distanceFromHome(station.latitude, station.longitude) *
                                    (options.kilometres ? 1.6 : 1.0);
            // The spots it sent meanwhile, marked as counted from its prefix.
            for (const QString &marked : {QLatin1Char('?') + call, call + QLatin1Char('?')}) {
                // spotterDistance() puts the mark behind the call for web pages and in front
                // otherwise, so both ?CALL and CALL? are tried. The call is written back bare, as
                // it now counts from its own place.
                q.prepare(QStringLiteral(
                    "UPDATE spots SET dxdistance = ?, \"from\" = ? WHERE \"from\" = ?"));
                q.addBindValue(qRound(distance));
                q.addBindValue(call);
                q.addBindValue(marked);
                if (!q.exec())
                    return failed(q);
                changed += q.numRowsAffected();
            }
        }
    }
    if (options.countyLookup && !(station.state.isEmpty() && station.county.isEmpty())) {
        // Rows that already have a state or county keep it. Case is ignored because look-up keys
        // are upper-cased while dx is stored as it came.
        q.prepare(
            QStringLiteral("UPDATE spots SET state = ?, county = ? WHERE dx = ? COLLATE NOCASE AND "
                           "dxccnumber IN (291, 6, 110) AND coalesce(state, '') = '' AND "
                           "coalesce(county, '') = ''"));
        q.addBindValue(station.state);
        q.addBindValue(station.county);
        q.addBindValue(call);
        if (!q.exec())
            return failed(q);
        changed += q.numRowsAffected();
    }
    db.commit();
    return changed;
}

// Gives miles, or kilometres at 1.6 per mile, unrounded; with lookupSpotter off it gives 0 and
// leaves `from` unmarked.
double SpotStore::spotterDistance(const IncomingSpot &spot, SpotLookups &lookups,
                                  const SpotStoreOptions &options, QString &from)
{
    if (!options.lookupSpotter)
        return 0;
    const QString call = SpotterBase(spot.spotter).remove(QLatin1Char(' '));
    const double scale = options.kilometres ? 1.6 : 1.0;
    // A located spotter counts from its own place, any other from its
    // prefix's; both from the station's location as it is now, so every
    // row of one spotter shows one distance.
    bool known = false;
    std::optional<std::pair<double, double>> located;
    if (m_hasSpotters) {
        QSqlQuery &seek = m_q->spotterSeek;
        seek.bindValue(0, call);
        // A failed query is treated like an unlisted spotter: the prefix gives the distance and
        // the spot can still be stored.
        if (seek.exec() && seek.next()) {
            known = true;
            const double lat = seek.value(1).toDouble();
            const double lon = seek.value(2).toDouble();
            if (seek.value(0).toDouble() > 0 && !(lat == 0 && lon == 0))
                located = std::pair{lat, lon};
        }
        seek.finish();
    }
    if (located)
        return lookups.distanceFromHome(located->first, located->second) * scale;
    const SpotLookups::Entity prefix = lookups.entity(call);
    const double distance = lookups.distanceFromHome(prefix.latitude, prefix.longitude) * scale;
    const QString trimmed = from.trimmed();
    // The operator's own call is left bare even when its distance comes from the prefix.
    if (trimmed.compare(options.myCall, Qt::CaseInsensitive) != 0) {
        // '?' marks a spotter that is listed but has no place, '~' one that was not found or has
        // no spotter file to be found in. A listed CALL becomes CALL? from a web page and ?CALL
        // from other origins; fillStation() searches for exactly these forms.
        const QLatin1Char mark(known ? '?' : '~');
        from = spot.origin == SpotOrigin::WebPage ? trimmed + mark : mark + trimmed;
    }
    return distance;
}

} // namespace velorin::spots
