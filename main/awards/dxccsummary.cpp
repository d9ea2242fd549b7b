/*
 * Counts the DXCC entities worked, pending and confirmed for one award from the logbook, works out
 * how many are still needed, and stores the result as marks in the band plan. DxccSummaryAward
 * turns a text into a listed award, CountEntityTotals gives the totals a caller passes in, and
 * CountDxccSummary starts from the empty figures of NoDxccSummary and fills them from one query.
 * WriteSummaryMarks then takes the entity lists of that count. The functions that touch a database
 * open their own connection from a path, and report failure as an empty optional or false.
 */
#include "main/awards/dxccsummary.h"

#include "main/awards/wazcount.h"
#include "main/logbook/dbconnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velorin::awards {

namespace {

// Also handed to SummaryCategoryWhere, so the award list, the tests and the query condition share
// one spelling.
const QString FiveBand = QStringLiteral("5BDXCC");

bool HasMarks(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    int found = 0;
    if (q.exec(QStringLiteral("PRAGMA table_info(prefixes)")))
        while (q.next()) {
            const QString name = q.value(1).toString().toLower();
            found += name == QLatin1String("flag1") || name == QLatin1String("flag2") ||
                     name == QLatin1String("flag3");
        }
    return found == 3;
}

} // namespace

const QStringList &DxccSummaryAwards()
{
    // The WAZ summary's categories with this award's five-band name.
    static const QStringList list = [] {
        QStringList l = WazCategories();
        // Replaces the last category instead of adding one, so WazCategories must keep its
        // five-band entry at the end.
        l.last() = FiveBand;
        return l;
    }();
    return list;
}

// Returns the list's own spelling, so "5bdxcc" comes back as "5BDXCC".
QString DxccSummaryAward(const QString &text)
{
    for (const QString &a : DxccSummaryAwards())
        if (a.compare(text, Qt::CaseInsensitive) == 0)
            return a;
    return {};
}

bool IsFiveBandDxcc(const QString &award)
{
    return award.compare(FiveBand, Qt::CaseInsensitive) == 0;
}

std::optional<EntityCounts> CountEntityTotals(const QString &bandPlanPath, QString *error)
{
    DbConnection c(bandPlanPath);
    QSqlQuery q(c.db());
    if (!c.isOpen() ||
        !q.exec(QStringLiteral(
            "SELECT (SELECT COUNT(DISTINCT dxcc) FROM prefixes WHERE use <> 0 AND deleted = 0 "
            "AND dxcc > 0 AND dxcc < 1000), (SELECT COUNT(DISTINCT dxcc) FROM prefixes WHERE "
            "deleted <> 0)")) ||
        !q.next()) {
        // A connection that did not open has its reason in errorText; a failed statement has it in
        // the query.
        if (error)
            *error = c.isOpen() ? q.lastError().text() : c.errorText();
        return std::nullopt;
    }
    return EntityCounts{q.value(0).toInt(), q.value(1).toInt()};
}

// The column count set here must match the column index used in CountDxccSummary. A total of 340
// gives needed {340} for a single award and five times 340 for the five-band one.
DxccSummaryCounts NoDxccSummary(const QString &award, int total)
{
    const int columns = IsFiveBandDxcc(award) ? 5 : 1;
    DxccSummaryCounts counts;
    counts.worked.fill(0, columns);
    counts.pending.fill(0, columns);
    counts.confirmed.fill(0, columns);
    counts.needed.fill(total, columns);
    return counts;
}

std::optional<DxccSummaryCounts> CountDxccSummary(const DxccSummaryInput &in, QString *error)
{
    const QString award = DxccSummaryAward(in.award);
    const bool fiveBand = IsFiveBandDxcc(award);
    DxccSummaryCounts counts = NoDxccSummary(award, in.total);
    const std::optional<SqlText> where = SummaryCategoryWhere(award, in.modes, FiveBand);
    // Without a condition nothing is read: the counts stay zero and needed stays at the total.
    if (where) {
        DbConnection c(in.logbookPath);
        if (!c.isOpen()) {
            if (error)
                *error = c.errorText();
            return std::nullopt;
        }
        QSqlDatabase db = c.db();
        if (!AttachBandPlan(db, in.bandPlanPath, error))
            return std::nullopt;
        SqlText sql;
        // MAX folds a group's contacts into one flag, set as soon as one contact meets the rule. A
        // result row is thus one entity, or one entity on one band for the five-band award.
        sql << QStringLiteral("SELECT MainLog.dxcc, upper(MainLog.band), MAX(") << ConfirmedRule()
            << QStringLiteral("), MAX(") << PendingRule() << QStringLiteral(") FROM MainLog")
            << *where
            << (in.deleted ? QStringLiteral(" AND MainLog.dxcc IN (SELECT dxcc FROM "
                                            "bandplan.prefixes WHERE use = 0 AND deleted <> 0)")
                           : QStringLiteral(" AND MainLog.dxcc IN (SELECT dxcc FROM "
                                            "bandplan.prefixes WHERE use <> 0 AND deleted = 0)"))
            << ContactLogCondition(in.scope, QStringLiteral("MainLog.log_name"))
            << (fiveBand ? QStringLiteral(" GROUP BY MainLog.dxcc, upper(MainLog.band)")
                         : QStringLiteral(" GROUP BY MainLog.dxcc"));
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!sql.prepare(q) || !q.exec()) {
            if (error)
                *error = q.lastError().text();
            return std::nullopt;
        }
        static const QStringList bands = {"80M", "40M", "20M", "15M", "10M"};
        while (q.next()) {
            // "20M" gives column 2; a band outside the five gives -1 and is skipped. The query's
            // upper() lets a logged "20m" match as well.
            const int column = fiveBand ? int(bands.indexOf(q.value(1).toString())) : 0;
            if (column < 0)
                continue;
            const int dxcc = q.value(0).toInt();
            const bool confirmed = q.value(2).toInt() != 0;
            const bool cardOut = q.value(3).toInt() != 0;
            ++counts.worked[column];
            // The flags add 0 or 1. An entity with one confirmed contact and another with a card
            // out adds 1 to worked, 1 to confirmed and 0 to pending.
            counts.confirmed[column] += confirmed;
            counts.pending[column] += cardOut && !confirmed;
            if (!fiveBand) {
                counts.workedEntities << dxcc;
                if (confirmed)
                    counts.confirmedEntities << dxcc;
                // The pending mark goes on a confirmed entity too; only
                // the count leaves it out.
                if (cardOut)
                    counts.pendingEntities << dxcc;
            }
        }
    }
    // Pending entities still count as needed: a total of 340 with 120 confirmed leaves 220,
    // however many cards are out.
    for (qsizetype c = 0; c < counts.needed.size(); ++c)
        counts.needed[c] = in.total - counts.confirmed[c];
    return counts;
}

// With counts null the old marks are cleared and none are set.
bool WriteSummaryMarks(const QString &bandPlanPath, const DxccSummaryCounts *counts, QString *error)
{
    DbConnection c(bandPlanPath);
    QSqlDatabase db = c.db();
    // The open test comes first so that HasMarks does not query a closed connection. A band plan
    // that opens but lacks the marks returns true.
    if (!c.isOpen() || !HasMarks(db)) {
        if (error && !c.isOpen())
            *error = c.errorText();
        return c.isOpen();
    }
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    bool ok = q.exec(QStringLiteral("UPDATE prefixes SET flag1 = 0, flag2 = 0, flag3 = 0"));
    if (counts) {
        const std::pair<const char *, const QList<int> *> marks[] = {
            {"flag1", &counts->workedEntities},
            {"flag2", &counts->pendingEntities},
            {"flag3", &counts->confirmedEntities}};
        for (const auto &[flag, entities] : marks) {
            // Prepared once for each flag, then run for each entity. Once a step fails, ok stays
            // false and the remaining flags are skipped, which leads to the rollback below.
            ok = ok && q.prepare(QStringLiteral("UPDATE prefixes SET %1 = -1 WHERE rowid = "
                                                "(SELECT min(rowid) FROM prefixes WHERE dxcc = ?)")
                                     .arg(QLatin1String(flag)));
            for (int dxcc : *entities) {
                if (!ok)
                    break;
                q.addBindValue(dxcc);
                ok = q.exec();
            }
        }
    }
    if (!ok) {
        if (error)
            *error = q.lastError().text();
        db.rollback();
        return false;
    }
    return db.commit();
}

} // namespace velorin::awards
