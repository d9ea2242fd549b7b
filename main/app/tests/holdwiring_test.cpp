// The spot hold on the wired program: the Morse window's hold and the
// windows that show it, and the calls of spots taken meanwhile.
#include "main/app/stationservices.h"
#include "main/app/tests/wiredstart.h"
#include "main/core/globals.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/morse/morsewindow.h"
#include "main/radio/webconnector.h"
#include "main/spots/cluster/telnetwindow.h"
#include "main/spots/manager/spotgrid.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// The call of the contact stored last.
QString LastLoggedCall(const Globals &g)
{
    DbConnection logbook(g.Log.path());
    QSqlQuery q(logbook.db());
    if (!q.exec(QStringLiteral("SELECT call FROM MainLog ORDER BY id DESC LIMIT 1")) || !q.next())
        return {};
    return q.value(0).toString();
}

} // namespace

// With the Telnet window open, the Morse window's hold ends once the Morse
// window is closed: the Telnet window shows it and lets it go, the main
// tick runs whole again. A spot taken while the spots are held, and one
// taken after, each reach the log entry and are logged under their call.
TEST(HoldWiring, TheMorseHoldEndsWithTheTelnetWindowOpenAndSpotCallsReachTheEntry)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    Globals &g = start.g;
    MDIForm1 &window = *start.window;
    ASSERT_TRUE(start.ticksUntil([&] { return start.services->spotIntake != nullptr; }));
    ASSERT_TRUE(window.OpenAdvancedLog());
    QPointer<Form23> log = window.findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenTelnet")));
    auto *telnet = window.findChild<cluster::Form64 *>();
    ASSERT_TRUE(telnet);
    auto *telnetHold = telnet->findChild<QAction *>(QStringLiteral("tbTelnetHold"));
    ASSERT_TRUE(telnetHold);
    window.OpenSpotManager();
    auto *manager = window.findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    node.send("DX de W3LPL:     14025.0  JA1ABC       cq                             1200Z\r\n"
              "DX de K1TTT:      7012.0  DL1XYZ       tnx                            1201Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->model()->rowCount() == 2; }, kWaitMs));

    auto *callBox = log->findChild<QLineEdit *>(QStringLiteral("Calltext"));
    ASSERT_TRUE(callBox);
    const auto takeSpotAndLog = [&](const QString &call) {
        const int row = manager->model()->findSpot(call, 0);
        ASSERT_GE(row, 0) << call.toStdString();
        manager->grid()->setCurrentIndex(manager->model()->index(row, 0));
        manager->gridDoubleClicked();
        EXPECT_TRUE(QTest::qWaitFor([&] { return callBox->text().toUpper() == call; }, kWaitMs))
            << callBox->text().toStdString() << " for " << call.toStdString();
        QApplication::setActiveWindow(&window);
        callBox->setFocus();
        QTest::keyClick(callBox, Qt::Key_Return);
        EXPECT_EQ(LastLoggedCall(g), call) << start.warnings.join(QLatin1Char('\n')).toStdString();
    };

    // Held: the Morse window is the active window.
    ASSERT_TRUE(window.OpenMorseCode());
    auto *morse = window.findChild<radio::morse::MorseWindow *>();
    ASSERT_TRUE(morse);
    window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(HostWindowOf(morse)));
    ASSERT_TRUE(g.SpotList->hold());
    telnet->tick();
    EXPECT_TRUE(telnetHold->isChecked()) << "the Telnet window shows the hold";
    takeSpotAndLog(QStringLiteral("JA1ABC"));

    // The Morse window closed: whichever tick comes first, the hold ends.
    window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(HostWindowOf(morse)));
    ASSERT_TRUE(g.SpotList->hold());
    HostWindowOf(morse)->close();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window.findChild<radio::morse::MorseWindow *>(); }, kWaitMs));
    MainStatusBar &bar = window.statusPanes();
    bar.setPaneText(MainStatusBar::Time, QString());
    for (int round = 0; round < 3; ++round) {
        telnet->tick();
        window.tick().s.vLastSecond = -1;
        window.tick().Timer1_Timer();
    }
    EXPECT_FALSE(g.SpotList->hold());
    EXPECT_FALSE(telnetHold->isChecked());
    EXPECT_TRUE(bar.paneText(MainStatusBar::Time).endsWith(QLatin1String(" UTC")))
        << bar.paneText(MainStatusBar::Time).toStdString();
    takeSpotAndLog(QStringLiteral("DL1XYZ"));

    // The operator's own Hold on the Telnet window is kept until it is undone.
    telnetHold->trigger();
    for (int round = 0; round < 2; ++round) {
        telnet->tick();
        window.tick().Timer1_Timer();
    }
    EXPECT_TRUE(g.SpotList->hold());
    EXPECT_TRUE(telnetHold->isChecked());
    telnetHold->trigger();
    EXPECT_FALSE(g.SpotList->hold());
    web.TelnetClose();
    window.close();
}
