/*
 * Keeps the spotters and their distances in an SQLite table and changes it for the dialog. The
 * free functions create the table and its index, in the main or an attached schema.
 * SpotterDatabase runs them once on a connection of its own, which db() later finds by name.
 * rowsToUpdate() gives the rowids that store() and removeRows() take; merge() adds bare calls,
 * whose default distance of 0 puts them among the rows still to be located.
 */
#include "main/spots/spotterdata.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>

namespace velorin::spots {

namespace {

QString Prefixed(const QString &schema)
{
    return schema.isEmpty() ? QString() : schema + QLatin1Char('.');
}

} // namespace

QString SpotterDataSchema(const QString &schema)
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1spotterdata (id INTEGER PRIMARY KEY, "
                          "call VARCHAR(20), distance REAL DEFAULT 0, lat REAL, lon REAL, "
                          "state VARCHAR(30), county VARCHAR(30), bearing REAL, scoreweb INTEGER "
                          "DEFAULT 0, scoreother INTEGER DEFAULT 0)")
        .arg(Prefixed(schema));
}

bool EnsureSpotterData(QSqlDatabase db, QString *error, const QString &schema)
{
    QSqlQuery q(db);
    // In SQLite the schema goes before the index name, and the table after ON is looked up in that
    // same schema: "dist" gives `dist.call ON spotterdata`. A failed table skips the index, so
    // lastError() belongs to the statement that failed.
    if (q.exec(SpotterDataSchema(schema)) &&
        q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1call ON spotterdata (call)")
                   .arg(Prefixed(schema))))
        return true;
    if (error)
        *error = q.lastError().text();
    return false;
}

SpotterOrder SpotterListOrder(int order)
{
    static const char *const orders[][2] = {
        {"call asc", "by call A - Z"},
        {"distance asc, call asc", "by spotter distance, shortest first"},
        {"scoreweb desc, distance asc, call asc", "by spots from web, highest number first"},
        {"scoreother desc, distance asc, call asc",
         "by spots from other sources, highest number first"},
        {"state asc, distance asc, call asc", "by spotter state, A - Z"},
        {"county asc, distance asc, call asc", "by spotter county, A - Z"}};
    // Numbers outside the table, such as 6 or -1, mean order 0; the bound must follow the rows of
    // `orders`.
    if (order < 0 || order > 5)
        order = 0;
    return {QLatin1String(orders[order][0]), QLatin1String(orders[order][1])};
}

// The UUID keeps two objects on the same file from replacing each other's connection. After an
// early return m_open is still false and m_error holds the reason.
SpotterDatabase::SpotterDatabase(const QString &path)
    : m_path(path), m_name(QStringLiteral("spotters-") + QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(path);
    if (path.isEmpty()) {
        m_error = QStringLiteral("No spotter distance database is named.");
        return;
    }
    if (!db.open()) {
        m_error = db.lastError().text();
        return;
    }
    // Statements wait up to 2000 ms for another connection's lock; set first, so creating the
    // table already waits.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 2000"));
    m_open = EnsureSpotterData(db, &m_error);
}

SpotterDatabase::~SpotterDatabase()
{
    {
        // The block ends this handle before removeDatabase(), which needs the connection unused;
        // copies taken from db() must be gone by then too.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase SpotterDatabase::db() const
{
    return QSqlDatabase::database(m_name, false);
}

namespace {

qint64 Scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toLongLong() : 0;
}

} // namespace

qint64 SpotterDatabase::count() const
{
    return Scalar(db(), QStringLiteral("SELECT count(*) FROM spotterdata"));
}

qint64 SpotterDatabase::unlocatedCount() const
{
    return Scalar(db(), QStringLiteral("SELECT count(*) FROM spotterdata WHERE distance = 0"));
}

qint64 SpotterDatabase::toDoCount(bool redo) const
{
    return redo ? count() : unlocatedCount();
}

QList<SpotterDatabase::Row> SpotterDatabase::rowsToUpdate(bool redo) const
{
    QList<Row> rows;
    QSqlQuery q(db());
    // Has to be set before exec(). The rows are copied out, so no cursor is open while the caller
    // changes the table; a failed query gives an empty list.
    q.setForwardOnly(true);
    if (!q.exec(redo ? QStringLiteral("SELECT rowid, call FROM spotterdata ORDER BY call, rowid")
                     : QStringLiteral("SELECT rowid, call FROM spotterdata WHERE distance = 0 OR "
                                      "distance IS NULL ORDER BY call, rowid")))
        return rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    return rows;
}

bool SpotterDatabase::store(qint64 rowid, const SpotterLocation &where)
{
    // Unreachable leaves the row alone and counts as success; NotFound is written just like
    // Located. A stored distance of 0 keeps the row in rowsToUpdate(false).
    if (where.answer == SpotterLocation::Answer::Unreachable)
        return true;
    const auto orBlank = [](const QString &s) { return s.isEmpty() ? QStringLiteral(" ") : s; };
    QSqlQuery q(db());
    q.prepare(QStringLiteral("UPDATE spotterdata SET distance = ?, lon = ?, lat = ?, state = ?, "
                             "county = ?, bearing = ? WHERE rowid = ?"));
    // Bound by position, so the order must match the SET list: longitude before latitude, the
    // rowid last. An empty state or county goes in as one blank.
    for (const QVariant &v :
         {QVariant(float(where.distance)), QVariant(float(where.longitude)),
          QVariant(float(where.latitude)), QVariant(orBlank(where.state)),
          QVariant(orBlank(where.county)), QVariant(float(where.bearing)), QVariant(rowid)})
        q.addBindValue(v);
    if (q.exec())
        return true;
    m_error = q.lastError().text();
    return false;
}

bool SpotterDatabase::removeRows(const QList<qint64> &rowids)
{
    QSqlDatabase d = db();
    if (rowids.isEmpty())
        return true;
    d.transaction();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("DELETE FROM spotterdata WHERE rowid = ?"));
    // An error at the third rowid brings the first two rows back. A rowid already gone matches
    // nothing and is no error.
    for (const qint64 id : rowids) {
        q.bindValue(0, id);
        if (!q.exec()) {
            m_error = q.lastError().text();
            d.rollback();
            return false;
        }
    }
    if (d.commit())
        return true;
    m_error = d.lastError().text();
    return false;
}

bool SpotterDatabase::removeAll()
{
    QSqlQuery q(db());
    if (q.exec(QStringLiteral("DELETE FROM spotterdata")))
        return true;
    m_error = q.lastError().text();
    return false;
}

SpotterDatabase::MergeResult SpotterDatabase::merge(const QString &otherPath)
{
    MergeResult r;
    if (!QFileInfo(otherPath).isFile())
        return r;
    const QString name = QStringLiteral("spotters-merge-") + QUuid::createUuid().toString();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(otherPath);
        other.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QSqlQuery read(other);
        const QSqlRecord fields =
            other.open() ? other.record(QStringLiteral("spotterdata")) : QSqlRecord();
        // record() is empty when the file did not open or has no such table. The next test wants
        // `call` as the second column, in any letter case.
        if (fields.isEmpty()) {
            r.outcome = MergeResult::Outcome::Invalid;
        } else if (fields.count() < 2 ||
                   fields.fieldName(1).compare(QLatin1String("call"), Qt::CaseInsensitive) != 0) {
            r.outcome = MergeResult::Outcome::NotCallsign;
        } else if (!read.exec(QStringLiteral("SELECT call FROM spotterdata"))) {
            r.outcome = MergeResult::Outcome::Invalid;
        } else {
            QSqlDatabase here = db();
            here.transaction();
            QSqlQuery seek(here), add(here);
            // The seek also sees rows added earlier in this transaction, so a call listed twice
            // goes in once: QQ1ABC, QQ1ABC, QQ2BB against a table holding QQ2BB gives added = 1.
            // Letter case counts.
            seek.prepare(QStringLiteral("SELECT 1 FROM spotterdata WHERE call = ? LIMIT 1"));
            add.prepare(QStringLiteral("INSERT INTO spotterdata (call) VALUES (?)"));
            bool ok = true;
            while (ok && read.next()) {
                const QString call = read.value(0).toString();
                if (call.isEmpty())
                    continue;
                seek.bindValue(0, call);
                ok = seek.exec();
                if (ok && !seek.next()) {
                    add.bindValue(0, call);
                    ok = add.exec();
                    r.added += ok ? 1 : 0;
                }
                seek.finish();
            }
            if (ok && here.commit()) {
                r.outcome = MergeResult::Outcome::Merged;
            } else {
                here.rollback();
                // Sets `added` back to 0 as well, so rows rolled back are not reported.
                r = {};
            }
        }
        read.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return r;
}

} // namespace velorin::spots
