#include "dunmereproxy.h"
#include "main/radio/webconnector.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/tests/spotmanagerfixture.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/ptypair.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDBusConnection>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QTest>

namespace {

constexpr int kWaitMs = 10000;

void Press(QDialog &d, const char *name)
{
    d.findChild<QAbstractButton *>(QLatin1String(name))->click();
}

} // namespace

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

    Form6::Services s = services();
    s.telnetSend = [&web](const QString &text) { web.TelnetSend(text); };
    s.sendTextToTnc = [&tnc](const QString &text) { tnc.SendTextToTNC(text); };
    s.tncInitialized = [&tnc](std::function<void(bool)> answer) { answer(tnc.isTNCInitialized()); };
    open(s);

    // Only the telnet link: Telnet is chosen, a command typed in small
    // letters goes as it stands.
    g.TelnetConnected = true;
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
    g.TelnetConnected = false;
    Dialog16::Links none;
    Dialog16 idle(none);
    EXPECT_FALSE(idle.findChild<QAbstractButton *>(QStringLiteral("Command1"))->isEnabled());
    QStringList sent;
    Dialog16::Links telnetOnly;
    telnetOnly.telnetConnected = true;
    telnetOnly.telnetSend = [&sent](const QString &text) { sent << text; };
    Dialog16 empty(telnetOnly);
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
