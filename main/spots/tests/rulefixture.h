/*
 * Sets up a spot list, a logbook and a band plan in a temporary folder and runs the rule pass over
 * them. A test adds rules and spots, calls pass(), which loads the rules through input() and runs
 * them on the spot list, and then reads stored columns back with value() or column(). The helpers
 * share the files and two counters; each opens its own connection and finds what an earlier one
 * stored. Rules must be added before input() is called, because it reads them at that moment.
 */
#pragma once

#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/rules/spotwalk.h"
#include "testsupport/tempfolder.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace fakes {

// A spot list with the rule tables in place and a logbook beside it.
class RuleFixture
{
public:
    // The spot list must exist before its fields are updated and its rule tables migrated. The
    // logbook and the band plan need no such step: the first exec() on each path creates the file.
    RuleFixture()
    {
        EXPECT_TRUE(velorin::CreateSpotList(spotList()));
        velorin::UpdateDatabaseFields(spotList(), QString());
        QString error;
        EXPECT_TRUE(velorin::spots::MigrateRuleTables(spotList(), &error)) << error.toStdString();
        exec(logbook(), QStringLiteral("CREATE TABLE MainLog (call TEXT, dxcc INTEGER, wpx_prefix "
                                       "TEXT, gridsquare TEXT, cqzone TEXT, qsl_received TEXT, "
                                       "log_name TEXT, tx_power TEXT, mode TEXT, band TEXT)"));
        exec(bandPlan(),
             QStringLiteral("CREATE TABLE modes (short TEXT, adifmode TEXT, modes TEXT, "
                            "notes TEXT, awardname TEXT)"));
        exec(bandPlan(), QStringLiteral("INSERT INTO modes (short, awardname) VALUES ('CW', 'CW'), "
                                        "('USB', 'PHONE'), ('LSB', 'PHONE'), ('RTTY', 'RTTY')"));
    }

    QString spotList() const { return tmp.file(QStringLiteral("SpotList.db")); }
    QString logbook() const { return tmp.file(QStringLiteral("Logbook.db")); }
    QString bandPlan() const { return tmp.file(QStringLiteral("BandPlan.db")); }

    // ASSERT_TRUE needs a function returning void, and it leaves only this function: after a
    // failed statement the calling test still runs on. The values in `binds` fill the question
    // marks of `sql` from left to right.
    static void exec(const QString &path, const QString &sql, const QVariantList &binds = {})
    {
        velorin::DbConnection c(path, velorin::DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        for (const QVariant &b : binds)
            q.addBindValue(b);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    }

    static qint64 insert(const QString &path, const QString &table, const QVariantHash &values)
    {
        velorin::DbConnection c(path);
        QStringList names, marks;
        QVariantList binds;
        // A hash has no fixed order, so names, marks and values are gathered in one loop to keep
        // them in step. Quoting the names lets columns called "index" or "from", which are SQL
        // keywords, be used as they are.
        for (auto it = values.begin(); it != values.end(); ++it) {
            names << velorin::QuoteIdentifier(it.key());
            marks << QStringLiteral("?");
            binds << it.value();
        }
        QSqlQuery q(c.db());
        EXPECT_TRUE(q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(table, names.join(','), marks.join(','))))
            << q.lastError().text().toStdString();
        for (const QVariant &b : binds)
            q.addBindValue(b);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        return q.lastInsertId().toLongLong();
    }

    // A rule of profile "Test" that is switched on; `fields` adds or overrides.
    qint64 addRule(QVariantHash fields, const QString &profile = QStringLiteral("Test"))
    {
        // The braces are evaluated from left to right, so RuleNumber sees the counter already
        // raised: the first rule is "Rule 1" with number 1. The counter goes on rising when a test
        // empties the table. Keys are case-sensitive, so an override must be spelled exactly as
        // here.
        QVariantHash v = {{QStringLiteral("RuleName"), QStringLiteral("Rule %1").arg(++m_rules)},
                          {QStringLiteral("RuleUsed"), 1},
                          {QStringLiteral("RuleNumber"), m_rules},
                          {QStringLiteral("AndOr"), 1},
                          {QStringLiteral("Expansion4"), profile}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            v.insert(it.key(), it.value());
        return insert(spotList(), QStringLiteral("response"), v);
    }

    // A fresh Inbox spot on 20 m; `fields` adds or overrides.
    qint64 addSpot(QVariantHash fields)
    {
        // The frequency counts tens of hertz: 1402500 is 14025.00 kHz. Sent at 1400, the spot is
        // 30 minutes old by the clock of input(). The running "index" gives each added spot a key
        // of its own.
        QVariantHash v = {{QStringLiteral("dx"), QStringLiteral("QQ1AA")},
                          {QStringLiteral("frequency"), 1402500},
                          {QStringLiteral("note"), QStringLiteral("cq")},
                          {QStringLiteral("from"), QStringLiteral("QQ9ZZ")},
                          {QStringLiteral("webtime"), QStringLiteral("1400")},
                          {QStringLiteral("webdate"), QStringLiteral("17 Dec")},
                          {QStringLiteral("source"), QStringLiteral("Telnet")},
                          {QStringLiteral("band"), 20},
                          {QStringLiteral("mode"), QStringLiteral("CW")},
                          {QStringLiteral("continent"), QStringLiteral("EU")},
                          {QStringLiteral("dxcc"), QStringLiteral("Germany")},
                          {QStringLiteral("dxccnumber"), 230},
                          {QStringLiteral("index"), QStringLiteral("key%1").arg(++m_spots)},
                          {QStringLiteral("Foldername"), QStringLiteral("Inbox")},
                          {QStringLiteral("tested"), 0},
                          {QStringLiteral("priority"), 0}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            v.insert(it.key(), it.value());
        return insert(spotList(), QStringLiteral("spots"), v);
    }

    // The clock is fixed at 14:30 UTC on 17 December so that ages come out the same on each run: a
    // webtime of 1418 is 12 minutes old.
    velorin::spots::RulePassInput input()
    {
        velorin::spots::RulePassInput in;
        velorin::DbConnection c(spotList());
        in.rules = velorin::spots::LoadActiveRules(c.db(), QStringLiteral("Test"));
        in.nowUtc = QDateTime(QDate(2026, 12, 17), QTime(14, 30), Qt::UTC);
        in.logbookPath = logbook();
        in.bandPlanPath = bandPlan();
        in.currentLogName = QStringLiteral("Main");
        in.allLogs = {QStringLiteral("Main")};
        in.activeConnection = true;
        return in;
    }

    velorin::spots::RulePassOutcome pass(const velorin::spots::RulePassInput &in)
    {
        velorin::DbConnection c(spotList());
        return velorin::spots::RunRulePass(c.db(), in);
    }
    velorin::spots::RulePassOutcome pass() { return pass(input()); }

    // A failed query or a missing row gives an invalid variant, which reads as 0, false or empty
    // text. Column and table go into the SQL unquoted.
    QVariant value(qint64 id, const QString &column, const QString &table = QStringLiteral("spots"))
    {
        velorin::DbConnection c(spotList());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }

    // Joins the fields of a row with '|', a NULL becoming empty text: 7, NULL and 0 give "7||0".
    QStringList column(const QString &sql)
    {
        velorin::DbConnection c(spotList());
        QSqlQuery q(c.db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        QStringList out;
        while (q.next()) {
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << q.value(i).toString();
            out << f.join('|');
        }
        return out;
    }

    velorin::testing::TempFolder tmp;

private:
    int m_rules = 0;
    int m_spots = 0;
};

} // namespace fakes
