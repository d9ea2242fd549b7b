#include "dunmereproxy.h"
#include "main/radio/webconnector.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/tests/spotmanagerfixture.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/activationround.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/ptypair.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

constexpr int kWaitMs = 10000;

void Press(QDialog &d, const char *name)
{
    d.findChild<QAbstractButton *>(QLatin1String(name))->click();
}

// The dialog with only the telnet link up, shown and active, and what it sends
// to the telnet node.
struct TelnetOnlyDialog
{
    Dialog16 d{Dialog16::Links{.telnetConnected = true}};
    QStringList sent;

    TelnetOnlyDialog()
    {
        QObject::connect(&d, &Dialog16::telnetSend, [this](const QString &text) { sent << text; });
        d.show();
        QApplication::setActiveWindow(&d);
    }
    bool active() { return QTest::qWaitForWindowActive(&d); }
};

} // namespace

// A context menu opened over the command box and closed again is no entry:
// the command typed so far is not selected, so the next key adds to it.
TEST(ClusterCommandDialog, AContextMenuOverTheCommandKeepsTheCaret)
{
    TelnetOnlyDialog t;
    ASSERT_TRUE(t.active());
    auto *combo = t.d.findChild<QComboBox *>();
    ASSERT_TRUE(combo && combo->lineEdit());
    combo->lineEdit()->clear();
    EXPECT_EQ(velorin::testing::TypedAcrossContextMenu(combo->lineEdit(), QStringLiteral("SH/DX"),
                                                       QStringLiteral(" 20")),
              QStringLiteral("SH/DX 20"));
}

// A node on 127.0.0.1 that sends a few lines and then one line without end,
// megabytes long, through the web server to the spot intake and the open
// window: the window thread answers a ping within 100 ms throughout, the
// telnet pane never holds more than its limit and shows what the intake
// shows.
TEST_F(Form6Test, AnEndlessClusterLineNeitherFreezesTheWindowNorFillsMemory)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::UseScratchHome(home);
    radio::WebConnector webConnector;
    ASSERT_TRUE(webConnector.clsWeb()) << "nimbrel did not start";
    NimbrelProxy &web = *webConnector.clsWeb();
    web.NimbrelOK();
    open(servicesWithIntake());
    spots::SpotIntake &in = intake();
    qint64 arrived = 0;
    QObject::connect(&web, &NimbrelProxy::TelnetData, &in, &spots::SpotIntake::TelnetData);
    QObject::connect(&web, &NimbrelProxy::TelnetDXSpot, &in, &spots::SpotIntake::TelnetDXSpot);
    QObject::connect(&web, &NimbrelProxy::TelnetData, w,
                     [&arrived](const QString &chunk) { arrived += chunk.size(); });
    velorin::testing::TestClusterNode node;
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    auto *pane = w->findChild<QTextEdit *>(QStringLiteral("TelnetText"));
    ASSERT_NE(pane, nullptr);
    // The pane shows the intake's newest text (its line ends as the text
    // control makes them) and never more characters than the intake holds.
    const auto shownAlike = [&] {
        const QString shown = in.paneText(spots::SpotIntake::Pane::Telnet);
        const QString newest = shown.mid(shown.lastIndexOf(u'\n', shown.size() - 3) + 1);
        return pane->document()->characterCount() - 1 <= shown.size() &&
               pane->toPlainText().endsWith(QString(newest).replace(QLatin1String("\r\n"), "\n"));
    };

    // Lines first: the pane follows the intake chunk by chunk.
    QByteArray lines;
    for (int i = 0; lines.size() < 3 * spots::SpotIntake::kPaneLimit; ++i)
        lines += "DX de W3LPL:     14025.0  JA1ABC       CQ TEST " + QByteArray::number(i) +
                 "                1200Z\r\n";
    node.send(lines);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived == lines.size(); }, kWaitMs));
    EXPECT_LE(in.paneText(spots::SpotIntake::Pane::Telnet).size(), spots::SpotIntake::kPaneLimit);
    EXPECT_TRUE(shownAlike());

    // Then one line that never ends, sent as fast as the socket takes it,
    // while a ping measures how late the window thread answers.
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed(), latest = 0;
    QTimer ping;
    ping.setInterval(10);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        latest = qMax(latest, now - last - ping.interval());
        last = now;
    });
    const qint64 total = qint64(2) << 20;
    const QByteArray piece(64 * 1024, 'x');
    qint64 sent = 0;
    qsizetype panePeak = 0;
    QTimer feed;
    feed.setInterval(0);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (sent < total) {
            node.send(piece);
            sent += piece.size();
        }
        panePeak = qMax(panePeak, qsizetype(pane->document()->characterCount() - 1));
    });
    const qint64 before = arrived;
    ping.start();
    feed.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrived - before == total; }, 120000))
        << (arrived - before) << " of " << total;
    feed.stop();
    ping.stop();
    EXPECT_LT(latest, 100) << "the window thread answered " << latest << " ms late";
    EXPECT_LE(panePeak, spots::SpotIntake::kPaneLimit);
    const QString shown = in.paneText(spots::SpotIntake::Pane::Telnet);
    EXPECT_EQ(shown.size(), spots::SpotIntake::kPaneLimit);
    EXPECT_EQ(shown, QString(spots::SpotIntake::kPaneLimit, u'x'));
    EXPECT_EQ(pane->toPlainText(), shown);
    EXPECT_LE(in.partialLine(spots::SpotIntake::Pane::Telnet).size(),
              spots::SpotIntake::kHeldTextLimit);
    // The node's next line shows at the pane's end, and a spot after it is
    // read as a spot.
    node.send("\r\nDX de W3LPL:     14025.0  OH2BH        CQ                       1201Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return in.paneText(spots::SpotIntake::Pane::Telnet).endsWith("1201Z\r\n"); },
        kWaitMs));
    EXPECT_TRUE(shownAlike());
    web.TelnetClose();
}

// The Send dialog from the window's command: the telnet node and a packet
// node on a pty behind a TNC that answers its prompt.
TEST_F(Form6Test, ClusterCommandsReachTheTelnetNodeAndThePtyTnc)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::UseScratchHome(home);
    velorin::testing::PtyPair pty(home.file(QStringLiteral("tnc")),
                                  home.file(QStringLiteral("node")));
    if (!pty.ready())
        GTEST_SKIP() << "socat is not installed";
    QSerialPort packetNode;
    packetNode.setPortName(pty.farDevice());
    ASSERT_TRUE(packetNode.open(QIODevice::ReadWrite));
    QByteArray packetSeen;
    QObject::connect(&packetNode, &QSerialPort::readyRead, [&] {
        packetSeen += packetNode.readAll();
        if (packetSeen.endsWith("*\r")) {
            packetNode.write("cmd:");
            packetNode.flush();
        }
    });

    radio::WebConnector webConnector;
    radio::Connector tncConnector;
    ASSERT_TRUE(webConnector.clsWeb()) << "nimbrel did not start";
    ASSERT_TRUE(tncConnector.clsTNC()) << "dunmere did not start";
    NimbrelProxy &web = *webConnector.clsWeb();
    DunmereProxy &tnc = *tncConnector.clsTNC();
    web.NimbrelOK();
    velorin::testing::TestClusterNode telnetNode;
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(telnetNode.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return telnetNode.hasClient(); }, kWaitMs));

    TestServices s = services();
    s.on.telnetSend = [&web](const QString &text) { web.TelnetSend(text); };
    s.on.sendTextToTnc = [&tnc](const QString &text) { tnc.SendTextToTNC(text); };
    s.on.tncInitialized = [&tnc](std::function<void(bool)> answer) {
        answer(tnc.isTNCInitialized());
    };
    open(s);

    // Only the telnet link: Telnet is chosen, a command typed in small
    // letters goes as it stands.
    g.Cluster->setTelnetConnected(true);
    dialogStep = [](QDialog &d) {
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("Option1"))->isEnabled());
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("Option2"))->isChecked());
        auto *combo = d.findChild<QComboBox *>(QStringLiteral("Combo1"));
        EXPECT_EQ(combo->currentText(), QStringLiteral("SH/DX"));
        combo->setCurrentText(QStringLiteral("sh/dx/5 ja"));
        Press(d, "Command1");
    };
    w->execute(1294);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return telnetNode.received().endsWith("sh/dx/5 ja\r\n"); }, kWaitMs))
        << telnetNode.received().toStdString();

    // The TNC answers its prompt: Packet is preferred; the node gets the
    // line ended by a carriage return.
    ASSERT_EQ(tnc.InitializeTNCPort(pty.rigEnd(), QStringLiteral("9600"), QStringLiteral("N"),
                                    QStringLiteral("8"), QStringLiteral("1"))
                  .value(),
              0);
    tnc.SetTNCType(QStringLiteral("pk-232"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tnc.isTNCInitialized(); }, kWaitMs));
    packetSeen.clear();
    dialogStep = [](QDialog &d) {
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("Option1"))->isChecked());
        d.findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(3); // SH/U
        Press(d, "Command1");
    };
    w->execute(1294);
    EXPECT_TRUE(QTest::qWaitFor([&] { return packetSeen.endsWith("SH/U\r"); }, kWaitMs))
        << packetSeen.toStdString();
    EXPECT_FALSE(packetSeen.contains('\n'));

    // No link at all: nothing to choose, Send stays off; an empty line is
    // never sent.
    g.Cluster->setTelnetConnected(false);
    Dialog16::Links none;
    Dialog16 idle(none);
    EXPECT_FALSE(idle.findChild<QAbstractButton *>(QStringLiteral("Command1"))->isEnabled());
    QStringList sent;
    Dialog16::Links telnetOnly;
    telnetOnly.telnetConnected = true;
    Dialog16 empty(telnetOnly);
    QObject::connect(&empty, &Dialog16::telnetSend, [&sent](const QString &text) { sent << text; });
    empty.combo()->setCurrentText(QString());
    empty.send();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_TRUE(sent.isEmpty());
    // A long command: focus selects its first 20 characters.
    empty.combo()->setCurrentText(QString(25, QLatin1Char('A')));
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(empty.combo(), &in);
    EXPECT_EQ(empty.combo()->lineEdit()->selectedText().size(), 20);

    web.TelnetClose();
}

// Back from another window the command box has the focus again, its text
// (its first 20 characters) ready to be typed over.
TEST(ClusterCommandDialog, EachActivationPutsTheFocusInTheCommandBox)
{
    Dialog16::Links telnetOnly;
    telnetOnly.telnetConnected = true;
    Dialog16 d(telnetOnly);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto *telnet = d.findChild<QRadioButton *>(QStringLiteral("Option2"));
    telnet->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(telnet->hasFocus());
    d.combo()->lineEdit()->deselect();
    ASSERT_TRUE(velorin::testing::LeaveAndComeBack(d));
    EXPECT_TRUE(d.combo()->hasFocus());
    EXPECT_EQ(d.combo()->lineEdit()->selectedText(), QStringLiteral("SH/DX"));

    // Tabbed back into, a long command has its first 20 characters selected.
    const QString command = QStringLiteral("SH/DX/20 ON 20M BY KL7ABC");
    ASSERT_EQ(command.size(), 25);
    d.combo()->setEditText(command);
    telnet->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return telnet->hasFocus(); }, 2000));
    d.combo()->setFocus(Qt::BacktabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.combo()->hasFocus(); }, 2000));
    EXPECT_EQ(d.combo()->lineEdit()->selectedText(), command.left(20));
}

// The packet server's answer may come after the dialog opened: it enables
// "Packet" and, unless the operator picked a destination meanwhile,
// preselects it.
TEST(ClusterCommandDialog, ALateTncAnswerKeepsTheDestinationPicked)
{
    enum class Pick { None, Mouse };
    struct Case
    {
        Pick pick;
        bool telnetChecked;
    };
    for (const Case c : {Case{Pick::None, false}, Case{Pick::Mouse, true}}) {
        TelnetOnlyDialog shown;
        ASSERT_TRUE(shown.active());
        Dialog16 &d = shown.d;
        auto *packet = d.findChild<QRadioButton *>(QStringLiteral("Option1"));
        auto *telnet = d.findChild<QRadioButton *>(QStringLiteral("Option2"));
        ASSERT_TRUE(telnet->isChecked());
        if (c.pick == Pick::Mouse)
            QTest::mouseClick(telnet, Qt::LeftButton, {}, QPoint(4, telnet->height() / 2));
        d.setTncInitialized(true);
        EXPECT_TRUE(packet->isEnabled());
        EXPECT_EQ(telnet->isChecked(), c.telnetChecked) << int(c.pick);
        EXPECT_EQ(packet->isChecked(), !c.telnetChecked) << int(c.pick);
        Press(d, "Command1");
        EXPECT_EQ(shown.sent.size(), c.telnetChecked ? 1 : 0) << int(c.pick);
    }
}

// A command typed and sent with Enter goes as typed, also when it is the
// beginning of a listed one or differs from one only in letter case.
TEST(ClusterCommandDialog, EnterSendsTheCommandAsTyped)
{
    for (const char *typed : {"sh/dx/1", "sh/u"}) {
        TelnetOnlyDialog shown;
        ASSERT_TRUE(shown.active());
        Dialog16 &d = shown.d;
        d.combo()->setFocus();
        d.combo()->lineEdit()->selectAll();
        QTest::keyClicks(d.combo()->lineEdit(), QLatin1String(typed));
        QTest::keyClick(d.combo()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted) << typed;
        EXPECT_EQ(shown.sent, QStringList{QLatin1String(typed)});
    }
}

// Ctrl+X released in the packet pane opens the cluster command dialog once;
// X alone does nothing there.
TEST_F(Form6Test, CtrlXInThePacketPaneOpensTheCommandDialogOnce)
{
    Form6 &f = open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    auto *pane = f.findChild<QTextEdit *>(QStringLiteral("TNCText"));
    ASSERT_TRUE(pane);
    pane->setFocus();
    QApplication::setActiveWindow(&f);
    int shown = 0;
    dialogStep = [&](QDialog &d) {
        if (d.objectName() == QLatin1String("Dialog16"))
            ++shown;
    };
    QTest::keyClick(pane, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown > 0; }, 2000));
    EXPECT_EQ(shown, 1);
    shown = 0;
    QTest::keyClick(pane, Qt::Key_X);
    EXPECT_EQ(shown, 0);
}
