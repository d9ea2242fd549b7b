#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "main/core/fontchanges.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/tracelog.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/senddxspot.h"
#include "main/spots/cluster/telnetwindow.h"
#include "main/spots/tests/testsendspot.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "spotdialogwatch.h"
#include "testsupport/dialogescape.h"
#include "testsupport/heldkey.h"
#include "testsupport/hovertip.h"
#include "testsupport/privatebus.h"
#include "testsupport/refusedport.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::cluster;

namespace {

constexpr int kWaitMs = 10000;

QByteArray SpotBurst(int count)
{
    QByteArray burst;
    for (int i = 0; i < count; ++i)
        burst += QStringLiteral(
                     "DX de K%1ZZ:     14%2.0  JA%3ABC       CQ WW up 1                  1234Z\r\n")
                     .arg(i % 10)
                     .arg(i % 100 + 100, 3, 10, QLatin1Char('0'))
                     .arg(i % 10)
                     .toLatin1();
    return burst;
}

// What the node received as text: the client's telnet option answers
// (IAC and two bytes) left out.
QByteArray Typed(const velorin::testing::TestClusterNode &node)
{
    const QByteArray in = node.received();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (quint8(in[i]) == 0xff) {
            i += 2;
            continue;
        }
        out += in[i];
    }
    return out;
}

// The test program gets a session bus of its own: the web server these
// tests start is one per bus, and a bus the tests do not own may hold
// another run's.
[[maybe_unused]] ::testing::Environment *const ownSessionBus =
    ::testing::AddGlobalTestEnvironment(new velorin::testing::ProgramSessionBus);

class TelnetWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
        velorin::testing::UseScratchHome(home);
        ASSERT_TRUE(web.clsWeb()) << "nimbrel did not start";
        web.clsWeb()->NimbrelOK();
        g.MyCall = QStringLiteral("W1AW");
        g.TelnetAutoStart = false;
        g.TelnetAutoSend = true;
        g.Echo1 = true;
        g.PacketGetDX = QStringLiteral("SH/DX");
        g.TelnetURL = QStringLiteral("127.0.0.1|%1@NODEA^127.0.0.1|%2@NODEB^127.0.0.1|0@BADPORT^"
                                     "127.0.0.1|70000@HIGHPORT^"
                                     "{{login:#Please enter your call:###"
                                     "++password:~password:~password:~password:~``%secret%%%")
                          .arg(nodeA.port())
                          .arg(nodeB.port());
    }
    Form64::Services services()
    {
        Form64::Services s;
        s.clock = [this] { return now; };
        return s;
    }
    // The program-wide keys note each key let go in `released`.
    Form64::Services servicesHearingReleases()
    {
        Form64::Services s = services();
        s.keys.global = [this](qint16 &key, qint16) {
            released << key;
            return qint16(1);
        };
        return s;
    }
    bool connectedTo(Form64 &w, velorin::testing::TestClusterNode &node)
    {
        return QTest::qWaitFor([&] { return node.hasClient() && g.Cluster->telnetConnected(); },
                               kWaitMs) &&
               w.isConnected();
    }
    // Connected to node A, logged in and the spot request sent.
    bool checkedInAtNodeA(Form64 &w)
    {
        w.connectTelnetNode(1);
        if (!connectedTo(w, nodeA))
            return false;
        nodeA.send("login: ");
        if (!QTest::qWaitFor([&] { return Typed(nodeA) == "W1AW\r\n"; }, kWaitMs))
            return false;
        nodeA.send("W1AW de NODEA >\r\n");
        return QTest::qWaitFor([&] { return Typed(nodeA) == "W1AW\r\nsh/dx/50\r\n"; }, kWaitMs);
    }
    // The window shown and connected to node A: its Tune tool as drawn.
    QWidget *tuneToolAtNodeA(Form64 &w)
    {
        w.show();
        w.connectTelnetNode(1);
        if (!connectedTo(w, nodeA))
            return nullptr;
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
        auto *tune = w.findChild<QAction *>(QStringLiteral("tbTelnetTune"));
        return bar && tune ? bar->widgetForAction(tune) : nullptr;
    }
    QString pane(Form64 &w)
    {
        return w.findChild<QTextEdit *>(QStringLiteral("RemoteText"))->toPlainText();
    }
    QString label(Form64 &w, const char *name)
    {
        return w.findChild<QLabel *>(QString::fromLatin1(name))->text();
    }

    velorin::testing::TempFolder home;
    radio::WebConnector web;
    velorin::testing::TestClusterNode nodeA, nodeB;
    Globals g;
    qint64 now = 1'000'000;
    QList<qint16> released;
};

} // namespace

// Node B asks for call and password: the login goes out once, the password
// only after its prompt, then one spot request; a contest burst fills the
// pane and the spot panel in one tick; Tune files the request.
TEST_F(TelnetWindowTest, ChecksInOnceShowsABurstAndTunes)
{
    // Tracing on: the password must not reach the trace log.
    globals().Devel = true;
    globals().TraceFile = std::make_shared<TraceLog>();
    globals().TraceFile->open(home.file(QStringLiteral("vllog.txt")));
    Form64 w(g, services());
    w.connectTelnetNode(2);
    ASSERT_TRUE(connectedTo(w, nodeB));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Telnet (NODEB)"));
    EXPECT_EQ(g.TelnetNode.current(), 2);

    // Telnet negotiation first, then the prompt.
    nodeB.send(QByteArray("\xff\xfb\x01\xff\xfd\x03", 6) +
               "Welcome to NODEB\r\nPlease enter your call: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeB) == "W1AW\r\n"; }, kWaitMs))
        << Typed(nodeB).toStdString();
    nodeB.send("Hello W1AW\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("Hello W1AW"); }, kWaitMs));
    EXPECT_EQ(Typed(nodeB), QByteArray("W1AW\r\n")); // no second login
    nodeB.send("password: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeB) == "W1AW\r\nsecret\r\n"; }, kWaitMs))
        << Typed(nodeB).toStdString();
    EXPECT_TRUE(w.checkedIn());
    globals().Devel = false;
    globals().TraceFile.reset();
    const QByteArray trace = home.readFile(QStringLiteral("vllog.txt"));
    EXPECT_TRUE(trace.contains("Telnet auto checkin: 2; NODEB; Please enter your call:; W1AW"));
    EXPECT_FALSE(trace.contains("secret"));

    nodeB.send(SpotBurst(300) + "WWV de W1AW <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n"
                                "To ALL de K1TTT: good luck in the test\r\nW1AW de NODEB >\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("W1AW de NODEB >"); }, kWaitMs));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Typed(nodeB) == "W1AW\r\nsecret\r\nsh/dx/50\r\n"; }, kWaitMs))
        << Typed(nodeB).toStdString();
    EXPECT_TRUE(pane(w).contains("good luck in the test"));
    EXPECT_LE(pane(w).size(), 5000);

    w.tick();
    EXPECT_EQ(label(w, "Announce"), QStringLiteral("JA9ABC on ") + FormatFrequency(1419900, 0));
    EXPECT_EQ(label(w, "Announce1"), QStringLiteral("CQ WW up 1 (tnx K9ZZ)"));
    EXPECT_EQ(g.LastSpot.ageSeconds(), 0);
    w.tick();
    EXPECT_EQ(label(w, "Age"), QStringLiteral("   0:01"));
    w.tuneToLastSpot();
    EXPECT_EQ(g.Rig().lPendingFrequency, 1419900);
    EXPECT_EQ(g.Rig().lPendingSplit, 1420000);
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("onfreq"))->isVisibleTo(&w));

    // Binary bytes, NULs and a 10,000-character line: shown or dropped, no crash.
    nodeB.send(QByteArray("\x00\x01garbage\x07\x1b[0m\r\n", 17) + QByteArray(10000, 'x') +
               "\r\nafter\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("after"); }, kWaitMs));
    w.tick();

    // The node goes away: the link is down, the caption and the pane say
    // so, and Connect can be pressed again.
    auto *connectTool = w.findChild<QToolButton *>(QStringLiteral("tbTelnetConnect"));
    auto *disconnectTool = w.findChild<QAction *>(QStringLiteral("tbTelnetDisconnect"));
    ASSERT_TRUE(connectTool && disconnectTool);
    EXPECT_FALSE(connectTool->isEnabled());
    nodeB.closeClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !g.Cluster->telnetConnected() && w.windowTitle() == "Telnet (no connection)";
        },
        kWaitMs));
    EXPECT_TRUE(pane(w).contains("The node NODEB dropped the connection."));
    EXPECT_TRUE(connectTool->isEnabled());
    EXPECT_FALSE(disconnectTool->isEnabled());
    // The window's own state stays: it is what the keep-alive reconnects by.
    EXPECT_TRUE(w.isConnected());
    w.connectTelnetNode(2);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return nodeB.connections() == 2 && g.Cluster->telnetConnected(); }, kWaitMs));
}

// Spot lines from the node fill the panel and what Tune (its tool, as
// clicked) files. The note runs up to the line's time, its last time field:
// a time the spotter wrote stays in it. A garbled number beyond any
// frequency is neither a spot to tune to nor a split: Tune files what the
// last readable spot says.
TEST_F(TelnetWindowTest, SpotLinesFillThePanelAndTheTune)
{
    Form64 w(g, services());
    QWidget *tune = tuneToolAtNodeA(w);
    ASSERT_TRUE(tune);
    struct Case
    {
        const char *line;
        const char *thanks; // the note and its spotter, as Announce1 shows them
        RadioFrequency tune;
        RadioFrequency split; // 0: split ended
    };
    const Case cases[] = {
        {"DX de K1ZZ:      7003.5  ZS6ABC       up 1                           0815Z",
         "up 1 (tnx K1ZZ)", 700350, 700450},
        // No frequency: the last spot stays the one to tune to.
        {"DX de N1MM:     99999999999.0  JA1ABC       cq                       1234Z",
         "up 1 (tnx K1ZZ)", 700350, 700450},
        {"DX de N1MM:     14025.0  JA1ABC       up 99999999999                 1234Z",
         "up 99999999999 (tnx N1MM)", 1402500, 0},
        {"DX de N1MM:     14025.0  JA1ABC       qsx 30000000                   1234Z",
         "qsx 30000000 (tnx N1MM)", 1402500, 0},
        {"DX de N1MM:     14025.0  JA1ABC       qsx 14030                      1234Z",
         "qsx 14030 (tnx N1MM)", 1402500, 1403000},
        {"DX de K1ZZ:     14025.0  JA1ABC       QRT 1300Z up 2                 1234Z",
         "QRT 1300Z up 2 (tnx K1ZZ)", 1402500, 1402700},
        {"DX de K1ZZ:     14195.0  VP8XYZ       qrv 0600Z daily                2359Z EU",
         "qrv 0600Z daily (tnx K1ZZ)", 1419500, 0},
        {"DX de K1ZZ:     14025.0  JA1ABC       1234Z", " (tnx K1ZZ)", 1402500, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        nodeA.send(QByteArray(c.line) + "\r\n");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return pane(w).contains(QLatin1String(c.line)); }, kWaitMs));
        w.tick();
        EXPECT_EQ(label(w, "Announce1"), QLatin1String(c.thanks));
        QTest::mouseClick(tune, Qt::LeftButton);
        EXPECT_EQ(g.Rig().lPendingFrequency, c.tune);
        EXPECT_EQ(g.Rig().lPendingSplit, c.split);
        EXPECT_EQ(g.Rig().bEndSplitPending, c.split == 0);
    }
}

// A line that names RTTY but is no spot leaves the hint for Tune, which
// goes to the spot shown before it; without ":" the line names nothing.
TEST_F(TelnetWindowTest, ALineNamingRttyThatIsNoSpotStillHintsTheTune)
{
    Form64 w(g, services());
    QWidget *tune = tuneToolAtNodeA(w);
    ASSERT_TRUE(tune);
    const std::pair<const char *, const char *> cases[] = {
        {"DX de W3LPL: RTTY contest this weekend", "RTTY"},
        {"DX de W3LPL: 14080.0rtty", "RTTY"},
        {"DX de W3LPL rtty 14080.0 K1ABC", ""},
    };
    for (const auto &[line, mode] : cases) {
        SCOPED_TRACE(line);
        for (const QByteArray sent :
             {QByteArray("DX de K1ZZ: 14025.0 JA1ABC cw 1234Z"), QByteArray(line)}) {
            nodeA.send(sent + "\r\n");
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return pane(w).endsWith(QLatin1String(sent) + '\n'); }, kWaitMs));
            w.tick();
        }
        EXPECT_EQ(label(w, "Announce"), QStringLiteral("JA1ABC on ") + FormatFrequency(1402500, 0));
        EXPECT_EQ(g.LastSpot.modeHint(), QString::fromLatin1(mode));
        QTest::mouseClick(tune, Qt::LeftButton);
        EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);
        if (*mode)
            EXPECT_EQ(g.Rig().sNewMode, QString::fromLatin1(mode));
        EXPECT_TRUE(g.LastSpot.modeHint().isEmpty());
    }
}

// With keep-alive on and a silent node: one empty line after 120 s, a new
// connection after 130 s; the old prompt in the pane does not count, only
// the new connection's prompt gets the login.
TEST_F(TelnetWindowTest, SilenceBringsAKeepAliveThenAReconnection)
{
    g.TelnetKeepAlive = true;
    Form64::Services withSpot = services();
    // The operator's spot through the real dialog: what the node receives.
    auto sending = std::make_shared<spots::fakes::TestSpotSending>();
    withSpot.sendSpot = sending;
    sending->on = [this] {
        auto s = std::make_shared<spots::fakes::TestSendSpotServices>();
        s->on.dialog = [this] {
            Form21 dialog(g, nullptr);
            for (const auto &[box, text] :
                 {std::pair{"Text1", "ja1abc"}, {"Text2", "14025.25"}, {"Text3", "up 2"}})
                dialog.findChild<QLineEdit *>(QString::fromLatin1(box))
                    ->setText(QString::fromLatin1(text));
            dialog.send();
            return dialog.entry();
        };
        s->on.telnetSend = [this](const QString &text) { web.clsWeb()->TelnetSend(text); };
        return std::shared_ptr<spots::SendSpotServices>(s);
    };
    Form64 w(g, withSpot);
    ASSERT_TRUE(checkedInAtNodeA(w));

    now += 100'000;
    w.tick();
    now += 21'000;
    w.tick();
    w.tick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Typed(nodeA) == "W1AW\r\nsh/dx/50\r\n\r\n"; }, kWaitMs))
        << Typed(nodeA).toStdString();
    now += 10'000;
    w.tick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return nodeA.connections() == 2 && nodeA.hasClient(); }, kWaitMs));
    nodeA.send("Hi again\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("Hi again"); }, kWaitMs));
    EXPECT_FALSE(w.checkedIn());
    nodeA.send("login: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeA).endsWith("\r\n\r\nW1AW\r\n"); }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_TRUE(w.checkedIn());

    // A typed line goes out with Enter and is echoed; the Show menu's DX command.
    auto *typing = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    QTest::keyClicks(typing, QStringLiteral("sh/u"));
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(typing->toPlainText(), QStringLiteral("\n"));
    // Shift still held from the capitals: Enter all the same.
    QTest::keyClicks(typing, QStringLiteral("SH/WWV"));
    QTest::keyClick(typing, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(typing->toPlainText(), QStringLiteral("\n"));
    w.findChild<QAction *>(QStringLiteral("tbTelnetSD"))->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Typed(nodeA).endsWith("W1AW\r\nsh/u\r\nSH/WWV\r\nSH/DX\r\n"); }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_TRUE(pane(w).endsWith("SH/WWV"));

    g.SpotDestination = 8;
    w.announceSpot();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Typed(nodeA).endsWith("SH/DX\r\nDX ja1abc 14025.0 up 2\r\n"); }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_EQ(g.SpotDestination, 8);
}

// A node that stays silent after a keep-alive is reconnected every 131 s
// and gets no further keep-alive until it sends something.
TEST_F(TelnetWindowTest, ASilentNodeGetsOneKeepAliveUntilItTalks)
{
    g.TelnetKeepAlive = true;
    Form64 w(g, services());
    ASSERT_TRUE(checkedInAtNodeA(w));
    auto *typing = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    // A typed line behind each tick's output shows what the tick sent.
    const auto typeLine = [&](const QString &line) {
        QTest::keyClicks(typing, line);
        QTest::keyClick(typing, Qt::Key_Return);
        return QTest::qWaitFor([&] { return Typed(nodeA).endsWith((line + "\r\n").toLatin1()); },
                               kWaitMs);
    };
    for (const auto &[connection, line] : {std::pair{2, "a"}, {3, "b"}}) {
        SCOPED_TRACE(connection);
        now += 121'000;
        w.tick();
        ASSERT_TRUE(typeLine(QString::fromLatin1(line)));
        now += 10'000;
        w.tick();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return nodeA.connections() == connection && nodeA.hasClient() &&
                       g.Cluster->telnetConnected();
            },
            kWaitMs));
    }
    EXPECT_EQ(Typed(nodeA), QByteArray("W1AW\r\nsh/dx/50\r\n\r\na\r\nb\r\n"));

    // Text from the node allows the next one.
    nodeA.send("Hello\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("Hello"); }, kWaitMs));
    now += 121'000;
    w.tick();
    ASSERT_TRUE(typeLine(QStringLiteral("c")));
    EXPECT_TRUE(Typed(nodeA).endsWith("b\r\n\r\nc\r\n")) << Typed(nodeA).toStdString();
}

// While the Hold keeps a full pane, the node's further text is dropped but
// still counts as the node talking: no keep-alive and no reconnection.
TEST_F(TelnetWindowTest, TextDroppedUnderTheHoldKeepsTheLinkAlive)
{
    g.TelnetKeepAlive = true;
    Form64 w(g, services());
    ASSERT_TRUE(checkedInAtNodeA(w));

    w.findChild<QAction *>(QStringLiteral("tbTelnetHold"))->trigger();
    ASSERT_TRUE(g.SpotList->hold());
    w.telnetData(QString(10001, QLatin1Char('x')));
    for (int second = 0; second < 300; second += 20) {
        now += 20'000;
        w.telnetData(QStringLiteral("DX de K1ZZ:     14025.0  JA1ABC       cq\r\n"));
        w.tick();
    }

    auto *typing = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    QTest::keyClicks(typing, QStringLiteral("sh/u"));
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return Typed(nodeA) == "W1AW\r\nsh/dx/50\r\nsh/u\r\n"; }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_EQ(nodeA.connections(), 1);
    EXPECT_TRUE(w.checkedIn());
}

// Enter leaves one line break in the typing pane, so Enter again sends
// an empty line (echoed); the line sent is the text before the caret, and
// with the caret at the very start nothing goes out.
TEST_F(TelnetWindowTest, EnterLeavesALineBreakAndSendsWhatStandsBeforeTheCaret)
{
    Form64 w(g, services());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.connectTelnetNode(1);
    ASSERT_TRUE(connectedTo(w, nodeA));
    auto *typing = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    ASSERT_TRUE(typing);
    typing->setFocus();
    QTest::keyClicks(typing, QStringLiteral("sh/u"));
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeA) == "sh/u\r\n"; }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_EQ(typing->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(typing->textCursor().position(), 1);

    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeA) == "sh/u\r\n\r\n"; }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_TRUE(pane(w).endsWith(QStringLiteral("sh/u\n"))) << pane(w).toStdString();

    QTest::keyClicks(typing, QStringLiteral("dx"));
    QTest::keyClick(typing, Qt::Key_Home, Qt::ControlModifier);
    ASSERT_EQ(typing->textCursor().position(), 0);
    QTest::keyClick(typing, Qt::Key_Return);
    EXPECT_EQ(typing->toPlainText(), QStringLiteral("\n"));
    QTest::keyClicks(typing, QStringLiteral("sh/dx"));
    QTest::keyClick(typing, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeA).endsWith("sh/dx\r\n"); }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_EQ(Typed(nodeA), QByteArray("sh/u\r\n\r\nsh/dx\r\n"));
}

// The node ends the session: the caption says so, and with keep-alive on
// the silence that follows brings a reconnection.
TEST_F(TelnetWindowTest, ANodeThatClosesIsReconnectedByTheKeepAlive)
{
    g.TelnetKeepAlive = true;
    Form64 w(g, services());
    w.connectTelnetNode(1);
    ASSERT_TRUE(connectedTo(w, nodeA));
    nodeA.send("Welcome\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("Welcome"); }, kWaitMs));
    nodeA.closeClient();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !g.Cluster->telnetConnected() && pane(w).contains("dropped"); }, kWaitMs));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Telnet (no connection)"));
    now += 131'000;
    w.tick();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return nodeA.connections() == 2 && nodeA.hasClient(); }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return g.Cluster->telnetConnected(); }, kWaitMs));

    // Disconnect by the operator: no reconnection however long it is quiet.
    w.disconnectTelnet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeA.hasClient(); }, kWaitMs));
    now += 300'000;
    w.tick();
    QTest::qWait(300); // a reconnection, were one to come: the quiet link marks nothing
    EXPECT_EQ(nodeA.connections(), 2);
}

// Closing the window ends the link unless it is never to be disconnected;
// then a window opened again finds it: no second connection, Disconnect
// usable, and the text the node sends shows in the new window.
TEST_F(TelnetWindowTest, ALinkKeptAtTheCloseIsFoundByTheNextWindow)
{
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "never disconnect" : "disconnect at the close");
        velorin::testing::TestClusterNode node;
        g.TelnetURL = QStringLiteral("127.0.0.1|%1@NODEA^").arg(node.port());
        g.TelnetNeverDisconnect = keep;
        g.TelnetAutoStart = true;
        auto first = std::make_unique<Form64>(g, services());
        first->connectTelnetNode(1);
        ASSERT_TRUE(connectedTo(*first, node));
        first->close();
        first.reset();
        if (!keep) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !node.hasClient(); }, kWaitMs));
            EXPECT_FALSE(g.Cluster->telnetConnected());
            continue;
        }
        ASSERT_TRUE(g.Cluster->telnetConnected());
        Form64::Services s = services();
        s.telnetPaneText = [] { return QStringLiteral("Telnet On"); };
        Form64 again(g, std::move(s));
        again.show();
        node.send("Still here\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane(again).contains("Still here"); }, kWaitMs));
        EXPECT_EQ(node.connections(), 1);
        EXPECT_TRUE(node.hasClient());
        EXPECT_TRUE(again.findChild<QAction *>(QStringLiteral("tbTelnetDisconnect"))->isEnabled());
        EXPECT_FALSE(
            again.findChild<QToolButton *>(QStringLiteral("tbTelnetConnect"))->isEnabled());
        EXPECT_EQ(again.windowTitle(), QStringLiteral("Telnet (NODEA)"));
        EXPECT_FALSE(g.Cluster->telnetConnected());
        g.TelnetNeverDisconnect = false;
        again.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !node.hasClient(); }, kWaitMs));
    }
}

// What each report of the server's link does to a window connected to node A.
TEST_F(TelnetWindowTest, EachLinkReportSetsTheCaptionBarAndFlag)
{
    const struct
    {
        const char *report;
        const char *caption;
        bool connectUsable, windowConnected;
    } cases[] = {
        {"Connecting", "Telnet (no connection)", false, true},
        {"connected", "Telnet (no connection)", false, true},
        {"Peer is closing the connection", "Telnet (no connection)", true, true},
        {"Error", "Telnet (NODEA)", true, false},
        {"Socket error 10061", "Telnet (NODEA)", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        Form64 w(g, services());
        w.connectTelnetNode(1);
        ASSERT_TRUE(connectedTo(w, nodeA));
        w.telnetError(QLatin1String(c.report));
        EXPECT_EQ(w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage(),
                  QLatin1String(c.report));
        EXPECT_EQ(w.windowTitle(), QLatin1String(c.caption));
        EXPECT_FALSE(g.Cluster->telnetConnected());
        EXPECT_EQ(w.findChild<QToolButton *>(QStringLiteral("tbTelnetConnect"))->isEnabled(),
                  c.connectUsable);
        EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("tbTelnetDisconnect"))->isEnabled(),
                  !c.connectUsable);
        EXPECT_EQ(w.isConnected(), c.windowConnected);
        w.disconnectTelnet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeA.hasClient(); }, kWaitMs));
    }
}

// Only a window closed in its normal state stores its state and view.
TEST_F(TelnetWindowTest, AMaximisedWindowClosedStoresNoView)
{
    g.Settings = velorin::testing::ScratchSettings(home);
    for (const bool maximised : {true, false}) {
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        Form64 w(g, services());
        maximised ? w.showMaximized() : w.show();
        w.findChild<QAction *>(QStringLiteral("mnuInfoPanel"))->trigger();
        w.close();
        EXPECT_EQ(StoredSetting(*g.Settings, QStringLiteral("TelnetView")),
                  maximised ? QString() : QStringLiteral("NY"));
    }
}

// A node the operator disconnected stays closed when the spot manager's Stop
// Web is pressed and pressed again; the next node chosen is the one reached.
TEST_F(TelnetWindowTest, WebWorkStartedAgainLeavesADisconnectedNodeClosed)
{
    Form64 w(g, services());
    w.connectTelnetNode(2);
    ASSERT_TRUE(connectedTo(w, nodeB));
    w.findChild<QAction *>(QStringLiteral("tbTelnetDisconnect"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeB.hasClient(); }, kWaitMs));
    // What the spot manager's webOperations sends for its two presses.
    web.clsWeb()->CancelWebOperation().waitForFinished();
    web.clsWeb()->EnableWebOperation().waitForFinished();
    w.connectTelnetNode(1);
    ASSERT_TRUE(connectedTo(w, nodeA));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Telnet (NODEA)"));
    EXPECT_EQ(nodeB.connections(), 1);
}

// A line that never ends is given up by the server with a notice: the
// link stays up, the caption keeps the node's name, and spots go on.
TEST_F(TelnetWindowTest, AGivenUpLineIsANoticeThatLeavesTheLinkUp)
{
    const velorin::testing::TraceCapture trace;
    Form64 w(g, services());
    w.connectTelnetNode(1);
    ASSERT_TRUE(connectedTo(w, nodeA));
    ASSERT_EQ(w.windowTitle(), QStringLiteral("Telnet (NODEA)"));
    auto *status = w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    auto *disconnectTool = w.findChild<QAction *>(QStringLiteral("tbTelnetDisconnect"));
    ASSERT_TRUE(status && disconnectTool);
    nodeA.send(QByteArray(80 * 1024, 'x'));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->currentMessage() == "Received line too long; discarded"; }, kWaitMs))
        << status->currentMessage().toStdString();
    // The server's word goes to the trace as it came.
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("Received line too long; discarded")))
        << trace.lines().join('\n').toStdString();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Telnet (NODEA)"));
    EXPECT_TRUE(g.Cluster->telnetConnected());
    EXPECT_TRUE(w.isConnected());
    EXPECT_TRUE(disconnectTool->isEnabled());
    nodeA.send(
        "\r\nDX de W3LPL:     14025.0  JA1ABC       cq                             1200Z\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("JA1ABC"); }, kWaitMs));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Telnet (NODEA)"));
}

// The window's Alt keys act when they are let go: Hold held down with its
// repeats toggles once.
TEST_F(TelnetWindowTest, AHeldAltKeyActsOnceWhenItIsLetGo)
{
    Form64 w(g, services());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    local->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), local);
    ASSERT_FALSE(g.SpotList->hold());
    QTest::simulateEvent(local, true, Qt::Key_O, Qt::AltModifier, QString(), false);
    EXPECT_FALSE(g.SpotList->hold()) << "pressed only";
    QTest::simulateEvent(local, false, Qt::Key_O, Qt::AltModifier, QString(), false);
    EXPECT_TRUE(g.SpotList->hold());
    velorin::testing::HoldKey(local, Qt::Key_O, Qt::AltModifier, 3);
    EXPECT_FALSE(g.SpotList->hold());
}

// Esc closes a dialog the window opened (Find by Ctrl+F, Send DX Spot by
// Alt+N); its release stays with the dialog, so the program-wide keys get no
// Esc of the window's own (one that would stop the CW being sent).
TEST_F(TelnetWindowTest, EscClosingAnOpenedDialogIsNoEscOfTheWindow)
{
    Form64::Services s = servicesHearingReleases();
    QWidget *window = nullptr;
    auto sending = std::make_shared<spots::fakes::TestSpotSending>();
    sending->on = [this, &window] {
        auto services = std::make_shared<spots::fakes::TestSendSpotServices>();
        services->on.dialog = [this, &window] { return ShowSendSpotDialog(g, nullptr, window); };
        return std::shared_ptr<spots::SendSpotServices>(services);
    };
    s.sendSpot = sending;
    Form64 w(g, s);
    window = &w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    struct Road
    {
        const char *dialog;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Road &r : {Road{"Dialog10", Qt::Key_F, Qt::ControlModifier},
                          Road{"Form21", Qt::Key_N, Qt::AltModifier}}) {
        SCOPED_TRACE(r.dialog);
        released.clear();
        local->setFocus();
        EXPECT_TRUE(velorin::testing::EscClosesTheDialogAKeyOpens(
            w, *local, r.key, r.modifiers, QString::fromLatin1(r.dialog), kWaitMs));
        EXPECT_FALSE(released.contains(radio::VK::Escape)) << released.size();
    }
}

// A question over the window answered with its access key: the key comes up
// in the window once the box has gone, and is none of the window's own keys
// (Alt+N announces the shown spot); the window's own Alt+N still does.
TEST_F(TelnetWindowTest, AQuestionAnsweredWithItsAccessKeyIsNoKeyOfTheWindow)
{
    Form64::Services s = servicesHearingReleases();
    int announced = 0;
    auto sending = std::make_shared<spots::fakes::TestSpotSending>();
    sending->on = [&announced] {
        ++announced;
        auto services = std::make_shared<spots::fakes::TestSendSpotServices>();
        services->on.dialog = [] { return std::optional<spots::OwnSpotEntry>(); };
        return std::shared_ptr<spots::SendSpotServices>(services);
    };
    s.sendSpot = sending;
    Form64 w(g, s);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    ASSERT_TRUE(local);
    local->setFocus();
    ASSERT_TRUE(
        velorin::testing::KeyAnswersTheModalDialogOpenedBy(w, Qt::Key_N, Qt::AltModifier, [&w] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("Velorin"),
                            QStringLiteral("Go on?"), QMessageBox::Yes | QMessageBox::No, &w);
            box.exec();
        }));
    EXPECT_EQ(announced, 0);
    local->setFocus();
    QTest::keyClick(local, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(announced, 1);
}

// Esc closing the pop-up menu that Alt+C or Alt+S opened comes up in the
// menu: the program-wide keys get no Esc of the window's own.
TEST_F(TelnetWindowTest, EscClosingAPopUpMenuIsNoEscOfTheWindow)
{
    Form64::Services s = servicesHearingReleases();
    Form64 w(g, s);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    for (const auto &[menuName, key] :
         {std::pair{"puConnect", Qt::Key_C}, std::pair{"Show", Qt::Key_S}}) {
        SCOPED_TRACE(menuName);
        auto *menu = w.findChild<QMenu *>(QLatin1String(menuName));
        ASSERT_TRUE(menu);
        local->setFocus();
        QTest::keyClick(local, key, Qt::AltModifier);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::activePopupWidget() == menu; }, kWaitMs));
        released.clear();
        QTest::keyPress(menu, Qt::Key_Escape);
        // The window system hands the release to the pop-up while it is open,
        // else to the window's focus.
        QWidget *up =
            menu->isVisible() ? static_cast<QWidget *>(menu) : QApplication::focusWidget();
        QTest::keyRelease(up, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, kWaitMs));
        EXPECT_FALSE(released.contains(radio::VK::Escape)) << released.size();
    }
}

// A node list whose last record lacks its closing "^" (as typed by hand):
// the connect menu, opened with Alt+C, offers that node by its default name
// and no copies of it after it.
TEST_F(TelnetWindowTest, TheConnectMenuListsNoNodesAfterAnOpenLastRecord)
{
    g.TelnetURL =
        QStringLiteral("127.0.0.1|%1@NODEA^127.0.0.1|%2").arg(nodeA.port()).arg(nodeB.port());
    Form64 w(g, services());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    auto *menu = w.findChild<QMenu *>(QStringLiteral("puConnect"));
    ASSERT_TRUE(local && menu);
    local->setFocus();
    QTest::keyClick(local, Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs));
    const QList<QAction *> entries = menu->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1   NODEA"));
    EXPECT_EQ(entries[1]->text(), QStringLiteral("&2   Telnet 2"));
    EXPECT_TRUE(entries[1]->isEnabled());
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(entries[n]->isEnabled());
        EXPECT_EQ(entries[n]->text(), QString(QLatin1Char('A' + n)));
    }
    menu->close();
}

// Ports out of range never reach the server; the connect menu lists the
// nodes with names; an unreachable host is a status, not a crash.
TEST_F(TelnetWindowTest, BadPortsUnreachableNodeAndTheConnectMenu)
{
    Form64 w(g, services());
    auto *menu = w.findChild<QMenu *>(QStringLiteral("puConnect"));
    emit menu->aboutToShow();
    const QList<QAction *> entries = menu->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("&1   NODEA"));
    EXPECT_EQ(entries[3]->text(), QStringLiteral("&4   HIGHPORT"));
    auto *status = w.findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    for (int bad : {3, 4}) {
        w.connectTelnetNode(bad);
        EXPECT_TRUE(status->currentMessage().contains(QLatin1String("1 to 65535")))
            << status->currentMessage().toStdString();
    }
    // A port nobody listens on.
    const velorin::testing::RefusedPort closed;
    ASSERT_NE(closed.port(), 0);
    g.TelnetURL = QStringLiteral("127.0.0.1|%1").arg(closed.port());
    w.connectTelnetNode(1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString m = status->currentMessage();
            return m.contains("refused", Qt::CaseInsensitive) ||
                   m.contains("error", Qt::CaseInsensitive);
        },
        kWaitMs));
    EXPECT_FALSE(g.Cluster->telnetConnected());
    // A port written with a fraction is the nearest whole port.
    g.TelnetURL = QStringLiteral("127.0.0.1|%1.6@NODEA^").arg(nodeA.port() - 1);
    emit menu->aboutToShow();
    menu->actions().first()->trigger();
    EXPECT_TRUE(connectedTo(w, nodeA));

    // Hold: the window's tool follows a hold set elsewhere.
    g.SpotList->setHold(true);
    w.tick();
    EXPECT_TRUE(w.findChild<QLabel *>(QStringLiteral("Hold"))->isVisibleTo(&w));
    w.toggleHold();
    EXPECT_FALSE(g.SpotList->hold());
    EXPECT_FALSE(g.SpotList->manualHold());
    // The window closed with its Hold on lets the spots go.
    w.toggleHold();
    ASSERT_TRUE(g.SpotList->manualHold());
    w.close();
    EXPECT_FALSE(g.SpotList->hold());
    EXPECT_FALSE(g.SpotList->manualHold());
}

namespace {

// Whether `target` is found below `from` in the accessibility tree.
bool Reachable(QAccessibleInterface *from, const QObject *target, int depth = 0)
{
    if (!from || depth > 12)
        return false;
    if (from->object() == target)
        return true;
    for (int i = 0; i < from->childCount(); ++i)
        if (Reachable(from->child(i), target, depth + 1))
            return true;
    return false;
}

} // namespace

// The bar's drop-down menus are found from the window by assistive tools,
// each with its name and a parent that lists it; the window's keys still
// open them.
TEST_F(TelnetWindowTest, TheBarsMenusAreOnTheAccessibilityTree)
{
    Form64 w(g, services());
    w.show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&w);
    ASSERT_TRUE(window);
    struct Case
    {
        const char *menu;
        const char *name;
        bool listedByParent;
    };
    for (const Case &c : {Case{"puView", "View", true}, Case{"Show", "Show", true},
                          Case{"puConnect", "Connect", false}}) {
        SCOPED_TRACE(c.menu);
        auto *menu = w.findChild<QMenu *>(QLatin1String(c.menu));
        ASSERT_TRUE(menu);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(menu);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
        EXPECT_EQ(iface->text(QAccessible::Name), QLatin1String(c.name));
        EXPECT_TRUE(Reachable(window, menu));
        QAccessibleInterface *parent = iface->parent();
        ASSERT_TRUE(parent);
        EXPECT_NE(parent->object(), &w) << "the menu's own owner on the bar";
        if (c.listedByParent) {
            EXPECT_EQ(parent->indexOfChild(iface), 0);
        }
    }
    auto *show = w.findChild<QMenu *>(QStringLiteral("Show"));
    QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([show] { return show->isVisible(); }, kWaitMs));
    show->hide();
}

// Announce sends through the telnet node alone: the Send DX Spot dialog says
// so and leaves out the station service's long comment, whatever the
// destinations chosen for other windows, which stay as they were.
TEST_F(TelnetWindowTest, AnnounceNamesTheTelnetNodeAloneInTheDialog)
{
    g.SpotDestination = spots::ToLocalList | spots::ToStationService;
    Form64::Services withSpot = services();
    QStringList seen;
    withSpot.sendSpot = velorin::cluster::testing::SpotDialogWatch(g, seen);
    Form64 w(g, withSpot);
    w.show();
    struct Road
    {
        const char *name;
        std::function<void()> go;
    };
    const std::vector<Road> roads = {
        {"Alt+N", [&] { QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier); }},
        {"the Announce tool",
         [&] { w.findChild<QAction *>(QStringLiteral("tbTelnetAnnounce"))->trigger(); }},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        seen.clear();
        r.go();
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Spot will be sent to Telnet"),
                                     QStringLiteral("no long comment")}));
        EXPECT_EQ(g.SpotDestination, spots::ToLocalList | spots::ToStationService);
    }
}

// The check-in answers every prompt a chunk holds: a node that sends its
// login and password prompts together and then waits gets both answers; a
// node whose entry has a password but no login prompt gets its password.
TEST_F(TelnetWindowTest, TheCheckInAnswersBothPromptsOfOneChunk)
{
    struct Case
    {
        const char *name;
        const char *loginPrompts;
        const char *passwords;
        QByteArray prompts;
        QByteArray answers;
    };
    const Case cases[] = {
        {"both prompts at once", "login:#Please enter your call:###", "%secret%%%",
         "Please enter your call: \r\npassword: ", "W1AW\r\nsecret\r\n"},
        {"a password without a login prompt", "login:####", "%pw2%%%", "password: ", "pw2\r\n"},
    };
    const QString nodes = g.TelnetURL.left(g.TelnetURL.indexOf(QLatin1String("{{")));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        g.TelnetURL = nodes + QStringLiteral("{{") + QLatin1String(c.loginPrompts) +
                      QStringLiteral("++password:~password:~password:~password:~``") +
                      QLatin1String(c.passwords);
        const int before = nodeB.connections();
        Form64 w(g, services());
        w.connectTelnetNode(2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return nodeB.connections() == before + 1; }, kWaitMs));
        ASSERT_TRUE(connectedTo(w, nodeB));
        nodeB.send(c.prompts);
        EXPECT_TRUE(QTest::qWaitFor([&] { return Typed(nodeB).endsWith(c.answers); }, kWaitMs))
            << Typed(nodeB).toStdString();
        EXPECT_TRUE(w.checkedIn());
        w.disconnectTelnet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeB.hasClient(); }, kWaitMs));
    }
}

// Clear Rx (its tool, or Alt+L) empties the pane the prompts are looked
// for in: a prompt begun before it counts no more, and the check-in goes on.
TEST_F(TelnetWindowTest, ClearingTheReceivedPaneForgetsTheTextBeforeIt)
{
    struct Road
    {
        const char *name;
        std::function<void(Form64 &)> clear;
    };
    const Road roads[] = {
        {"tool",
         [](Form64 &w) { w.findChild<QAction *>(QStringLiteral("tbTelnetCR"))->trigger(); }},
        {"Alt+L",
         [](Form64 &w) {
             auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
             QTest::simulateEvent(local, true, Qt::Key_L, Qt::AltModifier, QString(), false);
             QTest::simulateEvent(local, false, Qt::Key_L, Qt::AltModifier, QString(), false);
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const int before = nodeB.connections();
        const qsizetype typedBefore = Typed(nodeB).size();
        const auto typed = [&] { return Typed(nodeB).mid(typedBefore); };
        Form64 w(g, services());
        w.connectTelnetNode(2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return nodeB.connections() == before + 1; }, kWaitMs));
        ASSERT_TRUE(connectedTo(w, nodeB));
        nodeB.send("Please enter your call: ");
        ASSERT_TRUE(QTest::qWaitFor([&] { return typed() == "W1AW\r\n"; }, kWaitMs))
            << typed().toStdString();
        nodeB.send("pass");
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).endsWith("pass"); }, kWaitMs));
        road.clear(w);
        EXPECT_TRUE(pane(w).isEmpty());
        nodeB.send("word: ");
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w) == "word: "; }, kWaitMs));
        EXPECT_FALSE(w.checkedIn()) << "the prompt was read across the cleared text";
        nodeB.send("password: ");
        EXPECT_TRUE(QTest::qWaitFor([&] { return typed() == "W1AW\r\nsecret\r\n"; }, kWaitMs))
            << typed().toStdString();
        EXPECT_TRUE(w.checkedIn());
        w.disconnectTelnet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeB.hasClient(); }, kWaitMs));
    }
}

// A node whose login is empty (no own call set yet) is answered with an
// empty line at its login prompt and, having no password, is checked in:
// the spot request follows, and a later "password:" gets no made-up answer.
TEST_F(TelnetWindowTest, AnEmptyLoginAnswersThePromptAndChecksIn)
{
    g.MyCall.clear();
    Form64 w(g, services());
    auto *menu = w.findChild<QMenu *>(QStringLiteral("puConnect"));
    ASSERT_TRUE(menu);
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, kWaitMs));
    QAction *nodeEntry = w.findChild<QAction *>(QStringLiteral("puConnectA"));
    ASSERT_TRUE(nodeEntry && nodeEntry->isEnabled());
    menu->hide();
    nodeEntry->trigger();
    ASSERT_TRUE(connectedTo(w, nodeA));

    nodeA.send("Welcome to NODEA\r\nlogin: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeA) == "\r\n"; }, kWaitMs))
        << Typed(nodeA).toStdString();
    EXPECT_TRUE(w.checkedIn());
    nodeA.send("Hello\r\npassword: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeA) == "\r\nsh/dx/50\r\n"; }, kWaitMs))
        << Typed(nodeA).toStdString();
    nodeA.send("W1AW de NODEA >\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("W1AW de NODEA >"); }, kWaitMs));
    EXPECT_EQ(Typed(nodeA), QByteArray("\r\nsh/dx/50\r\n"));
}

// A link the window did not make itself (the main window's Telnet pane
// connects the node in use, then opens the window; or it connects again
// after the window's own Disconnect) is checked in all the same.
TEST_F(TelnetWindowTest, ALinkMadeByTheTelnetPaneIsCheckedIn)
{
    g.TelnetNode.choose(2);
    const auto paneConnects = [this] {
        web.clsWeb()->TelnetConnect(QStringLiteral("127.0.0.1"), short(nodeB.port()));
    };
    paneConnects();
    Form64 w(g, services());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nodeB.hasClient(); }, kWaitMs));
    nodeB.send("Welcome to NODEB\r\nPlease enter your call: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeB) == "W1AW\r\n"; }, kWaitMs))
        << Typed(nodeB).toStdString();
    nodeB.send("password: ");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Typed(nodeB) == "W1AW\r\nsecret\r\n"; }, kWaitMs))
        << Typed(nodeB).toStdString();
    EXPECT_TRUE(w.checkedIn());

    w.disconnectTelnet();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeB.hasClient(); }, kWaitMs));
    EXPECT_FALSE(w.checkedIn());
    paneConnects();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return nodeB.connections() == 2 && nodeB.hasClient(); }, kWaitMs));
    nodeB.send("Please enter your call: ");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Typed(nodeB) == "W1AW\r\nsecret\r\nW1AW\r\n"; }, kWaitMs))
        << Typed(nodeB).toStdString();
}

// A spot chunk is red only with the node's echo on in the coloured style
// (the stored style read as a number: "2.0" is style 2); the bell is dropped.
TEST_F(TelnetWindowTest, SpotTextIsRedOnlyWithEchoInTheColouredStyle)
{
    struct Case
    {
        bool echo;
        const char *style;
        QColor colour;
    };
    g.Settings = velorin::testing::ScratchSettings(home);
    for (const Case &c : {Case{true, "2", QColor(255, 0, 0)}, Case{true, "2.0", QColor(255, 0, 0)},
                          Case{true, " 2", QColor(255, 0, 0)}, Case{false, "2", QColor(0, 0, 0)},
                          Case{true, "1", QColor(0, 0, 0)}, Case{true, "0", QColor(0, 0, 0)}}) {
        SCOPED_TRACE(QStringLiteral("echo %1 style %2").arg(c.echo).arg(c.style).toStdString());
        g.Echo1 = c.echo;
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TelnetStyle"),
                         QLatin1String(c.style));
        Form64 w(g, services());
        w.connectTelnetNode(1);
        ASSERT_TRUE(connectedTo(w, nodeA));
        nodeA.send("\aDX de K9ZZ:     14199.0  JA9ABC       CQ             1200Z\r\n");
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane(w).contains("1200Z"); }, kWaitMs));
        const QString text = pane(w);
        EXPECT_FALSE(text.contains(QLatin1Char('\a')));
        QTextCursor at(w.findChild<QTextEdit *>(QStringLiteral("RemoteText"))->document());
        at.setPosition(int(text.indexOf(QLatin1String("JA9ABC"))) + 1);
        EXPECT_EQ(at.charFormat().foreground().color(), c.colour);
        w.disconnectTelnet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !nodeA.hasClient(); }, kWaitMs));
    }
}

// The bar's tips show only while tool tips are on: the Connect button's as
// the tools', and the Show menu's entries then show theirs on the menu.
// A font changed in the program settings reaches both panes; the view the
// operator set in the View menu since the window opened stays as it is.
TEST_F(TelnetWindowTest, AFontChangeKeepsTheViewTheOperatorSet)
{
    g.Settings = velorin::testing::ScratchSettings(home);
    Form64 w(g, services());
    w.show();
    auto *infoPanel = w.findChild<QAction *>(QStringLiteral("mnuInfoPanel"));
    auto *statusBar = w.findChild<QAction *>(QStringLiteral("mnuStatusBar"));
    auto *panel = w.findChild<QWidget *>(QStringLiteral("Picture1"));
    ASSERT_TRUE(infoPanel && statusBar && panel);
    ASSERT_TRUE(infoPanel->isChecked() && statusBar->isChecked());
    infoPanel->trigger();
    ASSERT_FALSE(panel->isVisible());

    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TelnetFontSize"), 13);
    g.Fonts->tell(FontUse::Telnet);
    for (const char *pane : {"RemoteText", "LocalText"}) {
        SCOPED_TRACE(pane);
        EXPECT_EQ(w.findChild<QTextEdit *>(QLatin1String(pane))->font().pointSize(), 13);
    }
    EXPECT_FALSE(infoPanel->isChecked());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(statusBar->isChecked());
}

// The panes' bold and italic are read as Program Settings' font page reads
// them: a "1.0" or "2" stored by hand is on as well.
TEST_F(TelnetWindowTest, ThePaneFontFlagsReadAsTheFontPageShowsThem)
{
    const struct
    {
        const char *stored;
        bool on;
    } cases[] = {{"True", true}, {"true", true},   {"1", true},  {"-1", true},  {"1.0", true},
                 {"2", true},    {"False", false}, {"0", false}, {"abc", false}};
    g.Settings = velorin::testing::ScratchSettings(home);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char *key : {"TelnetFontBold", "TelnetFontItalic"})
            g.Settings->save(QStringLiteral("Settings"), QLatin1String(key),
                             QLatin1String(c.stored));
        Form64 w(g, services());
        const QFont font = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"))->font();
        EXPECT_EQ(font.bold(), c.on);
        EXPECT_EQ(font.italic(), c.on);
    }
}

TEST_F(TelnetWindowTest, TheBarsTipsShowOnlyWithToolTipsOn)
{
    for (const bool tips : {true, false}) {
        SCOPED_TRACE(tips ? "tips on" : "tips off");
        g.DisplayToolTips = tips;
        Form64 w(g, services());
        auto *connectButton = w.findChild<QToolButton *>(QStringLiteral("tbTelnetConnect"));
        auto *show = w.findChild<QMenu *>(QStringLiteral("Show"));
        auto *users = w.findChild<QAction *>(QStringLiteral("tbTelnetSU"));
        ASSERT_TRUE(connectButton && show && users);
        EXPECT_EQ(connectButton->toolTip(),
                  tips ? QStringLiteral("Connect to Packet Cluster") : QString());
        EXPECT_EQ(show->toolTipsVisible(), tips);
        if (tips) {
            EXPECT_EQ(users->toolTip(), QStringLiteral("Show currently connected users"));
        }
        // What the pointer resting on a tool shows: its tip, or nothing at
        // all (not its caption).
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
        ASSERT_TRUE(bar);
        auto *tune = w.findChild<QAction *>(QStringLiteral("tbTelnetTune"));
        ASSERT_TRUE(tune && bar->widgetForAction(tune));
        EXPECT_EQ(velorin::testing::HoverTip(*bar->widgetForAction(tune)),
                  tips ? QStringLiteral("Tune rig to this frequency") : QString());
    }
}

// "=", "+", "-" and "_" typed in the typing pane go to the end of its text,
// wherever the caret stands, and the caret follows them (to character 5000
// at most); the radio's tuning keys do not see them.
TEST_F(TelnetWindowTest, TheEqualsAndMinusKeysTypeAtTheEndOfTheTypingPane)
{
    Form64::Services s = services();
    int splitKeys = 0;
    s.keys.split = [&splitKeys](qint16, qint16) {
        ++splitKeys;
        return qint16(1);
    };
    Form64 w(g, s);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *typing = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    ASSERT_TRUE(typing);
    const QString longText(6000, QLatin1Char('x'));
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text; // what the key types
        QString before;
        int caretBefore;
        QString after;
        int caretAfter;
    };
    const Case cases[] = {
        {Qt::Key_Plus, Qt::ShiftModifier, "+", QStringLiteral("sh/dx"), 0, QStringLiteral("sh/dx+"),
         6},
        {Qt::Key_Equal, Qt::NoModifier, "=", QStringLiteral("sh/dx"), 2, QStringLiteral("sh/dx="),
         6},
        {Qt::Key_Minus, Qt::NoModifier, "-", QStringLiteral("sh/dx"), 3, QStringLiteral("sh/dx-"),
         6},
        {Qt::Key_Underscore, Qt::ShiftModifier, "_", QStringLiteral("sh/dx"), 0,
         QStringLiteral("sh/dx_"), 6},
        {Qt::Key_Minus, Qt::NoModifier, "-", QString(), 0, QStringLiteral("-"), 1},
        {Qt::Key_Equal, Qt::NoModifier, "=", longText, 10, longText + QLatin1Char('='), 5000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString() + " after " +
                     std::to_string(c.before.size()) + " characters");
        typing->setPlainText(c.before);
        QTextCursor at = typing->textCursor();
        at.setPosition(c.caretBefore);
        typing->setTextCursor(at);
        typing->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), typing);
        QTest::sendKeyEvent(QTest::Click, typing, c.key, QString::fromLatin1(c.text), c.modifiers);
        EXPECT_EQ(typing->toPlainText(), c.after);
        EXPECT_EQ(typing->textCursor().position(), c.caretAfter);
    }
    EXPECT_EQ(splitKeys, 0);
}

// The info panel holds its eight labels; the ones no telnet road writes
// stay hidden with their captions.
TEST_F(TelnetWindowTest, TheInfoPanelHoldsItsLabels)
{
    Form64 w(g, services());
    w.show();
    auto *panel = w.findChild<QWidget *>(QStringLiteral("Picture1"));
    ASSERT_TRUE(panel);
    const struct
    {
        const char *name;
        const char *caption;
        bool shown;
    } labels[] = {
        {"onfreq", "On Frequency", false},
        {"PrivateLabel", "Message", false},
        {"WWVLabel", "WWV", false},
        {"Announce", "", true},
        {"Announce1", "", true},
        {"Hold", "Hold", false},
        {"Age", "", true},
        {"Label1", "", true},
    };
    for (const auto &l : labels) {
        SCOPED_TRACE(l.name);
        auto *label = panel->findChild<QLabel *>(QLatin1String(l.name));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), QLatin1String(l.caption));
        EXPECT_EQ(label->isVisibleTo(&w), l.shown);
    }
}
