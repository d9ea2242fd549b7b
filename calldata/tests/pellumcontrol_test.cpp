/*
 * Runs a PellumControl against a small test database and checks its logs, folders, setters, quick
 * checks, full look-ups, dates, zones and sun times. The fixture fills entities and prefix links
 * first, so a call such as G4ABC goes from link G to entity 223 and from there to country, zones
 * and position. Controls made in one test share the settings and the last record through
 * pellumShared(), and several tests write into that record to see whether a getter reuses it or
 * looks the call up again. A quick getter answers from the entity alone, while a full one empties
 * the callbook fields and fills the prefix fields. Order matters throughout: database rows,
 * removed files and planted links must be in place before makeControl().
 */
#include "calldata/lookup/datafolders.h"
#include "calldata/lookup/pellumshared.h"
#include "controlfixture.h"
#include "testsupport/plantedlink.h"

#include <QFile>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace velorin::calldata;
using namespace velorin::calldata::testing;

namespace {

// Base for the tests that need entities. Its numbers are repeated as literals in the expectations
// below, so changing a zone, position or offset here means changing those too.
class PellumControlTest : public ControlTest
{
protected:
    // The base set-up runs first because the rows below go into its db. No control is made here,
    // so a test can still add rows, remove files or replace the clock before it creates one.
    void SetUp() override
    {
        ControlTest::SetUp();
        EntityFixture us;
        us.id = 291;
        us.dxcc = 291;
        us.masterPrefix = QStringLiteral("K");
        us.country = QStringLiteral("United States");
        us.latitude = 37.6;
        us.longitude = -91.87;
        // Stored with the opposite sign to the answer: 5.0 here comes back from the hours-offset
        // getter as -5.0.
        us.timeOffset = 5.0;
        us.cqZone = QStringLiteral("03/04/05");
        us.ituZone = QStringLiteral("06/07/08");
        us.continent = QStringLiteral("NA");
        db->addEntity(us);
        EntityFixture england;
        england.id = 223;
        england.dxcc = 223;
        england.masterPrefix = QStringLiteral("G");
        england.country = QStringLiteral("England");
        england.latitude = 51.5;
        england.longitude = 0.0;
        england.timeOffset = 0.0;
        // The blanks and the single digit are deliberate input: the zone getters must trim and pad
        // this to "05".
        england.cqZone = QStringLiteral(" 5 ");
        england.ituZone = QStringLiteral("27");
        england.continent = QStringLiteral("EU");
        db->addEntity(england);
        EntityFixture island;
        island.id = 240;
        island.dxcc = 240;
        // A key with a slash is matched by calls that carry the same suffix, so VP8XX/S resolves
        // here. The position of 41 north, 74 west gives this entity an ordinary sunrise and sunset
        // for the sun tests.
        island.masterPrefix = QStringLiteral("VP8/S");
        island.country = QStringLiteral("South Sandwich Islands");
        island.latitude = 41.0;
        island.longitude = -74.0;
        island.timeOffset = 5.0;
        island.cqZone = QStringLiteral("13");
        island.ituZone = QStringLiteral("73");
        db->addEntity(island);
        EntityFixture polar;
        polar.id = 259;
        polar.dxcc = 259;
        polar.country = QStringLiteral("Svalbard");
        // At 78 north the sun does not set on the pinned June date, which gives the sun tests an
        // entity with neither a sunrise nor a sunset.
        polar.latitude = 78.0;
        polar.longitude = 16.0;
        polar.timeOffset = -1.0;
        db->addEntity(polar);
        EntityFixture nameless;
        nameless.id = 900;
        // The entity has an id and a country but DXCC number 0, so a call can resolve to it and
        // still have no number to report.
        nameless.dxcc = 0;
        nameless.country = QStringLiteral("No DXCC");
        db->addEntity(nameless);
        db->addLink(QStringLiteral("K"), 291);
        db->addLink(QStringLiteral("W"), 291);
        db->addLink(QStringLiteral("G"), 223);
        db->addLink(QStringLiteral("VP8/S"), 240);
        db->addLink(QStringLiteral("JW"), 259);
        db->addLink(QStringLiteral("3Y/B"), 259); // a special key at 78 north
        db->addLink(QStringLiteral("QQ"), 900);
        // Pins the time to 21 June at 12:30, so that sun times and the daylight answer do not
        // depend on the day the test runs. A test may replace the function later, even while a
        // control is alive.
        pellumShared().Clock = [] { return QDateTime(QDate(2024, 6, 21), QTime(12, 30)); };
    }

    // Opened without text mode, so the \r\n line ends stay visible to the comparisons. A log that
    // cannot be opened reads as an empty string, which makes a check for expected text fail
    // normally.
    QString readLog(const QString &name) const
    {
        QFile f(velorinFolder() + QStringLiteral("/Logs/") + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(PellumControlTest, CreationWritesTheStartAndTraceLogs)
{
    auto control = makeControl();
    EXPECT_TRUE(control->bandPlanOpen());
    EXPECT_EQ(control->dataRoot(), velorinFolder());
    // The start line must be the last one in the log. Only its tail is compared, so whatever
    // precedes the blank before "Pellumcontrol" is left open.
    EXPECT_TRUE(readLog(QStringLiteral("Pellumlog.txt"))
                    .endsWith(QStringLiteral(" Pellumcontrol version ") + control->GetVersion() +
                              QStringLiteral(" started.\r\n")));
    const QString trace = readLog(QStringLiteral("pelog.txt"));
    EXPECT_TRUE(trace.startsWith(QStringLiteral("Pellum version ") + control->GetVersion()));
    EXPECT_TRUE(
        trace.contains(QStringLiteral("Data path: ") + velorinFolder() + QStringLiteral("\r\n")));
}

// The host's data folder wins over the control's own rule: a program run
// from its build folder keeps its data beside it, not under the documents.
// Links planted in place of the control's start and trace logs: their
// targets keep their bytes and mode (or stay absent), and the control starts.
TEST_F(PellumControlTest, ItsLogsAreNeverWrittenThroughALink)
{
    // Two logs times two kinds of target make four rounds, each with its own control, because the
    // logs are opened when a control is created.
    for (const char *name : {"Pellumlog.txt", "pelog.txt"}) {
        for (const bool victimExists : {true, false}) {
            SCOPED_TRACE(std::string(name) + (victimExists ? ", to a file" : ", dangling"));
            const QString log = velorinFolder() + QStringLiteral("/Logs/") + QLatin1String(name);
            const QString victim = tmp.file(QStringLiteral("elsewhere/victim"));
            // Both paths are cleared before planting: the link needs the log's path free, and the
            // dangling rounds need a target that really is absent, although the round before used
            // the same victim path.
            QFile::remove(log);
            QFile::remove(victim);
            const velorin::testing::PlantedLink link(log, victim, victimExists);
            // Stops here if no link could be made, since an untouched victim would then prove
            // nothing.
            ASSERT_TRUE(link.planted());
            auto control = makeControl();
            EXPECT_TRUE(control->bandPlanOpen());
            EXPECT_TRUE(link.victimUntouched());
        }
    }
}

TEST_F(PellumControlTest, TheHostsDataFolderIsTheControlsOwn)
{
    // The first two paths name folders this test never fills; only the third leads to the test
    // database. An open band plan therefore shows that the third one was used.
    PellumEnvironment elsewhere{tmp.file(QStringLiteral("no-documents")),
                                tmp.file(QStringLiteral("program")), velorinFolder()};
    auto control = std::make_unique<PellumControl>(elsewhere);
    EXPECT_TRUE(control->bandPlanOpen());
    EXPECT_EQ(control->dataRoot(), velorinFolder());
    EXPECT_TRUE(readLog(QStringLiteral("Pellumlog.txt")).contains(QStringLiteral(" started.")));
    // Goes beyond the path comparison: the answer needs the entity tables, so the database under
    // that folder must have been opened as well.
    EXPECT_EQ(control->GetQuickPrefixCountry(QStringLiteral("G4ABC")), QStringLiteral("England"));
}

TEST_F(PellumControlTest, TraceLogStaysOpenWhileAnyInstanceLives)
{
    auto first = makeControl();
    auto second = makeControl();
    // The trace log belongs to all live instances together. Destroying the first must not close it
    // while the second lives, so the line written next still arrives.
    first.reset();
    WriteDataLog(QStringLiteral("still here"));
    EXPECT_TRUE(readLog(QStringLiteral("pelog.txt")).contains(QStringLiteral("still here")));
    // The last instance to go writes "Pellum stopped " and closes the log. WriteDataLog can still
    // be called after that, but its text no longer reaches the file.
    second.reset();
    WriteDataLog(QStringLiteral("after the last"));
    EXPECT_FALSE(readLog(QStringLiteral("pelog.txt")).contains(QStringLiteral("after the last")));
    EXPECT_TRUE(readLog(QStringLiteral("pelog.txt")).contains(QStringLiteral("Pellum stopped ")));
    // A first instance after a full stop starts the trace log anew, so lines from the earlier run
    // are gone.
    auto third = makeControl();
    EXPECT_FALSE(readLog(QStringLiteral("pelog.txt")).contains(QStringLiteral("still here")));
}

TEST_F(PellumControlTest, MissingLoTWListStopsCreationBeforeTheBandPlan)
{
    // Must be removed before makeControl(), because the control looks for its databases while it
    // is being created.
    QFile::remove(velorinFolder() + QStringLiteral("/Databases/LoTWUsers.db"));
    auto control = makeControl();
    EXPECT_FALSE(control->bandPlanOpen());
    EXPECT_TRUE(readLog(QStringLiteral("Pellumlog.txt"))
                    .contains(QStringLiteral(" Pellumcontrol error: ")));
    // A control whose creation stopped early can still be asked. It gives the plain negative
    // answers, "0" and "N", even for a call whose prefix is in the tables.
    EXPECT_EQ(control->GetQuickDXCCNumber(QStringLiteral("G4ABC")), QStringLiteral("0"));
    EXPECT_EQ(control->GetIsLoTW(QStringLiteral("K1ABC")), QStringLiteral("N"));
}

// Needs neither a control nor a database, so it uses a temporary folder of its own. The first
// documents folder already holds the data tree and the second does not exist; both give the same
// layout, so the paths are built without regard to what is on disk.
TEST(ResolveDataFolders, AlwaysTheDocumentsFolderNeverTheProgramFolder)
{
    velorin::testing::TempFolder tmp;
    tmp.makeFolder(QStringLiteral("docs/Quorvane/Velorin/Databases"));
    PellumFolders f = ResolveDataFolders(tmp.file(QStringLiteral("docs")));
    EXPECT_EQ(f.dataRoot, tmp.file(QStringLiteral("docs/Quorvane/Velorin")));
    EXPECT_EQ(f.logFolder, tmp.file(QStringLiteral("docs/Quorvane/Velorin/Logs")));
    f = ResolveDataFolders(tmp.file(QStringLiteral("none")));
    EXPECT_EQ(f.dataRoot, tmp.file(QStringLiteral("none/Quorvane/Velorin")));
    EXPECT_EQ(f.logFolder, tmp.file(QStringLiteral("none/Quorvane/Velorin/Logs")));
}

TEST_F(PellumControlTest, DriveSetters)
{
    auto c = makeControl();
    // The setters answer 0 for accepted and 1 for refused. A drive is a letter and a colon, stored
    // in upper case: "d:" becomes "D:".
    EXPECT_EQ(c->SetCDDrive(QStringLiteral("d:")), 0);
    EXPECT_EQ(pellumShared().CDDrive, QStringLiteral("D:"));
    // The trailing backslash makes this a path and not a drive, so it is refused. Unlike a refused
    // home position, a refused drive also empties the stored one.
    EXPECT_EQ(c->SetCDDrive(QStringLiteral("D:\\")), 1);
    EXPECT_TRUE(pellumShared().CDDrive.isEmpty());
    EXPECT_EQ(c->SetCDDXDrive(QString()), 1);
    EXPECT_EQ(c->SetMyCall(QString()), 1);
    EXPECT_EQ(c->SetMyCall(QStringLiteral("K1ABC")), 0);
    EXPECT_EQ(c->SetDevel(false), 1);
    EXPECT_EQ(c->SetQRZPassword(QStringLiteral("x")), 0);
    EXPECT_FALSE(c->RemoteConnected());
    EXPECT_EQ(c->GetPingTest(QStringLiteral("h")), 0);
    EXPECT_EQ(c->LocalTestConnection(), 0);
    EXPECT_EQ(c->SetVelorinPath(QStringLiteral("/x")), QVariant(0));
}

TEST_F(PellumControlTest, HomePositionRefusesNonsenseAndKeepsTheOldOne)
{
    auto c = makeControl();
    // Both poles are valid, so the range includes its ends. Numbers and numeric strings are
    // accepted alike.
    EXPECT_EQ(c->SetHomeLatitude(90), 0);
    EXPECT_EQ(c->SetHomeLatitude(-90), 0);
    EXPECT_EQ(c->SetHomeLatitude(QStringLiteral("40.5")), 0);
    EXPECT_EQ(c->SetHomeLatitude(90.5), 1);
    EXPECT_EQ(c->SetHomeLatitude(QStringLiteral("north")), 1);
    // The whole string has to be a number; a valid beginning such as 40.5 is not taken from it.
    EXPECT_EQ(c->SetHomeLatitude(QStringLiteral("40.5N")), 1);
    EXPECT_EQ(c->SetHomeLatitude(QString()), 1);
    // Four refusals came after 40.5 was accepted, and it still stands.
    EXPECT_DOUBLE_EQ(pellumShared().HomeLatitude.toDouble(), 40.5);
    EXPECT_EQ(c->SetHomeLongitude(-75), QVariant(0));
    EXPECT_EQ(c->SetHomeLongitude(181), QVariant(1));
    // Qt's number parser accepts "nan", so a successful conversion is not enough to admit a value;
    // the range check has to turn it away too.
    EXPECT_EQ(c->SetHomeLongitude(QStringLiteral("nan")), QVariant(1));
    EXPECT_DOUBLE_EQ(pellumShared().HomeLongitude.toDouble(), -75);
}

TEST_F(PellumControlTest, SettingsAreSharedByLaterInstances)
{
    auto main = makeControl();
    main->SetHomeLatitude(12);
    main->SetCDDrive(QStringLiteral("E:"));
    auto other = makeControl();
    EXPECT_EQ(pellumShared().CDDrive, QStringLiteral("E:"));
    // The second control measures from the latitude the first one set. Home longitude was not set
    // in this test and counts as 0, so the point 12, 0 is home itself and the distance is 0.
    EXPECT_EQ(other->GetHomeDistance(12, 0, true).toDouble(), 0);
}

TEST_F(PellumControlTest, QuickCheckResolvesOncePerCall)
{
    auto c = makeControl();
    QSignalSpy ok(c.get(), &PellumControl::CallDataOK);
    EXPECT_FALSE(c->QuickCheckCall(QStringLiteral("G4ABC")));
    EXPECT_FALSE(c->QuickCheckCall(QStringLiteral("G4ABC")));
    // The signal comes once for each check, including a repeat of the same call, so listeners may
    // rely on it even when the answer was already held.
    EXPECT_EQ(ok.count(), 2);
    EXPECT_EQ(c->GetQuickCountry(QStringLiteral("G4ABC")), QStringLiteral("England"));
    EXPECT_EQ(c->GetQuickPrefixCQZone(QStringLiteral("G4ABC")), QStringLiteral("05"));
    EXPECT_EQ(pellumShared().Record.PrefixCQZone, QStringLiteral("05"));
    EXPECT_EQ(c->GetQuickLatitude(QStringLiteral("G4ABC")), QStringLiteral("51.5"));
    EXPECT_EQ(c->GetQuickLongitude(QStringLiteral("G4ABC")), QStringLiteral("0"));
    EXPECT_EQ(c->GetQuickPrefixContinent(QStringLiteral("G4ABC")), QStringLiteral("EU"));
    EXPECT_EQ(c->GetQuickMasterPrefix(QStringLiteral("G4ABC")), QStringLiteral("G"));
    EXPECT_EQ(c->GetPrefixWPX(QStringLiteral("G4ABC")).toString(), QStringLiteral("G4"));
    EXPECT_EQ(c->GetPrefixHoursOffset(QStringLiteral("G4ABC")), QVariant(0.0));
    EXPECT_EQ(c->GetPrefixHoursOffset(QStringLiteral("K1ABC")), QVariant(-5.0));
    // A call with no matching link gives 0, which by value cannot be told from a real offset of
    // zero such as England's.
    EXPECT_EQ(c->GetPrefixHoursOffset(QStringLiteral("ZZ1ZZ")), QVariant(0));
    EXPECT_TRUE(c->GetQuickPrefixCountry(QString()).isEmpty());
    EXPECT_EQ(c->GetRealPrefix(QStringLiteral("KA1ZZZ")), QStringLiteral("W1"));
    EXPECT_EQ(c->GetRealPrefix(QStringLiteral("K1ZZZ")), QString());
}

// An entity without a DXCC number, or with one no 16-bit number holds (the
// entity editor stores what is typed), answers 0, never a number cut down.
TEST_F(PellumControlTest, UnresolvedDxccStaysZero)
{
    // None of the three fits in 16 bits. 65827 is the telling one: less 65536 it is 291, the
    // number of the United States, so a cut-down value would name a real but wrong entity. That is
    // also why it is left out of the last loop, which expects no country.
    for (const int dxcc : {40000, 65827, -40000}) {
        EntityFixture e;
        e.id = qint16(dxcc == 40000 ? 901 : dxcc == 65827 ? 902 : 903);
        e.dxcc = dxcc;
        e.country = QStringLiteral("Typed ") + QString::number(dxcc);
        db->addEntity(e);
    }
    db->addLink(QStringLiteral("QR"), 901);
    db->addLink(QStringLiteral("QS"), 902);
    db->addLink(QStringLiteral("QT"), 903);
    auto c = makeControl();
    const struct
    {
        const char *call, *country;
    } rows[] = {{"QQ1ABC", "No DXCC"},
                {"QR1ABC", "Typed 40000"},
                {"QS1ABC", "Typed 65827"},
                {"QT1ABC", "Typed -40000"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.call);
        const QString call = QLatin1String(r.call);
        EXPECT_EQ(c->GetQuickDXCCNumber(call), QStringLiteral("0"));
        // Asked twice on purpose: the first answer comes from resolving the call, the second from
        // the record kept for it, and both must be 0.
        EXPECT_EQ(c->GetQuickDXCCNumber(call), QStringLiteral("0"));
        EXPECT_EQ(c->GetQuickPrefixDXCCNumber(call), QStringLiteral("0"));
        // Shows that the call did resolve, so the 0 above comes from the number and not from a
        // failed search.
        EXPECT_EQ(c->GetQuickCountry(call), QLatin1String(r.country));
    }
    // The numbers they would be cut down to name no entity of theirs.
    for (const int dxcc : {40000, -40000})
        EXPECT_TRUE(c->GetCountryFromDXCC(qint16(dxcc)).isEmpty()) << dxcc;
}

TEST_F(PellumControlTest, StopWebSilencesCallDataOKOfThatInstanceOnly)
{
    auto c = makeControl();
    auto other = makeControl();
    QSignalSpy status(c.get(), &PellumControl::WebStatus);
    QSignalSpy ok(c.get(), &PellumControl::CallDataOK);
    QSignalSpy otherOk(other.get(), &PellumControl::CallDataOK);
    EXPECT_EQ(c->StopWeb(), 0);
    // Stopping again is allowed and reports "Stopped" once more, hence two signals.
    EXPECT_EQ(c->StopWeb(), 0);
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status.at(0).at(0).toString(), QStringLiteral("Stopped"));
    // One quick getter and one full getter, because each would otherwise send CallDataOK by its
    // own path.
    c->GetQuickCountry(QStringLiteral("G4ABC"));
    c->GetCountry(QStringLiteral("G4ABC"));
    EXPECT_EQ(ok.count(), 0);
    other->GetQuickCountry(QStringLiteral("G4ABC"));
    EXPECT_EQ(otherOk.count(), 1);
}

TEST_F(PellumControlTest, SpecialCallMarksTheLinkAndTheResolverSeesIt)
{
    // Links G4ABC to another entity than its prefix G. While the link is unmarked it works as a
    // prefix, and being longer than G it also catches G4ABCD, which then counts as United States.
    db->addLink(QStringLiteral("G4ABC"), 291);
    auto c = makeControl();
    EXPECT_EQ(c->GetQuickCountry(QStringLiteral("G4ABCD")), QStringLiteral("United States"));
    EXPECT_TRUE(c->SetSpecialCall(QStringLiteral("G4ABC")));
    EXPECT_FALSE(c->SetSpecialCall(QStringLiteral("NOSUCH")));
    // Comes between the mark and the second question about G4ABCD, so that the answer cannot be
    // left over from the first check.
    c->ClearQuickCheckCall();
    // Once marked as special, the link holds for exactly G4ABC. G4ABCD falls back to G and
    // England, while G4ABC itself stays with the United States.
    EXPECT_EQ(c->GetQuickCountry(QStringLiteral("G4ABCD")), QStringLiteral("England"));
    EXPECT_EQ(c->GetQuickCountry(QStringLiteral("G4ABC")), QStringLiteral("United States"));
}

TEST_F(PellumControlTest, EntityQueriesByNumber)
{
    auto c = makeControl();
    // Zero and unknown numbers are not errors: text getters answer an empty string and number
    // getters answer "0".
    EXPECT_EQ(c->GetCountryFromDXCC(0), QString());
    EXPECT_EQ(c->GetCountryFromDXCC(223), QStringLiteral("England"));
    EXPECT_EQ(c->GetCountryFromID(223), QStringLiteral("England"));
    EXPECT_EQ(c->GetContinentFromID(999), QString());
    EXPECT_EQ(c->GetDXCCNumberFromID(0), QStringLiteral("0"));
    EXPECT_EQ(c->GetDXCCNumberFromID(999), QStringLiteral("0"));
    EXPECT_EQ(c->GetDXCCNumberFromID(240), QStringLiteral("240"));
    EXPECT_EQ(c->GetCQZoneFromDXCC(223), QStringLiteral("05"));
    EXPECT_EQ(c->GetITUZoneFromDXCC(223), QStringLiteral("27"));
    EXPECT_EQ(c->GetContinentFromDXCC(291), QStringLiteral("NA"));
    EXPECT_EQ(c->GetCQZoneFromST(QStringLiteral("TX")), QStringLiteral("04"));
    // The state is accepted in lower case, and a state with two zones gives both, joined by a
    // slash.
    EXPECT_EQ(c->GetITUZoneFromST(QStringLiteral("ak")), QStringLiteral("01/02"));
}

TEST_F(PellumControlTest, LookupWithoutCallbookFillsFromTheEntity)
{
    auto c = makeControl();
    c->SetHomeLatitude(40);
    c->SetHomeLongitude(-75);
    EXPECT_EQ(c->GetFirstName(QStringLiteral("G4ABC")), QString());
    // Without a callbook the station's own country stays empty, while the prefix country comes
    // from the entity. Code that needs a country in every case has to ask for the prefix one.
    EXPECT_EQ(c->GetCountry(QStringLiteral("G4ABC")), QString());
    EXPECT_EQ(c->GetDXCCNumber(QStringLiteral("G4ABC")), 0); // emptied with the record
    EXPECT_EQ(c->GetPrefixCountry(QStringLiteral("G4ABC")), QStringLiteral("England"));
    EXPECT_EQ(pellumShared().DataSource, QStringLiteral("Callbook not specified"));
    // The leading blank is part of the answer, so callers that compare or join this string must
    // allow for it.
    EXPECT_EQ(c->GetMilesToDX(QStringLiteral("G4ABC")), QStringLiteral(" 3535.65245000462"));
    EXPECT_EQ(c->GetPrefixMilesToDX(QStringLiteral("G4ABC")), QStringLiteral(" 3535.65245000462"));
    EXPECT_NEAR(c->GetBearingToDX(QStringLiteral("G4ABC")).toDouble(), 50.49, 0.005);
    EXPECT_NEAR(c->GetPrefixDXDistance(QStringLiteral("G4ABC")).toDouble(), 3535.65, 0.01);
    // The two kilometre answers use different factors, 1.61 here and 1.6 in GetHomeDistance: about
    // 5692.40 against 5657.04 for the same path. The tolerance is tight enough to notice if one
    // took over the other's factor.
    EXPECT_NEAR(c->GetKmToDX(QStringLiteral("G4ABC")).toDouble(), 3535.65245 * 1.61, 0.01);
    EXPECT_NEAR(c->GetHomeDistance(51.5, 0, false).toDouble(), 3535.65245 * 1.6, 0.01);
    EXPECT_EQ(c->GetHomeDistance(90.5, 0, true), QVariant(0));
    EXPECT_EQ(c->GetMilesToDX(QStringLiteral("G4ABC")), QStringLiteral(" 3535.65245000462"));
    EXPECT_EQ(c->GetPrefixCQZone(QStringLiteral("G4ABC")), QStringLiteral("05"));
    EXPECT_EQ(c->GetCQZone(QStringLiteral("G4ABC")), QStringLiteral("05"));
    EXPECT_EQ(c->GetITUZone(QStringLiteral("G4ABC")), QStringLiteral("27"));
    // Longitude comes first here, unlike in GetBearingFromLatLon below. Worked through: -73.9 +
    // 180 = 106.1 gives field 5, F, and square 6.1 / 2 = 3; 40.7 + 90 = 130.7 gives field 13, N,
    // and square 0. Together that is FN30.
    EXPECT_EQ(c->GetGridLocator(-73.9, 40.7), QStringLiteral("FN30"));
    EXPECT_NEAR(c->GetBearingFromLatLon(40, -75, 34, -118).toDouble(), 273.91, 0.005);
}

TEST_F(PellumControlTest, GettersForTheSameCallShareOneLookup)
{
    auto c = makeControl();
    auto other = makeControl();
    c->SetHomeLatitude(40);
    c->SetHomeLongitude(-75);
    QSignalSpy ok(other.get(), &PellumControl::CallDataOK);
    c->GetCountry(QStringLiteral("G4ABC"));
    // A marker written straight into the shared record. A getter that returns it has reused the
    // look-up; one that returns an empty name has made a new look-up, which empties the field.
    pellumShared().Record.FirstName = QStringLiteral("kept");
    EXPECT_EQ(other->GetFirstName(QStringLiteral("G4ABC")), QStringLiteral("kept"));
    // The other control answered from the shared look-up and still sent its own signal, so a
    // reused record is announced too.
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(c->GetFirstName(QStringLiteral("G4ABC")), QStringLiteral("kept"));
    // Other distances computed in between leave the stored ones alone.
    c->GetHomeDistance(10, 10, true);
    c->GetDXDistance(QStringLiteral("G4ABC"));
    EXPECT_EQ(c->GetMilesToDX(QStringLiteral("G4ABC")), QStringLiteral(" 3535.65245000462"));
    // The zone getter and the biography always look the call up afresh.
    c->GetCQZone(QStringLiteral("G4ABC"));
    EXPECT_EQ(c->GetFirstName(QStringLiteral("G4ABC")), QString());
    pellumShared().Record.FirstName = QStringLiteral("again");
    c->GetBiography(QStringLiteral("G4ABC"));
    EXPECT_EQ(c->GetFirstName(QStringLiteral("G4ABC")), QString());
    // A call in other letter case is another key; a backslash is a slash.
    c->GetCountry(QStringLiteral("G4ABC/P"));
    pellumShared().Record.FirstName = QStringLiteral("slashed");
    // The marker comes back, so both spellings lead to the same key. The lower-case call on the
    // next line finds it gone, because that call was looked up anew.
    EXPECT_EQ(c->GetFirstName(QStringLiteral("G4ABC\\P")), QStringLiteral("slashed"));
    EXPECT_EQ(c->GetFirstName(QStringLiteral("g4abc/p")), QString());
}

TEST_F(PellumControlTest, QuickStatusAnswersTheEntityOfTheDate)
{
    EntityFixture gone;
    gone.id = 500;
    gone.dxcc = 500;
    gone.country = QStringLiteral("Gone");
    // Three date forms meet in this test: month first for an entity's end, a bare year for a
    // retired prefix, and year first for the date asked about.
    gone.endDate = QStringLiteral("12/31/1999");
    db->addEntity(gone);
    db->addLink(QStringLiteral("GN"), 500);
    // Prefix G counted for entity 500 until 1990 and for England afterwards, so 1989 answers 500
    // and 2001 answers 223.
    db->addRetired(QStringLiteral("G"), 500, QStringLiteral("1990"));
    auto c = makeControl();
    // Without a date there is nothing to judge by, and the status is 0 although the call itself
    // resolves.
    EXPECT_EQ(c->GetQuickStatus(QStringLiteral("G4ABC"), QString()), 0);
    EXPECT_EQ(c->GetQuickStatus(QStringLiteral("G4ABC"), QStringLiteral("1989-06-01")), 500);
    EXPECT_EQ(c->GetQuickStatus(QStringLiteral("G4ABC"), QStringLiteral("2001-06-01")), 223);
    EXPECT_EQ(c->GetQuickStatus(QStringLiteral("GN1AB"), QStringLiteral("1995-06-01")), 500);
    // The first day after the end date. The link GN still exists, but its entity has ended and no
    // other takes over, so the answer is 0.
    EXPECT_EQ(c->GetQuickStatus(QStringLiteral("GN1AB"), QStringLiteral("2000-01-01")), 0);
}

TEST_F(PellumControlTest, UnitedStatesZonesComeFromTheState)
{
    auto c = makeControl();
    // Looks the call up first, so that the state written next lands in a record already held for
    // K1ABC. In the other order the look-up would empty it.
    EXPECT_EQ(c->GetPrefixDXCCNumber(QStringLiteral("K1ABC")), 291);
    pellumShared().Record.State = QStringLiteral("tx");
    // The ITU getter reuses the held record and so sees the planted state. The CQ getter makes a
    // new look-up each time, which is why it cannot be tested with a state in this way.
    EXPECT_EQ(c->GetITUZone(QStringLiteral("K1ABC")), QStringLiteral("07"));
    pellumShared().Record.State = QStringLiteral("ak");
    EXPECT_EQ(c->GetITUZone(QStringLiteral("K1ABC")), QStringLiteral("01/02"));
    // A new lookup empties the state: the entity's own first zone answers.
    EXPECT_EQ(c->GetCQZone(QStringLiteral("K1ABC")), QStringLiteral("03/04/05"));
}

TEST_F(PellumControlTest, SunTimesOfASpecialEntity)
{
    auto c = makeControl();
    // Times are decimal hours in a string: 4.4 is 4:24 and 19.5333333333333 is 19:32. The pinned
    // 12:30 lies between them, so it is daylight.
    EXPECT_EQ(c->GetSunrise(QStringLiteral("VP8XX/S")), QStringLiteral("4.4"));
    EXPECT_EQ(c->GetSunset(QStringLiteral("VP8XX/S")), QStringLiteral("19.5333333333333"));
    EXPECT_EQ(c->GetHoursOffset(QStringLiteral("VP8XX/S")), QStringLiteral("-5"));
    EXPECT_TRUE(c->GetIsNowDaylight(QStringLiteral("VP8XX/S")));
    // Replaced while the control is alive, so the clock must be read at each question. Two o'clock
    // is before 4.4, hence dark.
    pellumShared().Clock = [] { return QDateTime(QDate(2024, 6, 21), QTime(2, 0)); };
    EXPECT_FALSE(c->GetIsNowDaylight(QStringLiteral("VP8XX/S")));
    EXPECT_EQ(c->GetSunrise(QStringLiteral("3Y0XX/B")), QStringLiteral("not found"));
    EXPECT_EQ(c->GetSunset(QStringLiteral("3Y0XX/B")), QStringLiteral("not found"));
    // The clock still says 2:00, an hour that was dark for the other entity. With no sunrise to
    // compare with, the answer has to come from the sun staying up all day.
    EXPECT_TRUE(c->GetIsNowDaylight(QStringLiteral("3Y0XX/B"))); // midnight sun
}

// The spot manager asks a station's place and then its sun times: a look-up
// of another station between (the log window's, say) leaves them as they were.
TEST_F(PellumControlTest, SunTimesOutliveALookUpOfAnotherCall)
{
    auto c = makeControl();
    const QString station = QStringLiteral("VP8XX/S");
    EXPECT_EQ(c->GetSunrise(station), QStringLiteral("4.4"));
    for (const char *other : {"G4ABC", "K1ABC"}) {
        SCOPED_TRACE(other);
        c->GetDXLatitude(QLatin1String(other));
        // Returns to the station after the other call took over the shared record, so the sun
        // getters below meet a record that has been refilled since they last answered.
        c->GetDXLatitude(station);
        EXPECT_EQ(c->GetSunrise(station), QStringLiteral("4.4"));
        EXPECT_EQ(c->GetSunset(station), QStringLiteral("19.5333333333333"));
        EXPECT_TRUE(c->GetIsNowDaylight(station));
    }
}

} // namespace

// The call checked last answers from its kept record only while the entity
// tables are as they were: an edit saved meanwhile through another
// connection, as the entity editor and the CTY comparator save, is what the
// same call's next check answers, quick or full.
TEST_F(PellumControlTest, AnEntityEditSavedMeanwhileReachesTheSameCallsNextCheck)
{
    // One scenario: read gets an answer, edit is the SQL run between two reads, and before and
    // after are the answers expected on either side of it.
    struct Case
    {
        const char *what;
        std::function<QString(PellumControl &, const QString &call)> read;
        QString edit;
        QString before, after;
    };
    // Two edits, one to an entity's zone and one to the entity a prefix points to, each read by
    // the quick and by the full path, since both keep a record that could go stale.
    const std::vector<Case> cases = {
        {"quick zone",
         [](PellumControl &c, const QString &call) { return c.GetQuickPrefixCQZone(call); },
         QStringLiteral("UPDATE prefixes SET CQ_Zone = '14' WHERE ID = 223"), QStringLiteral("05"),
         QStringLiteral("14")},
        {"quick entity of a moved link",
         [](PellumControl &c, const QString &call) { return c.GetQuickCountry(call); },
         QStringLiteral("UPDATE plink SET plink = 259 WHERE prefix = 'G'"),
         QStringLiteral("England"), QStringLiteral("Svalbard")},
        {"full look-up's zone",
         [](PellumControl &c, const QString &call) { return c.GetPrefixCQZone(call); },
         QStringLiteral("UPDATE prefixes SET CQ_Zone = '14' WHERE ID = 223"), QStringLiteral("05"),
         QStringLiteral("14")},
        {"full look-up's entity of a moved link",
         [](PellumControl &c, const QString &call) { return c.GetPrefixCountry(call); },
         QStringLiteral("UPDATE plink SET plink = 259 WHERE prefix = 'G'"),
         QStringLiteral("England"), QStringLiteral("Svalbard")},
    };
    for (const Case &k : cases) {
        // The cases edit the same two rows, so each round first puts back the values from SetUp;
        // otherwise its before answer would already show the previous edit.
        db->exec(QStringLiteral("UPDATE prefixes SET CQ_Zone = ' 5 ' WHERE ID = 223"));
        db->exec(QStringLiteral("UPDATE plink SET plink = 223 WHERE prefix = 'G'"));
        auto c = makeControl();
        const QString call = QStringLiteral("G4ABC");
        // This read is what makes the control keep a record for the call. Without it the read
        // after the edit would be a first look-up and prove nothing about staleness.
        ASSERT_EQ(k.read(*c, call), k.before) << k.what;
        db->exec(k.edit);
        EXPECT_EQ(k.read(*c, call), k.after) << k.what;
        // Once read again, the record is kept for the call as before.
        EXPECT_EQ(k.read(*c, call), k.after) << k.what;
    }
}

// A full look-up of a call leaves the quick answers of the same call whole:
// the quick check that follows gives the call's entity, not the emptied
// record.
TEST_F(PellumControlTest, QuickAnswersAfterAFullLookupOfTheSameCall)
{
    auto c = makeControl();
    const QString call = QStringLiteral("G4ABC");
    EXPECT_EQ(c->GetPrefixCQZone(call), QStringLiteral("05"));
    EXPECT_EQ(c->GetQuickMasterPrefix(call), QStringLiteral("G"));
    // The full look-up leaves the station's own country empty for this call, so a quick getter
    // that merely read the record as left would answer an empty string here.
    EXPECT_EQ(c->GetQuickCountry(call), QStringLiteral("England"));
    EXPECT_EQ(c->GetQuickPrefixCQZone(call), QStringLiteral("05"));
}

// The record behind the quick answers is one for the process: a check by
// another control meanwhile must not leave this control's repeat answering
// the other call's entity.
TEST_F(PellumControlTest, QuickRepeatAfterAnotherControlsCheckAnswersItsOwnCall)
{
    auto log = makeControl();
    auto spots = makeControl();
    const QString call = QStringLiteral("G4ABC");
    ASSERT_EQ(log->GetQuickCountry(call), QStringLiteral("England"));
    // Puts the United States into the shared record. Each answer from log below would be wrong if
    // it trusted its own last call without checking whose data the record now holds.
    ASSERT_EQ(spots->GetQuickCountry(QStringLiteral("K1ABC")), QStringLiteral("United States"));
    EXPECT_EQ(log->GetQuickCountry(call), QStringLiteral("England"));
    EXPECT_EQ(log->GetQuickPrefixDXCCNumber(call), QStringLiteral("223"));
    EXPECT_EQ(log->GetQuickPrefixCQZone(call), QStringLiteral("05"));
    EXPECT_EQ(log->GetPrefixWPX(call).toString(), QStringLiteral("G4"));
    // The repeat still runs no search of its own: the other control's call
    // is answered from the cache again.
    EXPECT_EQ(spots->GetQuickCountry(QStringLiteral("K1ABC")), QStringLiteral("United States"));
}

// The same for the call looked up last: a quick check of another call, by
// any control, leaves its lookup answering that call's entity.
TEST_F(PellumControlTest, LookupRepeatAfterAQuickCheckOfAnotherCallAnswersItsOwnCall)
{
    for (const bool sameControl : {false, true}) {
        // The shared state outlives the controls of a round, so it is reset before new ones are
        // made; otherwise the second round could begin with the look-up kept from the first.
        ResetPellumShared();
        auto log = makeControl();
        auto spots = makeControl();
        // The disturbing check comes once from another control and once from the very control that
        // holds the look-up.
        PellumControl &other = sameControl ? *log : *spots;
        const QString call = QStringLiteral("G4ABC");
        ASSERT_EQ(log->GetPrefixCountry(call), QStringLiteral("England"));
        QSignalSpy ok(log.get(), &PellumControl::CallDataOK);
        ASSERT_EQ(other.GetQuickCountry(QStringLiteral("K1ABC")), QStringLiteral("United States"));
        EXPECT_EQ(log->GetPrefixCountry(call), QStringLiteral("England")) << sameControl;
        EXPECT_EQ(log->GetPrefixCQZone(call), QStringLiteral("05")) << sameControl;
        EXPECT_EQ(log->GetRealPrefix(call), QString()) << sameControl;
        // A quick question about the same call is placed between two full ones, so that switching
        // back and forth is covered as well.
        EXPECT_EQ(log->GetQuickCountry(call), QStringLiteral("England")) << sameControl;
        EXPECT_EQ(log->GetPrefixCountry(call), QStringLiteral("England")) << sameControl;
        // Still the one lookup: a repeat answers at once.
        EXPECT_TRUE(log->HoldsLookup(call)) << sameControl;
    }
}
