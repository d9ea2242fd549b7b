/*
 * Builds the SQL that lists the spots still needed for an award, meaning those whose award value
 * is not among the confirmed contacts of one log. SqlFor picks the columns and extra conditions
 * for the award, AttachLogbook makes the logbook reachable on the spot list's connection, and
 * CheckSpotsNeeded fills a temporary table with the confirmed values. The returned SELECT joins
 * against that table, so it depends on the connection staying open and the table staying in place
 * until the query has run.
 */
#include "main/spots/neededspots.h"

#include <QRegularExpression>

#include "main/core/tracelog.h"
#include "main/logbook/modetable.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::spots {

namespace {

// Runs parallel to AwardFilterOptions::bands: bands[3] stands for kBands[3], 40 m. Both lists must
// keep the same order and length.
const int kBands[12] = {160, 80, 60, 40, 30, 20, 17, 15, 12, 10, 6, 2};

// The SQL pieces in which one award differs from another. They are pasted into the statements as
// text, so they must stay constants and must not carry user input; values from outside are bound
// instead.
struct AwardSql
{
    const char *table;     // the temporary work table
    const char *logColumn; // MainLog's key column
    const char *spotColumn;
    const char *logExtra;  // further condition on MainLog
    const char *spotExtra; // further condition on the spots
    const char *suffix;    // of the count label
    // Text keys match as the log's other text does, letter case aside.
    const char *collate = " COLLATE NOCASE";
};

AwardSql SqlFor(Award award)
{
    switch (award) {
    case Award::DXCC:
        // The DXCC keys are compared as numbers, so the collation is emptied here. This award also
        // has a work table name of its own, while the other five share "works".
        return {"work",
                "dxcc",
                "dxccnumber",
                " AND dxcc > 0 AND dxcc < 600",
                "",
                " confirmed (active + deleted)",
                ""};
    case Award::WPX:
        return {"works", "wpx_prefix", "prefix", "", "", " confirmed"};
    // The length test works on the stored text: a zone held as "05" counts, one held as "5" does
    // not.
    case Award::WAZ:
        return {"works", "cqzone", "zone", " AND length(cqzone) = 2", "", " confirmed"};
    case Award::IOTA:
        return {"works", "iota", "IOTA", "", " AND length(trim(spots.IOTA)) > 0", " confirmed"};
    case Award::WAS:
        // The same three dxcc numbers limit both sides. Without that, equal state letters logged
        // under another entity would count as a confirmation.
        return {"works",
                "state",
                "state",
                " AND dxcc IN (291, 6, 110) AND length(state) > 0",
                " AND spots.dxccnumber IN (291, 6, 110)",
                " confirmed"};
    case Award::County:
        return {"works",
                "county",
                "county",
                " AND dxcc IN (291, 6, 110) AND length(county) > 0",
                " AND spots.dxccnumber IN (291, 6, 110)",
                " confirmed"};
    }
    // Reached just by a value outside the enumeration; its table and column pointers are null.
    return {};
}

// Leaves the logbook attached as "lb" for the next call. An attachment with the same path text is
// kept; a different one is detached first, because SQLite refuses a second database under a name
// in use.
bool AttachLogbook(QSqlDatabase &db, const QString &path, QString &error)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'lb'")) &&
        q.next()) {
        if (q.value(0).toString() == path)
            return true;
        // SQLite does not detach a database while a statement is still reading, so the lookup is
        // ended first.
        q.finish();
        q.exec(QStringLiteral("DETACH DATABASE lb"));
    }
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS lb"));
    q.addBindValue(path);
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

QString FolderFromNodeText(const QString &nodeText)
{
    // Only the count the tree shows is cut: "My (DX)" is a name of its own.
    static const QRegularExpression count(QStringLiteral("^(.*) \\(\\d+\\)$"));
    // The greedy group leaves all but the last count in the name: "Inbox (12)" gives "Inbox", and
    // "A (1) (2)" gives "A (1)".
    const QRegularExpressionMatch m = count.match(nodeText);
    return m.hasMatch() ? m.captured(1) : nodeText;
}

// A result stays valid until the next call that uses the same work table. Building WAZ after WPX
// replaces "works", and the WPX query then no longer finds its column.
NeededSpotQuery CheckSpotsNeeded(QSqlDatabase spotDb, Award award,
                                 const AwardFilterOptions &options,
                                 const NeededSpotContext &context)
{
    NeededSpotQuery out;
    const AwardSql a = SqlFor(award);
    const QString table = QStringLiteral("temp.") + QLatin1String(a.table);
    QSqlQuery q(spotDb);
    // An earlier call's table would make CREATE TEMP TABLE fail, so it goes first.
    q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
    auto fail = [&out, &q, &table](const QString &why) {
        out.ok = false;
        out.error = why;
        q.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        TraceAlways(QStringLiteral("Needed-spot filter failed: ") + why);
        return out;
    };
    if (!spotDb.isOpen())
        return fail(QStringLiteral("the spot database is not open"));
    QString error;
    if (!AttachLogbook(spotDb, context.logbookPath, error))
        return fail(QStringLiteral("the logbook cannot be opened: ") + error);

    QStringList logBands;
    QStringList spotBands;
    // The log holds bands as text and the spots as numbers, so a ticked 40 m adds '40M', '40m' to
    // one list and 40 to the other. With no band ticked both conditions stay empty and all bands
    // count.
    for (int i = 0; i < 12; ++i)
        if (options.bands[size_t(i)]) {
            logBands << QStringLiteral("'%1M', '%1m'").arg(kBands[i]);
            spotBands << QString::number(kBands[i]);
        }
    const QString logBandCondition =
        logBands.isEmpty()
            ? QString()
            : QStringLiteral("band IN (%1) AND ").arg(logBands.join(QStringLiteral(", ")));
    const QString spotBandCondition =
        spotBands.isEmpty()
            ? QString()
            : QStringLiteral("spots.band IN (%1) AND ").arg(spotBands.join(QStringLiteral(", ")));

    // The first option that is on decides the mode class.
    QStringList modes;
    // Mixed overrides the other three. With none of the four set, awardName stays null and the
    // modes are not limited either.
    if (!options.mixed) {
        const char *awardName = options.phone     ? "PHONE"
                                : options.digital ? "RTTY"
                                : options.cw      ? "CW"
                                                  : nullptr;
        if (awardName) {
            modes = AwardModeShorts(context.bandPlanPath, QLatin1String(awardName));
            // An empty list would drop the mode condition below and silently accept all modes, so
            // it counts as a failure.
            if (modes.isEmpty())
                return fail(QStringLiteral("no mode carries the award name ") +
                            QLatin1String(awardName));
        }
    }
    // One question mark for each mode, so three modes give "?, ?, ?". The text serves both
    // statements, which is why the modes are bound twice, once here and once through out.binds.
    const QString placeholders =
        QStringList(modes.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    const QString logModeCondition =
        modes.isEmpty() ? QString()
                        : QStringLiteral("mode COLLATE NOCASE IN (%1) AND ").arg(placeholders);
    const QString spotModeCondition =
        modes.isEmpty()
            ? QString()
            : QStringLiteral("spots.mode COLLATE NOCASE IN (%1) AND ").arg(placeholders);

    const QString column = QLatin1String(a.logColumn);
    // DISTINCT works under the award's collation, so "n1" and "N1" make one confirmed prefix and
    // raise the count by one.
    q.prepare(QStringLiteral(
                  "CREATE TEMP TABLE %1 AS SELECT DISTINCT %2%6 AS %2 FROM lb.MainLog "
                  "WHERE %3%4log_name = ? COLLATE NOCASE AND qsl_received = 'Y' COLLATE NOCASE%5")
                  .arg(QLatin1String(a.table), column, logBandCondition, logModeCondition,
                       QLatin1String(a.logExtra), QLatin1String(a.collate)));
    // Positional binding follows the WHERE clause: the mode condition stands before log_name.
    for (const QString &m : modes)
        q.addBindValue(m);
    q.addBindValue(context.logName);
    if (!q.exec())
        return fail(QStringLiteral("the confirmed set cannot be built: ") + q.lastError().text());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !q.next())
        return fail(QStringLiteral("the confirmed set cannot be counted: ") + q.lastError().text());
    out.confirmed = q.value(0).toLongLong();
    // A statement still open on the work table would keep a later call from dropping it.
    q.finish();
    // With more than 40 zones the label turns into a repair hint; out.confirmed still holds the
    // real number.
    out.countText = award == Award::WAZ && out.confirmed > 40
                        ? QStringLiteral("Please exit Velorin, run Maintenance, Repair Records.")
                        : QString::number(out.confirmed) + QLatin1String(a.suffix);

    // An empty value confirms nothing: a spot without one stays needed.
    out.sql =
        QStringLiteral(
            "SELECT DISTINCT priority, keep, dx, frequency, webtime, longtime, longdate, "
            "latitude, longitude, freqstr, spots.\"from\", usecolor, spots.source, spots.mode, "
            "band, note, webdate, tested, forecolor, pinstyle, color, spots.id, spots.dxcc, "
            "dxccnumber, spots.\"index\", dow, dxdistance, prefix, zone, DXGrid, DXBearing, "
            "spots.continent, spots.lotwok FROM spots LEFT JOIN %1 ON spots.%2 = %1.%3%7 "
            "AND %1.%3 <> '' "
            "WHERE %4%5spots.foldername = ? AND %1.%3 IS NULL%6")
            .arg(table, QLatin1String(a.spotColumn), column, spotBandCondition, spotModeCondition,
                 QLatin1String(a.spotExtra), QLatin1String(a.collate));
    // Can be appended as it stands because the WHERE clause ends in a plain AND chain.
    if (award == Award::WAZ && options.ignoreAmbiguousZones)
        out.sql += QStringLiteral(" AND length(spots.zone) = 2");
    // Same order as in the SELECT: first the modes, then the folder name.
    for (const QString &m : modes)
        out.binds << m;
    out.binds << FolderFromNodeText(context.folderNodeText);
    out.ok = true;
    return out;
}

} // namespace velorin::spots
