#include <QAction>
#include <QDBusConnection>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/internetcluster.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::cluster;

namespace {
// One line as the web cluster's spot table gives it: spotter (10), kHz (9),
// a blank, call (10), comment (30), a blank, time.
QString TableLine(const char *spotter, const char *khz, const char *call, const char *comment)
{
    return QString::fromLatin1(spotter).leftJustified(10) +
           QString::fromLatin1(khz).rightJustified(9) + QLatin1Char(' ') +
           QString::fromLatin1(call).leftJustified(10) +
           QString::fromLatin1(comment).leftJustified(30) + QStringLiteral(" 1234 17 Dec\r\n");
}
const QString kNewest = TableLine("W3LPL-@", "14025.0", "JA1ABC", "CQ TEST up 2");
const QString kOlder = TableLine("K1TTT-#", "7003.5", "ZS6ABC", "CW");
// The web cluster site's page around its lines.
QByteArray Page(const QString &lines)
{
    return ("<html><head><title>DX Summit</title></head><body><pre>\r\n" + lines +
            "</pre></body></html>")
        .toLatin1();
}
} // namespace

TEST(InternetCluster, SummaryTuneAndProgressTexts)
{
    const auto s = SummariseSpotPane(kNewest + kOlder);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->announce, QStringLiteral("JA1ABC"));
    EXPECT_EQ(s->announce1, QStringLiteral("14025.0 CQ TEST up 2 (tnx W3LPL via the Web) "));
    const auto skimmer = SummariseSpotPane(kOlder + kNewest);
    ASSERT_TRUE(skimmer);
    EXPECT_TRUE(skimmer->announce1.endsWith(QLatin1String("(tnx K1TTT via Skimmer) ")));
    EXPECT_FALSE(SummariseSpotPane(kNewest.left(72)));

    const std::pair<QString, RadioFrequency> tunes[] = {
        {kNewest, 1402500},
        {QStringLiteral("W3LPL-@     14195. JA1ABC"), 1419500},
        {QStringLiteral("AB1CDEFGHIJ14195.0 X"), 0}, // a letter in the column
        {QString(), 0}};
    for (const auto &[pane, want] : tunes)
        EXPECT_EQ(NewestSpotFrequency(pane), want) << pane.toStdString();

    EXPECT_EQ(WebProgressText(1),
              QStringLiteral("Looking up the IP address of the web cluster..."));
    EXPECT_EQ(WebProgressText(100), QStringLiteral("Web access cancelled."));
    EXPECT_EQ(WebProgressText(8), QString());
    EXPECT_FALSE(WebProgressText(42));
    EXPECT_FALSE(WebProgressText(0)) << "status 0 leaves the panel's text";
}

// Against a local web server through the real web server program: Get DX
// tests the connection, asks for the page and shows it newest first; Hold
// keeps the next page back until it is released; Tune files the newest.
TEST(InternetCluster, PagesFromALocalWebServer)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    radio::WebConnector connector;
    ASSERT_TRUE(connector.clsWeb()) << "nimbrel did not start";
    connector.clsWeb()->NimbrelOK();
    connector.clsWeb()->EnableWebOperation();

    velorin::testing::TestHttpServer site;
    site.setPage("/spots.txt", Page(kOlder));
    Globals g;
    g.WebClusterEnable = true;
    g.SpotManager.chooseWebCluster(site.base() + QStringLiteral("/spots.txt"));
    g.PingHost = QStringLiteral("127.0.0.1");
    int offline = 0;
    Form5::Services services;
    InternetState internet;
    Form5 w(g, internet, services);
    QObject::connect(&w, &Form5::markOffline, [&offline](int, const QString &) { ++offline; });
    auto *spotsPane = w.findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    NimbrelProxy &web = *connector.clsWeb();

    // Asking: with the internet the page comes, without it the offline box.
    w.getDXSpots();
    ASSERT_TRUE(QTest::qWaitFor([&] { return offline > 0 || !site.requests().isEmpty(); }, 10000));

    // Every delivered page shows, whoever asked for it.
    web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return spotsPane->toPlainText().contains("ZS6ABC"); }, 10000));
    site.setPage("/spots.txt", Page(kNewest));
    web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return spotsPane->toPlainText().startsWith("W3LPL"); }, 10000));
    EXPECT_TRUE(spotsPane->toPlainText().contains("ZS6ABC"));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Announce"))->text(), QStringLiteral("JA1ABC"));
    w.tuneToNewestSpot();
    EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);

    // Held: the page waits; released: it shows.
    w.toggleHold();
    site.setPage("/spots.txt", Page(TableLine("DL1XYZ", "21025.0", "VP8XYZ", "QRX")));
    QSignalSpy delivered(&web, &NimbrelProxy::WebData);
    web.GetWebClusterSpots(g.SpotManager.WebClusterURL());
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.count() > 0; }, 10000));
    EXPECT_FALSE(spotsPane->toPlainText().contains("VP8XYZ"));
    w.toggleHold();
    EXPECT_TRUE(spotsPane->toPlainText().startsWith("DL1XYZ"));
}

// A font changed in the settings reaches the panes at the next activation.
TEST(InternetCluster, TheTextFontFollowsTheSettingsAtActivation)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.Settings = velorin::testing::ScratchSettings(home);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TelnetFontSize"), 8);
    InternetState internet;
    QMdiArea mdi;
    QMdiSubWindow *cluster = mdi.addSubWindow(new Form5(g, internet, Form5::Services{}));
    QMdiSubWindow *other = mdi.addSubWindow(new QWidget);
    mdi.show();
    cluster->show();
    other->show();
    auto *spots = cluster->findChild<QTextEdit *>(QStringLiteral("RemoteText"));
    mdi.setActiveSubWindow(cluster);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spots->font().pointSize() == 8; }, 5000));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("TelnetFontSize"), 12);
    mdi.setActiveSubWindow(other);
    EXPECT_EQ(spots->font().pointSize(), 8);
    mdi.setActiveSubWindow(cluster);
    EXPECT_EQ(spots->font().pointSize(), 12);
    EXPECT_EQ(cluster->findChild<QTextEdit *>(QStringLiteral("PrivateText"))->font().pointSize(),
              12);
}

// Each tool of the window, the one kept off the bar included, has its
// caption and tip.
TEST(InternetCluster, EveryToolHasItsCaptionAndTip)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.DisplayToolTips = true;
    InternetState internet;
    Form5 w(g, internet, Form5::Services{});
    const struct
    {
        const char *name, *caption, *tip;
    } tools[] = {{"tbWebTune", "T&une", "Tune rig to this frequency"},
                 {"tbWebClear", "&Clear", "Clear dx spot panel"},
                 {"tbWebHold", "H&old", "Stop incoming data"},
                 {"tbWebGetDX", "Get D&X", "Get latest spots"},
                 {"tbWebGetAnn", "&Get Ann", "Get public announcements"},
                 {"tbWebCancel", "Cance&l", "Stop transfer"},
                 {"tbWebAnnounce", "A&nnounce", "Sent dx spot announcement"},
                 {"tbWebGetProp", "Get Prop", "Get propagation forecasts"}};
    for (const auto &t : tools) {
        SCOPED_TRACE(t.name);
        const auto *tool = w.findChild<QAction *>(QLatin1String(t.name));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->text(), QLatin1String(t.caption));
        EXPECT_EQ(tool->toolTip(), QLatin1String(t.tip));
    }
}
