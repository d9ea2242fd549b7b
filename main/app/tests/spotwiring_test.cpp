#include "calldata/lookup/pellumcontrol.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/app/tests/wiredstart.h"
#include "main/core/alertqueues.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/tests/settingsfilefixture.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/schemaupgrade.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/logwindow/notepad/notepad.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/webconnector.h"
#include "main/settings/entityeditor.h"
#include "main/spots/cleanupspots.h"
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/rules/alertmailer.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/sendspot.h"
#include "main/spots/spotintake.h"
#include "main/spots/tests/rulefixture.h"
#include "main/spots/tests/testrulehooks.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::SetMail;

namespace {

// A spot list in the scratch home's data folder.
void MakeSpotList(const velorin::testing::TempFolder &home, Globals &g)
{
    g.TimeZone.useOffset(0);
    g.SpotListDb = home.file(QStringLiteral("Documents/Quorvane/Velorin/Databases/SpotList.db"));
    ASSERT_TRUE(CreateSpotList(g.SpotListDb));
    UpdateDatabaseFields(g.SpotListDb, QString());
}

// The program's services with the web server and the callsign control,
// and the spot intake started over them.
StationServices *StartedSpotServices(QObject &window, const velorin::testing::TempFolder &home,
                                     Globals &g, const QuickFilterState &filter,
                                     AlertQueues &queues, InternetState &internet)
{
    auto *s = new StationServices(&window, queues);
    s->cctWeb = std::make_unique<radio::WebConnector>();
    if (!s->cctWeb->clsWeb())
        return nullptr;
    s->Pellum = new calldata::PellumControl(
        calldata::PellumEnvironment{home.file(QStringLiteral("Documents")), home.path()}, s);
    StartSpotIntake(*s, g, filter, internet);
    return s;
}

// The spot intake started by the program's wiring in a scratch home with a
// new spot list.
struct WiredSpotIntake
{
    WiredSpotIntake() : s(StartedSpotServices(window, home, g, filter, queues, internet)) {}

    // In this order: the scratch home before the globals, the spot list in it.
    velorin::testing::TempFolder home;
    const bool scratchHome = (velorin::testing::UseScratchHome(home), true);
    Globals g;
    const bool spotList = (MakeSpotList(home, g), true);
    QuickFilterState filter; // outlives the window and the rules
    AlertQueues queues;      // as well
    InternetState internet;
    QObject window;
    StationServices *const s;
};

// The DX calls of the stored spots, in the order they were stored.
QStringList StoredCalls(const Globals &g)
{
    DbConnection c(g.SpotListDb);
    QSqlQuery q(c.db());
    QStringList dx;
    if (q.exec(QStringLiteral("SELECT dx FROM spots ORDER BY id")))
        while (q.next())
            dx << q.value(0).toString();
    return dx;
}

// One tested CW spot in the Inbox of the spot list, JA1ABC on 20 m unless
// told.
bool AddInboxSpot(const Globals &g, const QString &call = QStringLiteral("JA1ABC"),
                  qint32 frequency = 1402500, int band = 20,
                  const QString &key = QStringLiteral("key1"))
{
    DbConnection c(g.SpotListDb);
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral(
        "INSERT INTO spots (dx, frequency, note, band, mode, [index], foldername, tested, "
        "priority) VALUES (?, ?, 'cq', ?, 'CW', ?, 'Inbox', 1, 0)"));
    for (const QVariant &v : {QVariant(call), QVariant(frequency), QVariant(band), QVariant(key)})
        q.addBindValue(v);
    if (q.exec())
        return true;
    ADD_FAILURE() << q.lastError().text().toStdString();
    return false;
}

// The wired program in front with one spot in the Inbox.
bool ShownWithOneSpot(WiredStart &start)
{
    if (!start.loadsReadyForSpots() || !AddInboxSpot(start.g))
        return false;
    start.window->show();
    QApplication::setActiveWindow(start.window.get());
    return true;
}

// The spot manager's context-menu command `id`; nullptr when it has none.
QAction *ContextCommand(const QMenu &menu, int id)
{
    for (QAction *a : menu.actions())
        if (a->data().toInt() == id)
            return a;
    return nullptr;
}

} // namespace

// The program's own wiring: once the servers are greeted, a spot line from
// the telnet node reaches the spot list by the intake's own pump.
TEST(SpotWiring, ASpotFromTheTelnetNodeReachesTheSpotListThroughTheProgramsWiring)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    WiredSpotIntake wired;
    Globals &g = wired.g;
    StationServices *s = wired.s;
    ASSERT_TRUE(s) << "nimbrel did not start";
    ASSERT_TRUE(s->spotIntake);
    spots::SpotIntake *first = s->spotIntake.get();
    StartSpotIntake(*s, g, wired.filter, wired.internet);
    EXPECT_EQ(s->spotIntake.get(), first);

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *s->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, 10000));
    node.send("DX de W3LPL:     14025.0  JA1ABC       CQ TEST                        1200Z\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&g] { return StoredCalls(g) == QStringList{"JA1ABC"}; }, 10000));
    web.TelnetClose();
}

// The notify rules are read as the program wires its spots: a web cluster
// page fetched through the wiring is stored at the next turn, also from a new
// spot list that holds no rule at all.
TEST(SpotWiring, AWebClusterPageIsStoredOnceTheRulesAreRead)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    WiredSpotIntake wired;
    Globals &g = wired.g;
    StationServices *s = wired.s;
    ASSERT_TRUE(s) << "nimbrel did not start";
    ASSERT_TRUE(s->ruleEngine && s->spotIntake);
    ASSERT_TRUE(s->ruleEngine->activeRules().noRules()) << "a new spot list holds no rule";
    ASSERT_TRUE(s->ruleEngine->rulesLoaded()) << "its empty rule table is read";
    NimbrelProxy &web = *s->cctWeb->clsWeb();
    web.NimbrelOK(); // the main window's greeting opens the fetches
    QSignalSpy pages(&web, &NimbrelProxy::WebData);
    velorin::testing::TestHttpServer server;
    server.setPage("/table", "<html><body><p>DX Summit</p><table id=\"ctl00_content_GridView2\">"
                             "<tr><td class=\"toptd\">G4ABC</td><td class=\"frequency\">7012.1</td>"
                             "<td class=\"toptd\">OH2BH</td><td class=\"toptd\">tnx</td>"
                             "<td class=\"toptd\">1205 17.12</td></tr>\n</table></body></html>");

    web.GetWebClusterSpots(server.base() + QStringLiteral("/table"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages.count() == 1; }, 10000));
    s->spotIntake->tick(); // a turn of the pump with the page in hand
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoredCalls(g) == QStringList{"OH2BH"}; }, 10000))
        << StoredCalls(g).join(' ').toStdString();
    EXPECT_TRUE(s->spotIntake->webPages().isEmpty());
}

// An alert mail that cannot go out is told in one box that does not block
// the window; a retry while it stands adds no second box.
TEST(SpotWiring, FailedAlertMailIsToldOnceWithoutBlocking)
{
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    g.SpotListDb = home.file(QStringLiteral("SpotList.db"));
    ASSERT_TRUE(CreateSpotList(g.SpotListDb));
    g.MailTo = QStringLiteral("no address");
    g.MailHost = QStringLiteral("127.0.0.1");
    QuickFilterState filter; // outlives the window and the rules
    AlertQueues queues;      // as well
    QObject window;
    auto *s = new StationServices(&window, queues);
    StartRuleEngine(*s, g, filter);
    ASSERT_TRUE(s->ruleEngine);
    const auto boxes = [] {
        QList<QMessageBox *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
                found << box;
        return found;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetMail(queues, QStringLiteral("JA1ABC on 14025.0 CW"));
        s->alertMailer->send();
    }
    const QList<QMessageBox *> shown = boxes();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->text(),
              QStringLiteral("Email not sent, please check your email settings."));
    EXPECT_EQ(shown[0]->windowTitle(), QStringLiteral("Velorin"));
    EXPECT_EQ(shown[0]->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(shown[0]->standardButtons(), QMessageBox::Ok);
    EXPECT_FALSE(shown[0]->isModal());
    EXPECT_EQ(queues.mail(), QStringLiteral("JA1ABC on 14025.0 CW")) << "kept for a retry";
    shown[0]->close();
}

// The own spot sent by e-mail: the program's wiring queues its sentence as
// an alert mail, and the spot pump sends it once the web server's
// connection test has answered.
TEST(SpotWiring, AnOwnSpotByEmailGoesOutThroughTheSpotPump)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    velorin::testing::TinySmtpServer smtp(velorin::testing::TinySmtpServer::Mode::Accept);
    const auto savedStore = globals().Settings;
    globals().Settings = velorin::testing::ScratchSettings(home);
    const QString app = SettingsStore::applicationName();
    SaveSettingValue(app, QStringLiteral("Settings"), QStringLiteral("eMailPort"), smtp.port());
    SaveSettingValue(app, QStringLiteral("Settings"), QStringLiteral("eMailSSL"), 0);
    Globals g;
    MakeSpotList(home, g);
    g.MyCall = QStringLiteral("QQ0OP");
    g.MailHost = QStringLiteral("127.0.0.1");
    g.MailTo = QStringLiteral("op@example.org");
    g.MailMyAddress = QStringLiteral("op@example.org");
    g.SpotDestination = spots::ToEmail;

    QuickFilterState filter; // outlives the window and the rules
    AlertQueues queues;      // as well
    InternetState internet;
    QObject window;
    StationServices *s = StartedSpotServices(window, home, g, filter, queues, internet);
    ASSERT_TRUE(s) << "nimbrel did not start";
    s->sendSpotDialog = [] {
        return std::optional<spots::OwnSpotEntry>(spots::OwnSpotEntry::fromDialog(
            QStringLiteral("JA1ABC"), QStringLiteral("14025.5"), QStringLiteral("up 2"),
            QStringLiteral("CW"), QString(), QStringLiteral("QQ0OP")));
    };
    ASSERT_TRUE(spots::SendSpot(g, false, 0, SendSpotServicesFor(*s, g)));
    EXPECT_TRUE(queues.mail().startsWith(QLatin1String("DX Spot JA1ABC on 14025.5 at ")));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return smtp.data().contains("from QQ0OP. Note: up 2"); }, 10000))
        << smtp.transcript().toStdString();
    EXPECT_TRUE(smtp.data().contains("Subject: DX: DX Spot JA1ABC ")) << smtp.data().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return queues.mail().isEmpty(); }, 5000));
    globals().Settings = savedStore;
}

// "Pager*" ticked: the own spot reaches the phone push page as a spot
// alert of its own, its call, frequency, time and note in their fields
// (the note web-encoded once more, as every alert's).
TEST(SpotWiring, AnOwnSpotForThePhoneReachesThePushPage)
{
    velorin::testing::TempFolder home;
    velorin::testing::UseScratchHome(home);
    Globals g;
    MakeSpotList(home, g);
    g.MyCall = QStringLiteral("QQ0OP");
    g.StationSiteHost = QStringLiteral("service.example");
    g.SpotDestination = spots::ToPhone;
    QuickFilterState filter;
    AlertQueues queues;
    QObject window;
    auto *s = new StationServices(&window, queues);
    QStringList posted;
    spots::fakes::TestRuleHooks hooks;
    hooks.on.postMessage = [&posted](const QString &to, const QString &) { posted << to; };
    s->ruleEngine = std::make_unique<spots::RuleEngine>(
        g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>(hooks));
    s->sendSpotDialog = [] {
        return std::optional<spots::OwnSpotEntry>(spots::OwnSpotEntry::fromDialog(
            QStringLiteral("ja1abc"), QStringLiteral("14025.5"), QStringLiteral("up 2"),
            QStringLiteral("CW"), QString(), QStringLiteral("QQ0OP")));
    };
    ASSERT_TRUE(spots::SendSpot(g, false, 0, SendSpotServicesFor(*s, g)));
    const QString hhmm = (QStringLiteral("0000") + QString::number(g.UtcTimeNumber)).right(4);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_TRUE(posted.first().startsWith(
        QStringLiteral("https://service.example/pem/Mobile_Push.php?call=QQ0OP&dx=JA1ABC"
                       "&freq=14025500&mode=")))
        << posted.first().toStdString();
    EXPECT_TRUE(
        posted.first().contains(QStringLiteral("&time=") + hhmm + QStringLiteral("&note=up%2B2&")))
        << posted.first().toStdString();
    EXPECT_TRUE(posted.first().contains(QStringLiteral("&spotter=QQ0OP&others=JA1ABC&photo=")))
        << posted.first().toStdString();
    EXPECT_TRUE(StoredCalls(g).isEmpty()); // the local list was not chosen
}

// The program's rule engine tests spots only while the spot manager is
// open: a pass asked for with the window closed leaves the spot untested
// for the first pass once it is open.
TEST(SpotWiring, TheRulesWaitForTheSpotManagerToBeOpen)
{
    fakes::RuleFixture lists;
    Globals g;
    g.SpotListDb = lists.spotList();
    g.Log.setPath(lists.logbook());
    g.BandPlanDb = lists.bandPlan();
    g.NotifyRules.setSpotNotify(true);
    g.NotifyRules.chooseProfile(QStringLiteral("Test"));
    g.Log.setLogName(QStringLiteral("Main"));
    lists.addRule({{"Action0", 1}, {"ColorNumber", 3}});
    lists.addSpot({});
    QuickFilterState filter; // outlives the window and the rules
    AlertQueues queues;      // as well
    QObject window;
    auto *s = new StationServices(&window, queues);
    StartRuleEngine(*s, g, filter);
    ASSERT_TRUE(s->ruleEngine);
    const auto tested = [&lists] {
        return lists.column(QStringLiteral("SELECT tested || ':' || ifnull(color, 0) FROM spots"));
    };

    s->spotManager.closed();
    EXPECT_FALSE(s->ruleEngine->applySpotRules());
    EXPECT_FALSE(s->ruleEngine->running());
    EXPECT_EQ(tested(), QStringList{QStringLiteral("0:0")});

    s->spotManager.opened();
    QSignalSpy done(s->ruleEngine.get(), &spots::RuleEngine::passFinished);
    ASSERT_TRUE(s->ruleEngine->applySpotRules());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_TRUE(done.first().first().toBool());
    EXPECT_EQ(tested(), QStringList{QStringLiteral("1:3")});
}

// Apply Now in Notify Rules runs the rules over the stored spots while the
// window is open, also when the folder on show in the DX Spot Manager lists
// none of them.
TEST(SpotWiring, ApplyNowRunsTheRulesWhileTheFolderOnShowIsEmpty)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyForSpots());
    Globals &g = start.g;
    const auto run = [&g](const QString &sql) {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    };
    run(QStringLiteral("INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, Expansion4, "
                       "Used0, Condition0, Action0, ColorNumber, ForeColorNumber) VALUES ('JA "
                       "red', 1, 1, 1, 'Contest', 1, 'JA*', 1, 255, 0)"));
    run(QStringLiteral("INSERT INTO spots (dx, frequency, note, band, mode, [index], foldername, "
                       "tested, priority) VALUES ('JA1ABC', 1402500, 'cq', 20, 'CW', 'key1', "
                       "'Contest', 0, 0)"));
    const auto colour = [&g] {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        return q.exec(QStringLiteral("SELECT ifnull(color, 0) FROM spots")) && q.next()
                   ? q.value(0).toInt()
                   : -1;
    };
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->model()->rowCount(), 0) << "the Inbox lists no spot";

    int whileOpen = -1;
    const velorin::testing::ModalAnswer<QDialog> answer1([&](QDialog &shown) {
        QDialog *rules = &shown;
        auto *profiles = rules->findChild<QListWidget *>(QStringLiteral("List2"));
        const QList<QListWidgetItem *> found =
            profiles->findItems(QStringLiteral("Contest"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        profiles->setCurrentItem(found.first());
        rules->findChild<QRadioButton *>(QStringLiteral("Option1"))->click();
        rules->findChild<QPushButton *>(QStringLiteral("Command5"))->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return colour() == 255; }, kWaitMs));
        whileOpen = colour();
        rules->findChild<QPushButton *>(QStringLiteral("Command8"))->click();
    });
    manager->keys().keyDown('U', 4);
    EXPECT_EQ(whileOpen, 255) << "the rule ran only when the window closed";
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), QStringLiteral("Contest"));
    start.window->close();
}

// A spot taken into the entry by a double click in the DX Spot Manager: the
// log window comes in front and its keys reach the entry, so Alt+M goes to
// the name box.
TEST(SpotWiring, ADoubleClickedSpotHandsTheKeysToTheEntry)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(ShownWithOneSpot(start));
    Globals &g = start.g;
    ASSERT_TRUE(start.window->OpenAdvancedLog());
    auto *log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    manager->BuildSpotListQuery(g.SpotGrid.order());
    ASSERT_EQ(manager->model()->rowCount(), 1);
    QTableView *grid = manager->grid();
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hasFocus(); }, kWaitMs));
    manager->selectRow(0);
    const QRect cell = grid->visualRect(manager->model()->index(0, 0));
    velorin::testing::DoubleClick(grid->viewport(), Qt::LeftButton, cell.center());
    auto *call = log->findChild<QLineEdit *>(QStringLiteral("Calltext"));
    ASSERT_TRUE(call);
    ASSERT_TRUE(start.ticksUntil([&] { return call->text() == QLatin1String("JA1ABC"); }))
        << call->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == call; }, kWaitMs))
        << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName())
                                        : "no focus");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), log->entryBox(QStringLiteral("His_Nametext")));
    start.window->close();
}

// AutoTune in the spot manager outside the frame: each spot the radio's
// telephone keys choose is tuned while the main window or the spot manager
// is in front, and none while a window of another program is.
TEST(SpotWiring, AutoTuneOutsideTheFrameFollowsTheMainWindowInFront)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyForSpots());
    Globals &g = start.g;
    ASSERT_TRUE(AddInboxSpot(g));
    ASSERT_TRUE(AddInboxSpot(g, QStringLiteral("ZS6XY"), 702300, 40, QStringLiteral("key2")));
    g.outside().setText(QStringLiteral("|6|"));
    g.SpotManager.setAutoTune(true);
    start.window->show();
    ASSERT_TRUE(start.window->OpenSpotManager());
    QWidget *host = start.window->opener().loadedForm(QStringLiteral("Form76"));
    ASSERT_TRUE(host);
    auto *manager = host->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    manager->BuildSpotListQuery(g.SpotGrid.order());
    ASSERT_EQ(manager->model()->rowCount(), 2);
    QWidget otherProgram;
    otherProgram.show();
    radio::RadioControl *keys = start.services->radio;
    ASSERT_TRUE(keys);
    const struct
    {
        const char *front;
        QWidget *window;
        bool tunes;
    } cases[] = {{"another program", &otherProgram, false},
                 {"main window", start.window.get(), true},
                 {"spot manager", host, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.front);
        QApplication::setActiveWindow(c.window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return c.window->isActiveWindow(); }, kWaitMs));
        for (const char *key : {"1", "4"}) { // the last spot, then the first
            SetFocusCallSign(g, QStringLiteral("N0CALL"));
            keys->cmnTavrix_TAPIControl(QLatin1String(key));
            const QString spot = manager->currentField(QStringLiteral("dx")).trimmed();
            EXPECT_EQ(GetFocusCallSign(g) == spot, c.tunes)
                << key << " " << spot.toStdString() << " " << GetFocusCallSign(g).toStdString();
        }
    }
    start.window->close();
}

// "Edit Entity..." of the spot grid's menu opens the Entity Editor, on
// whatever call the last caller handed over.
TEST(SpotWiring, TheGridMenusEditEntityOpensTheEntityEditor)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyForSpots());
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    QMenu *menu = manager->contextMenu();
    QAction *edit = ContextCommand(*menu, 1109);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->isEnabled());
    bool editorShown = false;
    const velorin::testing::ModalAnswer<velorin::settings::Form48> answer(
        [&](velorin::settings::Form48 &editor) {
            editorShown = true;
            editor.reject();
        });
    edit->trigger();
    EXPECT_TRUE(editorShown);
    delete menu;
    start.window->close();
}

// The start ages spots out of the spot database as the clean-up does from
// its callers: older than the age limit, in table order, down to the number
// kept; a kept spot stays.
TEST(SpotWiring, TheStartAgesOldSpotsOutDownToTheNumberKept)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    const QString path = s.data("Databases/SpotList.db");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(velorin::CreateSpotList(path));
    velorin::UpdateDatabaseFields(path, QString());
    const double now = velorin::spots::PresentLongTime(QDateTime::currentDateTimeUtc());
    {
        velorin::DbConnection c(path);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO spots (dx, longtime, keep) VALUES (?, ?, ?)"));
        for (int i = 0; i < 31; ++i) {
            q.addBindValue(QStringLiteral("S%1").arg(i));
            q.addBindValue(i < 30 ? now - 90 : now - 5);
            q.addBindValue(0);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
        q.addBindValue(QStringLiteral("KEPT"));
        q.addBindValue(now - 500);
        q.addBindValue(1);
        ASSERT_TRUE(q.exec());
    }
    ASSERT_TRUE(s.loadsReadyWithNoWindows());
    velorin::DbConnection c(path);
    QSqlQuery q(QStringLiteral("SELECT dx FROM spots ORDER BY rowid"), c.db());
    QStringList left;
    while (q.next())
        left << q.value(0).toString();
    EXPECT_FALSE(left.contains(QStringLiteral("S0")));
    EXPECT_TRUE(left.contains(QStringLiteral("KEPT")));
    EXPECT_TRUE(left.contains(QStringLiteral("S30"))) << "a recent spot stays";
    EXPECT_EQ(left.size(), 25) << left.join(u' ').toStdString();
    velorin::testing::CloseFrameWindows(s.window.get());
    s.window->close();
}

namespace {

// Chooses a tool of the Folders panel as the operator does: a click on the
// folder's node (an empty name: no node is current), the panel's menu from
// a right click, a click on the tool. `atBox` answers the modal box the
// tool shows; false when none came up.
bool ChooseFolderTool(spots::manager::Form6 &manager, const QString &folder, const char *tool,
                      const std::function<void(QWidget *)> &atBox)
{
    spots::manager::dxPanelSpots *panel = manager.foldersPanel();
    if (!panel)
        return false;
    QTreeWidget *tree = panel->tree();
    QPoint at = tree->viewport()->rect().center();
    if (folder.isEmpty()) {
        tree->setCurrentItem(nullptr);
    } else {
        QTreeWidgetItem *item = nullptr;
        // The nodes are numbered from 1.
        for (int n = 1; n <= panel->nodeCount() && !item; ++n)
            if (panel->nodeKey(n) == folder)
                for (QTreeWidgetItem *each :
                     tree->findItems(folder, Qt::MatchStartsWith | Qt::MatchRecursive))
                    item = each;
        if (!item) {
            ADD_FAILURE() << "no node " << folder.toStdString();
            return false;
        }
        tree->scrollToItem(item);
        at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    QMenu *menu = panel->findChild<QMenu *>(QStringLiteral("TreeContext"));
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, kWaitMs)) {
        ADD_FAILURE() << "no panel menu";
        return false;
    }
    QAction *action = menu->findChild<QAction *>(QLatin1String(tool));
    if (!action) {
        ADD_FAILURE() << "no tool " << tool;
        return false;
    }
    bool shown = false;
    const velorin::testing::ModalAnswer<QWidget> answer([&](QWidget &box) {
        shown = true;
        atBox(&box);
    });
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return shown;
}

// Renames a folder from the panel: Rename..., the new name typed into the
// Enter Folder Name box and OK.
void RenameFolderFromThePanel(spots::manager::Form6 &manager, const QString &from,
                              const QString &to)
{
    EXPECT_TRUE(ChooseFolderTool(manager, from, "cmSpotsRename", [&](QWidget *box) {
        auto *name = box->findChild<QLineEdit *>(QStringLiteral("Text1"));
        ASSERT_TRUE(name);
        name->setFocus();
        QTest::keyClicks(name, to);
        QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    })) << "no Enter Folder Name box";
}

// A message box as the operator sees it: title, icon, buttons and text.
QString BoxText(const QMessageBox &box)
{
    const QHash<int, QString> icons{{QMessageBox::Question, QStringLiteral("question")},
                                    {QMessageBox::Warning, QStringLiteral("exclamation")},
                                    {QMessageBox::Information, QStringLiteral("information")},
                                    {QMessageBox::Critical, QStringLiteral("critical")}};
    QStringList buttons;
    for (const auto &[button, name] :
         {std::pair{QMessageBox::Ok, "OK"}, std::pair{QMessageBox::Cancel, "Cancel"},
          std::pair{QMessageBox::Yes, "Yes"}, std::pair{QMessageBox::No, "No"}})
        if (box.standardButtons() & button)
            buttons << QLatin1String(name);
    return box.windowTitle() + QStringLiteral(", ") + icons.value(box.icon()) +
           QStringLiteral(", ") + buttons.join(u'/') + QStringLiteral(": ") + box.text();
}

} // namespace

// The Folders panel's tools, chosen from its menu in the running program,
// show their own boxes, each titled "Velorin" with its icon and buttons;
// a No or Cancel, and a cancelled Enter Folder Name box, change nothing.
TEST(SpotWiring, TheFolderToolsShowTheirBoxesAndANoChangesNothing)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyForSpots());
    Globals &g = start.g;
    // The program's own boxes, not the start's catcher.
    start.window->messageBox = [w = start.window.get()](const QString &text, int icon,
                                                        int buttons) {
        return ShowProgramMessage(w, QMessageBox::Icon(icon), text,
                                  QMessageBox::StandardButtons(buttons));
    };
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    QApplication::setActiveWindow(HostWindowOf(manager)->window());
    const auto table = [&g](const char *sql) {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        QStringList rows;
        if (q.exec(QLatin1String(sql)))
            while (q.next())
                rows << q.value(0).toString();
        return rows;
    };
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO spots (dx, frequency, Foldername) VALUES ('K1AB', 702500, 'Inbox'), "
            "('W1AW', 1402500, 'Deleted Spots')")))
            << q.lastError().text().toStdString();
    }
    const QStringList folders = table("SELECT foldername FROM folders ORDER BY rowid");
    const QStringList spots = table("SELECT dx || Foldername FROM spots ORDER BY dx");
    const struct
    {
        const char *tool;
        const char *folder;
        const char *box;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"cmSpotsRename", "", "Velorin, question, OK: Please select a folder to rename.",
         QMessageBox::Ok},
        {"cmSpotsDelete", "", "Velorin, exclamation, OK: Please select a folder to delete.",
         QMessageBox::Ok},
        {"cmSpotsDelete", "Band Edges",
         "Velorin, question, OK/Cancel: Are you sure you want to delete this folder and its "
         "contents?",
         QMessageBox::Cancel},
        {"cmDeleteSpots", "Inbox",
         "Velorin, question, Yes/No: Delete ALL spots in the Inbox folder?", QMessageBox::No},
        {"cmDeleteSpots", "Deleted Spots",
         "Velorin, question, Yes/No: PERMANENTLY delete all spots in the Deleted Spots folder?",
         QMessageBox::No},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.folder);
        QString seen;
        EXPECT_TRUE(ChooseFolderTool(*manager, QLatin1String(c.folder), c.tool, [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_TRUE(box);
            seen = BoxText(*box);
            QTest::mouseClick(box->button(c.answer), Qt::LeftButton);
        }));
        EXPECT_EQ(seen, QLatin1String(c.box));
    }
    // Rename with the Enter Folder Name box cancelled: nothing renamed, and
    // the tree takes clicks again.
    spots::manager::dxPanelSpots *panel = manager->foldersPanel();
    EXPECT_TRUE(ChooseFolderTool(*manager, QStringLiteral("Band Edges"), "cmSpotsRename",
                                 [&](QWidget *box) {
                                     EXPECT_FALSE(panel->tree()->isEnabled());
                                     QTest::keyClick(box, Qt::Key_Escape);
                                 }));
    EXPECT_TRUE(panel->tree()->isEnabled());
    EXPECT_EQ(table("SELECT foldername FROM folders ORDER BY rowid"), folders);
    EXPECT_EQ(table("SELECT dx || Foldername FROM spots ORDER BY dx"), spots);
    start.window->close();
}

// The spot manager's notices that offer only OK carry no icon: the Watch
// panel's test with no response ticked, the Awards panel's state and county
// look-up switched on, and the grid menu's Propagation without the program.
TEST(SpotWiring, TheSpotManagersPlainNoticesCarryNoIcon)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyForSpots());
    ASSERT_TRUE(AddInboxSpot(start.g));
    QStringList boxes;
    start.window->messageBox = [&boxes](const QString &text, int icon, int buttons) {
        boxes << QStringLiteral("%1 %2: %3").arg(icon).arg(buttons).arg(text);
        return int(QMessageBox::Ok);
    };
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    manager->BuildSpotListQuery(start.g.SpotGrid.order());
    ASSERT_EQ(manager->model()->rowCount(), 1);
    manager->selectRow(0);
    const auto plain = [](const QString &text) {
        return QStringLiteral("%1 %2: ").arg(int(QMessageBox::NoIcon)).arg(int(QMessageBox::Ok)) +
               text;
    };
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] {
             spots::manager::WatchPanel *watch = manager->watchPanel();
             ASSERT_TRUE(watch);
             watch->watchOption()->click();
             for (int bit : {1, 2, 4})
                 if (watch->responseBox(bit)->isChecked())
                     watch->responseBox(bit)->click();
             watch->testButton()->click();
         },
         QStringLiteral("Watch Response not specified.")},
        {[&] {
             spots::manager::AwardsPanel *awards = manager->awardsPanel();
             ASSERT_TRUE(awards);
             ASSERT_FALSE(awards->lookupBox(0)->isChecked());
             awards->lookupBox(0)->click();
         },
         QStringLiteral("To disable State/County spot lookups, go to \nFile, Settings, Spots, DX "
                        "Spot Manager, Call Lookup.")},
        {[&] {
             QMenu *menu = manager->contextMenu();
             for (QAction *a : menu->actions())
                 if (a->data().toInt() == 1111)
                     a->trigger();
             delete menu;
         },
         QStringLiteral("Ham CAP is not installed, or version too old")},
    };
    for (const auto &[act, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        boxes.clear();
        act();
        EXPECT_EQ(boxes, QStringList{plain(text)});
    }
    start.window->close();
}

// A folder renamed in the Folders panel reaches the rules the intake runs
// at once: the next spot from the node is moved into Band Edges under its
// new name, and after DX Tracker is renamed the next one is copied into it.
TEST(SpotWiring, ARenamedFolderIsFollowedByTheRulesAtTheNextSpot)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyForSpots());
    Globals &g = start.g;
    g.NotifyRules.setSpotNotify(true);
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral(
            "INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, Expansion4, Used0, "
            "Condition0, Action8, MoveFolder, Action9, CopyFolder) VALUES ('EA', 1, 1, 1, ?, 1, "
            "'EA*', 1, 'Band Edges', 1, 'DX Tracker')"));
        q.addBindValue(g.NotifyRules.currentRuleProfile());
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // The tracker's folder, as the shipped spot list has it.
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM folders WHERE foldername = 'DX Tracker'")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO folders (foldername, parent, fresh, count) SELECT 'DX Tracker', parent, "
            "0, 0 FROM folders WHERE foldername = 'Band Edges'")))
            << q.lastError().text().toStdString();
    }
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    QApplication::setActiveWindow(HostWindowOf(manager)->window());

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    const auto foldersOf = [&g](const char *call) {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("SELECT Foldername FROM spots WHERE dx = ? ORDER BY Foldername"));
        q.addBindValue(QLatin1String(call));
        QStringList folders;
        if (q.exec())
            while (q.next())
                folders << q.value(0).toString();
        return folders;
    };

    RenameFolderFromThePanel(*manager, QStringLiteral("Band Edges"), QStringLiteral("EA Moves"));
    node.send("DX de W3LPL:     14025.0  EA1ABC       cq                             1200Z\r\n");
    const QStringList first{QStringLiteral("DX Tracker"), QStringLiteral("EA Moves")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return foldersOf("EA1ABC") == first; }, kWaitMs))
        << foldersOf("EA1ABC").join(u',').toStdString();

    RenameFolderFromThePanel(*manager, QStringLiteral("DX Tracker"), QStringLiteral("EA Trail"));
    node.send("DX de W3LPL:     14026.0  EA2XYZ       cq                             1201Z\r\n");
    const QStringList second{QStringLiteral("EA Moves"), QStringLiteral("EA Trail")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return foldersOf("EA2XYZ") == second; }, kWaitMs))
        << foldersOf("EA2XYZ").join(u',').toStdString();
    web.TelnetClose();
    start.window->close();
}

// The main tool bar's Spots button with the log window in front brings the
// spot manager to the front, opened or already open.
TEST(SpotWiring, TheToolBarsSpotsButtonBringsTheSpotManagerToTheFront)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart s;
    ASSERT_TRUE(s.loadsReadyWithoutWindows());
    s.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(s.window.get()));
    // The tool bar's own button (the menu's Spot Manager entry is another).
    QAction *spots = nullptr;
    QToolBar *bar = nullptr;
    for (QToolBar *b : s.window->findChildren<QToolBar *>())
        for (QAction *a : b->actions())
            if (a->objectName() == QLatin1String("OpenSpotManager") && b->widgetForAction(a)) {
                spots = a;
                bar = b;
            }
    ASSERT_TRUE(bar);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(s.window->opener().open(QStringLiteral("OpenAdvancedLog")));
        QMdiSubWindow *log =
            qobject_cast<QMdiSubWindow *>(s.window->opener().loadedForm(QStringLiteral("Form23")));
        ASSERT_TRUE(log);
        s.window->mdiArea()->setActiveSubWindow(log);
        ASSERT_EQ(s.window->mdiArea()->activeSubWindow(), log);
        QTest::mouseClick(bar->widgetForAction(spots), Qt::LeftButton);
        // The command opens the window on the main tick's third round.
        QWidget *manager = nullptr;
        EXPECT_TRUE(s.ticksUntil([&] {
            manager = s.window->opener().loadedForm(QStringLiteral("Form6"));
            return manager && s.window->mdiArea()->activeSubWindow() == manager;
        }));
        ASSERT_TRUE(manager) << "no spot manager";
        // And it stays in front while the program runs on.
        for (int tick = 0; tick < 5; ++tick) {
            s.window->tick().Timer1_Timer();
            QApplication::processEvents();
        }
        EXPECT_TRUE(manager->isVisible());
        EXPECT_EQ(s.window->mdiArea()->activeSubWindow(), manager)
            << (s.window->mdiArea()->activeSubWindow()
                    ? s.window->mdiArea()->activeSubWindow()->objectName().toStdString()
                    : std::string("none"));
    }
    s.window->close();
}

// "Add Spot to Notepad" with the Notepad not open loads it unseen: the line
// is on its first page, the spot manager stays in front, and the Notepad
// shows the line once the operator opens it.
TEST(SpotWiring, AddSpotToNotepadLoadsAClosedNotepadUnseen)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(ShownWithOneSpot(start));
    Globals &g = start.g;
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    manager->BuildSpotListQuery(g.SpotGrid.order());
    ASSERT_EQ(manager->model()->rowCount(), 1);
    manager->selectRow(0);
    ASSERT_FALSE(LoadedNotepad(*start.window));
    auto *area = start.window->findChild<QMdiArea *>();
    ASSERT_TRUE(area);
    QMdiSubWindow *managerHost = area->activeSubWindow();
    ASSERT_TRUE(managerHost);

    const auto addToNotepad = [&] {
        QMenu *menu = manager->contextMenu();
        QAction *add = ContextCommand(*menu, 1295);
        ASSERT_TRUE(add);
        ASSERT_TRUE(add->isEnabled());
        add->trigger();
        delete menu;
    };
    // Closed unseen, it leaves the Notepad's stored place as it was.
    ASSERT_TRUE(g.Settings);
    const QString place = StoredSetting(*g.Settings, QStringLiteral("NotepadParms"));
    addToNotepad();
    ASSERT_TRUE(LoadedNotepad(*start.window));
    EXPECT_FALSE(LoadedNotepad(*start.window)->isVisible());
    ASSERT_TRUE(start.window->opener().closeForm(QStringLiteral("Form74")));
    EXPECT_FALSE(LoadedNotepad(*start.window));
    EXPECT_EQ(StoredSetting(*g.Settings, QStringLiteral("NotepadParms")), place);

    addToNotepad();
    Form74 *notepad = LoadedNotepad(*start.window);
    ASSERT_TRUE(notepad);
    EXPECT_TRUE(notepad->page(0)->toPlainText().contains(QStringLiteral("DX: JA1ABC ")))
        << notepad->page(0)->toPlainText().toStdString();
    EXPECT_FALSE(notepad->isVisible());
    EXPECT_EQ(area->activeSubWindow(), managerHost);

    ASSERT_TRUE(start.window->opener().open(QStringLiteral("Form74")));
    EXPECT_EQ(LoadedNotepad(*start.window), notepad);
    EXPECT_TRUE(QTest::qWaitFor([&] { return notepad->isVisible(); }, kWaitMs));
    EXPECT_TRUE(notepad->page(0)->toPlainText().contains(QStringLiteral("DX: JA1ABC")));
    start.window->close();
}
