/*
 * Counts the contacts of each DXCC entity into the work table `stats` of the band plan database
 * and reads them back as grid rows. A rebuild attaches the logbook to the band plan connection, so
 * one INSERT can join the entity rows of `prefixes` with grouped counts from MainLog. Reading
 * joins `stats` with `prefixes` again for the master prefix, with filter and order text from two
 * helpers. The band and mode conditions serve both the rebuild and the list of calls behind a
 * count, so the two agree when given the same choices. Results pass from rebuild to reading
 * through the table, not through memory.
 */
#include "main/awards/entitystats.h"

#include "main/logbook/dbconnection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace velorin::awards {

namespace {

SqlText InModes(const QStringList &modes)
{
    return AnyCaseIn(QStringLiteral("mode"), modes);
}

// Picks the rows of `prefixes` that make up an entity list. Loaded takes the default case and asks
// only for rows in use, so a row with dxcc 0 can be in it, while the other two need a dxcc above
// 0. Deleted does not ask for `use`, and ReadEntityStats drops its own `use` test for that list
// too.
QString ListCondition(EntityListForm form)
{
    switch (form) {
    case EntityListForm::Current:
        return QStringLiteral("prefixes.use <> 0 AND prefixes.dxcc > 0 AND prefixes.deleted = 0");
    case EntityListForm::Deleted:
        return QStringLiteral("prefixes.dxcc > 0 AND prefixes.deleted <> 0");
    default:
        return QStringLiteral("prefixes.use <> 0");
    }
}

// Returns false so that a bool function can report and leave in one statement. A null `error` just
// drops the text.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// The text is compared in lower case and bound in upper case, so "20m" binds "20M". "All", or a
// band outside the list such as "70cm", falls through to an empty text and leaves the query
// unrestricted.
SqlText EntityStatsBandCondition(const QString &band)
{
    SqlText t;
    const QString b = band.toLower();
    // Satellite goes by sat_name and not by band, so a 2M satellite contact counts under "2M" as
    // well as "Satellite". A null sat_name has a null length and does not pass.
    if (b == QLatin1String("satellite"))
        return t << QStringLiteral(" AND length(sat_name) > 0");
    for (const char *name :
         {"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m", "10m", "6m", "2m"})
        if (b == QLatin1String(name))
            return t.bind(QStringLiteral(" AND band = ? COLLATE NOCASE"), b.toUpper());
    return t;
}

// The brackets matter because callers append this after other AND terms. AND binds tighter than
// OR, so without them a contact in the second mode group would match whatever its entity or log.
SqlText EntityStatsModeCondition(const QString &mode, const WazModes &modes)
{
    SqlText t;
    const QString m = mode.toLower();
    // "Mixed" is still a condition: a contact whose mode is in none of the three groups is left
    // out of the counts.
    if (m == QLatin1String("mixed"))
        return t << QStringLiteral(" AND (") << InModes(modes.cw) << QStringLiteral(" OR ")
                 << InModes(modes.phone) << QStringLiteral(" OR ") << InModes(modes.rtty)
                 << QStringLiteral(")");
    if (m == QLatin1String("phone"))
        return t << QStringLiteral(" AND (") << InModes(modes.phone) << QStringLiteral(")");
    if (m == QLatin1String("cw"))
        return t << QStringLiteral(" AND (") << InModes(modes.cw) << QStringLiteral(")");
    if (m == QLatin1String("rtty"))
        return t << QStringLiteral(" AND (") << InModes(modes.rtty) << QStringLiteral(")");
    return t;
}

bool EnsureStatsTable(const QString &bandPlanPath, QString *error)
{
    // SQLite by default creates a missing file on opening, so a wrong path is caught here before
    // it can become an empty database.
    if (!QFileInfo::exists(bandPlanPath))
        return Fail(error, bandPlanPath + QStringLiteral(" not found"));
    DbConnection c(bandPlanPath);
    QSqlQuery q(c.db());
    if (!c.isOpen())
        return Fail(error, c.errorText());
    // A table of another shape is only a work table: it is made anew.
    QStringList columns;
    // Column 1 of table_info holds the column's name. A table that does not exist gives no rows,
    // so `columns` stays empty and the DROP below is skipped.
    if (q.exec(QStringLiteral("PRAGMA table_info(stats)")))
        while (q.next())
            columns << q.value(1).toString().toLower();
    const QStringList wanted = {"country", "dxcc", "worked", "pending", "confirmed"};
    // Names alone are compared: column types are not looked at, and extra columns do not cause a
    // new table.
    const bool shaped = std::all_of(wanted.begin(), wanted.end(),
                                    [&](const QString &c) { return columns.contains(c); });
    if (!columns.isEmpty() && !shaped && !q.exec(QStringLiteral("DROP TABLE stats")))
        return Fail(error, q.lastError().text());
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS stats (country VARCHAR(60), dxcc "
                               "SMALLINT, worked INTEGER, pending INTEGER, confirmed INTEGER)")))
        return Fail(error, q.lastError().text());
    return true;
}

std::optional<EntityStatsTotals> RebuildEntityStats(const EntityStatsRequest &r, QString *error)
{
    if (!EnsureStatsTable(r.bandPlanPath, error))
        return std::nullopt;
    if (!QFileInfo::exists(r.logbookPath)) {
        Fail(error, r.logbookPath + QStringLiteral(" not found"));
        return std::nullopt;
    }
    DbConnection c(r.bandPlanPath);
    QSqlDatabase db = c.db();
    QSqlQuery q(db);
    // The band plan is this connection's main database, so `stats` and `prefixes` resolve there
    // without a schema name, while MainLog is written with the attached name.
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS logbook"));
    q.addBindValue(r.logbookPath);
    if (!c.isOpen() || !q.exec()) {
        Fail(error, c.isOpen() ? q.lastError().text() : c.errorText());
        return std::nullopt;
    }
    if (!db.transaction()) {
        Fail(error, db.lastError().text());
        return std::nullopt;
    }
    SqlText insert;
    // The LEFT JOIN keeps entities without a contact, and COALESCE turns their missing counts into
    // 0. The fixed WHERE on dxcc lets the scope, band and mode texts follow as " AND ..." terms.
    // They must stay inside the subquery: placed outside it, they would remove the entities
    // without contacts. SUM over a rule counts the contacts for which it is true.
    insert << QStringLiteral("INSERT INTO stats (country, dxcc, worked, pending, confirmed) "
                             "SELECT prefixes.country, prefixes.dxcc, COALESCE(c.worked, 0), "
                             "COALESCE(c.pending, 0), COALESCE(c.confirmed, 0) FROM prefixes "
                             "LEFT JOIN (SELECT dxcc, COUNT(*) AS worked, SUM(")
           << PendingRule() << QStringLiteral(") AS pending, SUM(") << ConfirmedRule()
           << QStringLiteral(") AS confirmed FROM logbook.MainLog WHERE dxcc IS NOT NULL")
           << ContactLogCondition(r.scope, QStringLiteral("log_name"))
           << EntityStatsBandCondition(r.band) << EntityStatsModeCondition(r.mode, r.modes)
           << QStringLiteral(" GROUP BY dxcc) AS c ON c.dxcc = prefixes.dxcc WHERE ")
           << ListCondition(r.list) << QStringLiteral(" ORDER BY prefixes.country, prefixes.rowid");
    EntityStatsTotals totals;
    // `ok` stops the chain at the first failing step, so `q` still holds that step's error when it
    // is reported below.
    bool ok = q.exec(QStringLiteral("DELETE FROM stats"));
    ok = ok && insert.prepare(q) && q.exec();
    // TOTAL gives 0 where SUM would give null, so an empty list yields zero totals.
    ok = ok &&
         q.exec(QStringLiteral("SELECT COUNT(*), TOTAL(worked), TOTAL(pending), "
                               "TOTAL(confirmed) FROM stats")) &&
         q.next();
    if (ok) {
        totals.entities = q.value(0).toInt();
        totals.worked = q.value(1).toLongLong();
        totals.pending = q.value(2).toLongLong();
        totals.confirmed = q.value(3).toLongLong();
        // Ends the SELECT so that no statement is still reading when the transaction commits.
        q.finish();
    }
    // With `ok` still true it was the commit that failed, and the error is the connection's. It is
    // read before the rollback, which can set an error of its own.
    if (!ok || !db.commit()) {
        Fail(error, ok ? db.lastError().text() : q.lastError().text());
        db.rollback();
        return std::nullopt;
    }
    return totals;
}

// Works on the counts of a row in `stats`. With 3 worked, 1 pending and 0 confirmed, a row passes
// "needed", "worked" and "pending". One confirmed contact takes it out of "needed" and "pending".
// Text outside the list gives no filter.
QString EntityStatusFilter(const QString &status)
{
    const QString s = status.toLower();
    if (s == QLatin1String("needed"))
        return QStringLiteral(" AND stats.confirmed = 0");
    if (s == QLatin1String("confirmed"))
        return QStringLiteral(" AND stats.confirmed > 0");
    if (s == QLatin1String("worked"))
        return QStringLiteral(" AND stats.worked > 0");
    if (s == QLatin1String("not worked"))
        return QStringLiteral(" AND stats.worked = 0");
    if (s == QLatin1String("pending"))
        return QStringLiteral(" AND stats.pending > 0 AND stats.confirmed = 0");
    if (s == QLatin1String("not pending"))
        return QStringLiteral(
            " AND stats.pending = 0 AND stats.confirmed = 0 AND stats.worked > 0");
    return {};
}

// Count columns fall back to the country for equal counts, and that part stays ascending in either
// direction: column 3 descending gives "stats.worked DESC, prefixes.country COLLATE NOCASE". The
// terms stand in the grid's column order.
QString EntityStatsOrder(int column, bool ascending)
{
    // Names sort without regard to letter case, as the operator reads them.
    static const char *const terms[] = {"prefixes.master_prefix %1",
                                        "prefixes.country COLLATE NOCASE %1",
                                        "prefixes.dxcc %1",
                                        "stats.worked %1, prefixes.country COLLATE NOCASE",
                                        "stats.pending %1, prefixes.country COLLATE NOCASE",
                                        "stats.confirmed %1, prefixes.country COLLATE NOCASE"};
    // An empty order makes ReadEntityStats sort by entity name.
    if (column < 0 || column > 5)
        return {};
    return QString::fromLatin1(terms[column])
        .arg(ascending ? QLatin1String("ASC") : QLatin1String("DESC"));
}

std::optional<QList<EntityStatsRow>> ReadEntityStats(const QString &bandPlanPath, bool loadForm,
                                                     bool deleted, const QString &status,
                                                     const QString &order, QString *error)
{
    // A band plan without the table gets an empty one here, so the result is an empty list and not
    // an error.
    if (!EnsureStatsTable(bandPlanPath, error))
        return std::nullopt;
    DbConnection c(bandPlanPath);
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    // The join is by dxcc alone, so each `prefixes` row with a matching number would repeat the
    // `stats` row; the `use` test below narrows that.
    QString sql = QStringLiteral("SELECT prefixes.master_prefix, stats.country, stats.dxcc, "
                                 "stats.worked, stats.pending, stats.confirmed FROM stats, "
                                 "prefixes WHERE stats.dxcc = prefixes.dxcc");
    // Each entity once, by the row that stands for it in entity lists.
    if (loadForm || !deleted)
        sql += QStringLiteral(" AND prefixes.use <> 0");
    if (!loadForm)
        sql += EntityStatusFilter(status);
    // `order` goes into the statement as SQL text, so it has to be a term such as EntityStatsOrder
    // builds, not free text.
    sql +=
        QStringLiteral(" ORDER BY ") +
        (order.isEmpty() ? QStringLiteral("stats.country COLLATE NOCASE, prefixes.rowid") : order);
    if (!q.exec(sql)) {
        Fail(error, q.lastError().text());
        return std::nullopt;
    }
    QList<EntityStatsRow> rows;
    while (q.next())
        rows << EntityStatsRow{q.value(0).toString(),   q.value(1).toString(),
                               q.value(2).toInt(),      q.value(3).toLongLong(),
                               q.value(4).toLongLong(), q.value(5).toLongLong()};
    return rows;
}

// Lists each call once, so it can be shorter than the count it explains: three contacts with one
// station count 3 but give one call.
std::optional<QStringList> EntityStatsCalls(const QString &logbookPath, int dxcc, int kind,
                                            const QString &band, const QString &mode,
                                            const WazModes &modes, const LogScope &scope,
                                            QString *error)
{
    DbConnection c(logbookPath);
    QSqlQuery q(c.db());
    q.setForwardOnly(true);
    SqlText sql;
    sql.bind(QStringLiteral("SELECT DISTINCT call FROM MainLog WHERE dxcc = ?"), dxcc);
    // Any other kind, 1 included, adds no condition and lists all worked calls.
    if (kind == 2)
        sql << QStringLiteral(" AND ") << PendingRule();
    else if (kind == 3)
        sql << QStringLiteral(" AND ") << ConfirmedRule();
    sql << ContactLogCondition(scope, QStringLiteral("log_name")) << EntityStatsBandCondition(band)
        << EntityStatsModeCondition(mode, modes) << QStringLiteral(" ORDER BY call");
    if (!c.isOpen() || !sql.prepare(q) || !q.exec()) {
        Fail(error, c.isOpen() ? q.lastError().text() : c.errorText());
        return std::nullopt;
    }
    QStringList calls;
    while (q.next())
        calls << q.value(0).toString();
    return calls;
}

} // namespace velorin::awards
