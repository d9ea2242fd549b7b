#include "main/awards/logviewbuild.h"

#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

// The band's leading number as a whole number, halves to even, the way a
// number lands in a whole-number field; null stays null.
QString RoundedBand(const QString &v)
{
    const QString whole = QStringLiteral("CAST(%1 AS INTEGER)").arg(v);
    const QString rest = QStringLiteral("abs(%1 - %2)").arg(v, whole);
    return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL WHEN %2 > 0.5 THEN %3 + "
                          "(CASE WHEN %1 > 0 THEN 1 ELSE -1 END) WHEN %2 < 0.5 THEN %3 "
                          "ELSE %3 + %3 % 2 END")
        .arg(v, rest, whole);
}

// Per contact, one bit for each award column whose slot of the view holds a
// submitted link of it; a contact without such a link has no row.
SqlText AwardBits(const AwardContext &c)
{
    const auto &columns = LogViewAwardColumns();
    SqlText t;
    t << QStringLiteral("SELECT CallLink, SUM(DISTINCT 1 << CASE AwardRef");
    for (int i = 0; i < LogViewAwardCount; ++i)
        t.bind(QStringLiteral(" WHEN ? THEN %1").arg(i), columns[i].slotBase + c.view.offset());
    t << QStringLiteral(" END) AS bits FROM AwardLink WHERE CallLink > 0 AND COALESCE(Sub, 0) "
                        "<> 0 AND AwardRef IN (");
    for (int i = 0; i < LogViewAwardCount; ++i)
        t.bind(QLatin1String(i ? ", ?" : "?"), columns[i].slotBase + c.view.offset());
    t << QStringLiteral(")");
    if (!c.scope.allLogs)
        t.bind(QStringLiteral(" AND log_name = ? COLLATE NOCASE"), c.scope.currentLog);
    t << QStringLiteral(" GROUP BY CallLink");
    return t;
}

// The whole view in one statement: the contacts in their order with their
// entity's name and prefix, every award column 0. A tick that rode along
// would be one more value a row to sort; the few contacts with a link are
// ticked afterwards.
SqlText FillStatement(const AwardContext &c)
{
    const auto &columns = LogViewAwardColumns();
    QStringList fields, zeros;
    for (int i = 0; i < LogViewAwardCount; ++i) {
        fields << QuoteIdentifier(QLatin1String(columns[i].field));
        zeros << QStringLiteral("0");
    }
    SqlText t;
    t << QStringLiteral("INSERT INTO LogView70 (Prefix, Country, DXCC, CallLink, Call, WrkDate, "
                        "Band, Mode, %1) SELECT COALESCE(e.prefix, ''), COALESCE(e.Country, ''), "
                        "c.dxcc, c.id, c.call, date(c.time_start), ")
             .arg(fields.join(QStringLiteral(", ")))
      << RoundedBand(QStringLiteral("c.v"))
      // A band number no 32-bit field holds stands at its bound, as in the
      // entity table: cut to 32 bits later, 2^32 + 20 would pass for 20.
      << QStringLiteral(", c.mode, %1 FROM (SELECT id, dxcc, call, time_start, mode, country, "
                        "MIN(MAX(CAST(band AS REAL), -2147483648.0), 2147483647.0) AS v FROM "
                        "MainLog NOT INDEXED WHERE 1 = 1")
             .arg(zeros.join(QStringLiteral(", ")));
    if (!c.view.worked)
        t << ConfirmedCondition();
    t << ContactLogCondition(c.scope, QStringLiteral("log_name"));
    // An entity's name and prefix come from its first row in name order.
    t << QStringLiteral(") c LEFT JOIN (SELECT DXCC, prefix, Country FROM (SELECT DXCC, prefix, "
                        "Country, ROW_NUMBER() OVER (PARTITION BY DXCC ORDER BY Country COLLATE "
                        "NOCASE, rowid) AS n FROM bandplan.prefixes) WHERE n = 1) e ON e.DXCC = "
                        "c.dxcc ORDER BY c.country COLLATE NOCASE, c.call COLLATE NOCASE, ")
      << TimeOrder(QStringLiteral("c.time_start")) << QStringLiteral(", c.id");
    return t;
}

// Every award column of a contact with a submitted link in the view's slots.
SqlText TickStatement(const AwardContext &c)
{
    const auto &columns = LogViewAwardColumns();
    QStringList ticks;
    for (int i = 0; i < LogViewAwardCount; ++i)
        ticks << QStringLiteral("%1 = (a.bits >> %2) & 1")
                     .arg(QuoteIdentifier(QLatin1String(columns[i].field)))
                     .arg(i);
    SqlText t;
    t << QStringLiteral("UPDATE LogView70 SET %1 FROM (").arg(ticks.join(QStringLiteral(", ")))
      << AwardBits(c) << QStringLiteral(") a WHERE LogView70.CallLink = a.CallLink");
    return t;
}

} // namespace

LogViewBuildResult BuildLogViewTable(const AwardContext &c, const Progress &progress)
{
    LogViewBuildResult result;
    DbConnection conn(c.logbookPath);
    QSqlDatabase db = conn.db();
    if (!conn.isOpen()) {
        result.error = conn.errorText();
        return result;
    }
    if (!EnsureLogViewTable(db, &result.error) ||
        !AttachBandPlan(db, c.bandPlanPath, &result.error))
        return result;
    // A page cache that holds a large log's view: the fill and the read
    // that follows it need not go back to the file for each page. It goes
    // with the connection.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = -32768"));
    // The view is scratch, rebuilt at will: in the logbook's write-ahead
    // log its commit need not wait for the disk.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (!db.transaction()) {
        result.error = db.lastError().text();
        return result;
    }
    QSqlQuery q(db);
    bool fine = q.exec(QStringLiteral("DELETE FROM LogView70")) &&
                Exec(db, FillStatement(c), &result.error) &&
                Exec(db, TickStatement(c), &result.error);
    if (fine && progress && !progress(1.0)) {
        result.cancelled = true;
        fine = false;
    }
    if (!fine || !db.commit()) {
        if (result.error.isEmpty() && !result.cancelled)
            result.error = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
        db.rollback();
        DebugTrace(QStringLiteral("BuildLogViewTable: ") + result.error);
        return result;
    }
    result.ok = true;
    result.rows = ReadLogViewRows(db);
    return result;
}

QString NoLogRecordsMessage()
{
    return QStringLiteral("No log records found.");
}

} // namespace velorin::awards
