/*
 * Reads and edits the entity rows in `prefixes` and their links in `plink` and `plinkold`, over an
 * SQLite connection that belongs to one store alone. Nothing can be read or written until `open`
 * has succeeded. Reads turn query rows into plain structs and give an empty result when a query
 * fails. Writes first clear the kept error, then run their statements inside `Impl::transaction`,
 * which commits them together or rolls them back and leaves the reason for `lastError`. Detaching
 * a link only sets its `plink` to 0; the row stays until `deleteDetachedLinks` removes it.
 */
#include "main/settings/entitystore.h"

#include "main/core/storedtables.h"
#include "main/settings/entitychecks.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace velorin::settings {

namespace {

// The column order is a contract with ReadEntity, which reads by position 0 to 14, so a column
// added or moved here must be added or moved there too. The trailing space lets callers append
// WHERE or ORDER BY directly.
const char *const EntitySelect =
    "SELECT ID, master_prefix, Country, prefix, CQ_Zone, ITU_Zone, Continent, Latitude, "
    "Longitude, Time_Offset, DXCC, Begin_Date, End_Date, deleted, use FROM prefixes ";

QString Text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The query must come from EntitySelect and already stand on a row.
EntityRow ReadEntity(const QSqlQuery &q)
{
    EntityRow r;
    r.id = q.value(0).toInt();
    r.masterPrefix = Text(q.value(1));
    EntityFields &f = r.fields;
    f.country = Text(q.value(2));
    f.prefix = Text(q.value(3));
    f.cqZone = Text(q.value(4));
    f.ituZone = Text(q.value(5));
    f.continent = Text(q.value(6));
    f.latitude = Text(q.value(7));
    f.longitude = Text(q.value(8));
    f.timeOffset = Text(q.value(9));
    f.dxcc = Text(q.value(10));
    f.beginDate = Text(q.value(11));
    f.endDate = Text(q.value(12));
    // A NULL flag reads as false here, the same as a stored 0.
    f.deleted = q.value(13).toBool();
    f.use = q.value(14).toBool();
    return r;
}

// Text that is not wholly a number becomes NULL rather than 0, so an unknown value stays apart
// from a real zero: " 5.5 " gives 5.5, while "" and "5.5x" give NULL.
QVariant NumberOrNull(const QString &text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

// Stricter than NumberOrNull, since a fraction does not count as a whole number: "14" gives 14,
// "14.5" gives NULL.
QVariant WholeOrNull(const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant();
}

} // namespace

struct EntityStore::Impl
{
    // A fresh name for each store keeps several stores open side by side; adding a connection
    // under a name already in use would replace the earlier one.
    QString connection = QUuid::createUuid().toString();
    QString error;
    // Not owned and may be null; when set, it has to outlive the store's writes.
    StoredTables *saves = nullptr;

    // The false keeps Qt from opening a closed connection behind the caller's back. Before `open`
    // the name is unknown and this returns an invalid database, which is why isOpen then answers
    // false.
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    // Runs one statement; false (with the reason kept) on failure.
    bool exec(QSqlQuery &q)
    {
        if (q.exec())
            return true;
        error = q.lastError().text();
        return false;
    }
    // Values are bound by position, so their order must follow the question marks in the
    // statement.
    QSqlQuery prepared(const QString &sql, const QVariantList &values) const
    {
        QSqlQuery q(db());
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q;
    }
    // `newId` is written only after success, so on failure the caller's variant keeps what it
    // held.
    bool run(const QString &sql, const QVariantList &values, QVariant *newId = nullptr)
    {
        QSqlQuery q = prepared(sql, values);
        if (!exec(q))
            return false;
        if (newId)
            *newId = q.lastInsertId();
        return true;
    }
    // No match and a failed query both give nullopt, and `error` is not touched; a caller that
    // needs the reason has to use `run`.
    std::optional<qint32> firstId(const QString &sql, const QVariantList &values) const
    {
        QSqlQuery q = prepared(sql, values);
        if (q.exec() && q.next())
            return q.value(0).toInt();
        return std::nullopt;
    }
    // Runs `work` in one transaction, rolled back when it fails.
    template <typename Work> bool transaction(Work work)
    {
        // SQLite does not nest BEGIN, so `work` must not call a store method that opens its own
        // transaction.
        QSqlDatabase d = db();
        if (!d.transaction()) {
            error = d.lastError().text();
            return false;
        }
        // The commit is reached only when `work` returns true. Listeners are told after it, so
        // that they never hear of rows that are rolled back.
        if (work() && d.commit()) {
            if (saves)
                saves->tellSaved(StoredTable::Entities);
            return true;
        }
        // A failed statement has already left its reason, which is the more useful one; the
        // connection's error is taken only when there is none, as after a failed commit. This
        // relies on every public write clearing `error` first, or an old reason would be shown.
        if (error.isEmpty())
            error = d.lastError().text();
        d.rollback();
        return false;
    }
    // Writes just the columns the comparator edits; master_prefix, DXCC, the dates and both flags
    // keep their stored values.
    bool writeEntityRow(qint32 id, const EntityFields &f)
    {
        return run(QStringLiteral(
                       "UPDATE prefixes SET country = ?, prefix = ?, cq_zone = ?, itu_zone = ?, "
                       "continent = ?, latitude = ?, longitude = ?, time_offset = ? WHERE ID = ?"),
                   {f.country, f.prefix, WholeOrNull(f.cqZone), WholeOrNull(f.ituZone), f.continent,
                    NumberOrNull(f.latitude), NumberOrNull(f.longitude), NumberOrNull(f.timeOffset),
                    id});
    }
    // Stores the list entries the entity has no link for yet. An entry
    // whose own row is among `listed` (a link of one of the entity's zone
    // rows) is stored already.
    bool storeNewLinks(qint32 id, QList<ListedPrefix> &list, const QSet<qint32> &listed = {})
    {
        // A prefix that stands twice in the list is inserted once, because the lookup for the
        // second entry already sees the row inserted for the first in the same transaction.
        for (ListedPrefix &entry : list) {
            if (listed.contains(entry.linkId) ||
                firstId(QStringLiteral("SELECT id FROM plink WHERE prefix = ? AND plink = ?"),
                        {entry.prefix, id}))
                continue;
            QVariant linkId;
            if (!run(QStringLiteral("INSERT INTO plink (prefix, plink) VALUES (?, ?)"),
                     {entry.prefix, id}, &linkId))
                return false;
            entry.linkId = linkId.toInt();
        }
        return true;
    }
};

EntityStore::EntityStore(StoredTables *saves) : d(std::make_unique<Impl>())
{
    d->saves = saves;
}

// Defined here and not in the header because the unique_ptr needs the complete Impl to delete it.
EntityStore::~EntityStore()
{
    {
        // The inner scope ends the local handle before removeDatabase runs; Qt warns that a
        // connection is still in use when a copy of it is alive.
        QSqlDatabase db = d->db();
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(d->connection);
}

bool EntityStore::open(const QString &path, QString *error)
{
    // SQLite creates a missing file when it opens one, so the path has to be tested first to keep
    // the promise that none is created.
    if (!QFile::exists(path)) {
        d->error = path + QStringLiteral(" not found.");
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->connection);
        db.setDatabaseName(path);
        // Waits up to 2000 ms for a lock held by another connection before a statement fails as
        // busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        // Opening alone proves little, since SQLite opens an empty file as well; the presence of
        // `prefixes` is what marks a usable database.
        if (db.open() && db.tables().contains(QStringLiteral("prefixes")))
            return true;
        // The message depends on whether the connection is open, so it must be chosen before the
        // close below.
        d->error =
            db.isOpen() ? path + QStringLiteral(" holds no entity tables.") : db.lastError().text();
        db.close();
    }
    if (error)
        *error = d->error;
    return false;
}

bool EntityStore::isOpen() const
{
    return d->db().isOpen();
}

QString EntityStore::lastError() const
{
    return d->error;
}

QString EntityStore::connectionName() const
{
    return d->connection;
}

std::optional<EntityRow> EntityStore::entity(qint32 id) const
{
    QSqlQuery q = d->prepared(QLatin1String(EntitySelect) + QStringLiteral("WHERE ID = ?"), {id});
    if (q.exec() && q.next())
        return ReadEntity(q);
    return std::nullopt;
}

QList<EntityRow> EntityStore::entities() const
{
    QList<EntityRow> rows;
    QSqlQuery q(d->db());
    if (q.exec(QLatin1String(EntitySelect) + QStringLiteral("ORDER BY rowid")))
        while (q.next())
            rows << ReadEntity(q);
    return rows;
}

// COALESCE counts a NULL `deleted` as not deleted. Without it NOT NULL would be NULL and the row
// would drop out of the search.
std::optional<qint32> EntityStore::entityByName(const QString &name) const
{
    return d->firstId(QStringLiteral("SELECT ID FROM prefixes WHERE lower(country) = ? AND NOT "
                                     "COALESCE(deleted, 0) ORDER BY rowid LIMIT 1"),
                      {name.toLower()});
}

std::optional<qint32> EntityStore::entityByPrefix(const QString &prefix) const
{
    return d->firstId(QStringLiteral("SELECT ID FROM prefixes WHERE lower(prefix) = ? AND NOT "
                                     "COALESCE(deleted, 0) ORDER BY rowid LIMIT 1"),
                      {prefix.toLower()});
}

std::optional<qint32> EntityStore::anyEntityByPrefix(const QString &prefix) const
{
    return d->firstId(
        QStringLiteral("SELECT ID FROM prefixes WHERE lower(prefix) = ? ORDER BY rowid LIMIT 1"),
        {prefix.toLower()});
}

std::optional<qint32> EntityStore::entityByDxcc(qint32 dxcc) const
{
    return d->firstId(
        QStringLiteral("SELECT ID FROM prefixes WHERE DXCC = ? ORDER BY rowid LIMIT 1"), {dxcc});
}

std::optional<qint32> EntityStore::entityOfLink(const QString &prefix, bool anyCase) const
{
    const QString sql =
        anyCase ? QStringLiteral("SELECT plink FROM plink WHERE lower(prefix) = ? ORDER BY rowid "
                                 "LIMIT 1")
                : QStringLiteral("SELECT plink FROM plink WHERE prefix = ? ORDER BY rowid LIMIT 1");
    const std::optional<qint32> id = d->firstId(sql, {anyCase ? prefix.toLower() : prefix});
    // A detached link points to entity 0, and a link can also outlast its entity, so the id is
    // returned only if its row can be read.
    if (!id || !entity(*id))
        return std::nullopt;
    return id;
}

namespace {

// The links of an entity in one of the two link tables, in table order.
QList<LinkRow> ReadLinks(const QSqlDatabase &db, qint32 entityId, bool retired)
{
    QList<LinkRow> rows;
    QSqlQuery q(db);
    q.prepare(retired ? QStringLiteral("SELECT id, prefix, Before FROM plinkold WHERE plink = ? "
                                       "ORDER BY rowid")
                      : QStringLiteral("SELECT id, prefix, inactive FROM plink WHERE plink = ? "
                                       "ORDER BY rowid"));
    q.addBindValue(entityId);
    if (q.exec())
        while (q.next()) {
            // The third column means something different in each table: in `plink` it is the
            // special mark "!", in `plinkold` the text kept as `before`. Each LinkRow fills one of
            // the two and leaves the other at its default.
            const QString third = Text(q.value(2));
            rows << LinkRow{q.value(0).toInt(), Text(q.value(1)),
                            !retired && third == QLatin1String("!"), retired ? third : QString()};
        }
    return rows;
}

} // namespace

QList<LinkRow> EntityStore::links(qint32 entityId) const
{
    return ReadLinks(d->db(), entityId, false);
}

QList<LinkRow> EntityStore::entityLinks(qint32 entityId) const
{
    QList<LinkRow> rows;
    // The id is bound twice, once for the entity's own links and once to find its number. If rows
    // 10 and 11 share a DXCC number and 11 has `use` 0, asking for 10 returns the links of both.
    // An entity with a NULL number gets only its own links, as NULL equals nothing.
    QSqlQuery q = d->prepared(
        QStringLiteral("SELECT l.id, l.prefix, l.inactive FROM plink l WHERE l.plink = ? OR "
                       "l.plink IN (SELECT o.ID FROM prefixes o JOIN prefixes e ON e.ID = ? "
                       "WHERE o.DXCC = e.DXCC AND o.ID <> e.ID AND NOT o.use) ORDER BY l.rowid"),
        {entityId, entityId});
    if (q.exec())
        while (q.next())
            rows << LinkRow{q.value(0).toInt(), Text(q.value(1)),
                            Text(q.value(2)) == QLatin1String("!"), QString()};
    return rows;
}

QList<LinkRow> EntityStore::retiredLinks(qint32 entityId) const
{
    return ReadLinks(d->db(), entityId, true);
}

// Without `exceptId` the statement excludes ID 0, which stands for "no row" throughout this class,
// so every row of the number with `use` set is counted. A failed query also gives 0.
int EntityStore::countDxccMasters(qint32 dxcc, std::optional<qint32> exceptId) const
{
    QSqlQuery q = d->prepared(
        QStringLiteral("SELECT COUNT(*) FROM prefixes WHERE DXCC = ? AND use AND ID <> ?"),
        {dxcc, exceptId.value_or(0)});
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool EntityStore::saveComparatorEdits(qint32 entityId, const EntityFields &f,
                                      QList<ListedPrefix> &list)
{
    d->error.clear();
    // The check comes before the transaction, so refused numbers never start a write.
    if (const QString problem = CheckEntityNumbers(f, false); !problem.isEmpty()) {
        d->error = problem;
        return false;
    }
    // The work fills in link ids on a copy. The caller's list takes them over only after the
    // commit; otherwise a rollback would leave it with ids of rows that do not exist.
    QList<ListedPrefix> stored = list;
    const bool ok = d->transaction([&] {
        if (!d->writeEntityRow(entityId, f))
            return false;
        QSet<qint32> listed;
        // Detaching has to come before storing. With stored links 5 "A", 6 "B" and 7 "C" and a
        // list of "A" (id 5) and "B" (id 0), row 5 is kept and 6 and 7 are detached. storeNewLinks
        // then finds no row for "B" under this entity and inserts a new one. In the other order it
        // would find row 6, which would be detached afterwards.
        for (const LinkRow &link : entityLinks(entityId)) {
            bool kept = false;
            for (const ListedPrefix &e : stored)
                kept = kept || (e.prefix == link.prefix && e.linkId > 0);
            if (kept)
                listed.insert(link.id);
            else if (!d->run(QStringLiteral("UPDATE plink SET plink = 0 WHERE id = ?"), {link.id}))
                return false;
        }
        return d->storeNewLinks(entityId, stored, listed);
    });
    if (ok)
        list = stored;
    return ok;
}

qint32 EntityStore::addCtyEntity(qint32 dxcc, const EntityFields &f, QList<ListedPrefix> &list)
{
    d->error.clear();
    if (const QString problem = CheckEntityNumbers(f, false); !problem.isEmpty()) {
        d->error = problem;
        return 0;
    }
    QList<ListedPrefix> stored = list;
    QVariant newId;
    const bool ok = d->transaction([&] {
        // Twelve columns take ten bound values, because `use` is fixed to 1 and `deleted` to 0
        // inside the list; f.prefix is bound twice to serve as master_prefix too. The && makes
        // sure the links are stored only once the new row has an id to point to.
        return d->run(QStringLiteral(
                          "INSERT INTO prefixes (DXCC, country, prefix, master_prefix, cq_zone, "
                          "itu_zone, continent, latitude, use, longitude, time_offset, deleted) "
                          "VALUES (?,?,?,?,?,?,?,?,1,?,?,0)"),
                      {dxcc, f.country, f.prefix, f.prefix, WholeOrNull(f.cqZone),
                       WholeOrNull(f.ituZone), f.continent, NumberOrNull(f.latitude),
                       NumberOrNull(f.longitude), NumberOrNull(f.timeOffset)},
                      &newId) &&
               d->storeNewLinks(newId.toInt(), stored);
    });
    if (!ok)
        return 0;
    list = stored;
    return newId.toInt();
}

// Clears the detached links of all entities, not just those of the one saved last.
bool EntityStore::deleteDetachedLinks()
{
    d->error.clear();
    return d->transaction(
        [&] { return d->run(QStringLiteral("DELETE FROM plink WHERE plink = 0"), {}); });
}

bool EntityStore::saveEntity(qint32 entityId, const EntityFields &f,
                             const QList<EditedLink> &edited)
{
    d->error.clear();
    // Unlike the comparator's save, a blank offset or coordinate is stored as 0 here, not as NULL.
    const auto number = [](const QString &t) {
        return t.trimmed().isEmpty() ? 0.0 : LeadingNumber(t);
    };
    // These three store the number their text begins with, so only that
    // number is held against its range.
    EntityFields read = f;
    // Seventeen significant digits carry a double through text and back unchanged, so the number
    // checked is the number stored.
    for (QString *t : {&read.timeOffset, &read.latitude, &read.longitude})
        *t = QString::number(number(*t), 'g', 17);
    if (const QString problem = CheckEntityNumbers(read, true); !problem.isEmpty()) {
        d->error = problem;
        return false;
    }
    return d->transaction([&] {
        // A date box that holds no date leaves the stored one.
        const std::optional<EntityRow> before = entity(entityId);
        // Three outcomes: a blank box clears the date, a valid date is stored trimmed, and other
        // text keeps the stored date.
        const auto date = [](const QString &typed, const QString &stored) {
            if (typed.trimmed().isEmpty())
                return QString();
            return IsEntityDate(typed) ? typed.trimmed() : stored;
        };
        // An UPDATE that matches no row still counts as success, so an entity deleted in the
        // meantime has to be caught here.
        if (!before) {
            d->error = QStringLiteral("The entity is no longer in the band plan.");
            return false;
        }
        if (!d->run(QStringLiteral(
                        "UPDATE prefixes SET prefix = ?, master_prefix = ?, country = ?, "
                        "cq_zone = ?, itu_zone = ?, DXCC = ?, time_offset = ?, latitude = ?, "
                        "longitude = ?, Begin_Date = ?, End_Date = ?, continent = ?, deleted = ?, "
                        "use = ? WHERE ID = ?"),
                    {f.prefix, f.prefix, f.country, WholeOrNull(f.cqZone), WholeOrNull(f.ituZone),
                     WholeOrNull(f.dxcc), number(f.timeOffset), number(f.latitude),
                     number(f.longitude), date(f.beginDate, before->fields.beginDate),
                     date(f.endDate, before->fields.endDate), f.continent, f.deleted, f.use,
                     entityId}))
            return false;
        // The first pass settles `plink`, the second `plinkold`, and an entry that changes sides
        // is handled by both. An 'A' entry no longer current is deleted here and inserted into
        // `plinkold` below; a 'D' entry made current is inserted here and deleted below.
        for (const EditedLink &l : edited) {
            const QVariant mark = l.special ? QVariant(QStringLiteral("!")) : QVariant(QString());
            // The letter is tested before the id because the two tables number their rows
            // separately, so id 5 of a 'D' entry may be a different link in `plink`. A row that
            // has vanished counts as absent, and a current entry is then inserted again.
            const bool inPlink =
                l.table == QLatin1Char('A') &&
                d->firstId(QStringLiteral("SELECT id FROM plink WHERE id = ?"), {l.id});
            bool ok = true;
            if (!inPlink && l.current)
                ok = d->run(
                    QStringLiteral("INSERT INTO plink (prefix, plink, inactive) VALUES (?,?,?)"),
                    {l.prefix, entityId, mark});
            else if (inPlink && l.current)
                ok = d->run(QStringLiteral("UPDATE plink SET inactive = ? WHERE id = ?"),
                            {mark, l.id});
            else if (inPlink)
                ok = d->run(QStringLiteral("DELETE FROM plink WHERE id = ?"), {l.id});
            if (!ok)
                return false;
        }
        // The mirror image of the pass above: a retired entry is inserted or gets its new
        // `Before`, and one made current loses its old row.
        for (const EditedLink &l : edited) {
            const bool inOld =
                l.table == QLatin1Char('D') &&
                d->firstId(QStringLiteral("SELECT id FROM plinkold WHERE id = ?"), {l.id});
            bool ok = true;
            if (!inOld && !l.current)
                ok = d->run(
                    QStringLiteral("INSERT INTO plinkold (prefix, plink, Before) VALUES (?,?,?)"),
                    {l.prefix, entityId, l.before.trimmed()});
            else if (inOld && l.current)
                ok = d->run(QStringLiteral("DELETE FROM plinkold WHERE id = ?"), {l.id});
            else if (inOld)
                ok = d->run(QStringLiteral("UPDATE plinkold SET Before = ? WHERE id = ?"),
                            {l.before.trimmed(), l.id});
            if (!ok)
                return false;
        }
        return true;
    });
}

// Only the name is given, so the other columns take the table's defaults. Returns the new id, or 0
// on failure.
qint32 EntityStore::addEntity(const QString &name)
{
    d->error.clear();
    QVariant id;
    const bool ok = d->transaction([&] {
        return d->run(QStringLiteral("INSERT INTO prefixes (country) VALUES (?)"), {name}, &id);
    });
    return ok ? id.toInt() : 0;
}

bool EntityStore::removeEntity(qint32 entityId)
{
    d->error.clear();
    // All three deletes share one transaction, so no link is left pointing to an entity that is
    // gone.
    return d->transaction([&] {
        return d->run(QStringLiteral("DELETE FROM prefixes WHERE ID = ?"), {entityId}) &&
               d->run(QStringLiteral("DELETE FROM plink WHERE plink = ?"), {entityId}) &&
               d->run(QStringLiteral("DELETE FROM plinkold WHERE plink = ?"), {entityId});
    });
}

bool EntityStore::addLink(const QString &prefix, qint32 entityId)
{
    d->error.clear();
    return d->transaction([&] {
        return d->run(QStringLiteral("INSERT INTO plink (prefix, plink) VALUES (?, ?)"),
                      {prefix, entityId});
    });
}

bool EntityStore::removeLink(QChar table, qint32 id)
{
    d->error.clear();
    // Any letter other than 'A' addresses `plinkold`, so the caller must pass the letter that
    // belongs to the id.
    const QString sql = table == QLatin1Char('A')
                            ? QStringLiteral("DELETE FROM plink WHERE id = ?")
                            : QStringLiteral("DELETE FROM plinkold WHERE id = ?");
    return d->transaction([&] { return d->run(sql, {id}); });
}

} // namespace velorin::settings
