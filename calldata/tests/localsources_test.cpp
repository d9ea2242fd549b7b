/*
 * Runs call lookups against sources on the local machine: an FCC database that the tests write
 * themselves, and CD-ROM callbooks whose libraries are not installed. The FCC tests write the file
 * first, then create the control, choose the source with SetCDSource and start the lookup with
 * GetFullName. That call returns only the name; the other details are read from the shared record
 * it fills, and GetDataSource tells how the source fared.
 */
#include "calldata/fcc/fccschema.h"
#include "calldata/lookup/callbooklibraries.h"
#include "calldata/lookup/fccdatabase.h"
#include "calldata/lookup/pellumshared.h"
#include "controlfixture.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velorin::calldata;
using namespace velorin::calldata::testing;

namespace {

class LocalSourceTest : public ControlTest
{
protected:
    void SetUp() override
    {
        // Has to come first, since it opens the band plan that the statements below extend.
        ControlTest::SetUp();
        db->exec(QStringLiteral("CREATE TABLE Weather (Location VARCHAR(10), Place VARCHAR(80), "
                                "IwinPlace VARCHAR(80), State VARCHAR(2), Country VARCHAR(60), "
                                "Stn_Lat DOUBLE, Stn_Lon DOUBLE, RBSN VARCHAR(1))"));
        db->exec(QStringLiteral("CREATE TABLE zipcodes (zip INTEGER, latitude VARCHAR(12), "
                                "longitude VARCHAR(12))"));
        // The zip is a number without its leading zero and the longitude has no sign. A lookup of
        // "02134" has to find this row and answer -71.13.
        db->exec(QStringLiteral("INSERT INTO zipcodes VALUES (2134, '42.35', '71.13')"));
        // Latitude 37.6 is what a lookup falls back to when the zip code gives no position, so the
        // tests tell the two cases apart by 42.35 against 37.6.
        db->addEntity(291, QStringLiteral("United States"), 37.6, -91.87);
        db->addLink(QStringLiteral("K"), 291);
        db->addLink(QStringLiteral("W"), 291);
    }

    // The FCC database with the layout the conversion writes.
    void makeFccDatabase()
    {
        // The base fixture makes no such folder, and SQLite would not create it.
        QDir().mkpath(velorinFolder() + QStringLiteral("/FCC Data"));
        const QString name = QStringLiteral("fcc-fixture");
        {
            // The handle and the query on it end with this block, before the connection is removed
            // below.
            QSqlDatabase fcc = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            fcc.setDatabaseName(velorinFolder() + QStringLiteral("/FCC Data/FCCData.db"));
            ASSERT_TRUE(fcc.open());
            QString error;
            ASSERT_TRUE(CreateFccTables(fcc, &error)) << error.toStdString();
            QSqlQuery q(fcc);
            const auto insert = [&q](const QString &sql, const QVariantList &values) {
                q.prepare(sql);
                for (const QVariant &v : values)
                    q.addBindValue(v);
                // Leaves only the lambda, and compiles because the lambda returns nothing. After a
                // failed insert the remaining rows are still written.
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            };
            const QString amateur =
                QStringLiteral("INSERT INTO Amateur (callsign, usi, OperatorClass, "
                               "PreviousCallSign) VALUES (?,?,?,?)");
            // Two licences for one call, each with its own Entity row under the same usi. The
            // second, 101, has to win, so class, address and previous call all differ between
            // them.
            insert(amateur, {"K1JQS", 100, "G", ""});
            insert(amateur, {"K1JQS", 101, "E", "WA1OLD"});
            // The lower-case class letter and the NULL previous call are deliberate: the club test
            // expects the letter back unchanged.
            insert(amateur, {"W1CLB", 200, "e", QVariant()});
            insert(amateur, {"W1ARB", 300, "G", ""});
            // The values go in by position, so their order must follow the columns that
            // CreateFccTables defines.
            const QString entity =
                QStringLiteral("INSERT INTO Entity VALUES (?,?,?,?,?,?,?,?,?,?)");
            insert(entity, {100, "OLD", "", "NAME", "", "1 OLD RD", "OLDTOWN", "MA", "01001", ""});
            insert(entity,
                   {101, "JOHN", "Q", "SMITH", "JR", "12 MAIN ST", "ANYTOWN", "MA", "02134", ""});
            // A club has no personal name here, no street but a PO box, and a nine-digit zip code.
            insert(entity, {200, "", "", "", "", "", "SPRINGFIELD", "MA", "011011234", "123"});
            // The zip is 02134 in Arabic-Indic digits. Unicode-aware digit tests accept these, and
            // reading them as a number would find the row at 42.35.
            insert(entity, {300, "ANN", "", "LEE", "", "3 ELM ST", "ANYTOWN", "MA",
                            QString::fromUtf8("\u0660\u0662\u0661\u0663\u0664"), ""});
            const QString names = QStringLiteral("INSERT INTO EntityName VALUES (?,?,?,?)");
            insert(names, {101, "", "01/02/2020", "01/02/2030"});
            insert(names, {200, "SPRINGFIELD AMATEUR RADIO CLUB", "05/06/2019", "05/06/2029"});
            insert(QStringLiteral("INSERT INTO Email VALUES (?,?)"), {101, "jqs@example.org"});
            fcc.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

TEST_F(LocalSourceTest, FccLicenseeWithTheLastOfSeveralRows)
{
    makeFccDatabase();
    auto control = makeControl();
    EXPECT_TRUE(control->GetLocalFCCStatus());
    control->SetCDSource(QStringLiteral("FCC"));
    EXPECT_EQ(control->GetFullName(QStringLiteral("K1JQS")), QStringLiteral("John Q Smith Jr"));
    // This refers to the shared record itself, so its fields have to be checked before another
    // lookup rewrites them.
    const CallRecord &r = pellumShared().Record;
    EXPECT_EQ(r.FirstName, QStringLiteral("John"));
    EXPECT_EQ(r.MiddleName, QStringLiteral("Q"));
    // Class E comes from the second row; the first would give another class and no previous call.
    EXPECT_EQ(r.LicenseClass, QStringLiteral("Extra"));
    EXPECT_EQ(r.PreviousCall, QStringLiteral("WA1OLD"));
    // The street keeps the capitals of the database, while the name and the QTH line below are put
    // in mixed case, with the state left as MA.
    EXPECT_EQ(r.Street, QStringLiteral("12 MAIN ST"));
    EXPECT_EQ(r.EmailAddress, QStringLiteral("jqs@example.org"));
    EXPECT_EQ(r.DXLatitude, QStringLiteral("42.35"));
    EXPECT_EQ(r.DXLongitude, QStringLiteral("-71.13"));
    EXPECT_EQ(r.Country, QStringLiteral("US"));
    EXPECT_EQ(r.QTH, QStringLiteral("12 Main St, Anytown, MA 02134"));
    EXPECT_EQ(r.DateFirstIssue, QStringLiteral("01/02/2020"));
    EXPECT_EQ(r.ExpirationDate, QStringLiteral("01/02/2030"));
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("FCC via Velorin"));
}

TEST_F(LocalSourceTest, FccClubTakesItsNameFromTheEntityNames)
{
    makeFccDatabase();
    auto control = makeControl();
    control->SetCDSource(QStringLiteral("FCC"));
    EXPECT_EQ(control->GetFullName(QStringLiteral("W1CLB")),
              QStringLiteral("Springfield Amateur Radio Club"));
    const CallRecord &r = pellumShared().Record;
    EXPECT_TRUE(r.FirstName.isEmpty());
    // Only the capital letter is translated: "E" becomes "Extra", "e" stays as it is.
    EXPECT_EQ(r.LicenseClass, QStringLiteral("e"));
    EXPECT_TRUE(r.QTH.startsWith(QStringLiteral("PO Box 123"))) << r.QTH.toStdString();
    // A nine-digit code gives no position of its own: the entity's stands.
    EXPECT_EQ(r.DXLatitude, QStringLiteral("37.6"));
}

// A code written in digits of another script is no code of the zip table.
TEST_F(LocalSourceTest, FccZipOfAnotherScriptGivesNoPosition)
{
    makeFccDatabase();
    auto control = makeControl();
    control->SetCDSource(QStringLiteral("FCC"));
    EXPECT_EQ(control->GetFullName(QStringLiteral("W1ARB")), QStringLiteral("Ann Lee"));
    // The entity's own latitude; 42.35 would mean the foreign digits had been converted.
    EXPECT_EQ(pellumShared().Record.DXLatitude, QStringLiteral("37.6"));
}

TEST_F(LocalSourceTest, FccCallNotFoundAndDatabaseMissing)
{
    makeFccDatabase();
    {
        auto control = makeControl();
        control->SetCDSource(QStringLiteral("FCC"));
        // Fills the record first, so that the empty street below shows that a call not found
        // clears the previous licensee.
        control->GetFullName(QStringLiteral("K1JQS"));
        EXPECT_TRUE(control->GetFullName(QStringLiteral("K9NONE")).isEmpty());
        EXPECT_TRUE(pellumShared().Record.Street.isEmpty());
        // The database was there and was searched, so a missing call does not change the source
        // text.
        EXPECT_EQ(control->GetDataSource(), QStringLiteral("FCC via Velorin"));
    }
    // The first control has ended with its block, so it can't hold the file open; Windows refuses
    // to remove an open file.
    QFile::remove(velorinFolder() + QStringLiteral("/FCC Data/FCCData.db"));
    auto control = makeControl();
    EXPECT_FALSE(control->GetLocalFCCStatus());
    control->SetCDDrive(QStringLiteral("D:"));
    // A call not asked for before, so that no earlier result can answer in place of the missing
    // database.
    control->GetFullName(QStringLiteral("K1JQT"));
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("FCC CD Not Available"));
}

// A database of an older layout lacks columns: what it holds still answers.
TEST_F(LocalSourceTest, FccDatabaseWithoutSomeColumnsStillAnswers)
{
    QDir().mkpath(velorinFolder() + QStringLiteral("/FCC Data"));
    const QString name = QStringLiteral("fcc-old-layout");
    {
        QSqlDatabase fcc = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        fcc.setDatabaseName(velorinFolder() + QStringLiteral("/FCC Data/FCCData.db"));
        ASSERT_TRUE(fcc.open());
        QSqlQuery q(fcc);
        // Amateur lacks the previous call and EntityName the expiry date, and usi comes before
        // callsign here. Those two fields have to come out empty while the others are still
        // filled, which requires columns to be found by name.
        for (const char *sql :
             {"CREATE TABLE Amateur (usi INTEGER, callsign VARCHAR(10), OperatorClass VARCHAR(1))",
              "INSERT INTO Amateur VALUES (300, 'K1OLD', 'E')",
              "CREATE TABLE Entity (usi INTEGER, firstname VARCHAR(20), mi VARCHAR(1), "
              "lastname VARCHAR(20), Suffix VARCHAR(3), streetaddress VARCHAR(60), "
              "city VARCHAR(20), State VARCHAR(2), zipcode VARCHAR(9), pobox VARCHAR(20))",
              "INSERT INTO Entity VALUES (300, 'ANN', '', 'LEE', '', '', 'BOSTON', 'MA', "
              "'02134', '')",
              "CREATE TABLE EntityName (usi INTEGER PRIMARY KEY, entityname VARCHAR(200), "
              "GrantedDate VARCHAR(10))",
              "INSERT INTO EntityName VALUES (300, '', '03/04/2015')",
              "CREATE TABLE Email (usi INTEGER PRIMARY KEY, email VARCHAR(50))"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text().toStdString();
        fcc.close();
    }
    QSqlDatabase::removeDatabase(name);
    auto control = makeControl();
    ASSERT_TRUE(control->GetLocalFCCStatus());
    control->SetCDSource(QStringLiteral("FCC"));
    EXPECT_EQ(control->GetFullName(QStringLiteral("K1OLD")), QStringLiteral("Ann Lee"));
    const CallRecord &r = pellumShared().Record;
    EXPECT_EQ(r.LicenseClass, QStringLiteral("Extra"));
    EXPECT_TRUE(r.PreviousCall.isEmpty());
    EXPECT_EQ(r.DateFirstIssue, QStringLiteral("03/04/2015"));
    EXPECT_TRUE(r.ExpirationDate.isEmpty());
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("FCC via Velorin"));
}

TEST_F(LocalSourceTest, CdRomSourcesReportTheirLibraryNotInstalled)
{
    struct Case
    {
        const char *word, *source, *status;
    };
    // The second word is in lower case on purpose: source words are recognised whatever their
    // case.
    const Case cases[] = {
        {"RAC CDROM", "Radio Amateur Callbook", "Radio Amateur Callbook not installed."},
        {"hamcall cdrom", "HamCall", "HamCall not installed."},
        {"QRZ CDROM", "QRZ CDROM", "QRZ CDROM not installed."},
    };
    auto control = makeControl();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // 0 means the word was recognised, even though the library behind it is missing; that
        // shows only in the lookup's status.
        EXPECT_EQ(control->SetCDSource(QLatin1String(c.word)), 0);
        // A new call on each pass, K1AB0 to K1AB2, so that a result kept from the previous source
        // can't be taken for this one's.
        control->GetFullName(QStringLiteral("K1AB%1").arg(n++));
        EXPECT_EQ(control->GetDataSource(), QLatin1String(c.source));
        EXPECT_EQ(pellumShared().Record.DataStatus, QLatin1String(c.status));
        EXPECT_TRUE(pellumShared().Record.FullName.isEmpty());
    }
}

TEST(CallbookLibraryTexts, ErrorCodesOfTheRadioAmateurCallbook)
{
    // Success is the only text here without its number. An unknown code such as 7 still gives the
    // number and colon, with nothing after them.
    EXPECT_EQ(CDStatusText(0), QStringLiteral("Call found in database."));
    EXPECT_EQ(CDStatusText(1101), QStringLiteral("1101: Call is not in the database."));
    EXPECT_EQ(CDStatusText(21), QStringLiteral("21: CD not found."));
    EXPECT_EQ(CDStatusText(-3), QStringLiteral("-3: Wrong CD or incorrect software (DLL)."));
    EXPECT_EQ(CDStatusText(7), QStringLiteral("7: "));
}

TEST_F(LocalSourceTest, SourceWordsAndTheirCodes)
{
    auto control = makeControl();
    EXPECT_EQ(control->SetCDSource(QStringLiteral("fcc via internet")), 0);
    // "QRZ" alone is no source word: it answers 1 and sets the source to "None", replacing the one
    // accepted just before.
    EXPECT_EQ(control->SetCDSource(QStringLiteral("QRZ")), 1);
    EXPECT_EQ(control->GetDataSource(), QStringLiteral("None"));
    // The DX source is separate: empty until something is set, and "None" once a word has been
    // refused.
    EXPECT_TRUE(control->GetDXDataSource().isEmpty());
    EXPECT_EQ(control->SetCDDXSource(QStringLiteral("nothing")), 1);
    EXPECT_EQ(control->GetDXDataSource(), QStringLiteral("None"));
}

} // namespace
