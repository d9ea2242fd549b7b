/*
 * Keeps three SQLite tables, for clips, photos and log statistics, with a QSqlTableModel over each
 * of them. The constructor moves a damaged file aside, opens or creates the database, brings the
 * tables to the expected columns and then builds the models. If it can't finish, the connection
 * stays null, queries give false or empty results, and m_notice tells why. Most methods use SQL
 * directly, past the models, so a model shows such a change after its next select. Bulk changes go
 * through inTransaction, which keeps or drops them as a whole and then refreshes the model.
 */
#include "main/website/playlistdatabase.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace velorin::website {

namespace {

// The columns are listed twice: columns is the SQL text for a new table, names serves for checking
// and copying an existing one. A column added to one must be added to the other.
struct TableSchema
{
    const char *name;
    const char *columns; // after the id
    QStringList names;
};

const TableSchema kTables[] = {
    {"MainPlaylist",
     "DXCall TEXT, Description TEXT, Owner TEXT, AudioURL TEXT, Link TEXT",
     {"DXCall", "Description", "Owner", "AudioURL", "Link"}},
    {"slideshow",
     "Description TEXT, ImageURL TEXT, Transition TEXT, photoorder INTEGER",
     {"Description", "ImageURL", "Transition", "photoorder"}},
    {"logstats",
     "KeyName TEXT, Description TEXT, count REAL, distance INTEGER, color INTEGER",
     {"KeyName", "Description", "count", "distance", "color"}},
};

QStringList ColumnsOf(const QSqlDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdentifier(table))))
        while (q.next())
            out << q.value(1).toString();
    return out;
}

// Makes a table hold the columns the window reads, keeping its rows: a
// table without the "id" key is rebuilt with it.
bool EnsureTable(const QSqlDatabase &db, const TableSchema &t)
{
    const QString name = QString::fromLatin1(t.name);
    const QString create =
        QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, %2)")
            .arg(QuoteIdentifier(name), QLatin1String(t.columns));
    QSqlQuery q(db);
    QStringList have = ColumnsOf(db, name);
    if (have.isEmpty())
        return q.exec(create);
    // Missing columns are added before the rebuild below, whose INSERT names every one of them in
    // its SELECT. Case is ignored because SQLite ignores it in column names.
    for (const QString &column : t.names) {
        bool found = false;
        for (const QString &h : std::as_const(have))
            found = found || h.compare(column, Qt::CaseInsensitive) == 0;
        if (!found && !q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                  .arg(QuoteIdentifier(name), QuoteIdentifier(column))))
            return false;
    }
    if (have.contains(QStringLiteral("id"), Qt::CaseInsensitive))
        return true;
    // The old table is renamed, a new one is made and the rows are copied over. The id is not in
    // the column list, so SQLite numbers the copied rows itself.
    const QString kept = QuoteIdentifier(name + QStringLiteral("_old"));
    const QString columns = t.names.join(QStringLiteral(", "));
    // transaction, commit and rollback need a non-const object; the copy refers to the same
    // connection.
    QSqlDatabase d = db;
    d.transaction();
    // The chain stops at the first failed statement, so the old table is not dropped unless its
    // rows were copied. SQLite can roll back table changes too, which brings the old table back
    // under its name.
    const bool ok =
        q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(QuoteIdentifier(name), kept)) &&
        q.exec(create) &&
        q.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                   .arg(QuoteIdentifier(name), columns, kept)) &&
        q.exec(QStringLiteral("DROP TABLE %1").arg(kept));
    if (!ok) {
        d.rollback();
        return false;
    }
    return d.commit();
}

// Finds a free name, so an earlier kept file is not overwritten: first .damaged, then .damaged2,
// .damaged3 and so on.
QString AsideName(const QString &path)
{
    QString aside = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged%1").arg(n);
    return aside;
}

// setTable comes first because fieldIndex needs the table's columns, and select comes last because
// setSort doesn't read anything by itself. With OnFieldChange an edited cell is written at once,
// so a later select has no pending edits to lose.
std::unique_ptr<QSqlTableModel> ModelOf(const QSqlDatabase &db, const char *table,
                                        const char *sortBy)
{
    auto m = std::make_unique<QSqlTableModel>(nullptr, db);
    m->setTable(QLatin1String(table));
    m->setEditStrategy(QSqlTableModel::OnFieldChange);
    m->setSort(m->fieldIndex(QLatin1String(sortBy)), Qt::AscendingOrder);
    m->select();
    return m;
}

} // namespace

PlaylistDatabase::PlaylistDatabase(const QString &path) : m_path(path)
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString detail;
    const DatabaseFileState state = CheckDatabaseFile(path, &detail);
    // These two states are the ones that move the file away; with another state the normal open
    // below decides.
    if (state == DatabaseFileState::NotSqlite || state == DatabaseFileState::Corrupt) {
        const QString aside = AsideName(path);
        if (QFile::rename(path, aside)) {
            m_notice = QStringLiteral("The photo, clip and statistics lists could not be read (") +
                       detail + QStringLiteral("). The file was kept as ") +
                       QDir::toNativeSeparators(aside) +
                       QStringLiteral(" and the lists start empty.");
        } else {
            // When the file can't be renamed it is left as it is and not opened, so the object
            // stays closed.
            m_notice = DatabaseFileMessage(path, state, detail);
            TraceAlways(QStringLiteral("Live settings: ") + m_notice);
            return;
        }
        TraceAlways(QStringLiteral("Live settings: ") + m_notice);
    }
    m_connection = std::make_unique<DbConnection>(path, DbConnection::Mode::CreateIfMissing);
    if (!m_connection->isOpen()) {
        m_notice = QStringLiteral("The photo, clip and statistics lists cannot be opened: ") +
                   m_connection->errorText();
        m_connection.reset();
        return;
    }
    for (const TableSchema &t : kTables)
        if (!EnsureTable(db(), t)) {
            m_notice = QStringLiteral("The table %1 of %2 cannot be made: %3")
                           .arg(QLatin1String(t.name), QDir::toNativeSeparators(path),
                                db().lastError().text());
            // One failed table closes the whole database, so isOpen being true means that all
            // three tables and their models are there.
            m_connection.reset();
            return;
        }
    // Built last, since a model reads its table's columns when it is set. Photos are sorted by
    // their album order, the other two by id.
    m_clips = ModelOf(db(), "MainPlaylist", "id");
    m_slides = ModelOf(db(), "slideshow", "photoorder");
    m_stats = ModelOf(db(), "logstats", "id");
}

PlaylistDatabase::~PlaylistDatabase()
{
    // The models go before their connection.
    m_clips.reset();
    m_slides.reset();
    m_stats.reset();
    m_connection.reset();
}

bool PlaylistDatabase::isOpen() const
{
    return m_connection != nullptr;
}

// Gives an invalid handle when closed. QSqlQuery falls back to the application's default
// connection on such a handle, so the callers must test m_connection before they run a query.
QSqlDatabase PlaylistDatabase::db() const
{
    return m_connection ? m_connection->db() : QSqlDatabase();
}

// Values are bound by position, so their list must follow the order of the question marks. True
// means that the statement ran, even if its WHERE matched no row.
bool PlaylistDatabase::exec(const QString &sql, const QVariantList &values) const
{
    if (!m_connection)
        return false;
    QSqlQuery q(db());
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    DebugTrace(QStringLiteral("playlist.db: ") + q.lastError().text());
    return false;
}

qint64 PlaylistDatabase::idOf(const QSqlTableModel *model, int row)
{
    return model->record(row).value(QStringLiteral("id")).toLongLong();
}

// The SQLite driver doesn't report a result's size, so the model loads rows in batches. More are
// fetched whenever the search passes the loaded ones, and -1 comes back after the last row;
// without this a photo far down would not be found.
int PlaylistDatabase::rowOf(QSqlTableModel *model, qint64 id)
{
    for (int row = 0;; ++row) {
        while (row >= model->rowCount() && model->canFetchMore())
            model->fetchMore();
        if (row >= model->rowCount())
            return -1;
        if (idOf(model, row) == id)
            return row;
    }
}

// Makes the models show what was written by SQL. They are null if the database could not be
// opened.
void PlaylistDatabase::refresh() const
{
    for (QSqlTableModel *m : {m_clips.get(), m_slides.get(), m_stats.get()})
        if (m)
            m->select();
}

QList<PlaylistRow> PlaylistDatabase::clipRows() const
{
    QList<PlaylistRow> out;
    QSqlQuery q(db());
    if (!m_connection || !q.exec(QStringLiteral("SELECT DXCall, Owner, Description, Link, "
                                                "AudioURL FROM MainPlaylist ORDER BY id")))
        return out;
    // The fields are filled by position, so the SELECT must keep the order of PlaylistRow, which
    // differs from the column order in insertClip.
    while (q.next())
        out << PlaylistRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           q.value(3).toString(), q.value(4).toString()};
    return out;
}

QList<qint64> PlaylistDatabase::ids(const QString &sql) const
{
    QList<qint64> out;
    QSqlQuery q(db());
    if (m_connection && q.exec(sql))
        while (q.next())
            out << q.value(0).toLongLong();
    return out;
}

// Runs work between begin and commit, and rolls back if it returns false. When closed, or when no
// transaction starts, work isn't run. Calls can't be nested, as SQLite refuses a second begin on
// the same connection.
bool PlaylistDatabase::inTransaction(QSqlTableModel *view, const std::function<bool()> &work)
{
    QSqlDatabase d = db();
    if (!m_connection || !d.transaction())
        return false;
    const bool ok = work() ? d.commit() : (d.rollback(), false);
    // Read again after a rollback too, so the model matches the table in both cases.
    view->select();
    return ok;
}

QList<qint64> PlaylistDatabase::clipIds() const
{
    return ids(QStringLiteral("SELECT id FROM MainPlaylist ORDER BY id"));
}

bool PlaylistDatabase::insertClip(const PlaylistRow &r)
{
    return exec(QStringLiteral("INSERT INTO MainPlaylist (DXCall, Description, Owner, AudioURL, "
                               "Link) VALUES (?, ?, ?, ?, ?)"),
                {r.dxCall, r.description, r.owner, r.audioUrl, r.link});
}

// Inserts, then refreshes the clip model and returns the new id, or nothing if the insert failed;
// insertClip alone leaves the model as it was.
std::optional<qint64> PlaylistDatabase::addClip(const PlaylistRow &r)
{
    return insertClip(r) ? added(m_clips.get()) : std::nullopt;
}

// After the first failure the remaining inserts are skipped and the delete is rolled back, so the
// old clips survive. An empty list empties the table.
bool PlaylistDatabase::replaceClips(const QList<PlaylistRow> &rows)
{
    return inTransaction(m_clips.get(), [&] {
        bool ok = exec(QStringLiteral("DELETE FROM MainPlaylist"));
        for (const PlaylistRow &r : rows)
            ok = ok && insertClip(r);
        return ok;
    });
}

// Leaves the model alone; the caller has to refresh it to see the new address.
bool PlaylistDatabase::setClipUrl(qint64 id, const QString &audioUrl)
{
    return exec(QStringLiteral("UPDATE MainPlaylist SET AudioURL = ? WHERE id = ?"),
                {audioUrl, id});
}

bool PlaylistDatabase::deleteClip(qint64 id)
{
    return exec(QStringLiteral("DELETE FROM MainPlaylist WHERE id = ?"), {id});
}

QList<SlideRow> PlaylistDatabase::slideRows() const
{
    QList<SlideRow> out;
    QSqlQuery q(db());
    if (!m_connection ||
        !q.exec(QStringLiteral("SELECT ImageURL, Description, Transition, photoorder FROM "
                               "slideshow ORDER BY photoorder, id")))
        return out;
    while (q.next())
        out << SlideRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                        q.value(3).toInt()};
    return out;
}

// Must sort exactly as slideRows does, since callers pair the two lists by position. The id
// settles the order of photos with equal photoorder.
QList<qint64> PlaylistDatabase::slideIds() const
{
    return ids(QStringLiteral("SELECT id FROM slideshow ORDER BY photoorder, id"));
}

bool PlaylistDatabase::insertSlide(const SlideRow &r)
{
    return exec(QStringLiteral("INSERT INTO slideshow (Description, ImageURL, Transition, "
                               "photoorder) VALUES (?, ?, ?, ?)"),
                {r.description, r.imageUrl, r.transition, r.photoOrder});
}

// Stores the orders as given in the rows, without renumbering them.
bool PlaylistDatabase::replaceSlides(const QList<SlideRow> &rows)
{
    return inTransaction(m_slides.get(), [&] {
        bool ok = exec(QStringLiteral("DELETE FROM slideshow"));
        for (const SlideRow &r : rows)
            ok = ok && insertSlide(r);
        return ok;
    });
}

std::optional<qint64> PlaylistDatabase::addSlide(const SlideRow &r)
{
    return insertSlide(r) ? added(m_slides.get()) : std::nullopt;
}

// Must run right after the insert: last_insert_rowid gives the latest insert on this connection,
// and another one in between would give a wrong id. The id is read before the model is refreshed.
std::optional<qint64> PlaylistDatabase::added(QSqlTableModel *model) const
{
    const QList<qint64> last = ids(QStringLiteral("SELECT last_insert_rowid()"));
    model->select();
    return last.isEmpty() ? std::nullopt : std::optional<qint64>(last.first());
}

bool PlaylistDatabase::setSlideOrder(qint64 id, int order)
{
    return exec(QStringLiteral("UPDATE slideshow SET photoorder = ? WHERE id = ?"), {order, id});
}

bool PlaylistDatabase::setSlideTransition(qint64 id, const QString &transition)
{
    return exec(QStringLiteral("UPDATE slideshow SET Transition = ? WHERE id = ?"),
                {transition, id});
}

// Deletes the photos and closes the gaps in one step. With orders 0, 1, 2, 3 and the photo at 1
// deleted, the rest hold 0, 2, 3 and are rewritten as 0, 1, 2, so that a count of the photos is
// again the next free order.
bool PlaylistDatabase::deleteSlides(const QList<qint64> &gone)
{
    return inTransaction(m_slides.get(), [&] {
        bool ok = true;
        for (const qint64 id : gone)
            ok = ok && exec(QStringLiteral("DELETE FROM slideshow WHERE id = ?"), {id});
        int order = 0;
        // The query runs on the same connection, so it already misses the rows deleted above
        // although nothing is committed yet.
        for (const qint64 id : slideIds())
            ok = ok && setSlideOrder(id, order++);
        return ok;
    });
}

QList<LogStatRow> PlaylistDatabase::statRows() const
{
    QList<LogStatRow> out;
    QSqlQuery q(db());
    if (!m_connection || !q.exec(QStringLiteral("SELECT id, KeyName, Description, count, "
                                                "distance, color FROM logstats ORDER BY id")))
        return out;
    // The color column is read into the row's kind, and addStat writes kind back to the same
    // column.
    while (q.next())
        out << LogStatRow{q.value(0).toLongLong(), q.value(1).toString(),
                          StatsRow{q.value(2).toString(), q.value(3).toDouble(),
                                   qint32(q.value(4).toInt()), q.value(5).toInt()}};
    return out;
}

// Reads the whole table and keeps the matching rows, so the id order is preserved.
QList<LogStatRow> PlaylistDatabase::statRows(int kind) const
{
    QList<LogStatRow> out;
    for (const LogStatRow &r : statRows())
        if (r.row.kind == kind)
            out << r;
    return out;
}

bool PlaylistDatabase::addStat(const LogStatRow &r)
{
    return exec(QStringLiteral("INSERT INTO logstats (KeyName, Description, count, distance, "
                               "color) VALUES (?, ?, ?, ?, ?)"),
                {r.keyName, r.row.description, r.row.count, r.row.distance, r.row.kind});
}

// Replaced rows get new ids, and AUTOINCREMENT doesn't hand out old ones again, so ids read before
// this call no longer find a row.
bool PlaylistDatabase::replaceStats(const QList<LogStatRow> &rows)
{
    return inTransaction(m_stats.get(), [&] {
        bool ok = exec(QStringLiteral("DELETE FROM logstats"));
        for (const LogStatRow &r : rows)
            ok = ok && addStat(r);
        return ok;
    });
}

bool PlaylistDatabase::setStatCount(qint64 id, double count)
{
    return exec(QStringLiteral("UPDATE logstats SET count = ? WHERE id = ?"), {count, id});
}

// An id that is already gone doesn't count as a failure, but a statement that fails restores the
// rows deleted before it.
bool PlaylistDatabase::deleteStats(const QList<qint64> &gone)
{
    return inTransaction(m_stats.get(), [&] {
        bool ok = true;
        for (const qint64 id : gone)
            ok = ok && exec(QStringLiteral("DELETE FROM logstats WHERE id = ?"), {id});
        return ok;
    });
}

} // namespace velorin::website
