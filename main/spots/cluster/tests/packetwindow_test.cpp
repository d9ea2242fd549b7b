#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QToolBar>
#include <gtest/gtest.h>

#include "dunmereproxy.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/internetstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/internetcluster.h"
#include "main/spots/cluster/packetcluster.h"
#include "main/spots/cluster/packettext.h"
#include "main/spots/cluster/telnetwindow.h"
#include "spotdialogwatch.h"
#include "testsupport/dialogescape.h"
#include "testsupport/heldkey.h"
#include "testsupport/hovertip.h"
#include "testsupport/ptypair.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::cluster;

TEST(PacketText, LinkMessagesInAnyCaseAndOnlyWithACall)
{
    struct Case
    {
        const char *text;
        const char *call;
        bool connected, disconnected;
    };
    const Case cases[] = {
        {"*** CONNECTED to GB7DJK\r\n", "K1ABC", true, false},
        {"*** connected to gb7djk\r\n", "K1ABC", true, false},
        {"connected to GB7DJK", "K1ABC", false, false}, // no "* " before the words
        {"*** DISCONNECTED from GB7DJK", "K1ABC", false, true},
        {"*** Disconnected from GB7DJK", "K1ABC", false, true},
        {"k1abc de GB7DJK 17-Dec-2026 1200Z >\r\n", "K1ABC", true, false},
        // Without a station call a spot line is no connect.
        {"DX de W3LPL:     14025.0  JA1ABC  up 2  1234Z\r\n", "", false, false},
        {"DX de W3LPL:     14025.0  JA1ABC  up 2  1234Z\r\n", "K1ABC", false, false},
    };
    for (const Case &c : cases) {
        const PacketLinkChange got =
            DetectPacketLink(QString::fromLatin1(c.text), QString::fromLatin1(c.call));
        EXPECT_EQ(got.connected, c.connected) << c.text;
        EXPECT_EQ(got.disconnected, c.disconnected) << c.text;
    }
}

TEST(PacketText, WwvReportAndPagesGoOnce)
{
    const auto r = ParseWwvReport(
        QStringLiteral("WWV de W1AW <18>:   SFI=165, A=8, K=2, No Storms -> No Storms\r\n"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->solarFlux, QStringLiteral("165"));
    EXPECT_EQ(r->aIndex, QStringLiteral("8"));
    EXPECT_EQ(r->kIndex, QStringLiteral("2"));
    EXPECT_EQ(r->forecast, QStringLiteral("No Storms -> No Storms"));
    EXPECT_FALSE(ParseWwvReport(QStringLiteral("WWV de W1AW no values")));

    QString pane = QStringLiteral("hello <Page:Call me:Page> bye");
    EXPECT_EQ(TakePage(pane, false), QStringLiteral(":Call me"));
    EXPECT_EQ(pane, QStringLiteral("hello <!Page:Call me:Page!> bye"));
    EXPECT_FALSE(TakePage(pane, false)); // forwarded once
    pane = QStringLiteral("<Page:QRV 20m:Page>");
    EXPECT_EQ(TakePage(pane, true), QStringLiteral("411"));
    EXPECT_EQ(pane, QStringLiteral("<411Page:QRV 20m:Page411>"));
    pane = QStringLiteral(":Page> then <Page:");
    EXPECT_FALSE(TakePage(pane, false));
}

namespace {

// A TNC on a pseudo-terminal behind the real packet-node server: the bytes
// it received gather in `seen`, and it answers the server's wake-up with
// its command prompt.
struct PtyTnc
{
    explicit PtyTnc(const velorin::testing::TempFolder &home)
        : pty(home.file(QStringLiteral("tnc")), home.file(QStringLiteral("node")))
    {}
    // The server has the port open and the TNC at its prompt.
    ::testing::AssertionResult start()
    {
        fake.setPortName(pty.farDevice());
        if (!fake.open(QIODevice::ReadWrite))
            return ::testing::AssertionFailure() << "the TNC end did not open";
        QObject::connect(&fake, &QSerialPort::readyRead, [this] {
            seen += fake.readAll();
            if (seen.endsWith("*\r"))
                fake.write("cmd:");
        });
        if (!connector.clsTNC())
            return ::testing::AssertionFailure() << "dunmere did not start";
        DunmereProxy &tnc = *connector.clsTNC();
        QSignalSpy up(&tnc, &DunmereProxy::IsConnected);
        if (tnc.InitializeTNCPort(pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                  QStringLiteral("8"), QStringLiteral("1"))
                .value() != 0)
            return ::testing::AssertionFailure() << "the server did not open the port";
        tnc.SetTNCType(QStringLiteral("pk-232"));
        if (!QTest::qWaitFor([&] { return up.count() > 0; }, 10000))
            return ::testing::AssertionFailure() << "the TNC never came to its prompt";
        tnc.InitializeMyCall(QStringLiteral("K1ABC"));
        // The call and the mode reach the TNC before a test reads what it got.
        if (!QTest::qWaitFor([&] { return seen.endsWith("mycall K1ABC\rRESTART\rPA\r"); }, 10000))
            return ::testing::AssertionFailure() << "the TNC never got its call: " << seen.data();
        return ::testing::AssertionSuccess();
    }

    velorin::testing::PtyPair pty;
    QSerialPort fake;
    QByteArray seen;
    radio::Connector connector;
};

} // namespace

// The Packet Cluster window over the real packet-node server and a
// pseudo-terminal TNC: connect and disconnect messages in any case, spots
// (a line with only a call after the frequency is none),
// WWV, private notes, commands ending LF CR (the TNC gets CR), Hold, and a
// TNC port that vanishes.
TEST(PacketWindow, ScriptedTncAndNodeOverAPseudoTerminal)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    PtyTnc tncPort(home);
    if (!tncPort.pty.ready())
        GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(tncPort.start());
    QSerialPort &fake = tncPort.fake;
    QByteArray &seen = tncPort.seen;
    velorin::testing::PtyPair &pty = tncPort.pty;
    DunmereProxy &tnc = *tncPort.connector.clsTNC();

    Globals g;
    g.MyCall = QStringLiteral("K1ABC");
    g.PacketNode = QStringLiteral("GB7DJK");
    g.PacketGetDX = QStringLiteral("SH/DX");
    Form3 w(g, {});
    auto *remote = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    auto ticksUntil = [&](const std::function<bool()> &done) {
        return QTest::qWaitFor(
            [&] {
                w.tick();
                return done();
            },
            10000);
    };

    fake.write("*** CONNECTED to GB7DJK\r\n");
    ASSERT_TRUE(ticksUntil([&] { return g.Cluster->packetNodeConnected(); }));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Connected to GB7DJK"));
    EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("tbPacketCommand"))->text(),
              QStringLiteral("CMD"));

    fake.write("DX de W3LPL:     14025.0  JA1ABC       up 5 QRZ                       1234Z\r\n"
               "WWV de W1AW <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n");
    ASSERT_TRUE(ticksUntil([&] {
        return !w.findChild<QLabel *>(QStringLiteral("Announce"))->text().isEmpty() &&
               w.findChild<QTextEdit *>(QStringLiteral("WWVText"))->toPlainText().contains("150");
    }));
    // The report's values: Times New Roman, 10 point.
    for (const char *value : {"Solar Flux Index:", "150", "Forecast:"}) {
        SCOPED_TRACE(value);
        const QTextCursor found =
            w.findChild<QTextEdit *>(QStringLiteral("WWVText"))->document()->find(value);
        ASSERT_FALSE(found.isNull());
        EXPECT_EQ(found.charFormat().fontPointSize(), 10.0);
        EXPECT_TRUE(found.charFormat().fontFamilies().toStringList().contains("Times New Roman"));
        // The values stand indented under the centred title.
        ASSERT_TRUE(found.currentTable());
        EXPECT_GT(found.currentTable()->format().leftMargin(), 0.0);
    }
    // The frequency as the node wrote it, regrouped, whatever the display style.
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Announce"))->text(),
              QStringLiteral("JA1ABC on 14.025.0 "));
    // The note keeps its time word here (the Telnet window leaves it out).
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Announce1"))->text(),
              QStringLiteral("up 5 QRZ 1234Z (tnx W3LPL)"));
    w.tuneToLastSpot();
    EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);
    EXPECT_EQ(g.Rig().lPendingSplit, 1403000);

    // A line whose DX call ends it is no spot here: the panel keeps the spot
    // before it, and Tune (Alt+U in the typing pane) still goes there, in
    // the RTTY the line named.
    const QString shown = w.findChild<QLabel *>(QStringLiteral("Announce"))->text();
    auto *onFrequency = w.findChild<QLabel *>(QStringLiteral("onfreq"));
    QSignalSpy spots(&tnc, &DunmereProxy::DXFromNode);
    fake.write("DX de W1AW:      7010.0  K2RTTY\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return spots.count() > 0; }, 10000));
    w.tick();
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Announce"))->text(), shown);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Announce1"))->text(),
              QStringLiteral("up 5 QRZ 1234Z (tnx W3LPL)"));
    EXPECT_TRUE(onFrequency->isHidden());
    QTest::keyClick(w.findChild<QTextEdit *>(QStringLiteral("LocalText")), Qt::Key_U,
                    Qt::AltModifier);
    EXPECT_FALSE(onFrequency->isHidden());
    EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);
    EXPECT_EQ(g.Rig().lPendingSplit, 1403000);
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("RTTY"));

    fake.write("K1ABC de W1AW: QSY 20m\r\n");
    ASSERT_TRUE(ticksUntil([&] {
        return w.findChild<QTextEdit *>(QStringLiteral("PrivateText"))
            ->toPlainText()
            .contains("QSY 20m");
    }));

    // A command: LF CR from the window, CR alone at the TNC.
    seen.clear();
    w.findChild<QAction *>(QStringLiteral("tbPacketSD"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.endsWith("SH/DX\r"); }, 10000))
        << seen.toStdString();
    EXPECT_FALSE(seen.contains('\n'));

    // Hold keeps text back until it is released.
    w.toggleHold();
    fake.write("held line\r\n");
    QSignalSpy raw(&tnc, &DunmereProxy::RawDataFromNode);
    ASSERT_TRUE(QTest::qWaitFor([&] { return raw.count() > 0; }, 10000));
    w.tick();
    EXPECT_FALSE(remote->toPlainText().contains("held line"));
    w.toggleHold();
    ASSERT_TRUE(ticksUntil([&] { return remote->toPlainText().contains("held line"); }));

    // A disconnect not in capitals ends the link at once.
    fake.write("*** Disconnected from GB7DJK\r\n");
    ASSERT_TRUE(ticksUntil([&] { return !g.Cluster->packetNodeConnected(); }));
    EXPECT_EQ(w.findChild<QAction *>(QStringLiteral("tbPacketCommand"))->text(),
              QStringLiteral("CONV"));

    // The TNC port vanishes: nothing breaks.
    fake.close();
    pty.stop();
    w.tick();
    w.findChild<QAction *>(QStringLiteral("tbPacketSD"))->trigger();
    w.tick();
}

// A node line ending CR LF whose LF comes with the next chunk shows as one
// line ending, as it does in the Telnet window.
TEST(PacketWindow, ACrLfSplitOverTwoChunksMakesNoEmptyLine)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    PtyTnc tncPort(home);
    if (!tncPort.pty.ready())
        GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(tncPort.start());
    Globals g;
    g.MyCall = QStringLiteral("K1ABC");
    Form3 w(g, {});
    auto *remote = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    auto ticksUntil = [&](const char *shown) {
        return QTest::qWaitFor(
            [&] {
                w.tick();
                return remote->toPlainText().contains(QLatin1String(shown));
            },
            10000);
    };
    tncPort.fake.write("first line\r");
    ASSERT_TRUE(ticksUntil("first line"));
    tncPort.fake.write("\nsecond line\r\n");
    ASSERT_TRUE(ticksUntil("second line"));
    EXPECT_TRUE(remote->toPlainText().contains(QLatin1String("first line\nsecond line")))
        << remote->toPlainText().toStdString();
}

// A line typed into the typing pane goes to the node with the main Enter
// key and the keypad's alike, LF CR from the window, CR at the TNC; Enter in
// an empty pane sends a bare CR, and in a pane of several lines the one the
// caret stands on.
TEST(PacketWindow, TypedLinesGoToTheNodeWithEitherEnterKey)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    PtyTnc tnc(home);
    if (!tnc.pty.ready())
        GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(tnc.start());
    Globals g;
    Form3 w(g, {});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    ASSERT_TRUE(local);
    struct Case
    {
        const char *typed;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *atTnc;
    };
    const Case cases[] = {
        {"", Qt::Key_Return, Qt::NoModifier, "\r"},
        {"sh/dx 10", Qt::Key_Return, Qt::NoModifier, "sh/dx 10\r"},
        {"sh/u", Qt::Key_Enter, Qt::KeypadModifier, "sh/u\r"},
        {"", Qt::Key_Enter, Qt::KeypadModifier, "\r"},
        // Shift still held from a capital letter.
        {"SH/WWV", Qt::Key_Return, Qt::ShiftModifier, "SH/WWV\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        SCOPED_TRACE(c.key == Qt::Key_Enter ? "keypad Enter" : "Enter");
        local->clear();
        local->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), local);
        QTest::keyClicks(local, QString::fromLatin1(c.typed));
        tnc.seen.clear();
        QTest::keyClick(local, c.key, c.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return tnc.seen == c.atTnc; }, 10000))
            << tnc.seen.toStdString();
    }

    // Enter sends the line the caret stands on, up to the caret, and nothing
    // when the caret is at the very start; the star goes out at once. A
    // command sent afterwards marks where Enter's output ends.
    struct CaretCase
    {
        const char *text;
        int caret; // -1: the end
        Qt::Key key;
        const char *atTnc;
        const char *paneAfter;
    };
    const CaretCase caretCases[] = {
        {"sh/dx 10\nsh/u", -1, Qt::Key_Return, "sh/u\r", "sh/dx 10\nsh/u\n"},
        {"sh/dx 10\nsh/u", 5, Qt::Key_Return, "sh/dx\r", "sh/dx\n 10\nsh/u"},
        {"sh/dx 10\nsh/u", 9, Qt::Key_Return, "\r", "sh/dx 10\n\nsh/u"},
        {"sh/dx", 0, Qt::Key_Return, "", "\nsh/dx"},
        {"sh/dx", -1, Qt::Key_Asterisk, "*\r", "sh/dx*"},
    };
    for (const CaretCase &c : caretCases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.caret);
        local->setPlainText(QString::fromLatin1(c.text));
        QTextCursor at = local->textCursor();
        at.setPosition(c.caret < 0 ? int(qstrlen(c.text)) : c.caret);
        local->setTextCursor(at);
        local->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), local);
        tnc.seen.clear();
        if (c.key == Qt::Key_Asterisk)
            QTest::keyClicks(local, QStringLiteral("*"));
        else
            QTest::keyClick(local, c.key);
        w.sendCommand(QStringLiteral("MARK"));
        const QByteArray expected = QByteArray(c.atTnc) + "MARK\r";
        EXPECT_TRUE(QTest::qWaitFor([&] { return tnc.seen == expected; }, 10000))
            << tnc.seen.toStdString();
        EXPECT_EQ(local->toPlainText(), QString::fromLatin1(c.paneAfter));
    }
}

// In the Packet Cluster and the Telnet window, a character typed in the
// received pane starts the typing pane afresh and takes the focus there;
// keys that type nothing (Page Down, Ctrl+C to copy) leave the typed line
// alone. Only an unmodified key or a typed character moves the focus, with
// the caret at character 100 or the end; a key the radio's tuning keys
// used (Right) moves it too.
TEST(ClusterPanes, TypingInTheReceivedPaneMovesToTheTypingPane)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    const QString longLine = QString(150, QLatin1Char('x'));
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text; // what the key types
        QString before, after;
        int caret; // -1: the focus stays in the received pane
    };
    const Case cases[] = {
        {Qt::Key_H, Qt::NoModifier, QStringLiteral("h"), QStringLiteral("sh/dx"),
         QStringLiteral("h"), 1},
        {Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S"), QStringLiteral("sh/dx"),
         QStringLiteral("S"), 1},
        {Qt::Key_5, Qt::NoModifier, QStringLiteral("5"), QStringLiteral("sh/dx"),
         QStringLiteral("5"), 1},
        {Qt::Key_PageDown, Qt::NoModifier, QString(), QStringLiteral("sh/dx"),
         QStringLiteral("sh/dx"), 5},
        {Qt::Key_Down, Qt::NoModifier, QString(), longLine, longLine, 100},
        {Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"), QStringLiteral("sh/dx"),
         QStringLiteral("sh/dx"), -1},
        {Qt::Key_Right, Qt::NoModifier, QString(), QStringLiteral("sh/dx"), QStringLiteral("sh/dx"),
         5},
        {Qt::Key_Right, Qt::ControlModifier, QString(), QStringLiteral("sh/dx"),
         QStringLiteral("sh/dx"), -1},
    };
    int used = 0;
    radio::KeyHandlers keys;
    keys.split = [&used](qint16 key, qint16) {
        if (key != radio::VK::Right)
            return qint16(1);
        ++used;
        return qint16(0);
    };
    const auto check = [&cases](QWidget &w) {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
        auto *remote = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
        ASSERT_TRUE(local && remote);
        for (const Case &c : cases) {
            SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
            local->setPlainText(c.before);
            remote->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), remote);
            QTest::sendKeyEvent(QTest::Click, remote, c.key, c.text, c.modifiers);
            EXPECT_EQ(local->toPlainText(), c.after);
            EXPECT_EQ(QApplication::focusWidget(), c.caret < 0 ? remote : local);
            if (c.caret >= 0)
                EXPECT_EQ(local->textCursor().position(), c.caret);
        }
    };
    Globals g;
    {
        SCOPED_TRACE("Packet Cluster");
        Form3::Services s;
        s.keys = keys;
        Form3 w(g, std::move(s));
        check(w);
    }
    {
        SCOPED_TRACE("Telnet");
        Form64::Services s;
        s.keys = keys;
        Form64 w(g, std::move(s));
        check(w);
    }
    EXPECT_EQ(used, 4) << "Right reached the tuning keys";
}

// The Test tool passes the first "++" of the received pane and leaves the
// caret at character 2000, or at the end of a shorter text.
TEST(PacketWindow, TheTestToolPutsTheCaretAtCharacter2000)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    Form3 w(g, {});
    w.show();
    auto *remote = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
    QWidget *test = bar->widgetForAction(w.findChild<QAction *>(QStringLiteral("tbPacketTest")));
    ASSERT_TRUE(test);
    const struct
    {
        QString text;
        int caret;
    } cases[] = {{QStringLiteral("DX de ++ ") + QString(3000, QLatin1Char('x')), 2000},
                 {QStringLiteral("no marks ++ here"), 16},
                 {QString(2500, QLatin1Char('y')), 2000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        remote->setPlainText(c.text);
        QTest::mouseClick(test, Qt::LeftButton);
        EXPECT_EQ(remote->textCursor().position(), c.caret);
        EXPECT_FALSE(remote->textCursor().hasSelection());
    }
}

// The window's Alt keys act when they are let go: a key held down with its
// repeats sends its command to the node once, and Hold toggles once.
TEST(PacketWindow, AHeldAltKeyActsOnceWhenItIsLetGo)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    PtyTnc tnc(home);
    if (!tnc.pty.ready())
        GTEST_SKIP() << "socat is not installed";
    ASSERT_TRUE(tnc.start());
    Globals g;
    g.PacketGetDX = QStringLiteral("SH/DX");
    Form3 w(g, {});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    local->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), local);

    velorin::testing::HoldKey(local, Qt::Key_O, Qt::AltModifier, 3);
    EXPECT_TRUE(g.SpotList->hold());
    EXPECT_TRUE(w.findChild<QAction *>(QStringLiteral("tbPacketHold"))->isChecked());

    tnc.seen.clear();
    QTest::simulateEvent(local, true, Qt::Key_X, Qt::AltModifier, QString(), false);
    for (int i = 0; i < 3; ++i) {
        QTest::simulateEvent(local, false, Qt::Key_X, Qt::AltModifier, QString(), true);
        QTest::simulateEvent(local, true, Qt::Key_X, Qt::AltModifier, QString(), true);
    }
    // A bare carriage return from the empty typing pane marks what went before.
    QTest::keyClick(local, Qt::Key_Return);
    QTest::simulateEvent(local, false, Qt::Key_X, Qt::AltModifier, QString(), false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tnc.seen == "\rSH/DX\r"; }, 10000))
        << tnc.seen.toStdString();
}

// The node's connect and disconnect messages set the main window's packet
// pane: its online picture, with "TNC Online" on a connect.
TEST(PacketWindow, LinkMessagesSetThePacketPane)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.MyCall = QStringLiteral("K1ABC");
    QList<std::pair<int, QString>> pane;
    Form3::Services services;
    Form3 w(g, std::move(services));
    QObject::connect(&w, &Form3::packetPane, [&pane](int picture, const QString &text) {
        pane.append({picture, text});
    });
    // A bell inside the node's words still counts: the bells are dropped first.
    for (const QString &bell : {QString(), QStringLiteral("\a")}) {
        SCOPED_TRACE(bell.isEmpty() ? "no bell" : "bell");
        pane.clear();
        w.rawData(QStringLiteral("*** CONN") + bell + QStringLiteral("ECTED to GB7DJK\r\n"));
        w.tick();
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("Connected to ") + g.PacketNode);
        w.rawData(QStringLiteral("*** Dis") + bell + QStringLiteral("connected from GB7DJK\r\n"));
        w.tick();
        EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                  QStringLiteral("Monitoring"));
        ASSERT_EQ(pane.size(), 2);
        EXPECT_EQ(pane[0], (std::pair<int, QString>{404, QStringLiteral("TNC Online")}));
        EXPECT_EQ(pane[1].first, 404);
        EXPECT_TRUE(pane[1].second.isNull()) << "a disconnect leaves the text";
    }
}

// The report's time line: the system's long time without its zone, then
// its short date, as every other date and time the program writes.
TEST(PacketWindow, TheWwvReportIsDatedInTheSystemsFormats)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    const QLocale before;
    struct Case
    {
        QLocale locale;
        const char *timeLine;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates),
         R"(^\d{1,2}:\d\d:\d\d\W{1,2}[AP]M on \d{1,2}/\d{1,2}/\d\d$)"},
        {QLocale(QLocale::German, QLocale::Germany), R"(^\d\d:\d\d:\d\d on \d\d\.\d\d\.\d\d$)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        Globals g;
        Form3 w(g, {});
        w.wwvReport(QStringLiteral("WWV de W1AW <18>:   SFI=165, A=8, K=2, No Storms\r\n"));
        w.tick();
        const QTextDocument *report =
            w.findChild<QTextEdit *>(QStringLiteral("WWVText"))->document();
        EXPECT_EQ(report->findBlockByNumber(0).text(), QStringLiteral("WWV Propagation Report"));
        const QString timeLine = report->findBlockByNumber(1).text();
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.timeLine)).match(timeLine).hasMatch())
            << timeLine.toStdString();
    }
    QLocale::setDefault(before);
}

// The TNC's own answers make and end the link outside the window: its link
// tools follow at once, without waiting for its tick.
TEST(PacketWindow, LinkToolsFollowTheLinkSetElsewhere)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    Form3 w(g, {});
    auto *disconnect = w.findChild<QAction *>(QStringLiteral("tbPacketDisconnect"));
    auto *command = w.findChild<QAction *>(QStringLiteral("tbPacketCommand"));
    ASSERT_TRUE(disconnect && command);
    struct Case
    {
        bool connected;
        const char *commandText;
    };
    const Case cases[] = {{true, "CMD"}, {true, "CMD"}, {false, "CONV"}, {true, "CMD"}};
    for (const Case &c : cases) {
        g.Cluster->setPacketNodeConnected(c.connected);
        EXPECT_EQ(disconnect->isEnabled(), c.connected);
        EXPECT_EQ(command->text(), QString::fromLatin1(c.commandText));
    }
}

// The Command tool's tip names what its caption does, and like every tool's
// tip only while tool tips are shown.
TEST(PacketWindow, TheCommandToolsTipFollowsItsCaptionOnlyWithTips)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    for (const bool tips : {true, false}) {
        SCOPED_TRACE(tips ? "tips on" : "tips off");
        Globals g;
        g.DisplayToolTips = tips;
        Form3 w(g, {});
        auto *command = w.findChild<QAction *>(QStringLiteral("tbPacketCommand"));
        auto *announce = w.findChild<QAction *>(QStringLiteral("tbPacketAnnounce"));
        ASSERT_TRUE(command && announce);
        // Without a tip of its own an action answers its caption, but the
        // bar shows no tip at all while tool tips are off.
        EXPECT_EQ(announce->toolTip(),
                  tips ? QStringLiteral("Send spot announcement") : QStringLiteral("Announce"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        auto *bar = w.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
        ASSERT_TRUE(bar && bar->widgetForAction(announce));
        EXPECT_EQ(velorin::testing::HoverTip(*bar->widgetForAction(announce)),
                  tips ? QStringLiteral("Send spot announcement") : QString());
        for (const bool connected : {false, true, false}) {
            if (connected || command->text() == QLatin1String("CMD"))
                g.Cluster->setPacketNodeConnected(connected);
            const QString expected = !tips ? command->text()
                                     : command->text() == QLatin1String("CONV")
                                         ? QStringLiteral("Go to Converse Mode")
                                         : QStringLiteral("Go to Command Mode");
            EXPECT_EQ(command->toolTip(), expected) << command->text().toStdString();
        }
    }
}

// The spot's two labels are in Arial, the age beside them in the window's
// own font.
TEST(PacketWindow, TheSpotLabelsAreInArial)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    Form3 w(g, {});
    for (const char *name : {"Announce", "Announce1"}) {
        SCOPED_TRACE(name);
        auto *label = w.findChild<QLabel *>(QLatin1String(name));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->font().family(), QStringLiteral("Arial"));
    }
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Age"))->font().family(), w.font().family());
}

// A personal message's label blinks with the tick until its tab has been
// seen; from then on it stays shown until the pane is cleared.
TEST(PacketWindow, AWaitingMessageBlinksUntilItsTabIsSeen)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    Form3 w(g, Form3::Services{});
    w.show();
    auto *label = w.findChild<QLabel *>(QStringLiteral("PrivateLabel"));
    auto *tabs = w.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
    ASSERT_TRUE(label && tabs);
    w.privateNote(QStringLiteral("Msg from K1ABC: hello\r\n"));
    w.tick();
    QList<bool> shown;
    for (int i = 0; i < 4; ++i) {
        w.tick();
        shown << label->isVisible();
    }
    EXPECT_EQ(shown, (QList<bool>{false, true, false, true})) << "it blinks";
    tabs->setCurrentIndex(2);
    w.tick();
    EXPECT_TRUE(label->isVisible());
    tabs->setCurrentIndex(0);
    for (int i = 0; i < 3; ++i) {
        w.tick();
        EXPECT_TRUE(label->isVisible()) << "seen: it no longer blinks";
    }
    tabs->setCurrentIndex(2);
    w.findChild<QAction *>(QStringLiteral("tbPacketCR"))->trigger();
    w.tick();
    EXPECT_FALSE(label->isVisible());
}

// The keys a terminal does not use go to the radio control's shared keys:
// the Packet Cluster to the split, then the function keys, and key-ups whose
// key-down was not used to the global keys; the Telnet window to the split
// keys and every key-up to the global keys; the Internet Cluster to the
// function keys alone. "=" and "-" in a typing pane stay text.
// Announce in the Packet Cluster window sends through the packet node alone
// and in the Internet Cluster window through the web cluster alone: the Send
// DX Spot dialog names that one destination and leaves out the station
// service's long comment, and the destinations chosen for other windows stay.
TEST(ClusterAnnounce, EachClusterWindowNamesItsOwnDestinationInTheDialog)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.SpotDestination = spots::ToLocalList | spots::ToStationService;
    QStringList seen;
    Form3::Services packetServices;
    packetServices.sendSpot = velorin::cluster::testing::SpotDialogWatch(g, seen);
    Form3 packet(g, std::move(packetServices));
    Form5::Services webServices;
    webServices.sendSpot = velorin::cluster::testing::SpotDialogWatch(g, seen);
    InternetState internet;
    Form5 web(g, internet, std::move(webServices));
    // The packet window's Announce waits for the link to the node.
    g.Cluster->setPacketNodeConnected(true);
    const auto keyInPane = [](QWidget &window, const char *pane) {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        auto *box = window.findChild<QTextEdit *>(QLatin1String(pane));
        box->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), box);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    };
    const struct
    {
        const char *name;
        std::function<void()> go;
        const char *destination;
    } roads[] = {
        {"the Packet Cluster's Announce tool",
         [&] { packet.findChild<QAction *>(QStringLiteral("tbPacketAnnounce"))->trigger(); },
         "Packet"},
        {"the Internet Cluster's Announce tool",
         [&] { web.findChild<QAction *>(QStringLiteral("tbWebAnnounce"))->trigger(); }, "Web"},
        {"Alt+N in the Internet Cluster's spot pane", [&] { keyInPane(web, "RemoteText"); }, "Web"},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.name);
        seen.clear();
        r.go();
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Spot will be sent to ") +
                                         QLatin1String(r.destination),
                                     QStringLiteral("no long comment")}));
        EXPECT_EQ(g.SpotDestination, spots::ToLocalList | spots::ToStationService);
    }
}

TEST(ClusterKeys, UnusedKeysGoToTheRadioControl)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    // The servers stay up for the three windows, which share them.
    radio::WebConnector web;
    ASSERT_TRUE(web.clsWeb()) << "nimbrel did not start";
    radio::Connector tnc;
    ASSERT_TRUE(tnc.clsTNC()) << "dunmere did not start";
    QStringList calls;
    const auto keys = [&calls](bool functionUsesKey) {
        radio::KeyHandlers k;
        k.split = [&calls](qint16 key, qint16) {
            calls << QStringLiteral("split %1").arg(key);
            return qint16(1);
        };
        k.function = [&calls, functionUsesKey](qint16 &key, qint16) {
            calls << QStringLiteral("function %1").arg(key);
            return qint16(functionUsesKey ? 0 : 1);
        };
        k.global = [&calls](qint16 &key, qint16) {
            calls << QStringLiteral("global %1").arg(key);
            return qint16(1);
        };
        return k;
    };
    const auto typeInto = [&calls](QWidget &window, const char *pane, Qt::Key key) {
        auto *box = window.findChild<QTextEdit *>(QLatin1String(pane));
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        calls.clear();
        QTest::keyClick(box, key);
        return box->toPlainText();
    };
    Globals g;
    {
        Form3::Services s;
        s.keys = keys(true);
        Form3 w(g, std::move(s));
        typeInto(w, "LocalText", Qt::Key_F5);
        EXPECT_EQ(calls, (QStringList{"split 116", "function 116"})) << "used: no key-up";
        EXPECT_EQ(typeInto(w, "LocalText", Qt::Key_Minus), QStringLiteral("-"));
        EXPECT_EQ(calls, (QStringList{"global 189"}));
    }
    {
        Form64::Services s;
        s.keys = keys(true);
        Form64 w(g, std::move(s));
        typeInto(w, "RemoteText", Qt::Key_F5);
        EXPECT_EQ(calls, (QStringList{"split 116", "global 116"}));
        EXPECT_EQ(typeInto(w, "LocalText", Qt::Key_Equal), QStringLiteral("="));
        EXPECT_EQ(calls, (QStringList{"global 187"}));
    }
    {
        Form5::Services s;
        s.keys = keys(false);
        InternetState internet;
        Form5 w(g, internet, std::move(s));
        typeInto(w, "RemoteText", Qt::Key_F5);
        EXPECT_EQ(calls, (QStringList{"function 116"}));
    }
}

namespace {

// Services whose program-wide keys note each key let go in `released`.
Form3::Services ServicesHearingReleases(QList<qint16> &released)
{
    Form3::Services s;
    s.keys.global = [&released](qint16 &key, qint16) {
        released << key;
        return qint16(1);
    };
    return s;
}

} // namespace

// Esc closing the Find dialog that Ctrl+F opened in the Packet Cluster
// window comes up in the dialog: the radio control's keys get no Esc.
TEST(ClusterKeys, EscClosingTheFindDialogIsNoEscOfThePacketWindow)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    QList<qint16> released;
    Form3 w(g, ServicesHearingReleases(released));
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    local->setFocus();
    EXPECT_TRUE(velorin::testing::EscClosesTheDialogAKeyOpens(
        w, *local, Qt::Key_F, Qt::ControlModifier, QStringLiteral("Dialog10")));
    EXPECT_FALSE(released.contains(radio::VK::Escape)) << released.size();
}

// Esc closing the "TNC connection not found." box that the window's
// activation shows comes up in the window: the program-wide keys, which
// take Esc as the end of the CW being sent, never hear it; the window's own
// Esc still reaches them.
TEST(ClusterKeys, EscClosingTheNoTncBoxIsNoEscOfThePacketWindow)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.TNCPort.choose(QStringLiteral("none"));
    QList<qint16> released;
    Form3 w(g, ServicesHearingReleases(released));
    auto *local = w.findChild<QTextEdit *>(QStringLiteral("LocalText"));
    w.show();
    QApplication::setActiveWindow(&w);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            box = w.findChild<QMessageBox *>();
            return box && box->isVisible();
        },
        10000));
    // As the window manager gives a new box the keys: the activation asked
    // for the window above may come after the box showed.
    QApplication::setActiveWindow(box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(box->isVisible());
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    local->setFocus();
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(released.contains(radio::VK::Escape)) << released.size();
    QTest::keyClick(local, Qt::Key_Escape);
    EXPECT_TRUE(released.contains(radio::VK::Escape)) << released.size();
}

// The typing panes keep the height of their forms, whatever font the
// settings give them: 1000 twips in the Packet Cluster, 500 in the Telnet
// window.
TEST(ClusterPanes, TheTypingPanesKeepTheirFormsHeight)
{
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.Settings = velorin::testing::ScratchSettings(home);
    for (const char *key : {"PacketFontSize", "TelnetFontSize"})
        StoreSetting(*g.Settings, QLatin1String(key), 20);
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Form3 packet(g, {});
    Form64 telnet(g, {});
    const struct
    {
        QWidget *window;
        int twips;
    } cases[] = {{&packet, 1000}, {&telnet, 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        c.window->resize(600, 400);
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window));
        auto *local = c.window->findChild<QTextEdit *>(QStringLiteral("LocalText"));
        ASSERT_TRUE(local);
        EXPECT_EQ(local->height(), TwipsToPixels(c.twips));
        EXPECT_EQ(local->font().pointSize(), 20);
    }
}

// A stored pane font size is a whole number of points ("12.0" too); one that
// is no number, or beyond the 16-bit range, leaves the panes at 8 points.
TEST(ClusterPanes, TheStoredFontSizeIsReadAsAWholeNumber)
{
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.Settings = velorin::testing::ScratchSettings(home);
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    const std::pair<const char *, int> cases[] = {
        {"12.0", 12}, {" 14 ", 14}, {"70000", 8}, {"abc", 8}, {"0", 1}};
    for (const auto &[stored, points] : cases) {
        SCOPED_TRACE(stored);
        for (const char *key : {"PacketFontSize", "TelnetFontSize"})
            StoreSetting(*g.Settings, QLatin1String(key), QLatin1String(stored));
        Form3 packet(g, {});
        Form64 telnet(g, {});
        for (QWidget *window : {static_cast<QWidget *>(&packet), static_cast<QWidget *>(&telnet)}) {
            auto *local = window->findChild<QTextEdit *>(QStringLiteral("LocalText"));
            ASSERT_TRUE(local);
            EXPECT_EQ(local->font().pointSize(), points) << window->objectName().toStdString();
        }
    }
}

// A tool with no tip of its own shows none, not its caption, even while
// tool tips are shown and after its state changes; the others keep theirs.
TEST(ClusterBars, AToolWithoutATipShowsNone)
{
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.DisplayToolTips = true;
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    Form3 packet(g, {});
    const struct
    {
        const char *tool;
        const char *tip;
    } cases[] = {
        {"tbPacketSWWV", ""},
        {"tbPacketTest", ""},
        {"tbPacketSU", "Show currently connected users"},
    };
    packet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&packet));
    // The link tools' state changes on the way.
    for (const bool connected : {false, true}) {
        g.Cluster->setPacketNodeConnected(connected);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.tool);
            auto *bar = packet.findChild<QToolBar *>(QStringLiteral("ActiveBar1"));
            auto *tool = packet.findChild<QAction *>(QLatin1String(c.tool));
            ASSERT_TRUE(bar && tool && bar->widgetForAction(tool));
            EXPECT_EQ(velorin::testing::HoverTip(*bar->widgetForAction(tool)),
                      QLatin1String(c.tip));
        }
    }
}
