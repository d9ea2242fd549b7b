/*
 * Tests the clsWeb server and the telnet helpers under it. The filter, text decoder and spot
 * batcher are fed chunk by chunk on their own, while the server is driven through its calls and
 * properties against a test cluster node, a page server or Python's http.server, and answers by
 * signals. Most requests wait for NimbrelOK() and are then worked off by timers, so tests connect
 * their lambdas or spies first and let the event loop run until the awaited signal comes. The
 * fixture gives each test its own folder for settings, logs and audio files.
 */
#include "netservers/common/clusterlogin.h"
#include "netservers/common/nodetext.h"
#include "netservers/nimbrel/connectionstate.h"
#include "netservers/nimbrel/nimbrelserver.h"
#include "netservers/nimbrel/telnetfilter.h"
#include "netservers/nimbrel/telnetspotbatcher.h"
#include "platform/audioconverter.h"
#include "platform/httpclient.h"
#include "testservers.h"
#include "testsupport/tempfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace velorin::netservers;
using velorin::platform::HttpClient;
using velorin::testing::TempFolder;
using velorin::testing::TestClusterNode;
using velorin::testing::TestHttpServer;

namespace {

constexpr int kWaitMs = 15000;

const QByteArray kSpot1 =
    "DX de W1AW:      14025.0  JA1ABC       cq dx                          1234Z FN31\r\n";
// Carries a bell character, which raw telnet text keeps but spot events leave out; lineText()
// below removes it from the expected line.
const QByteArray kSpot2 =
    "DX de DL1XYZ:    7012.5  VK9XX        up 2 \x07                        1235Z JO62\r\n";
const QByteArray kSpot3 =
    "DX de G4ABC:     21074.0  ZS6AA        FT8 -12dB                      1236Z IO91\r\n";
const QByteArray kWwvLine = "WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n";

// Telnet negotiation a DX Spider node sends first.
const QByteArray kNegotiation = QByteArray("\xff\xfd\x18\xff\xfb\x01\xff\xfb\x03", 9);

struct NimbrelFixture : ::testing::Test
{
    TempFolder temp;

    // Writes the settings file anew on each call, so it has to run before the server is created.
    // The two-second HTTP timeout lets requests to a silent server fail well within kWaitMs.
    NimbrelSetup setup(const QString &serviceHost = {})
    {
        temp.writeFile(QStringLiteral("Nimbrel.ini"),
                       "[Settings]\nServiceHost=" + serviceHost.toUtf8() +
                           "\nHttpTimeoutSeconds=2\n");
        return NimbrelSetup{{temp.path(), temp.file(QStringLiteral("Logs"))},
                            temp.file(QStringLiteral("Nimbrel.ini"))};
    }
};

// One spot event may carry several lines, and several events may be joined in the argument.
// Splitting and dropping empty parts makes the result independent of how the lines were batched.
QStringList linesOf(const QString &batches)
{
    QStringList lines = batches.split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// Whether any of the server's own timers runs: false once its ticks sleep.
bool AnyTimerRuns(const clsWeb &web)
{
    // Looks at direct children only, so timers that belong to the server's child objects, such as
    // its HTTP clients, do not count as ticks.
    const auto timers = web.findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
    return std::any_of(timers.begin(), timers.end(), [](const QTimer *t) { return t->isActive(); });
}

// Gives the form in which a spot line leaves the server, without CR, LF and bell, for comparison
// with linesOf().
QString lineText(const QByteArray &line)
{
    QString text = QString::fromLatin1(line);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    text.remove(QChar(7));
    return text;
}

} // namespace

TEST_F(NimbrelFixture, LogsInAndDeliversEachSpotLineOnceInOrder)
{
    // The greeting ends in a prompt without a line end, so the login must react to unfinished text
    // and cannot wait for whole lines.
    TestClusterNode node(kNegotiation + "Welcome to the test node\r\nlogin: ");
    clsWeb web(setup());
    ASSERT_TRUE(web.startedOk());
    web.SetDevel(true);
    QString raw, spots;
    QStringList errors;
    ClusterLogin login(
        {QStringLiteral("login:"), QStringLiteral("K1ABC"), QString(), QStringLiteral("s3cret")});
    // Closes the loop between server and login: the received text is fed to the login, and its
    // answers go back through TelnetSend(). Connected before TelnetConnect(), so the greeting
    // cannot be missed.
    QObject::connect(&web, &clsWeb::TelnetData, [&](const QString &chunk) {
        raw += chunk;
        for (const QString &answer : login.feed(chunk))
            web.TelnetSend(answer);
    });
    QObject::connect(&web, &clsWeb::TelnetDXSpot, [&](const QString &batch) { spots += batch; });
    QObject::connect(&web, &clsWeb::TelnetError, [&](const QString &e) { errors << e; });

    // The call takes a short, so ports above 32767 arrive negative: 40000 becomes -25536. The 16
    // bits are the same, and the server has to read them as unsigned.
    EXPECT_EQ(web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port())), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received().contains("K1ABC\r\n"); }, kWaitMs));
    EXPECT_TRUE(errors.contains(QStringLiteral("Connected")));
    // Options were refused and never shown.
    EXPECT_TRUE(node.received().contains(QByteArray("\xff\xfc\x18", 3)));
    // In the telnet protocol a DO (fd) is refused with WONT (fc) and a WILL (fb) with DONT (fe),
    // each naming the same option byte.
    EXPECT_TRUE(node.received().contains(QByteArray("\xff\xfe\x01", 3)));
    EXPECT_FALSE(raw.contains(QChar(0xff)));
    // The password may go out only once the node has asked for it; so far just the login prompt
    // has come.
    EXPECT_FALSE(node.received().contains("s3cret"));

    node.send("Hello K1ABC, this is the test node\r\n");
    node.send("password: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received().contains("s3cret\r\n"); }, kWaitMs));
    node.send("\r\nWelcome K1ABC, you are checked in\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received().contains("s3cret\r\n"); }, kWaitMs));
    EXPECT_TRUE(login.checkedIn());
    // A command is one line: its control characters never reach the node.
    web.TelnetSend(QStringLiteral("SH/DX\r\nBYE\x03"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received().contains("SH/DXBYE\r\n"); }, kWaitMs));

    // Spot lines cut at awkward places, with a WWV line between them; each
    // piece arrives before the next is sent.
    const QList<QByteArray> pieces = {kSpot1.left(30), kSpot1.mid(30) + kSpot2.left(10),
                                      kSpot2.mid(10) + kWwvLine + kSpot3.left(79), kSpot3.mid(79)};
    for (const QByteArray &piece : pieces) {
        node.send(piece);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return raw.endsWith(QString::fromLatin1(piece)); }, kWaitMs));
    }
    // Waits for at least three lines; the exact comparison after it then fails on a duplicate, a
    // wrong order or a WWV line among the spots.
    ASSERT_TRUE(QTest::qWaitFor([&] { return linesOf(spots).size() >= 3; }, kWaitMs))
        << spots.toStdString() << "\nraw: " << raw.toStdString();
    EXPECT_EQ(linesOf(spots), (QStringList{lineText(kSpot1), lineText(kSpot2), lineText(kSpot3)}));
    EXPECT_TRUE(raw.contains(QString::fromLatin1(kWwvLine)));

    const QByteArray log = temp.readFile(QStringLiteral("Logs/weblog.txt"));
    EXPECT_TRUE(log.contains("Nimbrel version"));
    // The password did pass through TelnetSend(), and the log must still not hold it.
    EXPECT_FALSE(log.contains("s3cret"));
}

// What a node sends that the text of the events could not carry as it is.
TEST_F(NimbrelFixture, NodeTextReachesTheEventsWhole)
{
    // Opens a telnet subnegotiation. The cases using it never send the closing IAC SE, so the
    // filter has to find out by itself that plain text follows.
    const QByteArray iacSb("\xff\xfa\x18", 3);
    const struct
    {
        const char *name;
        // The NUL case gives its length, 14, because a QByteArray made from a bare C string would
        // stop at the NUL.
        QByteArray sent;
        QString shown; // what TelnetData carries of it
    } cases[] = {
        {"NUL inside a line", QByteArray("Hello ot\0her\r\n", 14) + kSpot1,
         QStringLiteral("Hello other\r\n") + QString::fromLatin1(kSpot1)},
        {"UTF-8", "Z\xc3\xbcrich calling\r\n" + kSpot1,
         QStringLiteral("Z\u00fcrich calling\r\n") + QString::fromLatin1(kSpot1)},
        {"Latin-1", "Z\xfcrich calling\r\n" + kSpot1,
         QStringLiteral("Z\u00fcrich calling\r\n") + QString::fromLatin1(kSpot1)},
        {"unterminated subnegotiation", iacSb + kSpot1, QString::fromLatin1(kSpot1)},
        {"unterminated long subnegotiation",
         iacSb + QByteArray(TelnetFilter::kMaxSubnegotiation + 100, 'x') + "\r\n" + kSpot1,
         QString(TelnetFilter::kMaxSubnegotiation + 100, QLatin1Char('x')) +
             QStringLiteral("\r\n") + QString::fromLatin1(kSpot1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestClusterNode node;
        QString raw, spots;
        QStringList errors;
        clsWeb web(setup());
        web.NimbrelOK();
        QObject::connect(&web, &clsWeb::TelnetData, [&](const QString &chunk) { raw += chunk; });
        QObject::connect(&web, &clsWeb::TelnetDXSpot,
                         [&](const QString &batch) { spots += batch; });
        QObject::connect(&web, &clsWeb::TelnetError, [&](const QString &e) { errors << e; });
        web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
        node.send(c.sent);
        // Each case ends with the same spot line. Once that has come out as a spot, the text
        // before it has been through the server too, and the raw text can be compared exactly.
        ASSERT_TRUE(QTest::qWaitFor([&] { return spots.contains(lineText(kSpot1)); }, kWaitMs))
            << raw.toStdString();
        EXPECT_EQ(raw, c.shown);
        EXPECT_FALSE(raw.contains(QChar(0)));
        // "Connected" once, however often the state is looked at.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, kWaitMs));
        node.closeClient();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return errors.contains(QStringLiteral("Closed")); }, kWaitMs));
        // Checked after the close, so the whole life of the connection is covered: it must have
        // been announced once, not once per tick.
        EXPECT_EQ(errors.count(QStringLiteral("Connected")), 1) << errors.join('|').toStdString();
    }
}

TEST(NodeText, DecodingChunkByChunk)
{
    // The decoder takes UTF-8 where the bytes form it and Latin-1 otherwise. A possible lead byte
    // at the end of a chunk is held back: in "caf\xe9" the last byte could open a three-byte
    // character, and only the CR that follows settles it as an e with an acute accent.
    const struct
    {
        const char *name;
        // In the last case "c" is a literal of its own, since a hex escape takes in all hex digits
        // after it and \xbf would swallow the letter.
        QList<QByteArray> chunks;
        QString text;
    } cases[] = {
        {"UTF-8 cut inside a character", {"Z\xc3", "\xbcrich"}, QStringLiteral("Z\u00fcrich")},
        {"three-byte character in three reads", {"\xe2", "\x82", "\xac"}, QStringLiteral("\u20ac")},
        {"Latin-1 ending in a lead byte", {"caf\xe9", "\r\n"}, QStringLiteral("caf\u00e9\r\n")},
        {"Latin-1", {"Gr\xfc\xdf"}, QStringLiteral("Gr\u00fc\u00df")},
        {"NUL and a non-character",
         {QByteArray("a\0b", 3), "\xef\xbf\xbf"
                                 "c"},
         QStringLiteral("abc")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Held-back bytes live in the decoder, so all chunks of a case share one decoder and the
        // next case starts with a new one.
        NodeTextDecoder decoder;
        QString text;
        for (const QByteArray &chunk : c.chunks)
            text += decoder.decode(chunk);
        EXPECT_EQ(text, c.text);
    }
}

TEST(TelnetFilterBounds, ABrokenSubnegotiationGivesItsBytesBackAsText)
{
    const QByteArray iacSb("\xff\xfa\x18", 3);
    // Without IAC SE the bytes held back return as text, less the three opening ones, at the first
    // line end or when kMaxSubnegotiation is reached. A closed subnegotiation vanishes: "a", the
    // sequence and "z" give "az". Within it a doubled 255 is data, so the pair does not end it.
    const struct
    {
        const char *name;
        QList<QByteArray> reads;
        QByteArray text;
    } cases[] = {
        {"no IAC SE before the line end",
         {iacSb + "DX de K1ABC: 14025.0 DL1XYZ\r\n", "DX de K2ABC: 7010.0 F5AA\r\n"},
         "DX de K1ABC: 14025.0 DL1XYZ\r\nDX de K2ABC: 7010.0 F5AA\r\n"},
        {"cut across reads",
         {iacSb.left(2), iacSb.mid(2) + "DX de", " K1ABC\r\n"},
         "DX de K1ABC\r\n"},
        {"no line end within the bound",
         {iacSb + QByteArray(TelnetFilter::kMaxSubnegotiation, 'x'), "yz"},
         QByteArray(TelnetFilter::kMaxSubnegotiation, 'x') + "yz"},
        {"a real one stays out", {QByteArray("a\xff\xfa\x18\x01\xff\xf0z", 8)}, "az"},
        {"a real one across reads", {QByteArray("a\xff\xfa\x18\x01\xff", 6), "\xf0z"}, "az"},
        {"a real one holding 255",
         {QByteArray("a\xff\xfa\x18\xff\xff\x01\xff\xf0", 9) + "b\r\n"},
         "ab\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One filter serves all reads of a case, because a command or subnegotiation may begin in
        // one read and end in the next.
        TelnetFilter filter;
        QByteArray text;
        for (const QByteArray &read : c.reads)
            text += filter.filter(read).text;
        EXPECT_EQ(text, c.text);
    }
}

// A node that refuses the connection is reported with the socket's error and
// "Error"; closing the socket then reports "Closed", as does a bad port.
TEST_F(NimbrelFixture, ARefusedConnectionEndsClosedOnceTheClientClosesIt)
{
    // A node is started and destroyed just to learn a port number on which nobody listens
    // afterwards, so connecting there is refused at once.
    quint16 refusingPort = 0;
    {
        TestClusterNode gone;
        refusingPort = gone.port();
    }
    QStringList errors;
    clsWeb web(setup());
    web.NimbrelOK();
    QObject::connect(&web, &clsWeb::TelnetError, [&](const QString &e) { errors << e; });
    const auto waitFor = [&](const QString &text) {
        return QTest::qWaitFor([&] { return errors.contains(text); }, kWaitMs);
    };

    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(refusingPort));
    ASSERT_TRUE(waitFor(QStringLiteral("Error"))) << errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Connection refused")))
        << errors.join(QLatin1Char('|')).toStdString();
    // The ticks sleep: nothing changes until the client acts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !AnyTimerRuns(web); }, kWaitMs));
    // Cleared so that the "Closed" awaited next must come from TelnetClose() and cannot be left
    // over from the failed attempt.
    errors.clear();
    web.TelnetClose();
    EXPECT_TRUE(waitFor(QStringLiteral("Closed"))) << errors.join(QLatin1Char('|')).toStdString();

    errors.clear();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), 0);
    EXPECT_TRUE(waitFor(QStringLiteral("Error"))) << errors.join(QLatin1Char('|')).toStdString();
    // value(0) gives an empty string for an empty list where at(0) would assert, so a missing
    // report fails the comparison instead of ending the program.
    EXPECT_EQ(errors.value(0), QStringLiteral("Invalid port 0"));
}

TEST_F(NimbrelFixture, BadNodeInputStaysBoundedAndTheNodeCanBeReached)
{
    TestClusterNode node("login: ");
    QString raw, spots;
    QStringList errors;
    clsWeb web(setup());
    web.NimbrelOK();
    QObject::connect(&web, &clsWeb::TelnetData, [&](const QString &chunk) { raw += chunk; });
    QObject::connect(&web, &clsWeb::TelnetDXSpot, [&](const QString &batch) { spots += batch; });
    QObject::connect(&web, &clsWeb::TelnetError, [&](const QString &e) { errors << e; });
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));

    // A megabyte with no line end, then binary garbage, then a good line.
    node.send(QByteArray(1024 * 1024, 'x'));
    QByteArray garbage;
    // 4096 steps with an odd factor go through all byte values 16 times. Line ends, NULs and the
    // telnet command byte 255 are therefore among them.
    for (int i = 0; i < 4096; ++i)
        garbage.append(char((i * 7919) & 0xff));
    node.send(garbage + "\n" + kSpot1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spots.contains(lineText(kSpot1)); }, kWaitMs));
    // The megabyte arrives in many reads, but the overlong line it forms is reported once and not
    // once per read.
    EXPECT_EQ(errors.count(QStringLiteral("Received line too long; discarded")), 1);

    // The node drops the connection in the middle of a line.
    node.send("DX de W1AW:      140");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return raw.endsWith(QStringLiteral("W1AW:      140")); }, kWaitMs));
    // "DX de W1AW:      140" is still unfinished here; it must neither come out as a spot nor be
    // kept for the next connection.
    node.closeClient();
    ASSERT_TRUE(QTest::qWaitFor([&] { return errors.contains(QStringLiteral("Closed")); }, kWaitMs))
        << errors.join(QLatin1Char('|')).toStdString();

    // Connecting again works, and the broken line does not spoil the next one.
    spots.clear();
    web.TelnetClose();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    // connections() goes on counting from the first session, so 2 together with a present client
    // means that the new connection stands.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return node.connections() == 2 && node.hasClient(); }, kWaitMs));
    node.send("\r\n" + kSpot3); // ends the greeting's prompt line first
    ASSERT_TRUE(QTest::qWaitFor([&] { return !spots.isEmpty(); }, kWaitMs));
    // An exact match: the line broken off in the first session and the prompt of the second must
    // both have left no trace.
    EXPECT_EQ(linesOf(spots), QStringList{lineText(kSpot3)});
}

TEST(TelnetSpotBatcher, ChunkRulesAndBoundedBuffer)
{
    // The limit is set low so that the 5000 characters sent at the end exceed it in a single call.
    TelnetSpotBatcher batcher(1000);
    // One whole line and the start of the next.
    auto batch = batcher.add(QString::fromLatin1(kSpot1 + "DX de K1"));
    EXPECT_EQ(batch.spots, lineText(kSpot1) + QStringLiteral("\r\n"));
    // The next two calls complete this start: "ABC: 14000.0 X" with CR adds no line yet, and the
    // LF that follows ends it as "DX de K1ABC: 14000.0 X".
    EXPECT_EQ(batcher.pending(), QStringLiteral("DX de K1"));
    // No complete line: an empty batch. CR alone never ends a line.
    EXPECT_TRUE(batcher.add(QStringLiteral("ABC: 14000.0 X\r")).spots.isEmpty());
    // A blank before "DX de" makes it another line, rejected.
    EXPECT_EQ(batcher.add(QStringLiteral("\n DX de W1AW: x\n")).spots,
              QStringLiteral("DX de K1ABC: 14000.0 X\r\n"));
    // A line of nothing but the spot marker and a bell keeps the marker.
    EXPECT_EQ(batcher.add(QStringLiteral("DX de\x07\n")).spots, QStringLiteral("DX de\r\n"));
    batch = batcher.add(QString(5000, QLatin1Char('y')));
    // The overlong text is thrown away whole and flagged to the caller; nothing of it stays
    // pending to be glued to a later line.
    EXPECT_TRUE(batch.droppedLongLine);
    EXPECT_TRUE(batcher.pending().isEmpty());
}

TEST_F(NimbrelFixture, WebClusterPageAndServiceSpotListArriveThroughEvents)
{
    // The expected text is what stands between the PRE tags, with links and line-break tags taken
    // out and outer line ends trimmed. The title and the rest of the page must not appear.
    temp.writeFile(QStringLiteral("www/cluster.html"),
                   "<html><title>DX Summit</title><PRE>\r\n"
                   "<A href=\"/dx/JA1ABC\">JA1ABC</A>  14025.0 W1AW cq dx<br>\r\n"
                   "VK9XX  7012.5 DL1XYZ up 2<br>\r\n</PRE></html>");
    temp.writeFile(QStringLiteral("www/spots.html"),
                   "<html>Sendora DX-spots<PRE>ZS6AA 21074.0 G4ABC FT8<br></PRE></html>");
    QProcess python;
    python.setProgram(QStringLiteral(VELORIN_PYTHON3));
    // Port 0 makes the system choose, so the port has to be read from the banner. The option -u
    // keeps Python from holding the banner back in its output buffer.
    python.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                         QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--directory"), temp.file(QStringLiteral("www"))});
    python.start();
    ASSERT_TRUE(python.waitForStarted());
    QString banner;
    const QRegularExpression portPattern(QStringLiteral("port (\\d+)"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            banner += QString::fromUtf8(python.readAllStandardOutput());
            return portPattern.match(banner).hasMatch();
        },
        kWaitMs));
    const QString base =
        QStringLiteral("http://127.0.0.1:") + portPattern.match(banner).captured(1);

    // Nothing is fetched before NimbrelOK: every answer comes after it, and
    // only the last address asked for is fetched.
    bool okGiven = false;
    // Records for each response whether NimbrelOK() had been called at that moment, so a single
    // false gives away an answer that came too early.
    QList<bool> afterOk;
    clsWeb web(setup());
    QSignalSpy responses(&web, &clsWeb::WebResponse);
    QSignalSpy data(&web, &clsWeb::WebData);
    QObject::connect(&web, &clsWeb::WebResponse, [&] { afterOk << okGiven; });
    web.GetWebClusterSpots(base + QStringLiteral("/nothing.html"));
    web.GetWebClusterSpots(base + QStringLiteral("/cluster.html"));
    okGiven = true;
    web.NimbrelOK();
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 1; }, kWaitMs));
    EXPECT_FALSE(afterOk.contains(false));
    EXPECT_EQ(data.at(0).at(0).toString(),
              QStringLiteral("JA1ABC  14025.0 W1AW cq dx\r\nVK9XX  7012.5 DL1XYZ up 2"));
    // A successful fetch answers twice, first with kFetchStarted and then with kFetchGotText, and
    // the order is part of the contract.
    ASSERT_GE(responses.count(), 2);
    EXPECT_EQ(responses.at(0).at(0).value<short>(), clsWeb::kFetchStarted);
    EXPECT_EQ(responses.at(1).at(0).value<short>(), clsWeb::kFetchGotText);

    web.GetSendoraSpots(base + QStringLiteral("/spots.html"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 2; }, kWaitMs));
    EXPECT_EQ(data.at(1).at(0).toString(), QStringLiteral("ZS6AA 21074.0 G4ABC FT8"));
    python.terminate();
    python.waitForFinished();
}

TEST_F(NimbrelFixture, SilentHugeAndMalformedServersEndWithAClearStatus)
{
    TestHttpServer server;
    clsWeb web(setup());
    web.SetDevel(true);
    web.NimbrelOK();
    QSignalSpy responses(&web, &clsWeb::WebResponse);
    QSignalSpy data(&web, &clsWeb::WebData);
    QSignalSpy announcements(&web, &clsWeb::WebAnnounce);
    // Reads the outcome of a fetch from its second answer. A failed fetch repeats kFetchStarted
    // there, while a good one gives kFetchGotText. The spy is cleared first, so answers of the
    // previous fetch do not shift the index.
    auto fetchStatus = [&](const QString &path) {
        responses.clear();
        web.GetWebClusterSpots(server.base() + path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has one to
        // return. The -1 below stands for a second answer that never came.
        EXPECT_TRUE(QTest::qWaitFor([&] { return responses.count() >= 2; }, kWaitMs))
            << path.toStdString();
        return responses.count() >= 2 ? responses.at(1).at(0).value<short>() : short(-1);
    };

    // A server that never answers: the event loop keeps running meanwhile.
    server.setMode(TestHttpServer::Mode::NeverAnswer);
    int ticks = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++ticks; });
    heartbeat.start(50);
    EXPECT_EQ(fetchStatus(QStringLiteral("/silent")), clsWeb::kFetchStarted);
    // A timer every 50 ms could fire about 40 times in the two seconds until the timeout. Asking
    // for more than 10 allows for a slow machine but still catches a blocked event loop.
    EXPECT_GT(ticks, 10);

    server.setMode(TestHttpServer::Mode::Malformed);
    EXPECT_EQ(fetchStatus(QStringLiteral("/bad")), clsWeb::kFetchStarted);

    server.setMode(TestHttpServer::Mode::Pages);
    // The page is well formed but 10 MB long; it has to be given up as a failure, with neither
    // data nor an announcement raised from it.
    server.setPage("/huge", "summit <PRE>" + QByteArray(10 * 1024 * 1024, 'x') + "</PRE>");
    EXPECT_EQ(fetchStatus(QStringLiteral("/huge")), clsWeb::kFetchStarted);
    EXPECT_EQ(data.count() + announcements.count(), 0);

    // A good page afterwards still arrives.
    server.setPage("/ok", "x summit <PRE>K1ABC 14025.0</PRE>");
    EXPECT_EQ(fetchStatus(QStringLiteral("/ok")), clsWeb::kFetchGotText);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 1; }, kWaitMs));
    EXPECT_TRUE(temp.readFile(QStringLiteral("Logs/weblog.txt")).contains("Page fetch failed"));
}

// With nothing waiting the server's ticks stop; a request wakes them and
// is served as before.
TEST_F(NimbrelFixture, TicksSleepUntilThereIsWork)
{
    TestHttpServer server;
    server.setPage("/ok", "x summit <PRE>K1ABC 14025.0</PRE>");
    clsWeb web(setup());
    const auto ticking = [&web] { return AnyTimerRuns(web); };
    EXPECT_FALSE(ticking());
    web.NimbrelOK();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticking(); }, kWaitMs));
    QSignalSpy data(&web, &clsWeb::WebData);
    web.GetWebClusterSpots(server.base() + QStringLiteral("/ok"));
    // Checked before the event loop runs again, so it is the call itself that must start the
    // ticks.
    EXPECT_TRUE(ticking());
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticking(); }, kWaitMs));
    web.PostMeter(server.base() + QStringLiteral("/ok"), QStringLiteral("s=5"));
    EXPECT_TRUE(ticking());
    QSignalSpy sent(&web, &clsWeb::SMeterSent);
    // wait() sees only signals raised while it waits; the second half accepts one that was
    // recorded before.
    ASSERT_TRUE(sent.wait(kWaitMs) || !sent.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ticking(); }, kWaitMs));
}

// A client may ask for the service spot list or the live list by writing the
// request properties over the bus; a sleeping tick wakes for them as for the
// calls.
TEST_F(NimbrelFixture, RequestPropertiesWakeTheSleepingTick)
{
    TestHttpServer server;
    server.setPage("/spots", "x Sendora <PRE>K1ABC 14025.0</PRE>");
    server.setPage("/programs/GetLiveList.php", "K1ABC;");
    // The service host is the test server, so the live list is fetched from the page set up above
    // without an address being given.
    clsWeb web(setup(server.base()));
    const auto ticking = [&web] { return AnyTimerRuns(web); };
    web.NimbrelOK();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticking(); }, kWaitMs));

    QSignalSpy data(&web, &clsWeb::WebData);
    // The address goes first: setting bGetSendoraSpots is what asks for the fetch, and the address
    // must be in place by then.
    web.setProperty("sFromHere1", server.base() + QStringLiteral("/spots"));
    web.setProperty("bGetSendoraSpots", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 1; }, kWaitMs));
    EXPECT_EQ(data.at(0).at(0).toString(), QStringLiteral("K1ABC 14025.0"));
    // The ticks must be asleep again before the second property is written, or that request would
    // show nothing about waking them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ticking(); }, kWaitMs));

    QSignalSpy live(&web, &clsWeb::WebLiveDir);
    web.setProperty("bLiveOnLine", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.count() == 1; }, kWaitMs));
    EXPECT_EQ(live.at(0).at(0).toString(), QStringLiteral("K1ABC;"));
}

TEST_F(NimbrelFixture, CancelHoldsEventsBackUntilEnabled)
{
    TestHttpServer server;
    server.setPage("/ok", "x summit <PRE>K1ABC 14025.0</PRE>");
    clsWeb web(setup());
    web.NimbrelOK();
    QSignalSpy responses(&web, &clsWeb::WebResponse);
    QSignalSpy data(&web, &clsWeb::WebData);
    QSignalSpy ping(&web, &clsWeb::PingSuccess);
    web.CancelWebOperation();
    // A second cancel is answered like the first, so two kCancelled answers form the base for the
    // counts that follow.
    web.CancelWebOperation();
    ASSERT_EQ(responses.count(), 2);
    EXPECT_EQ(responses.at(1).at(0).value<short>(), clsWeb::kCancelled);
    web.TestWebConnection({}, {}, {}, {});
    // The page's arrival while cancelled raises nothing.
    QList<QSignalSpy *> fetched;
    // The page may be fetched by any of the server's HTTP clients, so each one found gets a spy
    // and the first to finish counts.
    for (HttpClient *client : web.findChildren<HttpClient *>())
        fetched << new QSignalSpy(client, &HttpClient::finished);
    auto anyFetched = [&] {
        return std::any_of(fetched.begin(), fetched.end(),
                           [](const QSignalSpy *spy) { return !spy->isEmpty(); });
    };
    web.GetWebClusterSpots(server.base() + QStringLiteral("/ok"));
    ASSERT_TRUE(QTest::qWaitFor(anyFetched, kWaitMs));
    qDeleteAll(fetched);
    // Still the two cancel answers: the page was fetched, yet neither the fetch nor the connection
    // test has raised an event.
    EXPECT_EQ(responses.count(), 2);
    EXPECT_EQ(ping.count(), 0);

    // The held-back page is done before the next fetch starts; only the new
    // fetch's two answers follow the two cancel answers.
    web.EnableWebOperation();
    web.TestWebConnection({}, {}, {}, {});
    ASSERT_EQ(ping.count(), 1);
    web.GetWebClusterSpots(server.base() + QStringLiteral("/ok"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.count() == 1; }, kWaitMs));
    // One request ran while cancelled and one after enabling; the held-back page is not fetched a
    // second time.
    EXPECT_EQ(server.requests().size(), 2);
    ASSERT_EQ(responses.count(), 4);
    EXPECT_EQ(responses.at(2).at(0).value<short>(), clsWeb::kFetchStarted);
    EXPECT_EQ(responses.at(3).at(0).value<short>(), clsWeb::kFetchGotText);
}

// Enabling web work again brings back the telnet session the cancel cut,
// and events flow from it; a session the client closed stays closed.
TEST_F(NimbrelFixture, EnableReconnectsOnlyTheSessionTheCancelCut)
{
    const struct
    {
        const char *name;
        // What decides is whether the client itself closed the session, before or during the
        // cancel. Only a session still wanted when the cancel cut it is brought back.
        bool closeBeforeCancel, closeWhileCancelled, reconnects;
    } cases[] = {{"cut by the cancel", false, false, true},
                 {"closed, then cancelled", true, false, false},
                 {"closed while cancelled", false, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestClusterNode node;
        clsWeb web(setup());
        web.NimbrelOK();
        QString raw;
        QObject::connect(&web, &clsWeb::TelnetData, [&](const QString &chunk) { raw += chunk; });
        web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
        // The server's own socket is watched directly, since its state changes within the calls,
        // while signals and the node's view follow later.
        auto *socket = web.findChild<QTcpSocket *>();
        ASSERT_TRUE(socket);
        if (c.closeBeforeCancel)
            web.TelnetClose();
        web.CancelWebOperation();
        EXPECT_EQ(socket->state(), QAbstractSocket::UnconnectedState);
        // The socket is already down at this point, so what this close can still change is whether
        // enabling reconnects.
        if (c.closeWhileCancelled)
            web.TelnetClose();
        web.EnableWebOperation();
        // A connection is under way at once or not at all.
        EXPECT_EQ(socket->state() != QAbstractSocket::UnconnectedState, c.reconnects);
        if (!c.reconnects)
            continue;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return node.connections() == 2 && node.hasClient(); }, kWaitMs));
        node.send(kSpot1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return raw.contains(lineText(kSpot1)); }, kWaitMs))
            << raw.toStdString();
    }
}

TEST_F(NimbrelFixture, DialUpReportsTheSystemStateWhileTheConnectionChecksAlwaysPass)
{
    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable);
        NimbrelSetup withState = setup();
        // Replaces the system's network check with a fixed answer, so both outcomes can be tested
        // on a machine in either state.
        withState.internetReachable = [reachable] { return reachable; };
        clsWeb web(withState);
        QSignalSpy dialled(&web, &clsWeb::DialUpIsDone);
        QSignalSpy ping(&web, &clsWeb::PingSuccess);
        // Asked whether a connection is up, the server answers yes even
        // with no network: only the dial-up reports the system's state.
        EXPECT_TRUE(web.ActiveConnection());
        // Only the return value follows the network state. The DialUpIsDone event carries true in
        // both rounds, as it reports that dialling is over and not that it succeeded.
        EXPECT_EQ(web.DialInternet(), reachable);
        ASSERT_EQ(dialled.count(), 1);
        EXPECT_TRUE(dialled.at(0).at(0).toBool());
        // The connection test answers yes whatever the network state.
        web.TestWebConnection({}, {}, {}, {});
        ASSERT_EQ(ping.count(), 1);
        EXPECT_TRUE(ping.at(0).at(0).toBool());
        EXPECT_FALSE(web.DisconnectModem());
        EXPECT_EQ(web.SetWebConnectionStatus(true), 0);
        EXPECT_TRUE(web.bGotWeb());
    }
}

TEST_F(NimbrelFixture, LiveStatusPostsAndSpotActivityReachTheService)
{
    TestHttpServer server;
    server.setPage("/incoming/subdata.php", "ok");
    server.setPage("/programs/GetLiveList.php", "K1ABC;W1AW;");
    server.setPage("/programs/GetSpotData1.php", "3 spots");
    server.setPage("/pem/Mobile_Push.php", "queued");
    clsWeb web(setup(server.base()));
    web.SetDevel(true);
    QSignalSpy liveStatus(&web, &clsWeb::LiveStatus);
    QSignalSpy liveDir(&web, &clsWeb::WebLiveDir);

    // Nothing is stored while live status is off.
    web.SendFlash({}, 1402500, 1402500, QStringLiteral("USB"), {}, false, {}, {}, {}, {}, {}, {},
                  QStringLiteral("New York"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                  {}, {}, {}, {}, {}, {}, {}, {}, {});
    web.SetMyCall(QStringLiteral("K1ABC"));
    // SendFlash() is called with the same values on both sides of this line; the call made before
    // it must leave no record.
    web.SetLiveStatus(true);
    web.SendFlash({}, 1402500, 1402500, QStringLiteral("USB"), {}, false, {}, {}, {}, {}, {}, {},
                  QStringLiteral("New York"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                  {}, {}, {}, {}, {}, {}, {}, {}, {});
    web.PostMessage(server.base() + QStringLiteral("/pem/Mobile_Push.php?"),
                    QStringLiteral("call=K1ABC&password=hunter2"));
    web.NimbrelOK();
    ASSERT_TRUE(QTest::qWaitFor([&] { return liveStatus.count() >= 2; }, kWaitMs));
    // Two requests are waiting when NimbrelOK() is called, the live record and the message, and
    // their order decides which status comes first.
    EXPECT_EQ(liveStatus.at(0).at(0).toInt(), 3);
    EXPECT_EQ(liveStatus.at(1).at(0).toInt(), 1);
    const QList<QByteArray> requests = server.requests();
    ASSERT_GE(requests.size(), 2);
    // The message is appended to the given address as it stands, so the caller supplies the
    // question mark.
    EXPECT_TRUE(requests.contains("/pem/Mobile_Push.php?call=K1ABC&password=hunter2"));
    int records = 0;
    for (const QByteArray &request : requests) {
        if (request.startsWith("/incoming/subdata.php?update=")) {
            ++records;
            // The record is sent percent-encoded and has to be decoded first. The frequency
            // 1402500 is written as 14.025.00, with dots after the second and fifth digit.
            EXPECT_TRUE(QByteArray::fromPercentEncoding(request).contains(
                "K1ABC|14.025.00|14.025.00|USB||False|"));
        }
    }
    EXPECT_EQ(records, 1);

    // The call answers at once; the list follows as an event.
    EXPECT_EQ(web.GetLiveOnline(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return liveDir.count() == 1; }, kWaitMs));
    EXPECT_EQ(liveDir.at(0).at(0).toString(), QStringLiteral("K1ABC;W1AW;"));
    EXPECT_EQ(web.GetLiveOnline(), 0); // counter now between 1 and 59
    // Unlike the live list, the spot activity is returned by the call itself and not by an event.
    EXPECT_EQ(web.GetSpotActivity(QStringLiteral("JA1ABC"), 60), QStringLiteral("3 spots"));

    const QByteArray log = temp.readFile(QStringLiteral("Logs/weblog.txt"));
    // The service received the real password in the request checked above; the log shows the same
    // text with the password masked.
    EXPECT_TRUE(log.contains("post message: call=K1ABC&password=***"));
    EXPECT_FALSE(log.contains("hunter2"));
}

// A second of a 440 Hz tone as the clip recorder writes it.
QByteArray ToneClip()
{
    QByteArray pcm;
    // 22050 samples at 22050 per second make one second, or 44100 bytes of 16-bit mono sound. The
    // peak of 8000 stays well within the range of a qint16.
    for (int i = 0; i < 22050; ++i) {
        const qint16 sample = qint16(8000 * std::sin(2 * M_PI * 440 * i / 22050.0));
        // Fixes the byte order, so the clip has the same bytes on a machine of either endianness.
        const qint16 le = qToLittleEndian(sample);
        pcm.append(reinterpret_cast<const char *>(&le), 2);
    }
    return pcm;
}

TEST_F(NimbrelFixture, ConvertsARecordedClipToMp3)
{
    const QString folder = temp.makeFolder(QStringLiteral("audio")) + QLatin1Char('/');
    temp.writeFile(QStringLiteral("audio/output.raw"), ToneClip());
    clsWeb web(setup());
    QSignalSpy done(&web, &clsWeb::AudioConvertDone);
    // A folder that does not exist is turned down with 0 and starts nothing, so the single event
    // awaited below belongs to the second call.
    EXPECT_EQ(web.ConvertAudio(temp.file(QStringLiteral("nowhere/"))), 0);
    EXPECT_EQ(web.ConvertAudio(folder), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, kWaitMs));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    const QByteArray mp3 = temp.readFile(QStringLiteral("audio/output.mp3"));
    ASSERT_GT(mp3.size(), 1000);
    // Looks for the first 0xff instead of expecting it at the start, as tag data may stand before
    // the first frame.
    const qsizetype frame = mp3.indexOf('\xff');
    ASSERT_GE(frame, 0);
    // A frame starts with eleven set bits: the eight of 0xff and the top three of the next byte,
    // which the mask 0xe0 picks out.
    EXPECT_EQ(quint8(mp3.at(frame + 1)) & 0xe0, 0xe0); // MPEG frame sync
}

TEST_F(NimbrelFixture, AClipFolderIsTakenAsGivenAndACancelHoldsTheEndBack)
{
    struct Case
    {
        const char *name;
        bool cancelled;
    } cases[] = {{"open", false}, {"cancelled", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No separator is added: the files sit beside the folder.
        const QString base = temp.makeFolder(QString::fromLatin1(c.name)) + QLatin1String("/audio");
        const QString raw = QString::fromLatin1(c.name) + QLatin1String("/audiooutput.raw");
        const QString mp3 = QString::fromLatin1(c.name) + QLatin1String("/audiooutput.mp3");
        temp.writeFile(raw, ToneClip());
        clsWeb web(setup());
        QSignalSpy done(&web, &clsWeb::AudioConvertDone);
        // The encoder's own end report: the server has answered it first.
        auto *encoder =
            web.findChild<velorin::platform::AudioConverter *>(QStringLiteral("xAudioConvert"));
        ASSERT_NE(encoder, nullptr);
        QSignalSpy progress(encoder, &velorin::platform::AudioConverter::progress);
        if (c.cancelled)
            web.CancelWebOperation();
        EXPECT_EQ(web.ConvertAudio(base), 1);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !progress.isEmpty() && progress.last().at(0).toInt() == 100; }, kWaitMs));
        EXPECT_GT(temp.readFile(mp3).size(), 1000);
        // The MP3 is written in both cases; a cancel holds back the AudioConvertDone event, not
        // the conversion.
        EXPECT_EQ(done.count(), c.cancelled ? 0 : 1);
    }
}

TEST_F(NimbrelFixture, AChatUserListGoesOutWhereTheSiteKeepsOne)
{
    struct Case
    {
        const char *name;
        // nullptr and "" differ: without a page the site has no list and nothing is raised, while
        // an empty page is a valid list of nobody and goes out as an empty text.
        const char *page; // nullptr: the site has none
        bool delivered;
    } cases[] = {
        {"a list", "W1AW;K1ABC/P;", true},
        {"an empty list", "", true},
        {"no list on the site", nullptr, false},
        {"an error page", "<html><body>Not here</body></html>", false},
        {"an error answer", "ERROR: no chat", false},
    };
    for (const Case &c : cases) {
        TestHttpServer server;
        if (c.page)
            server.setPage("/programs/GetChatUsers.php", c.page);
        // NimbrelOK() is not called in this test; a request for the chat users goes out without
        // it.
        clsWeb web(setup(server.base()));
        QSignalSpy chat(&web, &clsWeb::ChatUserList);
        // The return value says only that the request was taken. It is 1 as well in the cases
        // where no list follows.
        EXPECT_EQ(web.GetChatUsers(), 1) << c.name;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return server.requests().contains("/programs/GetChatUsers.php"); }, kWaitMs))
            << c.name;
        if (c.delivered) {
            ASSERT_TRUE(chat.wait(kWaitMs)) << c.name;
            EXPECT_EQ(chat.at(0).at(0).toString(), QLatin1String(c.page)) << c.name;
        } else {
            // A second request goes out only once the first answer is handled.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    web.GetChatUsers();
                    return server.requests().count("/programs/GetChatUsers.php") >= 2;
                },
                kWaitMs))
                << c.name;
            // The second request has gone out, so the first answer has been handled and a list
            // raised from it would have been counted by now.
            EXPECT_EQ(chat.count(), 0) << c.name;
        }
    }
}
