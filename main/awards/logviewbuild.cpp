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

SqlText FillStatement(const AwardContext &c)
{
    SqlText t;
    t << QStringLiteral("INSERT INTO LogView70 (Prefix, Country, DXCC, CallLink, Call, WrkDate, "
                        "Band, Mode) SELECT COALESCE(e.prefix, ''), COALESCE(e.Country, ''), "
                        "c.dxcc, c.id, c.call, date(c.time_start), ")
      << RoundedBand(QStringLiteral("c.v"))
      << QStringLiteral(", c.mode FROM (SELECT id, dxcc, call, time_start, mode, country, "
                        "CAST(band AS REAL) AS v FROM MainLog NOT INDEXED WHERE 1 = 1");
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

// Ticks one award column for the contacts submitted in its slot of the view.
SqlText MarkStatement(const AwardContext &c, const LogViewAwardColumn &column)
{
    SqlText t;
    t << QStringLiteral("UPDATE LogView70 SET ") << QuoteIdentifier(QLatin1String(column.field))
      << QStringLiteral(
             " = 1 WHERE CallLink IN (SELECT CallLink FROM AwardLink WHERE CallLink > 0");
    t.bind(QStringLiteral(" AND AwardRef = ?"), column.slotBase + c.view.offset());
    t << QStringLiteral(" AND COALESCE(Sub, 0) <> 0");
    if (!c.scope.allLogs)
        t.bind(QStringLiteral(" AND log_name = ? COLLATE NOCASE"), c.scope.currentLog);
    t << QStringLiteral(")");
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
    if (!db.transaction()) {
        result.error = db.lastError().text();
        return result;
    }
    QSqlQuery q(db);
    bool fine = q.exec(QStringLiteral("DELETE FROM LogView70")) &&
                Exec(db, FillStatement(c), &result.error);
    // A passing index lets each category's update find its contacts; the
    // table itself keeps none.
    fine =
        fine && q.exec(QStringLiteral("CREATE INDEX LogView70_CallLink ON LogView70 (CallLink)"));
    const auto &columns = LogViewAwardColumns();
    for (int i = 0; fine && i < LogViewAwardCount; ++i) {
        fine = Exec(db, MarkStatement(c, columns[i]), &result.error);
        if (fine && progress && !progress(double(i + 1) / LogViewAwardCount)) {
            result.cancelled = true;
            fine = false;
        }
    }
    fine = fine && q.exec(QStringLiteral("DROP INDEX LogView70_CallLink"));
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
