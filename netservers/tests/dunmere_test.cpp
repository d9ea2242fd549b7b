/*
 * Tests the packet-radio server from three sides: the line parser fed with text chunks, the TNC
 * table and port-name mapping called as plain functions, and clsTNC itself, in some tests over a
 * pseudo-terminal pair. Parser tests compare returned events by kind and text; server tests watch
 * Qt signals through spies or look at return codes and the log. The fixture's setup() builds its
 * paths from one temporary folder, so servers made within one test share log and settings. Waits
 * go through QTest::qWaitFor, which keeps events running for both line ends on the test's own
 * thread.
 */
#include "netservers/dunmere/dunmereserver.h"
#include "netservers/dunmere/packetnodeparser.h"
#include "netservers/dunmere/tncmodels.h"
#include "testsupport/ptypair.h"
#include "testsupport/scriptedftpserver.h"
#include "testsupport/tempfolder.h"

#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin::netservers;
using velorin::testing::TempFolder;
using Kind = NodeEvent::Kind;

namespace {

constexpr int kTncWaitMs = 15000;
const QString kSpot = QStringLiteral(
    "DX de W1AW:      14025.0  JA1ABC       cq dx                          1234Z FN31");
const QString kOtherSpot = QStringLiteral(
    "DX de G4ABC:     21074.0  ZS6AA        FT8 -12dB                      1236Z IO91");
const QString kWwv = QStringLiteral("WWV de VE7CC <18>:   SFI=150, A=5, K=1, No Storms");
const QString kLineEnd = QStringLiteral("\r\n");

// Drops the RawData events that parse() returns among the classified ones and keeps the order of
// the rest, so a case lists just the lines it expects to be recognised.
QVector<NodeEvent> recognised(const QVector<NodeEvent> &events)
{
    QVector<NodeEvent> out;
    for (const NodeEvent &e : events) {
        if (e.kind != Kind::RawData)
            out.append(e);
    }
    return out;
}

} // namespace

namespace velorin::netservers {
// Must stand in NodeEvent's own namespace: GoogleTest and QVector compare from inside their
// templates, where argument-dependent lookup finds it here but would not find it in the anonymous
// namespace above.
bool operator==(const NodeEvent &a, const NodeEvent &b)
{
    return a.kind == b.kind && a.text == b.text;
}

// Found by GoogleTest through the same lookup; without it a failed comparison prints the event as
// raw bytes.
void PrintTo(const NodeEvent &e, std::ostream *os)
{
    *os << "{" << int(e.kind) << ", \"" << e.text.toStdString() << "\"}";
}
} // namespace velorin::netservers

TEST(PacketNodeParser, SpotLineSplitOverTwoChunks)
{
    PacketNodeParser parser;
    auto events = parser.parse(kSpot.left(20), false);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].kind, Kind::RawData);
    events = parser.parse(kSpot.mid(20) + QStringLiteral("\r\n"), false);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1], (NodeEvent{Kind::Spot, kSpot + kLineEnd}));
}

TEST(PacketNodeParser, LineKindsAndRepeats)
{
    struct Case
    {
        const char *name;
        QString text;
        QVector<NodeEvent> expected;
    };
    const QString note = QStringLiteral("K1ABC de W1AW: QSY 20m");
    // Lines go in ended by CR and come out ended by CR LF. For spots, a repeat directly after its
    // twin is swallowed: A A gives one event, A B A gives three.
    const Case cases[] = {
        {"same spot twice raises once",
         kSpot + "\r" + kSpot + "\r",
         {{Kind::Spot, kSpot + kLineEnd}}},
        {"A B A raises all three",
         kSpot + "\r" + kOtherSpot + "\r" + kSpot + "\r",
         {{Kind::Spot, kSpot + kLineEnd},
          {Kind::Spot, kOtherSpot + kLineEnd},
          {Kind::Spot, kSpot + kLineEnd}}},
        // A spot is a spot whatever its comment says.
        {"a spot whose comment says DISCONN",
         kSpot + " DISCONNECTED\r",
         {{Kind::Spot, kSpot + " DISCONNECTED" + kLineEnd}}},
        {"a spot whose comment holds WWV de",
         "DX de W1AW:      14025.0  JA1ABC       WWV de K7 here  1234Z\r",
         {{Kind::Spot,
           QStringLiteral("DX de W1AW:      14025.0  JA1ABC       WWV de K7 here  1234Z\r\n")}}},
        {"a spot with the own call and de",
         "DX de W1AW:      14025.0  JA1ABC       K1ABC de W1AW: tnx  1234Z\r",
         {{Kind::Spot,
           QStringLiteral(
               "DX de W1AW:      14025.0  JA1ABC       K1ABC de W1AW: tnx  1234Z\r\n")}}},
        {"a disconnect message",
         "*** DISCONNECTED from GB7DJK\r",
         {{Kind::Disconnected, QString()}}},
        {"private note", note + "\r", {{Kind::PrivateNote, note + kLineEnd}}},
        {"WWV once", kWwv + "\r" + kWwv + "\r", {{Kind::WwvReport, kWwv + kLineEnd}}},
        {"connect message",
         "*** CONNECTED to GB7DJK\r",
         {{Kind::ConnectedToNode, QStringLiteral("Connected to GB7DJK\r\n")}}},
        {"tab removed",
         "DX de W1AW:\t14025.0 X\r",
         {{Kind::Spot, QStringLiteral("DX de W1AW:14025.0 X\r\n")}}},
        {"LF alone does not end a line", kSpot + "\n", {}},
        {"LFs inside a line dropped",
         "\nDX de W1AW:\n\n14025.0 X\r\n",
         {{Kind::Spot, QStringLiteral("DX de W1AW:14025.0 X\r\n")}}},
    };
    for (const Case &c : cases) {
        // A new parser for each case, since the last spot and an unfinished line are carried from
        // call to call; the case with LF alone leaves such a line behind.
        PacketNodeParser parser;
        parser.setMyCall(QStringLiteral("K1ABC"));
        EXPECT_EQ(recognised(parser.parse(c.text, false)), c.expected) << c.name;
    }
}

TEST(PacketNodeParser, HoldKeepsChunksUntilRelease)
{
    PacketNodeParser parser;
    parser.hold(true);
    for (const QString &chunk : {kSpot.left(10), kSpot.mid(10) + "\r", kOtherSpot + "\r"})
        EXPECT_EQ(parser.parse(chunk, false).size(), 1);
    // Releasing classifies the stored text at once: a RawData event without text comes first, then
    // the two spots in order of arrival, the first joined from two chunks.
    const auto released = parser.hold(false);
    ASSERT_EQ(released.size(), 3);
    EXPECT_EQ(released[0], (NodeEvent{Kind::RawData, QString()}));
    EXPECT_EQ(released[1], (NodeEvent{Kind::Spot, kSpot + kLineEnd}));
    EXPECT_EQ(released[2], (NodeEvent{Kind::Spot, kOtherSpot + kLineEnd}));
    EXPECT_EQ(recognised(parser.parse(kWwv + "\r", false)).size(), 1);
}

TEST(PacketNodeParser, GarbageAndEndlessLinesStayBounded)
{
    PacketNodeParser parser;
    QString garbage;
    // 7919 is odd, so the product modulo 256 runs through all 256 values before repeating: 0, 239,
    // 222 and so on. The garbage is the same in each run and holds CR and LF too.
    for (int i = 0; i < 100000; ++i)
        garbage.append(QChar(char16_t((i * 7919) % 256)));
    parser.parse(garbage, false);
    parser.parse(QString(PacketNodeParser::kLineLimit + 10, QLatin1Char('x')), false);
    EXPECT_GT(parser.droppedCharacters(), 0);
    // The leading CR ends whatever is left of the endless line, so the spot starts on a fresh one.
    // That remainder may raise events of its own, hence the look at last().
    const auto events = recognised(parser.parse(QStringLiteral("\r") + kSpot + "\r", false));
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last(), (NodeEvent{Kind::Spot, kSpot + kLineEnd}));
}

TEST(TncModels, TableAndPortNames)
{
    EXPECT_EQ(TncModels::numberOf(QStringLiteral("pk-232")), 1);
    EXPECT_EQ(TncModels::numberOf(QStringLiteral("Generic 1200")), 5);
    EXPECT_EQ(TncModels::numberOf(QStringLiteral("none")), 0);
    EXPECT_EQ(TncModels::data(3, 4), QStringLiteral("E"));
    // Row 0, column 0 lies inside the table and holds empty text. Row 6 and column 11 in the next
    // two checks lie outside and give no value at all, which tests as false.
    EXPECT_EQ(TncModels::data(0, 0), QString());
    EXPECT_FALSE(TncModels::data(6, 1));
    EXPECT_FALSE(TncModels::data(1, 11));
    // COM numbers count from 1 and ttyS devices from 0, so COM12 becomes /dev/ttyS11 and a bare 3
    // becomes /dev/ttyS2. Outer blanks and a trailing colon go; device paths otherwise pass
    // through.
    const std::pair<const char *, const char *> ports[] = {
        {"3", "/dev/ttyS2"},
        {"COM12", "/dev/ttyS11"},
        {" /dev/ttyUSB0 ", "/dev/ttyUSB0"},
        {"/dev/pts/7", "/dev/pts/7"},
        {"/dev/serial/by-id/usb-FTDI-if00:", "/dev/serial/by-id/usb-FTDI-if00"},
        {"COM3:", "/dev/ttyS2"},
    };
    for (const auto &[port, device] : ports)
        EXPECT_EQ(TncPortDevice(QString::fromLatin1(port)), QString::fromLatin1(device)) << port;
}

struct DunmereFixture : ::testing::Test
{
    TempFolder temp;
    DunmereSetup setup()
    {
        return DunmereSetup{{temp.path(), temp.file(QStringLiteral("Logs"))},
                            temp.file(QStringLiteral("Dunmere.ini"))};
    }
};

TEST_F(DunmereFixture, StartLogTableErrorsAndShutDown)
{
    {
        // Leaves a log behind, so the single line counted below shows that the next start begins
        // tnclog.txt anew instead of appending.
        clsTNC first(setup());
    }
    clsTNC tnc(setup());
    const QByteArray log = temp.readFile(QStringLiteral("Logs/tnclog.txt"));
    EXPECT_EQ(log.count('\n'), 1);
    EXPECT_TRUE(log.contains("Dunmere version"));
    QSignalSpy ok(&tnc, &clsTNC::DunmereOK);
    tnc.CheckDunmereOK();
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(tnc.GetTNCSize(), 5);
    EXPECT_EQ(tnc.GetTNCData(1, 7), QStringLiteral("PA"));
    EXPECT_TRUE(tnc.lastCallError().isEmpty());
    tnc.GetTNCData(9, 1);
    EXPECT_EQ(tnc.lastCallError(), QStringLiteral("Subscript out of range"));
    // The return codes run opposite ways: SetTNCType gives 1 for a type it accepts, while
    // InitializeTNCPort gives 0 for an opened port and 1 for a failure.
    EXPECT_EQ(tnc.SetTNCType(QStringLiteral("Generic 9600")), 1);
    EXPECT_EQ(tnc.InitializeTNCPort(QStringLiteral("/nonexistent/tty"), "9600", "N", "8", "1"), 1);
    EXPECT_FALSE(tnc.IsPortInitialized());
    tnc.ShutDown();
    EXPECT_EQ(tnc.InitializeTNCPort(QStringLiteral("3"), "9600", "N", "8", "1"), 1);
    EXPECT_FALSE(tnc.lastCallError().isEmpty());
}

// A shut-down server awaiting a TNC's prompt waits no more: input handed to
// it afterwards reports no TNC ready and writes nothing through the port it
// gave up.
TEST_F(DunmereFixture, AShutDownEndsThePromptWait)
{
    velorin::testing::PtyPair pty(temp.file(QStringLiteral("tnc")),
                                  temp.file(QStringLiteral("node")));
    if (!pty.ready())
        GTEST_SKIP() << "socat is not installed";
    const QString tncPath = pty.rigEnd();
    clsTNC tnc(setup());
    QSignalSpy connected(&tnc, &clsTNC::IsConnected);
    ASSERT_EQ(tnc.InitializeTNCPort(tncPath, "9600", "N", "8", "1"), 0);
    EXPECT_EQ(tnc.SetTNCType(QStringLiteral("pk-232")), 1);
    tnc.ShutDown();
    // This is the prompt the fake TNC in the next test answers with, where it makes the server
    // raise IsConnected.
    tnc.TNCLoopBack(QStringLiteral("cmd:"));
    EXPECT_EQ(connected.count(), 0);
    EXPECT_FALSE(tnc.IsTNCInitialized());
}

TEST_F(DunmereFixture, TalksToAFakeTncOverAPseudoTerminalPair)
{
    velorin::testing::PtyPair pty(temp.file(QStringLiteral("tnc")),
                                  temp.file(QStringLiteral("node")));
    if (!pty.ready())
        GTEST_SKIP() << "socat is not installed";
    const QString tncPath = pty.rigEnd();

    QSerialPort fake;
    fake.setPortName(pty.farDevice());
    ASSERT_TRUE(fake.open(QIODevice::ReadWrite));
    QByteArray seen;
    // Serial data may arrive in any number of pieces, so bytes are gathered until they end in "*"
    // and CR. The prompt then goes back in two halves 30 ms apart, and the server has to join "cm"
    // and "d:" itself.
    QObject::connect(&fake, &QSerialPort::readyRead, [&] {
        seen += fake.readAll();
        if (seen.endsWith("*\r")) {
            fake.write("cm");
            fake.flush();
            QTest::qWait(30);
            fake.write("d:");
        }
    });

    clsTNC tnc(setup());
    QSignalSpy connected(&tnc, &clsTNC::IsConnected);
    QSignalSpy raw(&tnc, &clsTNC::RawDataFromNode);
    QSignalSpy spots(&tnc, &clsTNC::DXFromNode);
    QSignalSpy wwv(&tnc, &clsTNC::WWVReportFromNode);
    QSignalSpy notes(&tnc, &clsTNC::PrivateNoteFromNode);
    QSignalSpy node(&tnc, &clsTNC::ConnectedToNode);
    QSignalSpy gone(&tnc, &clsTNC::DisconnectedFromPacketNode);

    ASSERT_EQ(tnc.InitializeTNCPort(tncPath, "9600", "N", "8", "1"), 0);
    EXPECT_TRUE(tnc.IsPortInitialized());
    EXPECT_EQ(tnc.SetTNCType(QStringLiteral("pk-232")), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected.count() == 1; }, kTncWaitMs));
    EXPECT_TRUE(connected.at(0).at(0).toBool());
    EXPECT_TRUE(tnc.IsTNCInitialized());
    EXPECT_EQ(raw.count(), 0); // the prompt wait shows nothing

    seen.clear();
    tnc.InitializeMyCall(QStringLiteral("K1ABC"));
    // One line: a CR or Ctrl-C inside it never reaches the TNC.
    tnc.SendTextToTNC(QStringLiteral("C GB7DJK\rBYE\x03\n\r"));
    tnc.GoToCommandModeEsc();
    // The final ESC comes from GoToCommandModeEsc(). The text before it shows the cleaning of a
    // sent line: "C GB7DJK", CR, "BYE", Ctrl-C, LF, CR goes out as "C GB7DJKBYE" with one CR at
    // its end.
    const QByteArray expected("\x03mycall K1ABC\rRESTART\rPA\rC GB7DJKBYE\r\x1b");
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen == expected; }, kTncWaitMs))
        << seen.toStdString();

    fake.write("*** CONNECTED to GB7DJK\r\n");
    fake.write(kSpot.left(33).toLatin1());
    fake.flush();
    // The node line is taken, and the spot cut, before the rest is written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.count() == 1; }, kTncWaitMs));
    fake.write((kSpot.mid(33) + "\r\n" + kWwv + "\r\nK1ABC de W1AW: QSY 20m\r\n").toLatin1());
    fake.write("*** DISCONNECTED from GB7DJK\r\n");
    // The disconnect line is written last, so once it has been reported the lines before it have
    // been handled and the other spies can be read without further waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone.count() == 1; }, kTncWaitMs));
    ASSERT_EQ(node.count(), 1);
    EXPECT_EQ(node.at(0).at(0).toString(), QStringLiteral("Connected to GB7DJK\r\n"));
    ASSERT_EQ(spots.count(), 1);
    EXPECT_EQ(spots.at(0).at(0).toString(), kSpot + kLineEnd);
    ASSERT_EQ(wwv.count(), 1);
    ASSERT_EQ(notes.count(), 1);
    EXPECT_EQ(notes.at(0).at(0).toString(), QStringLiteral("K1ABC de W1AW: QSY 20m\r\n"));

    fake.close();
    pty.stop();
}

namespace {

// Logs anyone in and refuses every data connection.
QByteArray LiveListFtpReply(const QByteArray &command)
{
    if (command.startsWith("USER"))
        return "230 logged in";
    if (command.startsWith("PWD"))
        return "257 \"/\"";
    if (command.startsWith("CWD") || command.startsWith("TYPE"))
        return "250 ok";
    // EPRT, PORT, EPSV and PASV all end up here. The client's choice of mode therefore shows in
    // the commands it sent, not in a working data connection.
    return "500 not here";
}

} // namespace

TEST_F(DunmereFixture, TheLiveListIsAskedForInActiveFtpMode)
{
    velorin::testing::ScriptedFtpServer server(LiveListFtpReply);
    temp.writeFile(QStringLiteral("Dunmere.ini"), QByteArray("[Settings]\nLiveFtpHost=127.0.0.1:") +
                                                      QByteArray::number(server.serverPort()) +
                                                      QByteArray("\nLiveFtpUser=anonymous\n"));
    clsTNC tnc(setup());
    EXPECT_EQ(tnc.GetLiveOnline(), 0); // every data connection is refused
    EXPECT_TRUE(server.sent("CWD incoming"));
    EXPECT_TRUE(server.sent("EPRT") || server.sent("PORT"));
    EXPECT_FALSE(server.sent("EPSV"));
    EXPECT_FALSE(server.sent("PASV"));
}

// A line sent just before the shut-down reaches the node: the close does not
// drop what the port had not sent yet.
TEST_F(DunmereFixture, ALineSentJustBeforeTheShutDownReachesTheNode)
{
    velorin::testing::PtyPair pty(temp.file(QStringLiteral("tnc")),
                                  temp.file(QStringLiteral("node")));
    if (!pty.ready())
        GTEST_SKIP() << "socat is not installed";
    QSerialPort node;
    node.setPortName(pty.farEnd());
    ASSERT_TRUE(node.open(QIODevice::ReadWrite));
    QByteArray received;
    QObject::connect(&node, &QIODevice::readyRead, [&] { received += node.readAll(); });
    clsTNC tnc(setup());
    ASSERT_EQ(tnc.InitializeTNCPort(pty.rigEnd(), "9600", "N", "8", "1"), 0);
    // No event loop runs in this test between the send and the shut-down, so the bytes may still
    // sit in the port's write buffer when it closes.
    tnc.SendTextToTNC(QStringLiteral("BYE\r"));
    tnc.ShutDown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.contains("BYE\r"); }, 5000))
        << received.constData();
}
