// Imported and stored contacts against the entities of the band plan the
// build generates from the CTY files: each contact gets the entity of its date.
#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/fixturedb.h"
#include "importfixture.h"
#include "main/logbook/import/adifimport.h"
#include "main/logbook/import/entityrepair.h"
#include "main/logbook/import/pellumentities.h"
#include "main/logbook/import/zonerepair.h"
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <gtest/gtest.h>

namespace velorin {
namespace {

using testing::ImportFolder;

// Each test works on its own copy of the generated band plan, so it can change entities with SQL
// and leave the generated file as it was. SetUp builds the control and the entity source over that
// copy. Imports go through importFile, while the repair passes are called directly on a logbook.
class EntityDates : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This state lives outside the fixture, so it is reset before the setup and again in
        // TearDown to keep one test's files out of the next.
        calldata::ResetPellumShared();
        // QFile::copy creates no folders, so these have to exist before the databases go in.
        tmp.makeFolder("cty/Quorvane/Velorin/Databases");
        tmp.makeFolder("cty/Quorvane/Velorin/Logs");
        const QString databases = tmp.file("cty/Quorvane/Velorin/Databases");
        bandPlan = databases + "/BandPlan.db";
        // A failed copy ends SetUp here. GoogleTest then skips the test body but still runs
        // TearDown, where resetting the empty pointers does nothing.
        ASSERT_TRUE(QFile::copy(GENERATED_BANDPLAN, bandPlan));
        calldata::testing::FixtureDatabase::createLoTWUsers(databases + "/LoTWUsers.db");
        pellum = std::make_unique<calldata::PellumControl>(
            calldata::PellumEnvironment{tmp.file("cty"), tmp.file("program")});
        // The source gets a plain pointer to a control that the fixture owns, so the control is
        // built first and, in TearDown, destroyed last.
        entities = std::make_unique<PellumEntitySource>(pellum.get(), bandPlan);
    }
    void TearDown() override
    {
        entities.reset();
        pellum.reset();
        calldata::ResetPellumShared();
    }

    // Imports the text into the folder's logbook as File > Import does.
    ::testing::AssertionResult importFile(ImportFolder &f, const QByteArray &adif,
                                          QStringList *checks = nullptr)
    {
        AdifImportOptions o;
        o.logbookPath = f.logbook;
        // This is the import folder's path, not the fixture's member of the same name; the
        // fixture's band plan comes in through the entity source.
        o.bandPlanPath = f.bandPlan;
        o.filePath = f.write("in.adi", adif);
        o.displayPath = o.filePath;
        o.targetLog = "Main";
        o.checkLogPath = f.checkLog;
        AdifImport run(o, *entities);
        QString message;
        // The failure carries the import's own message, so ASSERT_TRUE at the caller prints the
        // reason. A run that ends in a status other than Done counts as failed too.
        if (!run.start(&message))
            return ::testing::AssertionFailure() << message.toStdString();
        if (run.runToEnd(7) != AdifImport::Status::Done)
            return ::testing::AssertionFailure() << run.endMessage().toStdString();
        if (checks)
            *checks = run.checkLines();
        return ::testing::AssertionSuccess();
    }

    velorin::testing::TempFolder tmp;
    QString bandPlan;
    std::unique_ptr<calldata::PellumControl> pellum;
    std::unique_ptr<PellumEntitySource> entities;
};

struct DatedContact
{
    const char *call, *date, *country;
    int dxcc; // 0: not looked at
};

// Contacts of prefixes that changed entity, before and after the change.
const DatedContact DatedContacts[] = {
    {"OK1ABC", "20150101", "Czech Republic", 503},
    {"OK1ABC", "19900615", "Czechoslovakia", 0},
    {"OM3XYZ", "20150101", "Slovak Republic", 504},
    {"DL1ABC", "20150101", "Fed. Rep. of Germany", 230},
    {"DL1ABC", "19700301", "Germany", 0},
    {"W1AW", "20150101", "United States", 291},
};

TEST_F(EntityDates, ImportedContactsGetTheEntityOfTheirDate)
{
    ImportFolder f;
    QByteArray adif;
    // The file carries no country and no DXCC number, so both have to be derived from the call and
    // the date. The length is taken from the call itself, as in <call:6>OK1ABC.
    for (const DatedContact &c : DatedContacts)
        adif += QByteArray("<call:") + QByteArray::number(qstrlen(c.call)) + ">" + c.call +
                "<qso_date:8>" + c.date + "<time_on:6>013811<mode:2>CW<band:3>20M<eor>\n";
    ASSERT_TRUE(importFile(f, adif));
    const QList<QVariantMap> rows = f.rows();
    // Rows are matched to the table by position, in the file's order. A different number of rows
    // ends the test before an index can run past the table.
    ASSERT_EQ(rows.size(), std::size(DatedContacts));
    for (int i = 0; i < rows.size(); ++i) {
        const DatedContact &c = DatedContacts[i];
        EXPECT_EQ(rows[i]["country"].toString(), QString(c.country)) << c.call << " " << c.date;
        if (c.dxcc)
            EXPECT_EQ(rows[i]["dxcc"].toInt(), c.dxcc) << c.call << " " << c.date;
    }
}

// An entity's begin date in any form the band plan may hold limits the DXCC
// number an import derives, as it limits the entity of the contact's date.
TEST_F(EntityDates, ImportedDxccNumbersKeepToTheBeginDateInEveryStoredForm)
{
    // The six texts are one date, 1 January 1993, with and without a time. The contact of 1990
    // lies before it and must get no number; the one of 2015 must get 503.
    for (const char *begin : {"1/1/1993", "1993-01-01", "1 Jan 1993", "1/1/1993 0:00",
                              "1993-01-01 00:00:00", "1993-01-01T00:00:00"}) {
        SCOPED_TRACE(begin);
        {
            // The block closes the connection before a new source is built on the band plan. The
            // query is declared second, so it is destroyed before its connection.
            DbConnection c(bandPlan);
            QSqlQuery q(c.db());
            q.prepare("UPDATE prefixes SET Begin_Date = ? WHERE DXCC = 503");
            q.addBindValue(QString::fromLatin1(begin));
            ASSERT_TRUE(q.exec());
        }
        // The source from SetUp was built over the generated date; a new one for each form keeps a
        // date read earlier from being used again.
        entities = std::make_unique<PellumEntitySource>(pellum.get(), bandPlan);
        ImportFolder f;
        QStringList checks;
        ASSERT_TRUE(importFile(f,
                               "<call:6>OK1ABC<qso_date:8>19900615<time_on:4>1200<mode:2>CW<eor>\n"
                               "<call:6>OK1ABC<qso_date:8>20150101<time_on:4>1200<mode:2>CW<eor>\n",
                               &checks));
        const QList<QVariantMap> rows = f.rows();
        ASSERT_EQ(rows.size(), 2);
        // A missing number reads as 0 through toInt(). The contact is still stored, and exactly
        // one check line names it by its place in the file and its call.
        EXPECT_EQ(rows[0]["dxcc"].toInt(), 0);
        EXPECT_EQ(checks
                      .filter("QSO 1 OK1ABC: Check country, dxcc number and continent (date "
                              "ambiguity).")
                      .size(),
                  1)
            << checks.join('\n').toStdString();
        EXPECT_EQ(rows[1]["dxcc"].toInt(), 503);
    }
}

// Another program's file: DXCC numbers that are no entity's, one that is,
// and names and places only in their international fields.
TEST_F(EntityDates, ForeignDxccNumbersAndInternationalNames)
{
    ImportFolder f;
    // 2248 and -2 name no entity, so the numbers of the calls' entities are expected instead, 248
    // for I1ABC and 224 for OH2ABC, with a check line for each. 291 and 110 agree with their calls
    // and stay. The lengths 7 and 8 count bytes, as ü takes two in UTF-8.
    const QByteArray adif =
        "<call:5>I1ABC<qso_date:8>20150101<time_on:4>1200<mode:2>CW<dxcc:4>2248<eor>\n"
        "<call:6>OH2ABC<qso_date:8>20150101<time_on:4>1201<mode:2>CW<dxcc:2>-2<eor>\n"
        "<call:4>W1AW<qso_date:8>20150101<time_on:4>1202<mode:2>CW<dxcc:3>291<eor>\n"
        "<call:4>KH6Z<qso_date:8>20150101<time_on:4>1203<mode:2>CW<dxcc:3>110<eor>\n"
        "<call:6>DL1ABC<qso_date:8>20150101<time_on:4>1204<mode:2>CW<name_intl:7>J\xC3\xBCrgen"
        "<qth_intl:8>M\xC3\xBCnchen<eor>\n";
    QStringList checks;
    ASSERT_TRUE(importFile(f, adif, &checks));
    const QList<QVariantMap> rows = f.rows();
    ASSERT_EQ(rows.size(), 5);
    const struct
    {
        int dxcc;
        const char *country, *continent;
    } want[] = {{248, "Italy", "EU"},
                {224, "Finland", "EU"},
                {291, "United States", "NA"},
                {110, "Hawaii", "OC"},
                {230, "Fed. Rep. of Germany", "EU"}};
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i]["call"].toString().toStdString());
        EXPECT_EQ(rows[i]["dxcc"].toInt(), want[i].dxcc);
        EXPECT_EQ(rows[i]["country"].toString(), QString(want[i].country));
        EXPECT_EQ(rows[i]["continent"].toString(), QString(want[i].continent));
    }
    // The contact has no NAME or QTH field, so the international ones must fill the logbook's
    // plain columns.
    EXPECT_EQ(rows[4]["his_name"].toString(), QString("Jürgen"));
    EXPECT_EQ(rows[4]["qth"].toString(), QString("München"));
    EXPECT_TRUE(checks.filter("I1ABC: DXCC number 2248 of the file is no entity's").size() == 1);
    EXPECT_TRUE(checks.filter("OH2ABC: DXCC number -2 of the file is no entity's").size() == 1);
}

// A logbook written while stored times were read as no date: contacts of
// 2015 under Czechoslovakia and the Germany of before 1973.
TEST_F(EntityDates, TheRepairPassMendsALogWrittenWithTheFault)
{
    ImportFolder f;
    // The first five members are written to the logbook, and the want members are expected after
    // the pass. The continent has no want member because it must stay as written.
    struct Row
    {
        const char *call, *time, *country, *continent;
        int dxcc;
        const char *wantCountry;
        int wantDxcc;
    };
    // The first three rows are to be mended. The first has the right number under the wrong
    // country, the second needs both changed, 218 to 504, and the third has a time with a blank in
    // place of the T and no Z.
    const Row rows[] = {
        {"OK1ABC", "2015-01-01T01:38:11Z", "Czechoslovakia", "EU", 503, "Czech Republic", 503},
        {"OM3XYZ", "2016-05-01T10:00:00Z", "Czechoslovakia", "EU", 218, "Slovak Republic", 504},
        {"DK2AB", "2015-03-01 12:00:00", "Germany", "EU", 230, "Fed. Rep. of Germany", 230},
        // Before the end: the entity of the date stays.
        {"OK1ABC", "1990-06-15T01:38:11Z", "Czechoslovakia", "EU", 218, "Czechoslovakia", 218},
        // An operator's own name for the country stays.
        {"OK1ZZ", "2015-01-01T01:38:11Z", "Bohemia", "EU", 503, "Bohemia", 503},
        {"W1AW", "2015-01-01T01:38:11Z", "United States", "NA", 291, "United States", 291},
    };
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO MainLog (log_name, call, time_start, country, continent, dxcc) "
                  "VALUES ('Main', ?, ?, ?, ?, ?)");
        for (const Row &r : rows) {
            // Values are bound by position, so they must follow the order of the question marks.
            // After exec() the next addBindValue() starts again at the first one, which lets one
            // prepared query serve all the rows.
            q.addBindValue(r.call);
            q.addBindValue(r.time);
            q.addBindValue(r.country);
            q.addBindValue(r.continent);
            q.addBindValue(r.dxcc);
            ASSERT_TRUE(q.exec());
        }
    }
    QString error;
    EXPECT_EQ(RepairEntitiesPastTheirEnd(f.logbook, bandPlan, *entities, &error), 3)
        << error.toStdString();
    const QList<QVariantMap> stored = f.rows();
    ASSERT_EQ(stored.size(), std::size(rows));
    for (int i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i]["country"].toString(), QString(rows[i].wantCountry)) << rows[i].call;
        EXPECT_EQ(stored[i]["dxcc"].toInt(), rows[i].wantDxcc) << rows[i].call;
        EXPECT_EQ(stored[i]["continent"].toString(), QString(rows[i].continent)) << rows[i].call;
    }
    // Mended once: a second pass finds nothing.
    EXPECT_EQ(RepairEntitiesPastTheirEnd(f.logbook, bandPlan, *entities, &error), 0);
}

// An entity whose DXCC number the editor stored beyond 16 bits gives the
// contacts it repairs no number rather than the one it cuts down to.
TEST_F(EntityDates, TheRepairPassGivesNoCutDownDxccNumber)
{
    {
        DbConnection c(bandPlan);
        QSqlQuery q(c.db());
        // 65827 is 65536 + 291, so cut down to 16 bits it would become 291, the number of the
        // United States.
        ASSERT_TRUE(q.exec("UPDATE prefixes SET DXCC = 65827 WHERE ID = 503"));
    }
    ImportFolder f;
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("INSERT INTO MainLog (log_name, call, time_start, country, continent, "
                           "dxcc) VALUES ('Main', 'OK1ABC', '2015-01-01T01:38:11Z', "
                           "'Czechoslovakia', 'EU', 218)"));
    }
    QString error;
    EXPECT_EQ(RepairEntitiesPastTheirEnd(f.logbook, bandPlan, *entities, &error), 1)
        << error.toStdString();
    const QList<QVariantMap> stored = f.rows();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]["country"].toString(), QString("Czech Republic"));
    // The country is mended all the same. The number must be neither 291 nor the 218 stored
    // before, which would go on naming the old entity.
    EXPECT_EQ(stored[0]["dxcc"].toInt(), 0);
}

// Zones, DXCC numbers and WPX prefixes the import derives from the call.
TEST_F(EntityDates, ImportedContactsGetTheirPrefixesZonesAndWpxPrefix)
{
    struct Derived
    {
        const char *call, *cq, *itu, *wpx;
        int dxcc;
    };
    // Zones follow the prefix, not the entity: UA9HAB and R0FK share the number 15 but have zones
    // 18/31 and 40/75. The prefix before the slash decides in EA8/DL4FO/P, and the 1 in W3AKD/1
    // makes its WPX prefix W1. With /MM there is no entity and no zone, but still a WPX prefix.
    const Derived contacts[] = {
        {"VE3ABC", "04", "04", "VE3", 1},       {"K0ABC", "04", "07", "K0", 291},
        {"UA9HAB", "18", "31", "UA9", 15},      {"VK6ABC", "29", "58", "VK6", 150},
        {"R0FK", "40", "75", "R0", 15},         {"W1AW", "05", "08", "W1", 291},
        {"EA8/DL4FO/P", "33", "36", "EA8", 29}, {"W3AKD/1", "05", "08", "W1", 291},
        {"K1ABC/MM", "", "", "K1", 0},
    };
    ImportFolder f;
    QByteArray adif;
    for (const Derived &c : contacts)
        adif += QByteArray("<call:") + QByteArray::number(qstrlen(c.call)) + ">" + c.call +
                "<qso_date:8>20230601<time_on:4>1200<mode:2>CW<band:3>20M<eor>\n";
    ASSERT_TRUE(importFile(f, adif));
    const QList<QVariantMap> rows = f.rows();
    ASSERT_EQ(rows.size(), std::size(contacts));
    for (int i = 0; i < rows.size(); ++i) {
        const Derived &c = contacts[i];
        // Zones are compared as texts, so the leading zero counts: "4" would fail.
        EXPECT_EQ(rows[i]["cqzone"].toString(), QString(c.cq)) << c.call;
        EXPECT_EQ(rows[i]["ituzone"].toString(), QString(c.itu)) << c.call;
        EXPECT_EQ(rows[i]["wpx_prefix"].toString(), QString(c.wpx)) << c.call;
        EXPECT_EQ(rows[i]["dxcc"].toInt(), c.dxcc) << c.call;
    }
    EXPECT_TRUE(rows.back()["country"].toString().isEmpty()); // at sea
}

// A logbook written while the band plan carried only the entities' zones.
TEST_F(EntityDates, TheZoneRepairGivesStoredContactsTheirPrefixesZones)
{
    ImportFolder f;
    struct Row
    {
        const char *call, *cq, *itu, *state;
        int dxcc;
        const char *wantCq, *wantItu;
    };
    // A contact is mended while it still has its entity's zones, such as 05/09 for DXCC 1, and its
    // prefix has others. The 04/05 of VE3XYZ is not that pair, so it stays although the prefix has
    // 04/04. The "5" and "9" of VE2ABC must match 05/09 in spite of the missing zeros. DL1ABC
    // stays because its stored number is not its call's entity.
    const Row rows[] = {
        {"VE3ABC", "05", "09", "", 1, "04", "04"},
        {"K0ABC", "05", "08", "", 291, "04", "07"},
        {"VK6ABC", "30", "59", "", 150, "29", "58"},
        {"UA9HAB", "17", "30", "", 15, "18", "31"},
        {"R0FK", "17", "30", "", 15, "40", "75"},
        {"VE2ABC", "5", "9", "", 1, "05", "04"}, // one digit, as some files write it
        {"VE3/DL1ABC", "05", "09", "", 1, "04", "04"},
        // Zones of the operator's own, or of the prefix already: left alone.
        {"VE3XYZ", "04", "05", "", 1, "04", "05"},
        {"VE3ABD", "04", "04", "", 1, "04", "04"},
        // A prefix without zones of its own, a state's zones, another
        // entity, a ship at sea.
        {"W1AW", "05", "08", "", 291, "05", "08"},
        {"K0XYZ", "05", "08", "FL", 291, "05", "08"},
        {"DL1ABC", "05", "09", "", 1, "05", "09"},
        {"VE3ABC/MM", "05", "09", "", 1, "05", "09"},
    };
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO MainLog (log_name, call, time_start, cqzone, ituzone, state, dxcc) "
                  "VALUES ('Main', ?, '2015-01-01T01:38:11Z', ?, ?, ?, ?)");
        for (const Row &r : rows) {
            for (const QVariant v : {QVariant(r.call), QVariant(r.cq), QVariant(r.itu),
                                     QVariant(r.state), QVariant(r.dxcc)})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QString error;
    EXPECT_EQ(RepairZonesOfPrefixes(f.logbook, bandPlan, &error), 7) << error.toStdString();
    const QList<QVariantMap> stored = f.rows();
    ASSERT_EQ(stored.size(), std::size(rows));
    for (int i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i]["cqzone"].toString(), QString(rows[i].wantCq)) << rows[i].call;
        EXPECT_EQ(stored[i]["ituzone"].toString(), QString(rows[i].wantItu)) << rows[i].call;
    }
    // The mended contacts no longer have their entity's pair of zones, so a second pass leaves
    // them alone.
    EXPECT_EQ(RepairZonesOfPrefixes(f.logbook, bandPlan, &error), 0);
    // The -1 tells a logbook that cannot be opened from one with nothing to mend, which gives 0.
    EXPECT_EQ(RepairZonesOfPrefixes(tmp.file("none/Logbook.db"), bandPlan, &error), -1);
    EXPECT_FALSE(error.isEmpty());
}

// The pass reads only the contacts of entities whose prefixes have zones of
// their own, each DXCC number as it reads: a text, a number past 16 bits or
// one that is not whole still counts as the entity it names.
TEST_F(EntityDates, TheZoneRepairTakesEachStoredDxccAsItReads)
{
    ImportFolder f;
    // 65537 cut to 16 bits leaves 1. 1.4 and 0.6 round to 1, while 1.6 rounds to 2. Cut the same
    // way, -65535 would leave 1 too, but a negative number must not count as entity 1. 65536
    // leaves 0, and "1x" is no number.
    const std::pair<QVariant, bool> rows[] = {
        {1, true},       {QStringLiteral(" 1 "), true},
        {65537, true},   {1.4, true},
        {0.6, true},     {291, false},
        {1.6, false},    {QStringLiteral("1x"), false},
        {-65535, false}, {65536, false},
    };
    {
        DbConnection c(f.logbook);
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO MainLog (log_name, call, time_start, cqzone, ituzone, dxcc) "
                  "VALUES ('Main', 'VE3ABC', '2015-01-01T01:38:11Z', '05', '09', ?)");
        // Call and zones are the same in all rows, so the stored number alone decides which are
        // mended.
        for (const auto &[dxcc, repaired] : rows) {
            q.addBindValue(dxcc);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    QString error;
    EXPECT_EQ(RepairZonesOfPrefixes(f.logbook, bandPlan, &error), 5) << error.toStdString();
    const QList<QVariantMap> stored = f.rows();
    ASSERT_EQ(stored.size(), std::size(rows));
    for (int i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i]["cqzone"].toString() + stored[i]["ituzone"].toString(),
                  rows[i].second ? QStringLiteral("0404") : QStringLiteral("0509"))
            << rows[i].first.toString().toStdString();
}

TEST_F(EntityDates, TheRepairPassOfAMissingLogbookSaysWhy)
{
    QString error;
    // The folder is missing as well as the file, so opening cannot create an empty logbook in its
    // place.
    EXPECT_EQ(RepairEntitiesPastTheirEnd(tmp.file("none/Logbook.db"), bandPlan, *entities, &error),
              -1);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace velorin
