#include "main/app/clusterwiring.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/packetcluster.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QDBusConnection>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A scratch home and the program's state with its settings file there.
struct ScratchStation
{
    ScratchStation()
    {
        velorin::testing::UseScratchHome(home);
        g.Settings = velorin::testing::ScratchSettings(home);
    }
    velorin::testing::TempFolder home;
    Globals g;
};

} // namespace

// The View command opens the Telnet window through the openers; its first
// activation connects to the current node and checks in; the main window's
// telnet hooks reach the same link.
TEST(ClusterWiring, TheViewCommandOpensTheTelnetWindowWhichConnectsAndChecksIn)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.Settings = std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    velorin::testing::TestClusterNode node("Please enter your call: ");
    g.MyCall = QStringLiteral("W1AW");
    g.TelnetURL = QStringLiteral("127.0.0.1|%1@LOOP^{{Please enter your call:#").arg(node.port());
    g.TelnetNode.choose(1);
    g.TelnetAutoStart = true;

    MDIForm1 window(g);
    auto *s = new StationServices(&window, window.alertQueues());
    s->cctWeb = std::make_unique<radio::WebConnector>();
    ASSERT_TRUE(s->cctWeb->clsWeb()) << "nimbrel did not start";
    s->cctWeb->clsWeb()->NimbrelOK();
    WireClusterWindows(window, *s, g);
    ASSERT_TRUE(s->sendSpotDialog);
    window.show();
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenTelnet")));
    ASSERT_TRUE(window.opener().loadedForm(QStringLiteral("Form64")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return node.received() == "W1AW\r\n"; }, 10000))
        << node.received().toStdString();
    EXPECT_TRUE(g.Cluster->telnetConnected());
    // The frame names the node the window is on.
    EXPECT_EQ(window.opener().loadedForm(QStringLiteral("Form64"))->windowTitle(),
              QStringLiteral("Telnet (LOOP)"));
    window.hooks.cluster->telnetSend(QStringLiteral("sh/u"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return node.received() == "W1AW\r\nsh/u\r\n"; }, 10000));
    // A port out of range never reaches the server.
    window.hooks.cluster->telnetConnect(QStringLiteral("127.0.0.1"), 70000);
    // The other two terminals come up through their View commands as well.
    for (const auto &[command, form] : {std::pair{1098, "Form3"}, {1100, "Form5"}}) {
        EXPECT_TRUE(window.commands().execute(command)) << command;
        EXPECT_TRUE(window.opener().loadedForm(QString::fromLatin1(form))) << form;
    }
    window.opener().closeAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !node.hasClient(); }, 10000));
    EXPECT_FALSE(g.Cluster->telnetConnected());
}

// The Telnet window opens showing the link as the main window's telnet pane
// last saw it, not as a flag left from before: a link made or lost while no
// Telnet window was open.
TEST(ClusterWiring, TheTelnetWindowOpensWithTheLinkTheTelnetPaneShows)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ScratchStation station;
    Globals &g = station.g;
    g.TelnetURL = QStringLiteral("127.0.0.1|23@LOOP^");
    g.TelnetNode.choose(1);
    g.TelnetAutoStart = false;
    MDIForm1 window(g);
    auto *s = new StationServices(&window, window.alertQueues());
    WireClusterWindows(window, *s, g);
    window.show();
    MainStatusBar &bar = window.statusPanes();
    bar.CreateStatusPanes();

    struct Case
    {
        const char *pane;
        bool flag; // TelnetConnected as the last window left it
        bool up;
        const char *caption;
    };
    const Case cases[] = {
        {"Telnet On", false, true, "Telnet (LOOP)"},
        {"Telnet Waiting...", true, false, "Telnet (no connection)"},
        {"Telnet Closed", false, false, "Telnet (no connection)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pane);
        bar.setPaneText(MainStatusBar::Telnet, QString::fromLatin1(c.pane));
        g.Cluster->setTelnetConnected(c.flag);
        ASSERT_TRUE(window.opener().open(QStringLiteral("OpenTelnet")));
        QWidget *telnet = window.opener().loadedForm(QStringLiteral("Form64"));
        ASSERT_TRUE(telnet);
        EXPECT_EQ(telnet->findChild<QWidget *>(QStringLiteral("tbTelnetConnect"))->isEnabled(),
                  !c.up);
        EXPECT_EQ(telnet->findChild<QAction *>(QStringLiteral("tbTelnetDisconnect"))->isEnabled(),
                  c.up);
        EXPECT_EQ(telnet->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_FALSE(g.Cluster->telnetConnected());
        window.opener().closeAll();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !window.opener().loadedForm(QStringLiteral("Form64")); }, 5000));
    }
}

// Without a stored place the terminals open a tenth of the main window in
// from its corner at their own default sizes; the Packet Cluster follows
// every activation: the terminal flag, and one "TNC connection not found."
// at a time while no TNC port is set up.
TEST(ClusterWiring, TheTerminalsOpenAtTheirDefaultPlaceAndFollowTheirActivation)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ScratchStation station;
    Globals &g = station.g;
    g.TNCPort.release();
    MDIForm1 window(g);
    auto *s = new StationServices(&window, window.alertQueues());
    s->cctWeb = std::make_unique<radio::WebConnector>();
    ASSERT_TRUE(s->cctWeb->clsWeb()) << "nimbrel did not start";
    WireClusterWindows(window, *s, g);
    window.resize(1400, 1000);
    window.show();
    g.MainWindowWidth = 15000;
    g.MainWindowHeight = 12000;
    // A stored place of 0 stands for the default place, in each terminal.
    for (const char *key : {"PacketTop", "PacketLeft", "TelnetTop", "TelnetLeft"})
        g.Settings->save(QStringLiteral("Settings"), QLatin1String(key), 0);
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenPacketCluster")));
    QWidget *packet = window.opener().loadedForm(QStringLiteral("Form3"));
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->geometry().topLeft(), QPoint(1500 / 15, 1200 / 15));
    EXPECT_EQ(packet->size(), QSize(9000 / 15, 5000 / 15));
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenTelnet")));
    QWidget *telnet = window.opener().loadedForm(QStringLiteral("Form64"));
    ASSERT_TRUE(telnet);
    EXPECT_EQ(telnet->geometry().topLeft(), QPoint(1500 / 15, 1200 / 15));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("WebTop"), 0);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("WebLeft"), 0);
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenInternetCluster")));
    QWidget *web = window.opener().loadedForm(QStringLiteral("Form5"));
    ASSERT_TRUE(web);
    EXPECT_EQ(web->geometry().topLeft(), QPoint(1500 / 15, 1200 / 15));
    EXPECT_EQ(web->size(), QSize(8430 / 15, 6720 / 15));

    const auto boxes = [packet] {
        int shown = 0;
        for (auto *box : packet->findChildren<QMessageBox *>())
            shown += box->isVisible() ? 1 : 0;
        return shown;
    };
    auto *mdi = window.findChild<QMdiArea *>();
    ASSERT_TRUE(mdi);
    auto *packetSub = qobject_cast<QMdiSubWindow *>(packet);
    auto *webSub = qobject_cast<QMdiSubWindow *>(web);
    ASSERT_TRUE(packetSub && webSub);
    auto *terminal = packet->findChild<cluster::Form3 *>();
    ASSERT_TRUE(terminal);
    mdi->setActiveSubWindow(packetSub);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes() == 1; }, 5000));
    EXPECT_TRUE(terminal->terminalActive());
    mdi->setActiveSubWindow(webSub);
    EXPECT_FALSE(terminal->terminalActive());
    mdi->setActiveSubWindow(packetSub);
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(boxes(), 1) << "one box at a time";
    for (auto *box : packet->findChildren<QMessageBox *>())
        box->close();
    mdi->setActiveSubWindow(webSub);
    mdi->setActiveSubWindow(packetSub);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes() == 1; }, 5000)) << "every activation says so";
    window.opener().closeAll();
}

// The Internet Cluster's requests without a connection: the main window's
// net pane takes the request's picture (Get DX 403, the others 402) and Get
// Prop's "Net Offline"; a failed connection test leaves the pane as it is.
TEST(ClusterWiring, AnInternetClusterRequestWithoutAConnectionMarksTheNetPane)
{
    ScratchStation station;
    Globals &g = station.g;
    MDIForm1 window(g);
    window.show();
    MainStatusBar &bar = window.statusPanes();
    bar.CreateStatusPanes(); // the start-up's first stage
    bar.setPaneText(MainStatusBar::Net, QStringLiteral("Net OK"));
    bar.setPanePicture(MainStatusBar::Net, PanePicture::On);

    ShowWebClusterOffline(window, 403, QString());
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::Off);
    EXPECT_EQ(bar.paneText(MainStatusBar::Net), QStringLiteral("Net OK"));
    ShowWebClusterOffline(window, 402, QStringLiteral("Net Offline"));
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::Neutral);
    EXPECT_EQ(bar.paneText(MainStatusBar::Net), QStringLiteral("Net Offline"));
    ShowWebClusterOffline(window, 0, QString());
    EXPECT_EQ(bar.panePicture(MainStatusBar::Net), PanePicture::Neutral);
    int boxes = 0;
    for (auto *box : window.findChildren<QMessageBox *>())
        if (box->isVisible() && box->windowTitle() == QStringLiteral("Connect Error")) {
            ++boxes;
            // A plain notice with its OK button, no icon.
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        }
    EXPECT_EQ(boxes, 3);
    for (auto *box : window.findChildren<QMessageBox *>())
        box->close();
}
