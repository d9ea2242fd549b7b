/*
 * Checks how an own spot goes from entry to its destinations, and how its frequency and XML are
 * formed. The fixtures fill a Globals and a set of replaceable service hooks, and SendSpot is
 * called with both; what then arrives at loopback servers, a pseudo terminal, the local list or a
 * recorded URL is compared with exact text. Hooks and destination flags have to be set before the
 * send. Some results arrive after SendSpot has returned, so the tests run the event loop until
 * they appear. The last two tests call the conversion and XML functions directly, without a
 * fixture.
 */
#include <QDBusConnection>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/webcallbook.h"
#include "dunmereproxy.h"
#include "fakelookups.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/radio/webconnector.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotxml.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "spotlistfixture.h"
#include "testsendspot.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

using namespace velorin;
using namespace velorin::spots;

namespace {

// An upper limit, not a delay: qWaitFor returns as soon as its condition holds, so the full ten
// seconds are spent just when something fails to arrive.
constexpr int kSendWaitMs = 10000;

// Base for the sending tests. The hooks point back into the fixture (lookups, rulePasses), so a
// send must not outlive the test object. A test replaces single hooks before it calls SendSpot and
// leaves the others as set here.
class SendSpotTest : public fakes::SpotListFixture
{
protected:
    void SetUp() override
    {
        SpotListFixture::SetUp(); // a failure there skips the test
        g.MyCall = QStringLiteral("W1AW");
        g.TimeZone.useOffset(0);
        services->on.spotListPath = spotList();
        services->on.lookups = &lookups;
        services->on.applyRules = [this] { ++rulePasses; };
    }
    Globals g;
    fakes::FakeLookups lookups;
    // Shared ownership because SendSpot takes the pointer itself; the station site tests see the
    // posting happen after that call has returned.
    std::shared_ptr<fakes::TestSendSpotServices> services =
        std::make_shared<fakes::TestSendSpotServices>();
    int rulePasses = 0;
};

} // namespace

// The own spot through the real servers: the telnet node gets the DX
// command, the pty TNC the same line with a carriage return, the web
// cluster its query, and the local list one row.
TEST_F(SendSpotTest, ToTheTelnetNodeAPtyTncTheWebClusterAndTheLocalList)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);

    // socat joins two pseudo terminals: what is written to one end is read at the other. Raw mode
    // without echo matters, as terminal processing could turn the carriage return the test looks
    // for into a line feed or send the text back.
    const QString tncPath = tmp.file(QStringLiteral("tnc"));
    const QString nodePath = tmp.file(QStringLiteral("node"));
    QProcess socat;
    socat.start(QStringLiteral("socat"), {QStringLiteral("pty,raw,echo=0,link=") + tncPath,
                                          QStringLiteral("pty,raw,echo=0,link=") + nodePath});
    if (!socat.waitForStarted())
        GTEST_SKIP() << "socat is not installed";
    // A started process has not yet created its links, so both names must exist before a port is
    // opened on them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(tncPath) && QFileInfo::exists(nodePath); }, kSendWaitMs));
    QSerialPort packetNode;
    // The name given to socat is a symbolic link; the serial port is opened on the device it
    // resolves to.
    packetNode.setPortName(QFileInfo(nodePath).canonicalFilePath());
    ASSERT_TRUE(packetNode.open(QIODevice::ReadWrite));
    QByteArray packetSeen;
    // Serial data may come in pieces, so each read is appended and the whole text is compared
    // later.
    QObject::connect(&packetNode, &QSerialPort::readyRead,
                     [&] { packetSeen += packetNode.readAll(); });

    radio::WebConnector webConnector;
    radio::Connector tncConnector;
    ASSERT_TRUE(webConnector.clsWeb()) << "nimbrel did not start";
    ASSERT_TRUE(tncConnector.clsTNC()) << "dunmere did not start";
    NimbrelProxy &web = *webConnector.clsWeb();
    DunmereProxy &tnc = *tncConnector.clsTNC();
    web.NimbrelOK();
    ASSERT_EQ(tnc.InitializeTNCPort(tncPath, QStringLiteral("9600"), QStringLiteral("N"),
                                    QStringLiteral("8"), QStringLiteral("1"))
                  .value(),
              0);

    velorin::testing::TestClusterNode telnetNode;
    // The cast keeps the port's 16 bits but may change the sign: port 40000 is passed as -25536.
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(telnetNode.port()));
    // The node must have its client before the spot is sent, or the line could go out with nobody
    // connected to receive it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return telnetNode.hasClient(); }, kSendWaitMs));
    velorin::testing::TestHttpServer cluster;
    cluster.setPage("/SendSpot.aspx", "ok");

    g.SpotDestination = ToWebCluster | ToPacket | ToLocalList | ToTelnet;
    g.Cluster->setPacketNodeConnected(true);
    g.Cluster->setTelnetConnected(true);
    g.WebClusterSendSpot = cluster.base() + QStringLiteral("/SendSpot.aspx?");
    // In units of 10 Hz, the same as the 14025.5 kHz entered below. The list key carries the rig's
    // frequency, as the automatic test shows, so with both equal the expected key can be written
    // out as 1402550.
    WritableRig(g).lFrequency = 1402550;
    services->on.dialog = [] {
        return OwnSpotEntry::fromDialog(QStringLiteral("JA1ABC"), QStringLiteral("14025.5"),
                                        QStringLiteral("up 2 & qrz"), QStringLiteral("CW"),
                                        QString(), QStringLiteral("W1AW"));
    };
    // Only loopback exists here: the connection test's answer is given.
    services->on.activeConnection = [] { return true; };
    services->on.telnetSend = [&web](const QString &text) { web.TelnetSend(text); };
    services->on.sendTextToTnc = [&tnc](const QString &text) { tnc.SendTextToTNC(text); };
    services->on.postMessage = [&web](const QString &to, const QString &message) {
        web.PostMessage(to, message);
    };

    // The spy has to be connected before the send, since it records nothing emitted earlier.
    QSignalSpy elsewhere(g.SpotList.get(), &SpotListState::spotsAddedElsewhere);
    // Manual mode: the frequency argument is 0 and the dialog's text supplies the real one.
    const auto sent = SendSpot(g, false, 0, services);
    ASSERT_TRUE(sent);
    const QByteArray line("DX JA1ABC 14025.5 up 2 & qrz");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return telnetNode.received() == line + "\r\n"; }, kSendWaitMs))
        << telnetNode.received().toStdString();
    // The telnet text must match as a whole, but here just the end counts, so anything written to
    // the port before the spot does not matter.
    EXPECT_TRUE(QTest::qWaitFor([&] { return packetSeen.endsWith(line + "\r"); }, kSendWaitMs))
        << packetSeen.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cluster.requests().isEmpty(); }, kSendWaitMs));
    // The blanks become plus signs and the ampersand %26; a bare ampersand would end the info
    // value after "up 2 ". value(0) gives an empty array if no request came, so a failed wait
    // above does not lead to an access out of range.
    EXPECT_EQ(
        cluster.requests().value(0),
        QByteArray(
            "/SendSpot.aspx?callSign=W1AW&dxCallSign=JA1ABC&frequency=14025.5&info=up+2+%26+qrz"));
    // The key joins the lower-case call, frequency, sender and the note without blanks, then the
    // time padded to four digits and an l. A UtcTimeNumber of 905 becomes 0000905, whose last four
    // digits are 0905.
    EXPECT_EQ(
        rows(QStringLiteral("dx, frequency, band, source, \"from\", FolderName, note, \"index\"")),
        QStringList{
            QStringLiteral("JA1ABC|1402550|20|L|W1AW|Inbox|up 2 & qrz|ja1abc1402550w1awup2&qrz") +
            (QStringLiteral("0000") + QString::number(g.UtcTimeNumber)).right(4) +
            QStringLiteral("l")});
    EXPECT_EQ(rulePasses, 1);
    // Gives a queued notification the chance to be delivered before the signals are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(elsewhere.size(), 1);

    // The users of both connections close first; socat goes last, because the pseudo terminals end
    // with it.
    web.TelnetClose();
    packetNode.close();
    socat.terminate();
    socat.waitForFinished();
}

// The refused cases run first against an empty list, so a single check for no rows covers all
// three. The automatic send then has to produce exactly one row.
TEST_F(SendSpotTest, AutomaticModeCancelAndTheTimeEntrySwitch)
{
    g.SpotDestination = ToLocalList;
    g.focus().setCall(QStringLiteral("zs6abc"));
    // The leading N is not part of the note: the row below holds "Worked_and logged".
    g.LogAddLocalSpot = QStringLiteral("NWorked_and logged");
    // Manual time entry: nothing at all.
    g.LogFromRadio = false;
    EXPECT_FALSE(SendSpot(g, true, 140255, services));
    g.LogFromRadio = true;
    // Cancel, and a call of blanks: nothing.
    services->on.dialog = [] { return std::optional<OwnSpotEntry>(); };
    EXPECT_FALSE(SendSpot(g, false, 0, services));
    services->on.dialog = [] {
        return OwnSpotEntry::fromDialog(QStringLiteral("   "), QStringLiteral("14025.5"), {}, {},
                                        {}, {});
    };
    EXPECT_FALSE(SendSpot(g, false, 0, services));
    EXPECT_TRUE(rows(QStringLiteral("dx")).isEmpty());

    // Automatic: the focus call, the frequency in 100 Hz units; a call chosen
    // elsewhere while a contact is entered waits for the log window.
    g.focus().setContactInProgress(true);
    // The order matters: with the contact already marked as in progress, this choice stays pending
    // and the spot is still for zs6abc.
    g.focus().choose(QStringLiteral("dl2xy"));
    const auto sent = SendSpot(g, true, 140255, services);
    ASSERT_TRUE(sent);
    // The result keeps the frequency as digits in 100 Hz units, while the row stores 10 Hz units:
    // 140255 becomes 1402550.
    EXPECT_EQ(sent->frequencyText, QStringLiteral("140255"));
    EXPECT_EQ(rows(QStringLiteral("dx, frequency, note, dxcc")),
              QStringList{QStringLiteral("ZS6ABC|1402550|Worked_and logged|South Africa")});
    // The row's key drops blanks, quotes and bars only.
    EXPECT_EQ(rows(QStringLiteral("\"index\"")),
              QStringList{QStringLiteral("zs6abc") + QString::number(g.Rig().lFrequency) +
                          g.MyCall.toLower() + QStringLiteral("worked_andlogged") +
                          (QStringLiteral("0000") + QString::number(g.UtcTimeNumber)).right(4) +
                          QStringLiteral("l")});
}

// The own spot for the station site, with a callbook and the weather on
// 127.0.0.1; what the site was sent is in `posted`.
class StationSiteSpotTest : public SendSpotTest
{
protected:
    void SetUp() override
    {
        SendSpotTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it must
        // be checked here before servers are started.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Lookup state is shared beyond a single control, so it is reset before one is made and
        // again after it is gone; otherwise one test's answers could serve the next.
        calldata::ResetPellumShared();
        pellum = velorin::testing::MakeBandPlanControl(tmp, QStringLiteral(GENERATED_BANDPLAN));
        server = velorin::testing::StartWebCallbook(tmp, *pellum);
        ASSERT_TRUE(server->started());
        server->route(kWeatherPath,
                      {QStringLiteral("<?xml version=\"1.0\"?><current_observation>"
                                      "<temp_f>75.0</temp_f></current_observation>")});
        // The station's place as the callbook gives it, to the last digit.
        server->route(QStringLiteral("/xml/current/"),
                      {QStringLiteral("<QRZDatabase><Callsign><call>K1AAA</call><fname>ANN</fname>"
                                      "<name>FIRST</name><addr2>BOSTON</addr2><state>MA</state>"
                                      "<country>United States</country><lat>42.3600825417</lat>"
                                      "<lon>-71.0588801312</lon><grid>FN42</grid></Callsign>"
                                      "<Session><Key>k1</Key></Session></QRZDatabase>")});
        g.WeatherSource = QStringLiteral("tgsv");
        g.SpotDestination = ToStationService;
        // The .invalid domain is reserved and never resolves; the hook below also records the
        // address instead of sending it.
        g.StationSiteHost = QStringLiteral("site.invalid");
        services->on.pellum = pellum.get();
        services->on.activeConnection = [] { return true; };
        // The message body is dropped because the spot travels in the address itself.
        services->on.postMessage = [this](const QString &to, const QString &) { posted << to; };
    }
    // Also runs after a skipped SetUp, where resetting the empty pointers does nothing. The
    // control is destroyed before the server it queries, and the shared state is cleared when both
    // are gone.
    void TearDown() override
    {
        pellum.reset();
        server.reset();
        calldata::ResetPellumShared();
        SendSpotTest::TearDown();
    }
    // The note is captured by value, since the dialog hook runs after this function has returned.
    // The call is the one the callbook route answers for.
    void offerSpot(const QString &note)
    {
        services->on.dialog = [note] {
            return OwnSpotEntry::fromDialog(QStringLiteral("K1AAA"), QStringLiteral("14025.5"),
                                            note, QStringLiteral("CW"), QString(),
                                            QStringLiteral("W1AW"));
        };
    }
    // The first spot the site was sent, decoded as a form's value.
    QString postedXml() const
    {
        // Plus signs are turned into blanks before the percent decoding; the other way round, a
        // real plus sent as %2B would become a blank too. The list must not be empty, and the
        // result still starts with the site's address, so callers search within it.
        return QUrl::fromPercentEncoding(posted.first().toUtf8().replace('+', ' '));
    }
    const QString kWeatherPath = QStringLiteral("/xml/current_obs/display.php");
    std::unique_ptr<calldata::PellumControl> pellum;
    std::unique_ptr<calldata::testing::ServiceServer> server;
    QStringList posted;
};

// The spot for the station site carries the callbook's name and city and
// the temperature at the weather station nearest to it: the send asks a
// callbook and the weather service on the web and goes on; the spot goes
// once, after both answered.
TEST_F(StationSiteSpotTest, TheStationSiteSpotWaitsForNoWebCallbook)
{
    // A note with a character beyond the 16-bit plane reaches the site whole.
    offerSpot(QString::fromUtf8("tnx \xF0\x9F\x93\xBB"));
    bool timerRan = false;
    // A zero timer fires as soon as an event loop runs. If it has not fired when SendSpot returns,
    // the send did not run a nested loop to wait for the answers.
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    ASSERT_TRUE(SendSpot(g, false, 0, services));
    EXPECT_FALSE(timerRan) << "the send waited";
    EXPECT_TRUE(posted.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !posted.isEmpty(); }, kSendWaitMs));
    // Runs what is still queued, so that a second posting would be counted by the next check.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    ASSERT_EQ(posted.size(), 1);
    const QString xml = postedXml();
    EXPECT_TRUE(posted.first().startsWith(
        QStringLiteral("https://site.invalid/programs/spot_in.php?spot=")));
    EXPECT_TRUE(xml.contains(QString::fromUtf8("<comment>tnx \xF0\x9F\x93\xBB</comment>")))
        << xml.toStdString();
    // The callbook sent ANN, FIRST and BOSTON in capitals; the spot carries them with just the
    // initial letter large.
    EXPECT_TRUE(xml.contains(QStringLiteral("<dxname>Ann First</dxname>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<dxcity>Boston</dxcity>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<dxtemp>75.0</dxtemp>"))) << xml.toStdString();
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<dxlat>42.3600825417</dxlat><dxlon>-71.0588801312</dxlon>")))
        << xml.toStdString();
    EXPECT_EQ(velorin::testing::CallbookQueries(*server), 1);
}

// Another window's lookup while the weather near the station is asked
// (here of a DX call the control answers from its own data at once) takes
// nothing from the spot: the callbook's values are those of the spotted
// call, read when its lookup answered.
TEST_F(StationSiteSpotTest, AnotherLookupDuringTheWeatherLeavesTheSpotItsCallbookValues)
{
    offerSpot(QStringLiteral("tnx"));
    // The moment the weather report is asked for, a DX call is looked up.
    bool otherLookedUp = false;
    QObject::connect(pellum.get(), &calldata::PellumControl::WebStatus, pellum.get(),
                     [&](const QString &status) {
                         // The flag is set before the lookup starts, so status texts that this
                         // lookup emits itself cannot start another one.
                         if (otherLookedUp || !status.contains(kWeatherPath))
                             return;
                         otherLookedUp = true;
                         pellum->LookupLater(QStringLiteral("G4ABC"), true, {});
                     });
    ASSERT_TRUE(SendSpot(g, false, 0, services));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !posted.isEmpty(); }, kSendWaitMs));
    // Without this the test could pass although the second lookup never took place.
    ASSERT_TRUE(otherLookedUp);
    const QString xml = postedXml();
    for (const char *element :
         {"<dxname>Ann First</dxname>", "<dxcity>Boston</dxcity>", "<dxlat>42.3600825417</dxlat>",
          "<dxlon>-71.0588801312</dxlon>", "<dxgrid>FN42</dxgrid>", "<cty>United States</cty>",
          "<dxtemp>75.0</dxtemp>"})
        EXPECT_TRUE(xml.contains(QLatin1String(element))) << element << " in " << xml.toStdString();
}

// The decimal point decides the unit, and the result is in 10 Hz steps. With a point the text is
// kilohertz: 14025.5 times 100 is 1402550. Without one it counts 100 Hz: 140250 times 10 is
// 1402500. Outer blanks are ignored and text that is no number gives 0.
TEST(OwnSpotFrequency, KilohertzWithAPointAndHundredHertzUnits)
{
    EXPECT_EQ(OwnSpotFrequency(QStringLiteral("14025.5")), 1402550);
    EXPECT_EQ(OwnSpotFrequency(QStringLiteral("14025.50")), 1402550); // not ten times as much
    EXPECT_EQ(OwnSpotFrequency(QStringLiteral(" 140250")), 1402500);
    EXPECT_EQ(OwnSpotFrequency(QStringLiteral("junk")), 0);
}

TEST(SpotXml, OneLineEscapedWithPointsWhateverTheLocale)
{
    const QLocale before;
    // German writes 36.4 as 36,4, so a locale-dependent conversion would show up in the
    // coordinates. The default applies to the whole process and is therefore put back right after
    // the XML is built.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SpotXmlValues v;
    v.dx = QStringLiteral("JA1ABC");
    v.freq = QStringLiteral("14025.5");
    v.bnd = QStringLiteral("20");
    v.comment = QStringLiteral("up <2> & it's");
    v.dxlat = 36.4;
    v.dxlon = 138.38;
    v.entity = 339;
    v.spottime = QStringLiteral("0905 06 Dec");
    const QString xml = SpotXml(v);
    QLocale::setDefault(before);
    EXPECT_TRUE(xml.startsWith(QStringLiteral(
        "<spots><spot><dx>JA1ABC</dx><freq>14025.5</freq><bnd>20</bnd><cty></cty>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<entity>339</entity><src>VLL</src>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<comment>up &lt;2&gt; &amp; it's</comment>")));
    // A value left unset, such as cqzone here, still gets its element, with nothing in it.
    EXPECT_TRUE(
        xml.contains(QStringLiteral("<dxlat>36.4</dxlat><dxlon>138.38</dxlon><cqzone></cqzone>")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("<spottime>0905 06 Dec</spottime></spot></spots>")));
    EXPECT_FALSE(xml.contains(QLatin1Char('\n')));
    const QString encoded = EncodeSpotXml(xml);
    EXPECT_TRUE(encoded.startsWith(QStringLiteral("%3Cspots%3E%3Cspot%3E%3Cdx%3EJA1ABC")));
    // Two layers of escaping: the < of the note is &lt; in the XML and then %26lt%3B in the
    // address. The apostrophe, which the XML keeps, is dropped here, so "it's" arrives as "its".
    EXPECT_TRUE(encoded.contains(QStringLiteral("up+%26lt%3B2%26gt%3B+%26amp%3B+its")));
}
