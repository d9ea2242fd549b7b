/*
 * Checks the move of PJ entities to their newer numbers, first in the band plan's tables, then in
 * a logbook's contacts, and last through the window that runs both steps after a question. Each
 * test works on files in its own temporary folder. The helpers open a fresh connection for every
 * statement, so a check reads what is in the file and not what a step still holds. Whole-table
 * snapshots taken before and after a step show that a repeat, a refusal or a failure changed
 * nothing.
 */
#include "main/core/contactchanges.h"
#include "main/core/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "testsupport/tempfolder.h"
#include "utilities/gorvex/entitymigration.h"
#include "utilities/gorvex/gorvexwindow.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::gorvex;
using velorin::testing::TempFolder;

namespace {

using Rows = QList<QVariantList>;

// Creates the database file when the path has none, so the first statement of a fixture also makes
// its file. A failing statement marks the test as failed but lets it go on. The query is declared
// after the connection and so is destroyed before it.
void Exec(const QString &path, const QString &sql)
{
    DbConnection c(path, DbConnection::Mode::CreateIfMissing);
    QSqlQuery q(c.db());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
}

// Returns each value as text, so expected rows can be written as plain strings whatever the
// column's type. A NULL comes back as an empty text and can't be told from one here.
Rows Select(const QString &path, const QString &sql)
{
    DbConnection c(path);
    QSqlQuery q(c.db());
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << " " << q.lastError().text().toStdString();
    Rows rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        rows << row;
    }
    return rows;
}

// The band plan's tables with the PJ entities at ids of their own and other
// entities at the ids 108 and 143.
QString FixtureBandPlan(const TempFolder &dir)
{
    const QString plan = dir.file(QStringLiteral("BandPlan.db"));
    Exec(plan,
         QStringLiteral(
             "CREATE TABLE prefixes (ID INTEGER PRIMARY KEY, master_prefix VARCHAR(20), DXCC "
             "SMALLINT, Country VARCHAR(60), Latitude DOUBLE, Longitude DOUBLE, Time_Offset "
             "DOUBLE, CQ_Zone VARCHAR(10), ITU_Zone VARCHAR(10), Continent VARCHAR(2), "
             "Abbreviation VARCHAR(20), Begin_Date VARCHAR(12), End_Date VARCHAR(12), prefix "
             "VARCHAR(20), deleted BOOLEAN NOT NULL DEFAULT 0, use BOOLEAN NOT NULL DEFAULT 0)"));
    Exec(plan, QStringLiteral("CREATE TABLE plink (id INTEGER PRIMARY KEY, prefix VARCHAR(30) NOT "
                              "NULL, plink INTEGER, inactive VARCHAR(1))"));
    Exec(plan, QStringLiteral("CREATE TABLE plinkold (id INTEGER PRIMARY KEY, prefix VARCHAR(30) "
                              "NOT NULL, plink INTEGER, Before VARCHAR(4))"));
    // Entity 85 sits at id 300 and 255 at id 301, so a step that took the entity number for the
    // row id would miss them. Entity 518 is already there at 302, which lets the first test see
    // that it is not added twice.
    Exec(plan,
         QStringLiteral("INSERT INTO prefixes (ID, prefix, master_prefix, DXCC, Country, use) "
                        "VALUES (108, 'LU', 'LU', 100, 'Argentina', 1), "
                        "(143, 'VK', 'VK', 150, 'Australia', 1), "
                        "(300, 'PJ2', 'PJ2', 85, 'Netherlands Antilles', 1), "
                        "(301, 'PJ7', 'PJ7', 255, 'Sint Maarten', 1), "
                        "(302, 'PJ7', 'PJ7', 518, 'Sint Maarten', 1)"));
    Exec(plan, QStringLiteral("INSERT INTO plink (prefix, plink) VALUES ('LU', 108), ('VK', 143), "
                              "('PJ2', 300), ('PJ4', 300), ('PJ7', 301), ('PJ5', 301)"));
    // PJ3 already has an old link, to an id no prefix row uses, so the test can tell a kept row
    // from a rewritten one.
    Exec(plan, QStringLiteral("INSERT INTO plinkold (prefix, plink, Before) VALUES "
                              "('PJ3', 999, '1999')"));
    return plan;
}

// Takes one snapshot of the three tables. The letter in the first column tells the tables apart,
// the empty texts fill the shorter tables up to eight columns, and UNION ALL keeps equal rows that
// UNION would fold together. Columns not named here, such as CQ_Zone, are not compared.
Rows Tables(const QString &plan)
{
    return Select(plan, QStringLiteral("SELECT 'p', ID, DXCC, prefix, Country, deleted, use, "
                                       "End_Date FROM prefixes UNION ALL SELECT 'l', id, plink, "
                                       "prefix, inactive, '', '', '' FROM plink UNION ALL SELECT "
                                       "'o', id, plink, prefix, Before, '', '', '' FROM plinkold"));
}

} // namespace

TEST(GorvexTables, PjRowsAtOtherIds)
{
    TempFolder dir;
    const QString plan = FixtureBandPlan(dir);
    const StepResult r = UpdateEntityTables(plan);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.message,
              QStringLiteral("PJ Entities have been checked and changed where necessary."));
    // Other entities' links stay; the retired entities' links go.
    EXPECT_EQ(Select(plan, QStringLiteral("SELECT prefix, plink FROM plink WHERE plink < 300")),
              (Rows{{"LU", "108"}, {"VK", "143"}}));
    EXPECT_TRUE(
        Select(plan, QStringLiteral("SELECT 1 FROM plink WHERE plink IN (300, 301)")).isEmpty());
    // 518 was there: three new rows, and links for them but none for PJ7.
    EXPECT_EQ(Select(plan, QStringLiteral("SELECT DXCC, prefix, Country, CQ_Zone, Begin_Date FROM "
                                          "prefixes WHERE ID > 302 ORDER BY ID")),
              (Rows{{"517", "PJ2", "Curacao", "09", "10/10/2010"},
                    {"519", "PJ5", "St. Eustatius & Saba", "08", "10/10/2010"},
                    {"520", "PJ4", "Bonaire", "09", "10/10/2010"}}));
    // The join goes through the new rows' ids, so it checks that a link leads to the right entity
    // whatever id that row was given. PJ5 and PJ6 share entity 519.
    EXPECT_EQ(Select(plan, QStringLiteral("SELECT l.prefix, p.DXCC FROM plink l JOIN prefixes p ON "
                                          "p.ID = l.plink WHERE p.DXCC > 500 ORDER BY l.id")),
              (Rows{{"PJ2", "517"}, {"PJ5", "519"}, {"PJ6", "519"}, {"PJ4", "520"}}));
    // The retired entities keep their rows; they are only flagged as deleted, taken out of use and
    // given an end date.
    EXPECT_EQ(Select(plan, QStringLiteral("SELECT deleted, use, End_Date FROM prefixes WHERE DXCC "
                                          "IN (85, 255)")),
              (Rows{{"1", "0", "10/10/2010"}, {"1", "0", "10/10/2010"}}));
    // Retired links point at the retired rows; an existing PJ3 row stays.
    EXPECT_EQ(
        Select(plan, QStringLiteral("SELECT prefix, plink, Before FROM plinkold ORDER BY prefix")),
        (Rows{{"PJ0", "300", "2010"},
              {"PJ1", "300", "2010"},
              {"PJ2", "300", "2010"},
              {"PJ3", "999", "1999"},
              {"PJ4", "300", "2010"},
              {"PJ5", "301", "2010"},
              {"PJ6", "301", "2010"},
              {"PJ7", "301", "2010"},
              {"PJ8", "301", "2010"},
              {"PJ9", "300", "2010"}}));
    const Rows after = Tables(plan);
    EXPECT_TRUE(UpdateEntityTables(plan).ok());
    EXPECT_EQ(Tables(plan), after); // a second run adds nothing
}

TEST(GorvexTables, OnTheGeneratedBandPlan)
{
    TempFolder dir;
    const QString plan = dir.file(QStringLiteral("BandPlan.db"));
    // The step writes to the band plan, so the test works on a copy and leaves the shipped file
    // alone.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_SHIPPED_DATABASES "/BandPlan.db"), plan));
    const QString others = QStringLiteral("SELECT prefix, plink, inactive FROM plink ORDER BY id");
    const Rows links = Select(plan, others);
    // Entities 85 and 255 are left out because they are the two the step retires; every other row
    // selected here must come through unchanged in all its columns.
    const Rows entities =
        Select(plan, QStringLiteral("SELECT * FROM prefixes WHERE DXCC NOT IN (85, 255)"));
    ASSERT_TRUE(UpdateEntityTables(plan).ok());
    EXPECT_EQ(Select(plan, others), links); // 517-520 are there: no link added or lost
    EXPECT_EQ(Select(plan, QStringLiteral("SELECT * FROM prefixes WHERE DXCC NOT IN (85, 255)")),
              entities);
    // UNION folds equal values, so the two rows mean that the old links found for these five
    // prefixes point at 85 and 255 and nowhere else. In the hand-made plan the same entities sit
    // at 300 and 301.
    EXPECT_EQ(Select(plan, QStringLiteral("SELECT plink FROM plinkold WHERE prefix IN ('PJ0', "
                                          "'PJ4', 'PJ9') UNION SELECT plink FROM plinkold WHERE "
                                          "prefix IN ('PJ5', 'PJ8') ORDER BY 1")),
              (Rows{{"85"}, {"255"}}));
    const Rows after = Tables(plan);
    ASSERT_TRUE(UpdateEntityTables(plan).ok());
    EXPECT_EQ(Tables(plan), after);
}

TEST(GorvexTables, AFailureKeepsTheBandPlanAsItWas)
{
    TempFolder dir;
    const QString plan = FixtureBandPlan(dir);
    // PJ8 is one of the old links the step adds to this fixture, so the trigger stops the step in
    // the middle of its work.
    Exec(plan, QStringLiteral("CREATE TRIGGER stop BEFORE INSERT ON plinkold WHEN NEW.prefix = "
                              "'PJ8' BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const Rows before = Tables(plan);
    const StepResult r = UpdateEntityTables(plan);
    EXPECT_TRUE(r.error.contains(QStringLiteral("injected")));
    // Equal snapshots mean that whatever the step had written before the trigger fired was taken
    // back.
    EXPECT_EQ(Tables(plan), before);
    // A path without a file must give a failure, not a new empty band plan reported as done.
    EXPECT_FALSE(UpdateEntityTables(dir.file(QStringLiteral("none.db"))).ok());
}

TEST(GorvexLogbook, ContactsFromTheSplitMoveByThePatternTable)
{
    // The PJ part may stand before or after the slash. In PJ7/PJ2X the part after it decides,
    // giving 517 and not PJ7's 518. PJ9 has no new entity, which is reported as 0.
    EXPECT_EQ(NewEntityOfCall(QStringLiteral("K1ABC/PJ2")), 517);
    EXPECT_EQ(NewEntityOfCall(QStringLiteral("PJ7/PJ2X")), 517);
    EXPECT_EQ(NewEntityOfCall(QStringLiteral("PJ6AA")), 519);
    EXPECT_EQ(NewEntityOfCall(QStringLiteral("PJ9JT")), 0);
    EXPECT_EQ(NewEntityOfCall(QStringLiteral("pj2abc")), 0); // case-sensitive

    TempFolder dir;
    const QString log = dir.file(QStringLiteral("My Log.db"));
    ASSERT_TRUE(CreateEmptyLogbook(log));
    // Six contacts lie around the rules. The first is at the very start of 10 October 2010 and
    // moves, the second is one second earlier and stays. The third has a blank instead of T in its
    // time and still moves. PJ9JT matches no new entity, and PJ2XX is logged under 291, which is
    // not one of the split entities.
    Exec(log,
         QStringLiteral("INSERT INTO MainLog (call, dxcc, country, continent, time_start) VALUES "
                        "('PJ2ABC', 85, 'Neth. Antilles', 'SA', '2010-10-10T00:00:00Z'),"
                        "('PJ2OLD', 85, 'Neth. Antilles', 'SA', '2010-10-09T23:59:59Z'),"
                        "('K1ABC/PJ7', 255, 'Sint Maarten', 'NA', '2011-01-01 10:00:00'),"
                        "('PJ6AA', 255, 'Sint Maarten', 'NA', '2012-05-05T12:00:00Z'),"
                        "('PJ9JT', 85, 'Neth. Antilles', 'SA', '2012-05-05T12:00:00Z'),"
                        "('PJ2XX', 291, 'United States', 'NA', '2012-05-05T12:00:00Z')"));
    const StepResult r = UpdateLogbookEntities(log);
    EXPECT_EQ(r.message, QStringLiteral("3 PJ logbook records have been updated."));
    // Velorin's next start takes the change as one of the log's.
    EXPECT_TRUE(TakeContactsChangedOutside(log));
    // The country texts are the logbook's own wording: 519 reads "Saba & St. Eustatius" here and
    // "St. Eustatius & Saba" in the band plan.
    EXPECT_EQ(Select(log, QStringLiteral(
                              "SELECT call, dxcc, country, continent FROM MainLog ORDER BY id")),
              (Rows{{"PJ2ABC", "517", "Curacao", "SA"},
                    {"PJ2OLD", "85", "Neth. Antilles", "SA"},
                    {"K1ABC/PJ7", "518", "Sint Maarten", "NA"},
                    {"PJ6AA", "519", "Saba & St. Eustatius", "NA"},
                    {"PJ9JT", "85", "Neth. Antilles", "SA"},
                    {"PJ2XX", "291", "United States", "NA"}}));
    // PJ9JT still counts as a contact to look at, so the message says that nothing required
    // updating. Once it is deleted below, only contacts outside the date or the entities remain
    // and the other message appears.
    EXPECT_EQ(UpdateLogbookEntities(log).message,
              QStringLiteral("No PJ logbook records required updating."));
    // The earlier call used up the notice, and a run that changes no contact must not leave a new
    // one.
    EXPECT_FALSE(TakeContactsChangedOutside(log));
    Exec(log, QStringLiteral("DELETE FROM MainLog WHERE call = 'PJ9JT'"));
    EXPECT_EQ(UpdateLogbookEntities(log).message,
              QStringLiteral("No PJ QSO's requiring changes on or after 10/10/2010 were found."));
}

TEST(GorvexWindow, AskFirstThenBothSteps)
{
    TempFolder dir;
    const QString plan = FixtureBandPlan(dir);
    // The logbook path names no file, so the second step has to fail while the first can succeed.
    Form1 window(plan, dir.file(QStringLiteral("missing.db")));
    QStringList messages;
    Form1::Answer answer = Form1::Answer::No;
    // The lambda reads the variable by reference, so setting it between clicks changes the next
    // reply. Replacing both hooks also keeps a modal box from blocking the test.
    window.ask = [&](const QString &) { return answer; };
    window.showMessage = [&](const QString &t) { messages << t; };
    const Rows before = Tables(plan);
    auto *start = window.findChild<QPushButton *>(QStringLiteral("Start"));
    QTest::mouseClick(start, Qt::LeftButton);
    answer = Form1::Answer::Cancel;
    QTest::mouseClick(start, Qt::LeftButton);
    // Both No and Cancel must end the run before either step, so there is no message and no change
    // in the tables.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Tables(plan), before);
    answer = Form1::Answer::Yes;
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
              QStringLiteral("PJ Entities have been checked and changed where necessary."));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("The logbook was not changed: ")));
    EXPECT_NE(Tables(plan), before); // the band-plan step stays done
}

// Uses a new window for each key, because the Cancel button closes it at the end of the round. The
// answer No keeps the steps from running, so the count of questions alone shows that Start was
// pressed once.
TEST(GorvexWindow, ReturnOrEnterPressesTheFocusedButton)
{
    TempFolder dir;
    const QString plan = FixtureBandPlan(dir);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        Form1 window(plan, dir.file(QStringLiteral("missing.db")));
        int asked = 0;
        window.ask = [&](const QString &) {
            ++asked;
            return Form1::Answer::No;
        };
        window.show();
        QApplication::setActiveWindow(&window);
        auto *start = window.findChild<QPushButton *>(QStringLiteral("Start"));
        start->setFocus();
        QTest::keyClick(start, key);
        EXPECT_EQ(asked, 1) << key;
        auto *cancel = window.findChild<QPushButton *>(QStringLiteral("Cancel"));
        cancel->setFocus();
        QTest::keyClick(cancel, key);
        EXPECT_FALSE(window.isVisible()) << key;
    }
}
