#include "calldata/entity/bandplantables.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <optional>
#include <sqlite3.h>

namespace velorin::calldata {

namespace {

const QLatin1String EntityColumns("ID, master_prefix, DXCC, Country, Latitude, Longitude, "
                                  "Time_Offset, CQ_Zone, ITU_Zone, Continent, Abbreviation, "
                                  "Begin_Date, End_Date");

EntityRow ReadEntityRow(const QSqlQuery &q)
{
    EntityRow r;
    r.id = static_cast<qint16>(q.value(0).toInt());
    QVariant *cols[] = {&r.masterPrefix, &r.dxcc,         &r.country,   &r.latitude,
                        &r.longitude,    &r.timeOffset,   &r.cqZone,    &r.ituZone,
                        &r.continent,    &r.abbreviation, &r.beginDate, &r.endDate};
    for (int i = 0; i < 12; ++i)
        *cols[i] = q.value(i + 1);
    return r;
}

} // namespace

struct BandPlanTables::Impl
{
    QString connection;
    bool open = false;
    QSqlQuery linkQuery, entityQuery, dxccQuery, retiredQuery;
    sqlite3 *handle = nullptr;
    sqlite3_stmt *versionStmt = nullptr;
    qint64 dataVersion = -1;
    QHash<QString, std::optional<PrefixLink>> links;
    QHash<qint16, std::optional<EntityRow>> entities;
    QHash<qint16, std::optional<EntityRow>> entitiesByDxcc;
    QHash<QString, std::optional<RetiredLink>> retired;

    void dropCache()
    {
        links.clear();
        entities.clear();
        entitiesByDxcc.clear();
        retired.clear();
    }

    qint64 readDataVersion()
    {
        if (!versionStmt)
            return -1;
        qint64 v = -1;
        if (sqlite3_step(versionStmt) == SQLITE_ROW)
            v = sqlite3_column_int64(versionStmt, 0);
        sqlite3_reset(versionStmt);
        return v;
    }

    // Runs a prepared one-key query; true with the query on its row, false
    // for no row. A failed read leaves `failed` set so nothing is cached.
    bool seek(QSqlQuery &q, const QVariant &key, bool &failed)
    {
        failed = false;
        q.bindValue(0, key);
        if (!q.exec()) {
            failed = true;
            return false;
        }
        return q.next();
    }

    void closeAll()
    {
        if (versionStmt) {
            sqlite3_finalize(versionStmt);
            versionStmt = nullptr;
        }
        for (QSqlQuery *q : {&linkQuery, &entityQuery, &dxccQuery, &retiredQuery})
            *q = QSqlQuery();
        if (!connection.isEmpty()) {
            {
                QSqlDatabase db = QSqlDatabase::database(connection, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(connection);
        }
        open = false;
        handle = nullptr;
        dropCache();
    }
};

BandPlanTables::BandPlanTables() : d(std::make_unique<Impl>())
{
    d->connection = QStringLiteral("pellum-bandplan-%1").arg(quintptr(this), 0, 16);
}

BandPlanTables::~BandPlanTables()
{
    d->closeAll();
}

bool BandPlanTables::open(const QString &path, QString *error)
{
    d->closeAll();
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        d->closeAll();
        return false;
    };
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("File not found: ") + path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (!db.open())
            return fail(db.lastError().text());
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            d->handle = *static_cast<sqlite3 *const *>(h.constData());
        const auto prepare = [&db](QSqlQuery &q, const QString &sql) {
            q = QSqlQuery(db);
            q.setForwardOnly(true);
            return q.prepare(sql);
        };
        const bool prepared =
            prepare(d->linkQuery, QStringLiteral("SELECT plink, inactive FROM plink WHERE prefix "
                                                 "= ? ORDER BY rowid LIMIT 1")) &&
            prepare(d->entityQuery, QStringLiteral("SELECT ") + EntityColumns +
                                        QStringLiteral(" FROM prefixes WHERE ID = ? LIMIT 1")) &&
            prepare(d->dxccQuery, QStringLiteral("SELECT ") + EntityColumns +
                                      QStringLiteral(" FROM prefixes WHERE DXCC = ? ORDER BY ID "
                                                     "LIMIT 1")) &&
            prepare(d->retiredQuery, QStringLiteral("SELECT plink, Before FROM plinkold WHERE "
                                                    "prefix = ? ORDER BY rowid LIMIT 1"));
        if (!prepared)
            return fail(QStringLiteral("The entity tables cannot be read: ") +
                        d->linkQuery.lastError().text() + d->entityQuery.lastError().text() +
                        d->retiredQuery.lastError().text());
    }
    if (!d->handle || sqlite3_prepare_v2(d->handle, "PRAGMA data_version", -1, &d->versionStmt,
                                         nullptr) != SQLITE_OK)
        return fail(QStringLiteral("The database driver gives no change counter."));
    d->open = true;
    d->dataVersion = d->readDataVersion();
    return true;
}

bool BandPlanTables::isOpen() const
{
    return d->open;
}

void BandPlanTables::refresh()
{
    if (!d->open)
        return;
    const qint64 v = d->readDataVersion();
    if (v != d->dataVersion) {
        d->dataVersion = v;
        d->dropCache();
    }
}

const PrefixLink *BandPlanTables::findLink(const QString &key)
{
    if (!d->open)
        return nullptr;
    auto it = d->links.constFind(key);
    if (it == d->links.constEnd()) {
        bool failed = false;
        std::optional<PrefixLink> found;
        if (d->seek(d->linkQuery, key, failed)) {
            PrefixLink link;
            link.entityId = static_cast<qint16>(d->linkQuery.value(0).toInt());
            link.inactive = d->linkQuery.value(1).toString() == QLatin1String("!");
            found = link;
        }
        d->linkQuery.finish();
        if (failed)
            return nullptr;
        it = d->links.insert(key, found);
    }
    return it->has_value() ? &**it : nullptr;
}

const EntityRow *BandPlanTables::findEntity(qint16 id)
{
    if (!d->open)
        return nullptr;
    auto it = d->entities.constFind(id);
    if (it == d->entities.constEnd()) {
        bool failed = false;
        std::optional<EntityRow> found;
        if (d->seek(d->entityQuery, id, failed))
            found = ReadEntityRow(d->entityQuery);
        d->entityQuery.finish();
        if (failed)
            return nullptr;
        it = d->entities.insert(id, found);
    }
    return it->has_value() ? &**it : nullptr;
}

const EntityRow *BandPlanTables::findEntityByDxcc(qint16 dxcc)
{
    if (!d->open)
        return nullptr;
    auto it = d->entitiesByDxcc.constFind(dxcc);
    if (it == d->entitiesByDxcc.constEnd()) {
        bool failed = false;
        std::optional<EntityRow> found;
        if (d->seek(d->dxccQuery, dxcc, failed))
            found = ReadEntityRow(d->dxccQuery);
        d->dxccQuery.finish();
        if (failed)
            return nullptr;
        it = d->entitiesByDxcc.insert(dxcc, found);
    }
    return it->has_value() ? &**it : nullptr;
}

const RetiredLink *BandPlanTables::findRetiredLink(const QString &key)
{
    if (!d->open)
        return nullptr;
    auto it = d->retired.constFind(key);
    if (it == d->retired.constEnd()) {
        bool failed = false;
        std::optional<RetiredLink> found;
        if (d->seek(d->retiredQuery, key, failed)) {
            RetiredLink link;
            link.entityId = static_cast<qint16>(d->retiredQuery.value(0).toInt());
            link.before = d->retiredQuery.value(1).toString();
            found = link;
        }
        d->retiredQuery.finish();
        if (failed)
            return nullptr;
        it = d->retired.insert(key, found);
    }
    return it->has_value() ? &**it : nullptr;
}

BandPlanTables::MarkResult BandPlanTables::markInactive(const QString &key, QString *error)
{
    if (!d->open) {
        if (error)
            *error = QStringLiteral("The band-plan database is not open.");
        return MarkResult::Failed;
    }
    QSqlQuery q(QSqlDatabase::database(d->connection, false));
    q.prepare(QStringLiteral("UPDATE plink SET inactive = '!' WHERE rowid = (SELECT rowid FROM "
                             "plink WHERE prefix = ? ORDER BY rowid LIMIT 1)"));
    q.addBindValue(key);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return MarkResult::Failed;
    }
    // Our own writes do not move the change counter of this connection.
    d->dropCache();
    return q.numRowsAffected() > 0 ? MarkResult::Marked : MarkResult::NoRow;
}

} // namespace velorin::calldata
