#include "calldata/entity/geometry.h"
#include "calldata/entity/suntimes.h"
#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/startupwiring.h"
#include "main/app/stationservices.h"
#include "main/app/tests/programhome.h"
#include "main/app/tests/wiredstart.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/alertqueues.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/logviewstate.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/textencoders.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/export/exportwindow.h"
#include "main/logbook/import/checklog.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/repairmarks.h"
#include "main/logcompanions/findqso/findqso.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logwindow/contactsave.h"
#include "main/logwindow/entitychoice.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/popups/alertpopups.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/busserverlink.h"
#include "main/radio/config/expresssetup.h"
#include "main/radio/config/radiosettings.h"
#include "main/radio/morse/morsewindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/rigdesk.h"
#include "main/radio/tests/busspy.h"
#include "main/radio/tuner/tunerwindow.h"
#include "main/radio/webconnector.h"
#include "main/settings/selectentity.h"
#include "main/settings/station/stationsettings.h"
#include "main/spots/cluster/telnetwindow.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/panelhost.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotdialogs.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/ruleeditor/spotdialoghooks.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "main/website/listmanager.h"
#include "main/website/livewindow.h"
#include "netservers/tests/testservers.h"
#include "nimbrelproxy.h"
#include "platform/mediaplayback.h"
#include "tavrixproxy.h"
#include "testsupport/doubleclick.h"
#include "testsupport/kenwoodonpty.h"
#include "testsupport/modalanswer.h"
#include "testsupport/sitepeer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/unwritablefile.h"
#include "testsupport/waitfor.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <cmath>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace velorin;
using velorin::testing::SetAnnouncements;
using velorin::testing::SetPopups;
using velorin::testing::TempFolder;

// The stages of the plain start-up, with the database preparation's own
// stages ahead of stage 8.
const QList<int> kWiredStages = {
    100, 101, 102, 31,  0,  100, 101, 102, 1,   2,   3,   30, 32, 33, 34, 35,  36,  4,   41,  42,
    43,  44,  45,  5,   6,  7,   19,  187, 8,   9,   10,  11, 12, 13, 14, 141, 142, 143, 144, 145,
    16,  17,  171, 172, 18, 181, 182, 183, 184, 185, 186, 19, 20, 21, 22, 23,  24,  25,  25};

TEST(WiredStartup, EmptyDataFolderPreparesTheDatabasesAndReachesEveryServer)
{
    REQUIRE_CLEAN_SESSION_BUS();
    {
        WiredStart start;
        start.skipExpressSetup();
        start.window->load();
        ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
        EXPECT_EQ(start.endedWith, -1);
        EXPECT_EQ(start.window->stagesRun(), kWiredStages);
        EXPECT_TRUE(start.warnings.isEmpty())
            << start.warnings.join(QLatin1Char('\n')).toStdString();
        for (const char *file : {"Databases/Logbook.db", "Databases/SpotList.db",
                                 "Databases/BandPlan.db", "Logs", "QSL", "audio"})
            EXPECT_TRUE(QFile::exists(start.data(file))) << file;
        EXPECT_TRUE(start.services->logCheckPassed);
        EXPECT_EQ(start.g.Log.path(), start.data("Databases/Logbook.db"));

        // Every server runs; a second creation shares it and reports 0.
        EXPECT_TRUE(onBus("org.quorvane.Tavrix"));
        EXPECT_TRUE(onBus("org.quorvane.Nimbrel"));
        EXPECT_TRUE(onBus("org.quorvane.Dunmere"));
        EXPECT_EQ(start.window->hooks.servers->createRigServer(), 0);
        EXPECT_EQ(velorin::radio::RigConnector::connectorCount(), 1);
        EXPECT_EQ(start.services->cctTavrix->failureNumber(), 0);
        ASSERT_NE(start.services->Pellum, nullptr);
        EXPECT_TRUE(QFile::exists(start.data("Databases/LoTWUsers.db")));
        QFile pellumLog(start.data("Logs/Pellumlog.txt"));
        ASSERT_TRUE(pellumLog.open(QIODevice::ReadOnly));
        EXPECT_FALSE(pellumLog.readAll().contains("error")) << "the callsign control started";

        // The servers confirm after the first activation and the station
        // comes ready.
        EXPECT_TRUE(start.comesReady());
        EXPECT_TRUE(start.window->tick().s.bRigOK);
        EXPECT_TRUE(start.window->tick().s.bWebOK);
        EXPECT_TRUE(start.window->tick().s.bTNCOK);

        // The log window opens from the View command and stores a contact;
        // the main window's latest contacts show it.
        ASSERT_TRUE(start.window->OpenAdvancedLog());
        QPointer<Form23> log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
        ASSERT_TRUE(log);
        // Its backup command opens Program Settings on that page.
        QStringList pages;
        SettingsFake(*start.window).on.programSettings = [&pages](const QString &page) {
            pages << page;
        };
        log->grid()->Execute(1058);
        EXPECT_EQ(pages, QStringList{QStringLiteral("Backup Periodic")});
        log->setBoxText(QStringLiteral("Calltext"), QStringLiteral("dl1abc"));
        EXPECT_TRUE(log->LogContact()) << start.warnings.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(start.services->latestContacts.size(), 1);
        EXPECT_EQ(start.services->latestContacts[0].call, QStringLiteral("DL1ABC"));

        // A call whose prefix stands for several entities: typed and entered,
        // Select Entity lists them and the second one picked is stored.
        const QString ambiguous = QStringLiteral("3D2/K1ZZZ");
        const QList<EntityCandidate> candidates =
            EntityCandidates(start.g.BandPlanDb,
                             start.services->Pellum->GetPrefixMasterPrefix(ambiguous).toString());
        ASSERT_GE(candidates.size(), 2);
        QStringList listed;
        QObject picker;
        QTimer pick;
        QObject::connect(&pick, &QTimer::timeout, &picker, [&listed] {
            auto *dialog = qobject_cast<settings::Form55 *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (int i = 0; i < dialog->List1()->count(); ++i)
                listed << dialog->List1()->item(i)->text();
            dialog->List1()->setCurrentRow(1);
            dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        });
        pick.start(10);
        auto *call = log->findChild<QLineEdit *>(QStringLiteral("Calltext"));
        call->setFocus();
        call->selectAll();
        QTest::keyClicks(call, ambiguous.toLower());
        QTest::keyClick(call, Qt::Key_Return);
        pick.stop();
        ASSERT_EQ(listed.size(), candidates.size());
        EXPECT_EQ(listed[1], candidates[1].country);
        ASSERT_EQ(start.services->latestContacts.size(), 2);
        {
            DbConnection logbook(start.g.Log.path());
            QSqlQuery q(logbook.db());
            ASSERT_TRUE(
                q.exec(QStringLiteral("SELECT call, dxcc FROM MainLog ORDER BY id DESC LIMIT 1")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), ambiguous);
            EXPECT_EQ(q.value(1).toInt(), candidates[1].dxcc);
        }
        // The log window's Find QSO shows the dialog modally over it; its search
        // narrows the log's grid.
        if (!start.window->logView().allContacts())
            log->LogAllContacts();
        int foundRows = -1;
        const velorin::testing::ModalAnswer<findqso::Dialog8> finding(
            [&foundRows, &log](findqso::Dialog8 &shown) {
                findqso::Dialog8 *find = &shown;
                find->findChild<QLineEdit *>(QStringLiteral("Text1"))
                    ->setText(QStringLiteral("DL1ABC"));
                find->Find();
                foundRows = log->grid()->model().rowCount();
                find->Done();
            });
        log->LogFindQSO();
        EXPECT_EQ(foundRows, 1);
        EXPECT_EQ(log->grid()->model().rowCount(), 1);
        // The main window's Edit menu works on the log window in front:
        // Select All on its grid selects the grid's rows.
        QApplication::setActiveWindow(start.window.get());
        log->grid()->view()->setFocus();
        log->grid()->view()->clearSelection();
        ASSERT_EQ(log->grid()->selectedCount(), 0);
        EXPECT_TRUE(start.window->commands().execute(57642));
        EXPECT_EQ(log->grid()->selectedCount(), 1);
        // A double-click on the grid opens QSO Edit modally on the current contact.
        QString editCaption;
        const velorin::testing::ModalAnswer<Form34> editing([&editCaption](Form34 &edit) {
            editCaption = edit.windowTitle();
            edit.reject();
        });
        log->grid()->DblClick();
        EXPECT_TRUE(editCaption.startsWith(QStringLiteral("Edit QSO: ")))
            << editCaption.toStdString();
        EXPECT_FALSE(start.g.SpotList->hold());
        // Not attached: the side-pane command shows the panels in the log
        // sidebar, a window of its own, and the log window's close takes
        // them along.
        start.g.LogSidebarAttached = false;
        log->grid()->Execute(1038);
        QWidget *sidebar = start.window->opener().loadedForm(QStringLiteral("vlExternalSidebar"));
        ASSERT_TRUE(sidebar);
        EXPECT_TRUE(sidebar->isWindow());
        EXPECT_TRUE(sidebar->findChild<QWidget *>(QStringLiteral("alPanelHistory")));
        EXPECT_TRUE(start.window->logView().outsideBarOpen());
        EXPECT_TRUE(start.window->opener().closeForm(QStringLiteral("Form23")));
        EXPECT_TRUE(QTest::qWaitFor([&log] { return log.isNull(); }, kWaitMs));
        EXPECT_FALSE(start.window->opener().loadedForm(QStringLiteral("vlExternalSidebar")));
        EXPECT_FALSE(start.window->logView().outsideBarOpen());
        start.g.LogSidebarAttached = true;

        // The web server's connection state comes back as a signal, not
        // while the window waits.
        std::optional<bool> connected;
        start.window->hooks.activeConnection([&connected](bool c) { connected = c; });
        EXPECT_FALSE(connected.has_value());
        EXPECT_TRUE(QTest::qWaitFor([&connected] { return connected.has_value(); }, kWaitMs));
        EXPECT_EQ(connected, std::optional<bool>(true));

        // Command 1070 shows the station settings modally; the tick waits
        // meanwhile, and OK reaches the settings file and the callsign control.
        bool sawDialog = false;
        const velorin::testing::ModalAnswer<station::frmOptions> answer1(
            [&](station::frmOptions &shown) {
                station::frmOptions *dialog = &shown;
                sawDialog = start.g.SettingsDialogOpen;
                EXPECT_EQ(dialog->currentPageKey(), QStringLiteral("Station Call"));
                dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))
                    ->setText(QStringLiteral("k1abc"));
                dialog->findChild<QLineEdit *>(QStringLiteral("Text7"))
                    ->setText(QStringLiteral("41.7"));
                dialog->findChild<QLineEdit *>(QStringLiteral("Text6"))
                    ->setText(QStringLiteral("-72.7"));
                EXPECT_TRUE(dialog->Apply());
            });
        start.window->commandBars().action(CommandId::StationSettings)->trigger();
        EXPECT_TRUE(sawDialog);
        EXPECT_FALSE(start.g.SettingsDialogOpen);
        EXPECT_EQ(start.g.MyCall, QStringLiteral("K1ABC"));
        EXPECT_EQ(start.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MyLatitude")),
                  QStringLiteral("41.7"));
        // The callsign control's home is the new position.
        EXPECT_LT(start.services->Pellum->GetHomeDistance(41.7, -72.7, true).toDouble(), 1.0);

        // The closing's trace names the versions of the running servers and
        // of the callsign control.
        const QStringList versions = start.window->hooks.servers->serverVersions();
        const std::shared_ptr<DunmereProxy> node = PacketNodeServer(*start.services);
        const std::shared_ptr<NimbrelProxy> web = WebServer(*start.services);
        ASSERT_TRUE(node && web);
        EXPECT_EQ(versions,
                  (QStringList{QStringLiteral("Dunmere version: ") + node->GetVersion().value(),
                               QStringLiteral("Nimbrel version: ") + web->GetVersion().value(),
                               QStringLiteral("Pellum version: ") +
                                   start.services->Pellum->GetVersion()}));
        EXPECT_FALSE(versions.join(QLatin1Char('|')).contains(QStringLiteral("unknown")));

        // Closing tells the radio server to stop and lets it go.
        start.window->close();
        EXPECT_FALSE(start.services->cctTavrix);
        EXPECT_TRUE(QTest::qWaitFor([] { return !onBus("org.quorvane.Tavrix"); }, kWaitMs));
    }
    // The web and packet-node servers go with the window.
    EXPECT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));
}

// What a killed exit backup or import left goes at the next start: the
// unfinished archive in the backup folder, the work folders beside the
// databases and the logbook; the operator's own files there stay.
TEST(WiredStartup, TheStartRemovesWhatAKilledBackupOrImportLeft)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    TempFolder &home = start.home;
    const QString data = QStringLiteral("Documents/Quorvane/Velorin/");
    home.writeFile(data + QStringLiteral("Backup/.Log.chosenPath().zip.Ab12Cd.part"),
                   "half an archive");
    home.writeFile(data + QStringLiteral("Backup/.Log.chosenPath().zip.Ab12Cd.part.Zz9Yy8"),
                   "libzip's");
    home.writeFile(data + QStringLiteral("Backup/Logbook.zip"), "the last good archive");
    home.writeFile(data + QStringLiteral("Databases/.velorin-work-backup-Qw3Er4/Logbook.db"),
                   "a copy of the log");
    home.writeFile(data + QStringLiteral("Databases/.velorin-work-import-Ty5Ui6/stage.db"),
                   "an import's stage");
    home.writeFile(data + QStringLiteral("Databases/notes.txt"), "the operator's");
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    const QDir backup(start.data("Backup"));
    EXPECT_EQ(backup.entryList(QDir::Files | QDir::Hidden), QStringList{"Logbook.zip"});
    EXPECT_TRUE(QDir(start.data("Databases"))
                    .entryList({QStringLiteral(".velorin-work-*")}, QDir::Dirs | QDir::Hidden)
                    .isEmpty());
    EXPECT_TRUE(QFileInfo::exists(start.data("Databases/notes.txt")));
    start.window->close();
}

TEST(WiredStartup, MissingServerProgramsAreShownAndTheStartupCompletes)
{
    REQUIRE_CLEAN_SESSION_BUS();
    TempFolder noServers;
    qputenv("VELORIN_SERVER_FOLDER", noServers.path().toUtf8());
    {
        WiredStart start;
        ModalBoxCatcher boxes;
        start.window->load();
        EXPECT_FALSE(start.window->startupFailed());
        EXPECT_EQ(start.window->stagesRun(), kWiredStages);
        ASSERT_EQ(boxes.texts.size(), 3) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        const char *servers[] = {"Nimbrel", "Tavrix", "Dunmere"};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(boxes.texts[i], QStringLiteral("Error 429 org.quorvane.%1 The server program "
                                                     "was not found. (%1)")
                                          .arg(QLatin1String(servers[i])));
        EXPECT_EQ(start.services->cctTavrix->failureNumber(), 429);
        EXPECT_TRUE(start.comesReady()) << "missing servers count as answered";
        // The answer comes later, by callback, also without a server.
        std::optional<bool> connected;
        start.window->hooks.activeConnection([&connected](bool c) { connected = c; });
        EXPECT_TRUE(QTest::qWaitFor([&connected] { return connected.has_value(); }, kWaitMs));
        EXPECT_EQ(connected, std::optional<bool>(false));
        // A window that works with a server tries it again when it opens,
        // and says so again.
        boxes.texts.clear();
        ASSERT_TRUE(start.window->opener().open(QStringLiteral("OpenTuner")));
        ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral(" (Tavrix)")));
        EXPECT_TRUE(boxes.texts[1].endsWith(QStringLiteral(" (Nimbrel)")));
        EXPECT_TRUE(start.window->opener().loadedForm(QStringLiteral("Form4")));
        // So does the log window, for both of its servers.
        boxes.texts.clear();
        ASSERT_TRUE(start.window->OpenAdvancedLog());
        ASSERT_EQ(boxes.texts.size(), 2) << boxes.texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(boxes.texts[0].endsWith(QStringLiteral(" (Tavrix)")));
        EXPECT_TRUE(boxes.texts[1].endsWith(QStringLiteral(" (Nimbrel)")));
        start.window->close();
    }
    qunsetenv("VELORIN_SERVER_FOLDER");
    EXPECT_TRUE(noServerOnBus());
}

TEST(WiredStartup, ADamagedLogbookEndsTheStartWithABoxNamingFileAndReason)
{
    QByteArray sqliteGarbage("SQLite format 3\0", 16);
    sqliteGarbage += QByteArray(4080, '\x5a');
    const struct
    {
        const char *name;
        QByteArray contents;
        const char *reason;
    } cases[] = {
        {"text", QByteArray("not a database at all, but the operator's contacts"),
         "is not a Velorin database"},
        {"damaged", sqliteGarbage, "is damaged and cannot be used"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WiredStart start;
        start.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
        start.home.writeFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/Logbook.db"),
                             c.contents);
        ::testing::internal::CaptureStderr();
        start.window->load();
        ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(start.window->startupFailed());
        EXPECT_EQ(start.endedWith, 1);
        EXPECT_TRUE(start.g.LoadErrorDetected);
        const QString logbook = start.data("Databases/Logbook.db");
        EXPECT_TRUE(start.trace().contains(
            QStringLiteral("33 Checking logbook to make sure it exists Startup 440 ") + logbook))
            << start.trace().toStdString();
        // One box: the file, the reason, and that the file is left as it was.
        ASSERT_EQ(start.warnings.size(), 1) << start.warnings.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(start.warnings[0].contains(logbook));
        EXPECT_TRUE(start.warnings[0].contains(QLatin1String(c.reason)));
        EXPECT_TRUE(start.warnings[0].contains(QStringLiteral("left as it is")));
        EXPECT_EQ(
            start.home.readFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/Logbook.db")),
            c.contents);
        EXPECT_FALSE(start.services->cctTavrix);
    }
}

TEST(WiredStartup, ADamagedBandPlanEndsTheStartAtItsStageWithoutAFailureBox)
{
    WiredStart start;
    start.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    const QByteArray junk("a band plan typed by hand, not a database");
    start.home.writeFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/BandPlan.db"), junk);
    ::testing::internal::CaptureStderr();
    start.window->load();
    const QString err = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_TRUE(start.window->startupFailed());
    EXPECT_EQ(start.endedWith, 1);
    EXPECT_TRUE(start.g.LoadErrorDetected);
    // The failure's line begins with the stage.
    EXPECT_TRUE(start.trace().contains(QStringLiteral("\n4 Open BandPlan.mdb Startup 440 ") +
                                       start.data("Databases/BandPlan.db")))
        << start.trace().toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Open BandPlan.mdb"))) << err.toStdString();
    // The damaged file is named once; the failure itself shows no box.
    ASSERT_EQ(start.warnings.size(), 1) << start.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(start.warnings[0].contains(start.data("Databases/BandPlan.db")));
    EXPECT_EQ(
        start.home.readFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/BandPlan.db")),
        junk);
    EXPECT_FALSE(start.services->cctTavrix) << "no server is started";
    // The servers started beside the check do not wait on for a client.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    for (const radio::BusServerSpec &spec :
         {radio::NimbrelServerTraits::spec(), radio::TavrixServerTraits::spec(),
          radio::DunmereServerTraits::spec()})
        EXPECT_TRUE(QTest::qWaitFor([&] { return !bus->isServiceRegistered(spec.service); }, 5000))
            << spec.service.toStdString();
}

// The start itself makes the radio's next report the first one, whatever
// the radio control held before.
TEST(WiredStartup, TheStartMakesTheRadiosNextReportItsFirst)
{
    WiredStart start;
    start.services->radio->bFirstReport = false;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    EXPECT_TRUE(start.services->radio->bFirstReport);
    start.window->close();
}

TEST(WiredStartup, ZeroByteLogbookBecomesANewLogbookWithoutABox)
{
    WiredStart start;
    start.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    start.home.writeFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/Logbook.db"),
                         QByteArray());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed());
    EXPECT_TRUE(start.services->logCheckPassed);
    start.window->show();
    start.window->Form_Activate();
    EXPECT_TRUE(start.warnings.isEmpty()) << start.warnings.join(QLatin1Char('\n')).toStdString();
    start.window->close();
}

// A logbook the operator cannot write (a read-only file, a copy from a
// CD): the start goes on with the contacts as they are and says once, by
// name, that nothing can be stored in it; the failed upgrade and LogTemp
// are not passed off as a missing log.
TEST(WiredStartup, AReadOnlyLogbookIsToldOnceAndKeepsItsContacts)
{
    WiredStart start;
    start.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    const QString logbook = start.data("Databases/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    {
        DbConnection c(logbook);
        ASSERT_TRUE(c.isOpen());
        QSqlQuery q(c.db());
        // An older logbook: the upgrade has a column to add.
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE MainLog DROP COLUMN live_audio")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO MainLog (log_name, call, band, mode) VALUES ('Main', 'DL1ABC', '20M', "
            "'SSB')")));
    }
    const QByteArray before =
        start.home.readFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/Logbook.db"));
    const velorin::testing::UnwritableFile readOnly(logbook);
    if (!readOnly.ok())
        GTEST_SKIP() << "the file system keeps no file from being written";
    start.skipExpressSetup();
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    EXPECT_EQ(start.g.Log.path(), logbook);
    start.window->show();
    start.window->Form_Activate();
    ASSERT_EQ(start.warnings.size(), 1) << start.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(start.warnings[0].contains(logbook));
    EXPECT_TRUE(start.warnings[0].contains(QStringLiteral("cannot be written")));
    EXPECT_TRUE(start.warnings[0].contains(QStringLiteral("left as it is")));
    EXPECT_FALSE(start.warnings[0].contains(QStringLiteral("not found")));
    start.window->close();
    EXPECT_EQ(
        start.home.readFile(QStringLiteral("Documents/Quorvane/Velorin/Databases/Logbook.db")),
        before);
}

TEST(WiredStartup, LogbookWithoutItsTablesGivesOneBoxAlsoWhenActivationComesAgain)
{
    WiredStart start;
    start.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    {
        const QString path = start.data("Databases/Logbook.db");
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE other (x INTEGER)")).lastError().type() ==
                    QSqlError::NoError);
        db.close();
    }
    QSqlDatabase::removeDatabase(start.data("Databases/Logbook.db"));
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed());
    EXPECT_FALSE(start.services->logCheckPassed);
    start.window->show();
    // The start fallback fires while the first box waits for the operator.
    start.window->messageBox = [&start](const QString &text, int, int) {
        start.warnings << text;
        if (!start.window->firstActivationDone())
            start.window->Form_Activate();
        return int(QMessageBox::Ok);
    };
    start.window->Form_Activate();
    EXPECT_EQ(start.warnings.size(), 1) << start.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(start.window->firstActivationDone());
    start.window->close();
}

TEST(WiredStartup, LogImportCommandsAndWindowsAreWired)
{
    WiredStart start;
    WindowOpener &opener = start.window->opener();
    EXPECT_TRUE(opener.isRegistered(QStringLiteral("Form60")));
    EXPECT_TRUE(opener.isRegistered(QStringLiteral("Form91")));
    ASSERT_FALSE(IsUnwired(*start.window->hooks.logbook));
    QSignalSpy shown(&opener, &WindowOpener::windowShown);
    EXPECT_TRUE(start.window->hooks.logbook->importCommand(CommandId::ImportEditor));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toString(), QStringLiteral("Form60"));
    // A window of its own, not a child of the main window's frame.
    auto *editor = shown[0][1].value<QWidget *>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->isWindow());
    EXPECT_FALSE(qobject_cast<QMdiSubWindow *>(editor));
    EXPECT_FALSE(start.window->isAncestorOf(editor));
    // At its design size, 8265 by 6315 twips; Browse is a picture only.
    ASSERT_TRUE(ContentOf(editor));
    EXPECT_EQ(ContentOf(editor)->size(), QSize(8265 / 15, 6315 / 15));
    auto *browse = editor->findChild<QPushButton *>(QStringLiteral("Command1"));
    ASSERT_TRUE(browse);
    EXPECT_TRUE(browse->text().isEmpty());
    EXPECT_FALSE(browse->icon().isNull());
    editor->close();
    EXPECT_FALSE(start.window->hooks.logbook->importCommand(CommandId::Exit));

    // The Log Update window a LoTW import asks for takes the Import window's
    // place: the Import window shows the reading of the import log on its
    // bar, then closes as it opens.
    QDir().mkpath(start.g.DataPath + QStringLiteral("/Logs"));
    QFile importLog(CheckLogPath(start.g.DataPath));
    ASSERT_TRUE(importLog.open(QIODevice::WriteOnly));
    importLog.write("LoTW File contains 1 QSL entries.\r\n"
                    "QSO not found for W1AW: 15 Jan 2024 1300 20M CW\r\n"
                    "--------------------------------\r\n");
    importLog.close();
    bool importShown = false;
    bool importClosed = false;
    int barAfterReading = -1;
    const velorin::testing::ModalAnswer<QDialog> reading(
        [](QDialog &d) { return d.objectName() == QLatin1String("Form26"); },
        [&](QDialog &import) {
            importShown = true;
            auto *bar = import.findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
            if (bar)
                bar->setValue(0);
            start.window->opener().open(QStringLiteral("Form91"));
            importClosed = !import.isVisible();
            barAfterReading = bar ? bar->value() : -1;
            if (import.isVisible())
                import.reject(); // the test goes on all the same
        });
    EXPECT_TRUE(start.window->hooks.logbook->importCommand(CommandId::ImportLog));
    EXPECT_TRUE(importShown);
    EXPECT_TRUE(importClosed);
    EXPECT_EQ(barAfterReading, 100);
    EXPECT_EQ(shown.last()[0].toString(), QStringLiteral("Form91"));
}

TEST(WiredStartup, LogExportCommandsAndWindowsAreWired)
{
    WiredStart start;
    WindowOpener &opener = start.window->opener();
    EXPECT_TRUE(opener.isRegistered(QStringLiteral("Form58")));
    EXPECT_TRUE(opener.isRegistered(QStringLiteral("Form59")));
    ASSERT_FALSE(IsUnwired(*start.window->hooks.logbook));
    QSignalSpy shown(&opener, &WindowOpener::windowShown);
    EXPECT_TRUE(start.window->hooks.logbook->exportCommand(CommandId::ActivePrefixGrid));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toString(), QStringLiteral("OpenActivePrefixGrid"));
    EXPECT_FALSE(start.window->hooks.logbook->exportCommand(CommandId::Exit));

    // The Export window it opens can hand a LoTW file on: upload, mail, the
    // log window's selection.
    ASSERT_TRUE(start.window->hooks.logbook->exportCommand(CommandId::ExportLog));
    auto *exportWindow = start.window->findChild<Form33 *>(QStringLiteral("Form33"));
    ASSERT_TRUE(exportWindow);
    EXPECT_TRUE(exportWindow->showUploadWindow);
    EXPECT_TRUE(exportWindow->mailTq8);
    EXPECT_TRUE(exportWindow->selectedIds);
    exportWindow->close();
}

// The signed file goes to LoTW's own submission address, whatever else the
// settings file holds.
TEST(WiredStartup, TheSignedFileIsMailedToLotwsOwnAddress)
{
    WiredStart start;
    velorin::testing::TinySmtpServer smtp(velorin::testing::TinySmtpServer::Mode::Accept);
    const auto savedStore = globals().Settings;
    const std::shared_ptr<void> restore(nullptr, [&](void *) { globals().Settings = savedStore; });
    globals().Settings = start.g.Settings;
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("eMailPort"), smtp.port());
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("eMailSSL"), 0);
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LoTWMailAddress"),
                           QStringLiteral("elsewhere@example.org"));
    start.g.MailHost = QStringLiteral("127.0.0.1");
    start.g.MailMyAddress = QStringLiteral("op@example.org");
    start.g.MyCall = QStringLiteral("K1ABC");
    ASSERT_TRUE(start.window->hooks.logbook->exportCommand(CommandId::ExportLog));
    auto *exportWindow = start.window->findChild<Form33 *>(QStringLiteral("Form33"));
    ASSERT_TRUE(exportWindow && exportWindow->mailTq8);
    const QString file = start.home.file(QStringLiteral("my log.tq8"));
    QFile signedFile(file);
    ASSERT_TRUE(signedFile.open(QIODevice::WriteOnly) && signedFile.write("tq8") == 3);
    signedFile.close();

    QString result;
    exportWindow->mailTq8(file, [&result](const QString &r) { result = r; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !result.isEmpty(); }, 20000));
    EXPECT_EQ(result, QStringLiteral("ok"));
    EXPECT_TRUE(smtp.transcript().contains("RCPT TO:<lotw-logs@arrl.org>"))
        << smtp.transcript().toStdString();
    EXPECT_FALSE(smtp.transcript().contains("elsewhere"));
    EXPECT_TRUE(smtp.data().contains("Subject: TQ8 Submission de K1ABC"));
    exportWindow->close();
}

TEST(WiredStartup, LogDesignerAndReportSettingsAreRegistered)
{
    WiredStart start;
    WindowOpener &opener = start.window->opener();
    EXPECT_TRUE(opener.isRegistered(QStringLiteral("OpenLogDesigner")));
    EXPECT_TRUE(opener.isRegistered(QStringLiteral("OpenReportSettings")));
}

TEST(WiredStartup, QuickLogCommandOpensTheQuickLog)
{
    WiredStart start;
    WindowOpener &opener = start.window->opener();
    ASSERT_TRUE(opener.isRegistered(QStringLiteral("OpenBasicLog")));
    QSignalSpy shown(&opener, &WindowOpener::windowShown);
    EXPECT_TRUE(start.window->commands().execute(1198));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0][0].toString(), QStringLiteral("OpenBasicLog"));
    QWidget *host = shown[0][1].value<QWidget *>();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->objectName() == QLatin1String("Form65") ||
                host->objectName() == QLatin1String("Form81"));
    EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("Calltext")), nullptr);
    start.window->opener().closeAll();
}

// Open Log from the main window's command, New Log from the log window's:
// each dialog is modal, and the preferred log window follows on a tick.
TEST(WiredStartup, LogDialogsAreReachedFromBothWindows)
{
    WiredStart start;
    Globals &g = start.g;
    WindowOpener &opener = start.window->opener();
    for (const char *name :
         {"OpenOpenLog", "OpenNewLog", "OpenSaveLogAs", "Form24", "Form25", "Form69"})
        EXPECT_TRUE(opener.isRegistered(QLatin1String(name))) << name;
    start.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Databases"));
    g.Log.setPath(start.data("Databases/Logbook.db"));
    ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO LogList (Log_Name, log_style) "
                                          "VALUES ('Contest', 'All Fields')")));
    }
    g.Log.setLogName(QStringLiteral("Main"));
    // The operator in the modal dialog: a name and OK.
    auto answer = [](const char *form, const QString &name) {
        return std::make_unique<velorin::testing::ModalAnswer<QDialog>>(
            [form, name](QDialog &shown) {
                QDialog *dialog = &shown;
                EXPECT_EQ(dialog->objectName(), QLatin1String(form));
                dialog->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(name);
                QTimer::singleShot(0, [] {
                    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                        box->button(QMessageBox::Ok)->click();
                });
                dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
            });
    };
    {
        const auto naming = answer("Form25", QStringLiteral("Contest"));
        start.window->executeCommand(1051);
    }
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Contest"));
    EXPECT_TRUE(start.window->tick().s.bStartLogEdit);
    // An activated main window on screen opens the log window on a tick.
    start.window->show();
    start.window->tick().s.bWasActivated = true;
    start.window->tick().s.bNoTimer = false;
    EXPECT_TRUE(start.ticksUntil([&] { return opener.loadedForm(QStringLiteral("Form23")); }));
    Form23 *log = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *f = qobject_cast<Form23 *>(w))
            log = f;
    ASSERT_TRUE(log);
    QSignalSpy switched(&g.Log, &OpenLogbook::logSwitched);
    {
        const auto naming = answer("Form24", QStringLiteral("Rover"));
        log->grid()->Execute(1063);
    }
    EXPECT_EQ(g.Log.logName(), QStringLiteral("Rover"));
    EXPECT_EQ(g.Log.style(), QStringLiteral("All Fields"));
    EXPECT_EQ(switched.count(), 1);
}

// The spot manager from the main window's command: spots from a telnet node
// appear newest first in the rules' colours, and a double click or Space
// tunes the radio with the split the note asks for.
// A new operator makes a notify profile; the next start notifies by it,
// whether or not the full settings pass ran at the end.
TEST(WiredStartup, ANewNotifyProfileSurvivesARestart)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ASSERT_TRUE(noServerOnBus()) << "a server of another run is on the bus";
    std::shared_ptr<TempFolder> home;
    {
        WiredStart start;
        home = start.homeKept;
        start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                               QStringLiteral("True"));
        start.window->load();
        ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
        ASSERT_TRUE(start.comesReady());
        ASSERT_TRUE(start.ticksUntil([&] { return bool(start.services->ruleEngine); }));
        Globals &g = start.g;
        ASSERT_TRUE(g.MyCall.isEmpty());
        start.window->OpenSpotManager();
        auto *manager = start.window->findChild<spots::manager::Form6 *>();
        ASSERT_TRUE(manager);
        bool done = false;
        const velorin::testing::ModalAnswer<QDialog> answer2([&](QDialog &shown) {
            QDialog *rules = &shown;
            // New Profile asks for the name in a box of its own.
            const velorin::testing::ModalAnswer<QInputDialog> answer1([](QInputDialog &shown) {
                QInputDialog *ask = &shown;
                ask->setTextValue(QStringLiteral("Contest"));
                ask->accept();
            });
            rules->findChild<QPushButton *>(QStringLiteral("Command11"))->click();
            EXPECT_EQ(g.NotifyRules.currentRuleProfile(), QStringLiteral("Contest"));
            // The rule editor's row, standing in for its window.
            {
                DbConnection c(g.SpotListDb);
                QSqlQuery q(c.db());
                EXPECT_TRUE(q.exec(QStringLiteral(
                    "INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, Expansion4, "
                    "Used0, Condition0, Action0, ColorNumber, ForeColorNumber) VALUES ('JA red', "
                    "1, 1, 1, 'Contest', 1, 'JA*', 1, 255, 0)")))
                    << q.lastError().text().toStdString();
            }
            rules->findChild<QPushButton *>(QStringLiteral("Command8"))->click();
            done = true;
        });
        manager->keys().keyDown('U', 4);
        ASSERT_TRUE(done);
        EXPECT_TRUE(g.NotifyRules.spotNotify());
        start.window->close();
    }
    ASSERT_TRUE(QTest::qWaitFor(noServerOnBus, kWaitMs));

    WiredStart again(home);
    again.window->load();
    ASSERT_FALSE(again.window->startupFailed()) << again.trace().toStdString();
    ASSERT_TRUE(again.comesReady());
    EXPECT_EQ(again.g.NotifyRules.currentRuleProfile(), QStringLiteral("Contest"));
    EXPECT_TRUE(again.g.NotifyRules.spotNotify());
    ASSERT_TRUE(again.ticksUntil([&] { return bool(again.services->ruleEngine); }));
    again.services->ruleEngine->loadActiveRules();
    EXPECT_FALSE(again.services->ruleEngine->activeRules().noRules());
}

// A rule that tunes to a spot while the DX Tracker is open: the tracker's
// meter of the spot comes forward and the spot manager goes behind it.
TEST(WiredStartup, ARuleTuningToASpotSendsTheSpotManagerBehindTheDxTracker)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ASSERT_TRUE(noServerOnBus()) << "a server of another run is on the bus";
    WiredStart start;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] { return start.services->spotIntake != nullptr; }));
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, Expansion4, Used0, "
            "Condition0, Action5) VALUES ('JA tune', 1, 1, 1, 'Normal', 1, 'JA*', 1)")))
            << q.lastError().text().toStdString();
    }
    g.NotifyRules.chooseProfile(QStringLiteral("Normal"));
    start.services->ruleEngine->loadActiveRules();
    ASSERT_TRUE(start.window->opener().open(QStringLiteral("OpenDXTracker")));
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    QWidget *managerFrame = HostWindowOf(manager);
    ASSERT_TRUE(managerFrame);
    start.window->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(managerFrame));
    ASSERT_TRUE(start.ticksUntil([&] { return g.DXTracker.active(); }));
    const auto bottom = [&] {
        const QList<QMdiSubWindow *> order =
            start.window->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        return order.isEmpty() ? nullptr : order.first();
    };
    ASSERT_NE(bottom(), managerFrame);

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    node.send("DX de W3LPL:     14025.0  JA1ABC       up 5                           1200Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->model()->rowCount() == 1; }, kWaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bottom() == managerFrame; }, kWaitMs));
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("JA1ABC"));
    web.TelnetClose();
}

// The quick filter starts as its settings say, from a string of the older
// layout too, and goes back as the operator left it at the exit.
TEST(WiredStartup, TheQuickFilterComesFromItsSettingsAndGoesBackAtTheExit)
{
    WiredStart start;
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                           QStringLiteral("K1ABC"));
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter"),
                           QStringLiteral("11111111111111"));
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    EXPECT_TRUE(start.services->quickFilter.filter().bands[12]);
    EXPECT_FALSE(start.services->quickFilter.filter().engaged);
    start.services->quickFilter.update([](SpotQuickFilter &f) {
        f.bands[0] = false;
        f.engaged = true;
        f.phone = false;
    });
    start.window->close();
    EXPECT_EQ(start.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")),
              QStringLiteral("101111111111111"));
    EXPECT_EQ(start.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXSMMFilter")),
              QStringLiteral("011"));
}

// A band button of the Bands panel turns the Quick Filter on and tells so
// in an information box.
TEST(WiredStartup, TheQuickFilterNoticeIsAnInformationBox)
{
    WiredStart start;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    QList<std::pair<QString, int>> boxes;
    start.window->messageBox = [&boxes](const QString &text, int icon, int) {
        boxes.append({text, icon});
        return int(QMessageBox::Ok);
    };
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager && manager->bandsPanel());
    QuickFilterState &filter = start.services->quickFilter;
    filter.update([](SpotQuickFilter &q) { q.engaged = false; });
    QTest::mouseClick(manager->bandsPanel()->bandButton(5), Qt::LeftButton);
    EXPECT_TRUE(filter.filter().engaged);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(
        boxes[0].first,
        QStringLiteral("Velorin has turned on the Quick Filter (see DX Spot Manager menu bar)."));
    EXPECT_EQ(boxes[0].second, int(QMessageBox::Information));
}

// Spoken announcements: a sound file a rule queued plays on the spot
// manager's own player, the call is spoken.
TEST(WiredStartup, ASpokenAnnouncementPlaysItsSoundFile)
{
    if (!platform::MediaPlaybackProblem().isEmpty())
        GTEST_SKIP() << platform::MediaPlaybackProblem().toStdString();
    WiredStart start;
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    // The clip file the program ships into the data folder: without it every
    // announcement is dropped unheard.
    QDir().mkpath(start.g.DataPath + QStringLiteral("/audio"));
    QFile(start.g.DataPath + QStringLiteral("/audio/comb3.wav")).open(QIODevice::WriteOnly);
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    Globals &g = start.g;
    g.Sound.setSpeechAvailable(true);
    g.SpeakControl = QStringLiteral("|dxsma|");
    g.Sound.setNoAudio(false);
    g.SpotList->setHold(false);
    const QString note = start.home.file(QStringLiteral("note.wav"));
    QFile(note).open(QIODevice::WriteOnly);
    SetAnnouncements(start.window->alertQueues(), QLatin1Char('*') + note + QLatin1Char('*'));
    manager->timer2Tick();
    EXPECT_TRUE(start.window->alertQueues().announcements().isEmpty());
    auto *wave = manager->findChild<QMediaPlayer *>(QStringLiteral("Wave1"));
    ASSERT_TRUE(wave) << "the sound file was not played";
    EXPECT_EQ(wave->source(), QUrl::fromLocalFile(note));
    EXPECT_TRUE(manager->announcer().ready());
}

// Spots whose text names a mode the band plan's data segment does not: the
// list shows the band plan's mode, the radio is tuned in the named one, not
// in FSK. The manager's own Delete All Spots empties the list it shows.
TEST(WiredStartup, ASpotsNamedModeReachesTheRadioAndDeleteAllEmptiesTheList)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ASSERT_TRUE(noServerOnBus()) << "a server of another run is on the bus";
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] { return start.services->spotIntake && g.Rig().bRadioOK; }));
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    node.send("DX de W3LPL:     14074.0  DL1FT        FT8 -12dB                      1200Z\r\n");
    node.send("DX de K1TTT:      1805.0  K1ABC/4      SSB                            1201Z\r\n");
    node.send("DX de N1MM:      14083.0  JA1RY        rtty up 2                      1202Z\r\n");
    spots::manager::SpotListModel &list = *manager->model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.rowCount() == 3; }, kWaitMs)) << list.rowCount();
    web.TelnetClose();

    struct Case
    {
        const char *call;
        int modeDigit; // the Kenwood's MD: 1 LSB, 2 USB, 6 FSK
        qint64 hz;
    };
    for (const Case &c : {Case{"DL1FT", 2, 14074000}, Case{"K1ABC/4", 1, 1805000}}) {
        const int row = list.findRow(QStringLiteral("dx"), QLatin1String(c.call));
        ASSERT_GE(row, 0) << c.call;
        // The list keeps the band plan's mode of the frequency.
        EXPECT_EQ(list.text(row, QStringLiteral("mode")), QStringLiteral("RTTY")) << c.call;
        radio.modeDigit = 3;
        radio.frequencyHz = 7000000;
        EXPECT_TRUE(start.ticksUntil([&] { return g.Rig().lFrequency == 700000; }));
        QTableView *grid = manager->grid();
        manager->selectRow(row);
        const QRect cell = grid->visualRect(list.index(row, 0));
        velorin::testing::DoubleClick(grid->viewport(), Qt::LeftButton, cell.center());
        EXPECT_TRUE(start.ticksUntil([&] {
            return radio.frequencyHz == c.hz && radio.modeDigit == c.modeDigit;
        })) << c.call
            << ": " << radio.frequencyHz << " MD" << radio.modeDigit;
    }
    // A spot that says RTTY, with the hint on, is worked in the RTTY mode;
    // its split follows the spot, not a frequency pending from before.
    g.ModeUseSpotHint = true;
    manager->selectRow(list.findRow(QStringLiteral("dx"), QStringLiteral("JA1RY")));
    radio::RigDesk(g).tune(700000);
    manager->TuneToSelectedSpot(false);
    EXPECT_TRUE(start.ticksUntil([&] {
        return radio.modeDigit == 6 && radio.split && radio.vfoBHz == radio.frequencyHz + 2000;
    })) << radio.modeDigit
        << " " << radio.frequencyHz << " " << radio.vfoBHz;

    // Spots > Delete All Spots: no question, and the list is empty at once.
    QAction *deleteAll = nullptr;
    for (QAction *a : manager->findChildren<QAction *>())
        if (a->text() == QLatin1String("Delete &All Spots"))
            deleteAll = a;
    ASSERT_TRUE(deleteAll);
    deleteAll->trigger();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(manager->grid()->model()->rowCount(), 0);
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM spots")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    // It stays empty through the next pump ticks.
    for (int i = 0; i < 5; ++i)
        start.window->tick().Timer1_Timer();
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(list.rowCount(), 0);
}

// The Telnet window's Tune works a spot in the mode its text names, by the
// spot manager's rule: FT8 and SSB in the band plan's data segments go to USB
// and LSB, not FSK; a spot that names no mode takes the band plan's.
TEST(WiredStartup, TheTelnetWindowsTuneTakesTheModeTheSpotNames)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ASSERT_TRUE(noServerOnBus()) << "a server of another run is on the bus";
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] { return g.Rig().bRadioOK; }));
    ASSERT_FALSE(g.ModeUseSpotHint);
    ASSERT_TRUE(start.window->opener().open(QStringLiteral("OpenTelnet")));
    auto *telnet = start.window->findChild<cluster::Form64 *>();
    ASSERT_TRUE(telnet);
    auto *tune = telnet->findChild<QAction *>(QStringLiteral("tbTelnetTune"));
    ASSERT_TRUE(tune);

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    struct Case
    {
        const char *line;
        int modeDigit; // the Kenwood's MD: 1 LSB, 2 USB, 3 CW
        qint64 hz;
    };
    for (const Case &c :
         {Case{"DX de W3LPL:     14074.0  DL1FT        FT8 -12dB                      1200Z", 2,
               14074000},
          Case{"DX de K1TTT:      1805.0  K1ABC/4      SSB                            1201Z", 1,
               1805000},
          Case{"DX de N1MM:      14025.0  JA1RY        tnx qso                        1202Z", 3,
               14025000}}) {
        radio.modeDigit = 2;
        radio.frequencyHz = 7200000;
        EXPECT_TRUE(start.ticksUntil([&] { return g.Rig().lFrequency == 720000; }));
        node.send(QByteArray(c.line) + "\r\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return qint64(std::llround(g.LastSpot.frequencyKHz() * 1000)) == c.hz; },
            kWaitMs))
            << c.line;
        QToolBar *bar = telnet->findChild<QToolBar *>();
        ASSERT_TRUE(bar && bar->widgetForAction(tune));
        QTest::mouseClick(bar->widgetForAction(tune), Qt::LeftButton);
        EXPECT_TRUE(start.ticksUntil([&] {
            return radio.frequencyHz == c.hz && radio.modeDigit == c.modeDigit;
        })) << c.line
            << ": " << radio.frequencyHz << " MD" << radio.modeDigit;
    }
    web.TelnetClose();
}

TEST(WiredStartup, SpotManagerShowsNodeSpotsAndTunesTheRadio)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ASSERT_TRUE(noServerOnBus()) << "a server of another run is on the bus";
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    auto ticksUntil = [&start](const std::function<bool()> &done) {
        return QTest::qWaitFor(
            [&] {
                start.window->tick().Timer1_Timer();
                return done();
            },
            kWaitMs);
    };
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(ticksUntil([&] { return start.services->spotIntake && g.Rig().bRadioOK; }));
    g.ModeUseSpotHint = true;
    // A rule that paints JA calls red.
    {
        DbConnection c(g.SpotListDb);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO response (RuleName, RuleUsed, RuleNumber, AndOr, Expansion4, Used0, "
            "Condition0, Action0, ColorNumber, ForeColorNumber) VALUES ('JA red', 1, 1, 1, '', 1, "
            "'JA*', 1, 255, 0)")))
            << q.lastError().text().toStdString();
    }
    start.services->ruleEngine->loadActiveRules();

    // Its command opens it on the third tick; here it opens at once.
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    EXPECT_TRUE(start.services->spotManager.SpotManagerOpen());

    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    node.send("DX de W3LPL:     14025.0  JA1ABC       up 5                           1200Z\r\n");
    node.send("DX de K1TTT:      7012.0  K1AB         cq                             1201Z\r\n");
    spots::manager::SpotListModel &list = *manager->model();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return list.rowCount() == 2 &&
                   list.index(1, 0).data(Qt::BackgroundRole).value<QColor>() == QColor(255, 0, 0);
        },
        kWaitMs))
        << list.rowCount();
    EXPECT_EQ(list.text(0, QStringLiteral("dx")), QStringLiteral("K1AB"));
    EXPECT_EQ(list.text(1, QStringLiteral("dx")), QStringLiteral("JA1ABC"));
    EXPECT_FALSE(list.index(0, 0).data(Qt::BackgroundRole).isValid());

    web.TelnetClose();

    // A rule's alert shows in the main window's DX alert pop-up, not a box.
    SetPopups(start.window->alertQueues(), QStringLiteral("|BV1TSTA|14.083|"));
    const auto shown = [] {
        bool popup = false, box = false;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            popup = popup || (qobject_cast<PopupWindow *>(top) && top->isVisible());
            if (auto *b = qobject_cast<QMessageBox *>(top))
                box = box || b->text().contains(QLatin1String("BV1TSTA"));
        }
        return std::pair{popup, box};
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().first; }, kWaitMs));
    EXPECT_FALSE(shown().second);

    // Alt+U: the Notify Rules window, modal over the spot manager, holds the
    // spots while it is open.
    bool held = false;
    const velorin::testing::ModalAnswer<QDialog> answer3([&](QDialog &shown) {
        QDialog *rules = &shown;
        EXPECT_EQ(rules->objectName(), QStringLiteral("Form10"));
        held = g.SpotList->hold() && g.SpotList->windowHold();
        auto *list1 = rules->findChild<QListWidget *>(QStringLiteral("List1"));
        EXPECT_EQ(list1->count(), 1);
        EXPECT_EQ(list1->item(0)->text(), QStringLiteral("JA red"));
        rules->findChild<QPushButton *>(QStringLiteral("Command9"))->click();
    });
    manager->keys().keyDown('U', 4);
    EXPECT_TRUE(held);
    EXPECT_FALSE(g.SpotList->hold());
    EXPECT_FALSE(g.SpotList->windowHold());

    // Double click on the JA spot: frequency and the split of "up 5".
    QTableView *grid = manager->grid();
    manager->selectRow(1);
    const QRect cell = grid->visualRect(list.index(1, 0));
    velorin::testing::DoubleClick(grid->viewport(), Qt::LeftButton, cell.center());
    EXPECT_TRUE(ticksUntil([&] {
        return radio.frequencyHz == 14025000 && radio.split && radio.vfoBHz == 14030000;
    })) << radio.frequencyHz
        << " " << radio.split << " " << radio.vfoBHz << " " << manager->tuner().history().size()
        << " " << cell.x() << "," << cell.y() << " " << grid->viewport()->width() << "x"
        << grid->viewport()->height();

    // The radio's telephone keys move in the grid: 4 first, 2 next, 1 last,
    // 3 previous; after "*" a digit sends its CW message instead.
    ASSERT_GE(list.rowCount(), 2);
    radio::RadioControl *keys = start.services->radio;
    const int last = list.rowCount() - 1;
    for (const auto &[key, row] : {std::pair{"4", 0}, std::pair{"2", 1}, std::pair{"1", last},
                                   std::pair{"3", last - 1}, std::pair{"4", 0}}) {
        keys->cmnTavrix_TAPIControl(QLatin1String(key));
        EXPECT_EQ(manager->currentRow(), row) << key;
    }
    // Digits of other scripts and other texts are no telephone keys.
    for (const QString &other : {QStringLiteral("\u0661"), QStringLiteral("\u00b2"),
                                 QStringLiteral("11"), QStringLiteral("#")}) {
        keys->cmnTavrix_TAPIControl(other);
        EXPECT_EQ(manager->currentRow(), 0) << other.toStdString();
    }
    keys->cmnTavrix_TAPIControl(QStringLiteral("*"));
    keys->cmnTavrix_TAPIControl(QStringLiteral("1"));
    EXPECT_EQ(manager->currentRow(), 0) << "an armed digit sends CW and leaves the grid";
    keys->cmnTavrix_TAPIControl(QStringLiteral("1"));
    EXPECT_EQ(manager->currentRow(), last);

    // Space on spots of other notes.
    struct Case
    {
        const char *note;
        qint64 split; // 0: split off
    };
    const Case cases[] = {
        {"dn 2", 14023000}, {"qsx 025", 14050000}, {"qsx 14030", 14030000}, {"", 0}, {"rtty", 0}};
    int n = 0;
    for (const Case &c : cases) {
        const QString call = QStringLiteral("ZS%1XY").arg(++n);
        {
            DbConnection conn(g.SpotListDb);
            QSqlQuery q(conn.db());
            q.prepare(QStringLiteral(
                "INSERT INTO spots (dx, frequency, freqstr, note, foldername, \"index\", band, "
                "mode, usecolor) VALUES (?, 1402500, '14025.00', ?, 'Inbox', ?, 20, 'CW', 0)"));
            q.addBindValue(call);
            q.addBindValue(QLatin1String(c.note));
            q.addBindValue(call);
            ASSERT_TRUE(q.exec());
        }
        manager->RefreshSpotGrid();
        manager->selectRow(list.findRow(QStringLiteral("dx"), call));
        radio.frequencyHz = 7000000;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        const bool rtty = QLatin1String(c.note) == QLatin1String("rtty");
        EXPECT_TRUE(ticksUntil([&] {
            // RTTY: the radio is put in FSK, then tuned.
            return (!rtty || radio.modeDigit == 6) && radio.frequencyHz / 1000 == 14025 &&
                   (c.split == 0 ? !radio.split : radio.split && radio.vfoBHz == c.split);
        })) << c.note
            << ": " << radio.frequencyHz << " " << radio.split << " " << radio.vfoBHz << " "
            << radio.received.right(300).toStdString();
        if (rtty) {
            EXPECT_TRUE(ticksUntil([&] { return g.Rig().sMode == g.RTTYMode; }))
                << g.Rig().sMode.toStdString();
            // The server still follows the radio after the mode change.
            radio.frequencyHz = 14083000;
            EXPECT_TRUE(ticksUntil([&] { return g.Rig().lFrequency == 1408300; }))
                << g.Rig().lFrequency;
        }
    }
    EXPECT_EQ(manager->tuner().history().size(), 6);

    // With sunrise and sunset asked for, the header says when at each
    // station: without a callbook place, at its entity's (the United States,
    // Japan), never at none (the equator at 0 degrees).
    g.ShowSunriseSunset = true;
    auto *header = manager->findChild<QLabel *>(QStringLiteral("CountryLabel"));
    ASSERT_TRUE(header);
    QStringList sunTimes;
    for (const char *call : {"K1AB", "JA1ABC"}) {
        manager->selectRow(list.findRow(QStringLiteral("dx"), QLatin1String(call)));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("; (Rise \\d{1,2}:\\d\\d; Set \\d{1,2}:\\d\\d)$"))
                .match(header->text());
        EXPECT_TRUE(m.hasMatch()) << header->text().toStdString();
        sunTimes << m.captured(1);
    }
    const calldata::SunTimes equator = calldata::CalcSunriseSunset(QDate::currentDate(), 0, 0, 0);
    const QString none =
        QStringLiteral("Rise ") + SunTimeText(calldata::PlainNumberText(*equator.sunrise)) +
        QStringLiteral("; Set ") + SunTimeText(calldata::PlainNumberText(*equator.sunset));
    EXPECT_NE(sunTimes.value(0), sunTimes.value(1)) << sunTimes.join(" / ").toStdString();
    EXPECT_FALSE(sunTimes.contains(none)) << none.toStdString();
    g.ShowSunriseSunset = false;

    // A web source: the old spots go and its page is fetched from the site.
    velorin::testing::TestHttpServer site;
    site.setPage("/DxSpots.aspx",
                 "<html><head><title>DX Summit</title></head><body><pre>\n"
                 "Spotter  Freq.    DX            Comment                    Time  Date\n"
                 "W3LPL    14025.0  VK0EK         cq                         1200  17 Dec\n"
                 "</pre></body></html>");
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("WebClusterSite"),
                           site.base());
    manager->execute(1049);
    EXPECT_EQ(g.SpotManager.WebClusterURL(),
              site.base() + QStringLiteral("/DxSpots.aspx?count=50&range=2"));
    EXPECT_TRUE(ticksUntil([&] {
        return site.requests().contains("/DxSpots.aspx?count=50&range=2");
    })) << "the page was not asked for";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list.rowCount() == 1 && list.text(0, QStringLiteral("dx")) == "VK0EK"; },
        kWaitMs))
        << list.rowCount();
    // The Watch panel watches JA1ABC: its next spot from the node queues the
    // pop-up, the mail and the sound after the rule alerts still waiting.
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return node.connections() == 2 && node.hasClient(); }, kWaitMs));
    spots::manager::WatchPanel *watch = manager->watchPanel();
    ASSERT_TRUE(watch);
    watch->callBox()->setPlainText(QStringLiteral("ja1abc"));
    watch->watchOption()->click();
    for (const int bit : {1, 2, 4})
        watch->responseBox(bit)->click();
    QStringList queued;
    const QMetaObject::Connection seen =
        QObject::connect(manager, &spots::manager::Form6::listRefreshed, manager, [&] {
            if (start.window->alertQueues().popups().contains(QStringLiteral("JA1ABC")))
                queued = {start.window->alertQueues().popups(), start.window->alertQueues().mail(),
                          start.window->alertQueues().announcements()};
        });
    node.send("DX de W3LPL:     14030.0  JA1ABC       cq                             1202Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !queued.isEmpty(); }, kWaitMs));
    // The frequency in the operator's format ("14.030.00" here).
    EXPECT_TRUE(queued.at(0).startsWith(QStringLiteral("|JA1ABC|14.030.00|")))
        << queued.at(0).toStdString();
    EXPECT_TRUE(queued.at(1).contains(QStringLiteral("JA1ABC on 14.030.00 at 1202 UTC")))
        << queued.at(1).toStdString();
    EXPECT_TRUE(queued.at(2).contains(QLatin1Char('|')));
    QObject::disconnect(seen);
    watch->ClearWatch();
    web.TelnetClose();
    // The main window's Spotter Distance command reaches its dialog.
    EXPECT_FALSE(IsUnwired(*start.window->hooks.spotManager));
    EXPECT_FALSE(start.window->hooks.spotManager->spotDialogCommand(1091));
    // The rule editor opens the spot manager's own value dialogs.
    const auto &dialogs = velorin::spots::ruleeditor::RuleEditorSpotDialogs();
    ASSERT_TRUE(dialogs.priority && dialogs.mode && dialogs.band && dialogs.distance);
    {
        const velorin::testing::ModalAnswer<velorin::spots::manager::Form56> priority(
            [](velorin::spots::manager::Form56 &d) { d.ok(); });
        EXPECT_EQ(dialogs.priority(start.window.get(), QStringLiteral(" 7")), QStringLiteral("7"));
    }
    {
        const velorin::testing::ModalAnswer<velorin::spots::manager::Form67> mode(
            [](velorin::spots::manager::Form67 &d) { d.cancel(); });
        EXPECT_EQ(dialogs.mode(start.window.get(), QStringLiteral("CW")), QString());
    }
    start.window->close();
}

// The spot manager keeps no repeating timer awake: a batch from the node
// reaches its grid with the list the intake and the rules hand on, and a
// band change of the radio with the quick filter following the rig shows in
// the next turn of the event loop, with no timer waited for.
TEST(WiredStartup, SpotManagerFollowsAStoredBatchAndTheBandWithoutATimer)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] { return start.services->spotIntake != nullptr; }));
    Globals &g = start.g;
    start.window->OpenSpotManager();
    auto *manager = start.window->findChild<spots::manager::Form6 *>();
    ASSERT_TRUE(manager);
    const auto repeating = [manager] {
        QStringList out;
        for (const QTimer *t : manager->findChildren<QTimer *>())
            if (t->isActive() && !t->isSingleShot())
                out << QString::number(t->interval());
        return out;
    };
    EXPECT_TRUE(repeating().isEmpty()) << repeating().join(QLatin1Char(' ')).toStdString();
    spots::manager::SpotListModel &list = *manager->model();
    const auto shown = [&list] {
        QStringList out;
        for (int r = 0; r < list.rowCount(); ++r)
            out << list.text(r, QStringLiteral("dx"));
        out.sort();
        return out;
    };

    // The batch: the refresh that the stored spots bring carries them.
    QStringList atRefresh;
    QObject::connect(manager, &spots::manager::Form6::listRefreshed, manager,
                     [&] { atRefresh = shown(); });
    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    node.send("DX de W3LPL:     14025.0  JA1ABC       up 5                           1200Z\r\n"
              "DX de K1TTT:      7012.0  K1AB         cq                             1201Z\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return atRefresh.size() == 2; }, kWaitMs)) << shown().size();
    EXPECT_EQ(atRefresh, (QStringList{QStringLiteral("JA1ABC"), QStringLiteral("K1AB")}));
    web.TelnetClose();
    EXPECT_TRUE(repeating().isEmpty()) << repeating().join(QLatin1Char(' ')).toStdString();

    // The band: the quick filter follows the rig; the radio goes from 20 m
    // to 40 m. One turn of the loop that waits for nothing shows each band.
    WritableRig(g).sBand = GetBandFromFrequency(g, 1402500);
    QuickFilterState &filter = start.services->quickFilter;
    filter.update([](SpotQuickFilter &q) { q.currentBand = true; });
    manager->ToggleQuickFilter();
    ASSERT_TRUE(filter.filter().engaged);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("JA1ABC")});
    WritableRig(g).sBand = GetBandFromFrequency(g, 701200);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("K1AB")});
    EXPECT_TRUE(repeating().isEmpty()) << repeating().join(QLatin1Char(' ')).toStdString();
    start.window->close();
}

// Cancel's flag outlives the dialog: the next opening still has it (its leave
// checks pass everything) until the mouse crosses the dialog's background.
TEST(WiredStartup, StationSettingsCancelFlagLastsUntilTheMouseCrossesTheNextOpening)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());

    // Each opening: what the dialog held when it was shown, then `act`.
    const auto open = [&start](const std::function<void(station::frmOptions &)> &act) {
        std::optional<bool> shownWith;
        const velorin::testing::ModalAnswer<station::frmOptions> answer4(
            [&](station::frmOptions &shown) {
                station::frmOptions *d = &shown;
                shownWith = d->bCancelMe;
                act(*d);
            });
        start.window->hooks.stationSettings(QString());
        return shownWith;
    };
    const auto cancel = [](station::frmOptions &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    };
    EXPECT_EQ(open(cancel), std::optional<bool>(false));
    // Opened again and closed with the close box: the flag is still set.
    EXPECT_EQ(open([](station::frmOptions &d) {
                  d.findChild<QLineEdit *>(QStringLiteral("Text7"))->setText(QStringLiteral("95"));
                  EXPECT_FALSE(d.Text7_Validate());
                  d.close();
              }),
              std::optional<bool>(true));
    // The mouse over the background clears it; OK's closing keeps it clear.
    EXPECT_EQ(open([](station::frmOptions &d) {
                  const QPointF at(2, 2);
                  ASSERT_EQ(d.childAt(at.toPoint()), nullptr);
                  QMouseEvent move(QEvent::MouseMove, at, d.mapToGlobal(at), Qt::NoButton,
                                   Qt::NoButton, Qt::NoModifier);
                  QApplication::sendEvent(&d, &move);
                  EXPECT_FALSE(d.bCancelMe);
                  d.close();
              }),
              std::optional<bool>(true));
    EXPECT_EQ(open(cancel), std::optional<bool>(false));
    start.window->close();
}

// Station Settings OK keeps the one callsign control: the spot intake and the
// open log window still reach it, with OK pressed and with a callbook change
// that the main tick passes on.
TEST(WiredStartup, StationSettingsOkKeepsTheCallsignControlOfSpotsAndTheLogWindow)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(start.ticksUntil([&] { return start.services->spotIntake != nullptr; }));
    ASSERT_TRUE(start.window->OpenAdvancedLog());
    QPointer<Form23> log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    velorin::calldata::PellumControl *control = start.services->Pellum;

    const auto pressOk = [&start] {
        const velorin::testing::ModalAnswer<station::frmOptions> answer5(
            [](station::frmOptions &shown) {
                station::frmOptions *d = &shown;
                d->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
            });
        start.window->hooks.stationSettings(QString());
    };
    pressOk();
    EXPECT_EQ(start.services->Pellum, control);
    start.g.CallbookChanged = true;
    start.window->tick().Timer1_Timer();
    EXPECT_FALSE(start.g.CallbookChanged);
    EXPECT_EQ(start.services->Pellum, control);

    // A spot from the node goes through the intake's look-ups.
    velorin::testing::TestClusterNode node;
    NimbrelProxy &web = *start.services->cctWeb->clsWeb();
    QSignalSpy stored(start.services->spotIntake.get(), &spots::SpotIntake::batchStored);
    web.TelnetConnect(QStringLiteral("127.0.0.1"), short(node.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return node.hasClient(); }, kWaitMs));
    node.send("DX de W3LPL:     14025.0  JA1ABC       up 5                           1200Z\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stored.isEmpty(); }, kWaitMs));
    web.TelnetClose();

    // OK again with the log window open, then a typed call: the entity boxes
    // fill from the same control and the contact is stored with its entity.
    pressOk();
    ASSERT_TRUE(log);
    QString call = QStringLiteral("ja1abc");
    log->grid()->MakeQuery(QString(), false, call);
    auto *callBox = log->findChild<QLineEdit *>(QStringLiteral("Calltext"));
    QApplication::setActiveWindow(start.window.get());
    callBox->setFocus();
    callBox->selectAll();
    ASSERT_EQ(QApplication::focusWidget(), callBox);
    QTest::keyClicks(callBox, QStringLiteral("ja1xyz"));
    QTest::keyClick(callBox, Qt::Key_Return);
    DbConnection logbook(start.g.Log.path());
    QSqlQuery q(logbook.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT call, dxcc FROM MainLog ORDER BY id DESC LIMIT 1")));
    ASSERT_TRUE(q.next()) << start.warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("JA1XYZ"));
    EXPECT_EQ(q.value(1).toInt(), 339);
    start.window->close();
}

// The log of the last run is the current log at the next start: the caption
// names it and the log window shows its contacts; an open log window follows
// File > Open Log to the contacts of the log opened.
TEST(WiredStartup, LastRunsLogReopensAndAnOpenLogWindowFollowsOpenLog)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    const QString logbook = start.data("Databases/Logbook.db");
    QDir().mkpath(QFileInfo(logbook).absolutePath());
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO LogList (Log_Name, log_style) VALUES ('Field Day', 'All Fields')")));
        for (int i = 0; i < 5; ++i) {
            q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, "
                                     "mode) VALUES (?, ?, ?, '20M', 'CW')"));
            q.addBindValue(i < 3 ? QStringLiteral("Field Day") : QStringLiteral("Main"));
            q.addBindValue(QStringLiteral("DL%1ABC").arg(i));
            q.addBindValue(QStringLiteral("2026-06-2%1T12:00:00Z").arg(i));
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    start.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CurrentLogName"),
                           QStringLiteral("Field Day"));
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    EXPECT_EQ(start.g.Log.logName(), QStringLiteral("Field Day"));
    EXPECT_TRUE(
        start.window->windowTitle().startsWith(QStringLiteral("Velorin (LOGBOOK: Field Day)")))
        << start.window->windowTitle().toStdString();
    ASSERT_TRUE(start.comesReady());

    ASSERT_TRUE(start.window->OpenAdvancedLog());
    QPointer<Form23> log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log);
    auto *count = log->findChild<QLabel *>(QStringLiteral("Pane2"));
    ASSERT_TRUE(count);
    EXPECT_TRUE(start.ticksUntil([&] { return log->grid()->model().rowCount() == 3; }))
        << log->grid()->model().rowCount();
    EXPECT_EQ(count->text(), QStringLiteral("QSOs: 3"));

    // File > Open Log "Main", as the operator picks it; the open window follows.
    const velorin::testing::ModalAnswer<QDialog> answer6([](QDialog &shown) {
        QDialog *dialog = &shown;
        auto *list = dialog->findChild<QListWidget *>(QStringLiteral("List1"));
        const QList<QListWidgetItem *> main =
            list->findItems(QStringLiteral("Main"), Qt::MatchExactly);
        ASSERT_EQ(main.size(), 1);
        list->setCurrentItem(main.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(main.first()).center());
        dialog->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    start.window->opener().open(QStringLiteral("OpenOpenLog"));
    EXPECT_EQ(start.g.Log.logName(), QStringLiteral("Main"));
    EXPECT_TRUE(start.window->windowTitle().startsWith(QStringLiteral("Velorin (LOGBOOK: Main)")));
    ASSERT_TRUE(log);
    EXPECT_EQ(log->grid()->model().rowCount(), 2);
    EXPECT_EQ(count->text(), QStringLiteral("QSOs: 2"));
    start.window->close();
}

// A data folder of an earlier release: its band plan gives every prefix its
// entity's zones, and its logbook holds contacts stored with them. The start
// brings the prefixes' own zones into the band plan and, once, into the
// contacts that took their entity's.
TEST(WiredStartup, AnEarlierReleasesDataFolderGetsThePrefixesZones)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    const QString databases = start.data("Databases");
    QDir().mkpath(databases);
    const QString bandPlan = databases + QStringLiteral("/BandPlan.db");
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_DATABASES "/BandPlan.db"), bandPlan));
    QFile::setPermissions(bandPlan, QFile::ReadOwner | QFile::WriteOwner);
    const QString logbook = databases + QStringLiteral("/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    {
        DbConnection c(bandPlan);
        QSqlQuery q(c.db());
        for (const char *sql :
             {"UPDATE plink SET plink = (SELECT DXCC FROM prefixes WHERE ID = plink) WHERE "
              "plink >= 1001",
              "DELETE FROM prefixes WHERE ID >= 1001", "PRAGMA user_version = 0"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text().toStdString();
    }
    const std::pair<const char *, const char *> contacts[] = {
        {"VE3ABC", "05/09"}, {"K0ABC", "05/08"}, {"VK6ABC", "30/59"}, {"W1AW", "05/08"}};
    {
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        for (const auto &[call, zones] : contacts) {
            q.prepare(QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, cqzone, "
                                     "ituzone, dxcc) VALUES ('Main', ?, '2020-05-01T12:00:00Z', "
                                     "?, ?, ?)"));
            const QStringList z = QString::fromLatin1(zones).split(QLatin1Char('/'));
            const int dxcc = call[0] == 'V' ? (call[1] == 'E' ? 1 : 150) : 291;
            for (const QVariant &v :
                 {QVariant(QLatin1String(call)), QVariant(z[0]), QVariant(z[1]), QVariant(dxcc)})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        }
    }
    ASSERT_TRUE(start.loadsReady());
    const auto stored = [&] {
        QStringList out;
        ForEachRow(logbook,
                   QStringLiteral("SELECT cqzone || '/' || ituzone FROM MainLog ORDER BY id"), {},
                   [&out](const QSqlQuery &q) { out << q.value(0).toString(); });
        return out;
    };
    const QStringList repaired = {"04/04", "04/07", "29/58", "05/08"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == repaired; }, kWaitMs))
        << stored().join(QLatin1Char(' ')).toStdString();
    // A call typed now takes its prefix's zones.
    ASSERT_NE(start.services->Pellum, nullptr);
    start.services->Pellum->ClearQuickCheckCall();
    EXPECT_EQ(start.services->Pellum->GetQuickPrefixCQZone(QStringLiteral("VA3XYZ")),
              QStringLiteral("04"));
    // Once for the logbook: the logbook itself is marked mended, so a copy
    // elsewhere is not read through again.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return LogbookRepairDone(logbook, QStringLiteral("PrefixZonesRepaired")); },
        kWaitMs));
    const QString moved =
        start.home.makeFolder(QStringLiteral("moved")) + QStringLiteral("/Renamed.db");
    ASSERT_TRUE(QFile::copy(logbook, moved));
    EXPECT_TRUE(LogbookRepairDone(moved, QStringLiteral("PrefixZonesRepaired")));
}

// The station web site window in the wired program: Nimbrel's live list in
// its tree, Sync My Radio tuning the radio through Tavrix from the watched
// station's live record (split and its end) and from the activity page, the
// log sync command, and the waiting list's command.
TEST(WiredStartup, LiveWindowFollowsTheSiteWithTheRadioAndSyncsTheLog)
{
    // The test program's own bus (see stationweb_test.cpp) is the one the
    // program and the servers it starts meet on.
    REQUIRE_CLEAN_SESSION_BUS();
    velorin::testing::SitePeer site;
    ASSERT_TRUE(site.up());
    WiredStart start;
    {
        QSettings nimbrel(start.home.file(QStringLiteral(".config/Quorvane/Nimbrel.ini")),
                          QSettings::IniFormat);
        nimbrel.setValue(QStringLiteral("Settings/ServiceHost"), site.webHost());
    }
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    start.radioA(sim.rigEnd());
    SettingsStore &store = *start.g.Settings;
    store.save(QStringLiteral("Settings"), QStringLiteral("MyCall"), QStringLiteral("W1AW"));
    store.save(QStringLiteral("Settings"), QStringLiteral("vlLiveFocus"), QStringLiteral("K1ABC"));
    store.save(QStringLiteral("Settings"), QStringLiteral("VelorinLive"), QStringLiteral("True"));
    store.sync();
    const QString flash = QStringLiteral("/incoming/K1ABCflash.txt");
    site.setAnswers({{QStringLiteral("/programs/GetLiveList.php"), {QStringLiteral("W1AW;K1ABC;")}},
                     {flash, {QStringLiteral("K1ABC|2102500|2102700|CW|DL1XYZ|True")}}});
    start.window->load();
    ASSERT_FALSE(start.window->startupFailed()) << start.trace().toStdString();
    Globals &g = start.g;
    g.StationSiteHost = site.webHost();
    ASSERT_TRUE(start.comesReady());
    ASSERT_TRUE(
        start.ticksUntil([&] { return g.Rig().bRadioOK && g.Rig().lFrequency == 1402500; }));

    start.window->commandBars().action(1148)->trigger();
    auto *live =
        FormContent<website::Form20>(start.window->opener().loadedForm(QStringLiteral("Form20")));
    ASSERT_TRUE(live);
    QTreeWidget *tree = live->liveTree();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->topLevelItemCount() == 2; }, kWaitMs))
        << "Nimbrel's live list";
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("K1ABC"));

    // The watched station's record: tuned and split.
    live->SyncMyRadio();
    EXPECT_TRUE(start.ticksUntil([&] {
        return radio.frequencyHz == 21025000 && radio.split && radio.vfoBHz == 21027000;
    })) << radio.frequencyHz
        << " " << radio.split << " " << radio.vfoBHz;
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("DL1XYZ"));
    // Split off in the record: split ends.
    site.setAnswers({{flash, {QStringLiteral("K1ABC|2103000|2103000|CW|DL1XYZ|False")}}});
    live->SyncMyRadio();
    EXPECT_TRUE(start.ticksUntil([&] { return radio.frequencyHz == 21030000 && !radio.split; }))
        << radio.frequencyHz << " " << radio.split;
    // The activity page: at the radio's next report.
    g.LiveSite.showPanel(10);
    site.setAnswers({{QStringLiteral("/programs/GetFreq.php"), {QStringLiteral("14030.5")}}});
    live->SyncMyRadio();
    EXPECT_TRUE(start.ticksUntil([&] { return radio.frequencyHz == 14030500; }))
        << radio.frequencyHz;

    // The log sync command: the added contacts, then the changed ones.
    const QString contact = QStringLiteral(
        "<sync><contact><call>JA1XYZ</call><start>1709294400</start><logname>Main</logname>"
        "<freq>14030500</freq><mode>CW</mode><band>20M</band></contact></sync>");
    site.setAnswers(
        {{QStringLiteral("/programs/get_log_sync.php"), {contact, QStringLiteral("<sync/>")}}});
    {
        // The report is a box of its own title, not one of the frame's.
        ModalBoxCatcher boxes;
        start.window->commandBars().action(1208)->trigger();
        const QString added = QStringLiteral("Added 1 and updated 0 contacts");
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.contains(added); }, kWaitMs))
            << start.warnings.join(u'|').toStdString();
        EXPECT_EQ(boxes.titles.at(boxes.texts.indexOf(added)), QStringLiteral("Velorin Log Sync"));
    }
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT rx_frequency FROM MainLog WHERE call = 'JA1XYZ'")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1403050);
    }

    // Work List: the status for the site, and the waiting list window.
    start.window->commandBars().action(1122)->trigger();
    EXPECT_EQ(start.window->internet().liveStatus(), 10);
    auto *waiting = FormContent<website::vlListManager>(
        start.window->opener().loadedForm(QStringLiteral("vlListManager")));
    ASSERT_TRUE(waiting);
    // It opens with the focus in it: the operator types there at once.
    EXPECT_TRUE(waiting->isAncestorOf(waiting->window()->focusWidget()));
    // Outside: the twin replaces the window in the frame.
    g.outside().setText(QStringLiteral("|45|"));
    start.window->commandBars().action(1148)->trigger();
    EXPECT_TRUE(
        FormContent<website::Form20>(start.window->opener().loadedForm(QStringLiteral("Form45"))));
    EXPECT_FALSE(start.window->opener().loadedForm(QStringLiteral("Form20")));
    // The twin outside would stay the active window for the next test.
    velorin::testing::CloseFrameWindows(start.window.get());
    start.window->close();
}

// Released program-wide keys: Shift+F12 and Ctrl+I show their windows inside
// the main window though both are set to appear outside; Ctrl+E opens the
// Station Settings on the CW messages.
TEST(WiredStartup, ReleasedKeysShowTheirWindowsInsideAndTheCwMessages)
{
    WiredStart start;
    WindowOpener &opener = start.window->opener();
    start.g.outside().setText(QStringLiteral("|1||49|"));
    start.window->show();
    // The keys go where the window system sends them, the press and then
    // the release: to the widget with the focus, which is inside the window
    // a key before opened.
    QTest::keyClick(start.window->windowHandle(), Qt::Key_F12, Qt::ShiftModifier);
    EXPECT_TRUE(opener.loadedForm(QStringLiteral("Form1")));
    EXPECT_FALSE(opener.loadedForm(QStringLiteral("Form75")));
    QTest::keyClick(start.window->windowHandle(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(opener.loadedForm(QStringLiteral("Form49")));
    EXPECT_FALSE(opener.loadedForm(QStringLiteral("Form77")));
    QStringList pages;
    // The settings open as the key goes down and are still open when it
    // comes up.
    start.window->hooks.stationSettings = [&](const QString &page) {
        pages << page;
        start.g.SettingsDialogOpen = true;
    };
    QTest::keyClick(start.window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(pages, QStringList{QStringLiteral("CW Macros")});
    start.g.SettingsDialogOpen = false; // closed again
    // While a settings dialog is open, no request is left behind.
    start.g.SettingsDialogOpen = true;
    QTest::keyClick(start.window->windowHandle(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(pages.size(), 1);
    start.g.SettingsDialogOpen = false;
    opener.closeAll();
}

// The great circle map comes up from its command on the main tick, with its
// canvas and status bar.
TEST(WiredStartup, MapCommandOpensTheGreatCircleMap)
{
    WiredStart start;
    WindowOpener &opener = start.window->opener();
    ASSERT_TRUE(opener.isRegistered(QStringLiteral("OpenMap")));
    ASSERT_TRUE(opener.isRegistered(QStringLiteral("OpenDetailMap")));
    EXPECT_TRUE(start.window->commands().execute(1036));
    EXPECT_TRUE(start.window->tick().s.bOpenMap.pending);
    start.window->show();
    start.window->tick().s.bWasActivated = true;
    start.window->tick().s.bNoTimer = false;
    EXPECT_TRUE(start.ticksUntil([&] { return opener.loadedForm(QStringLiteral("Form8")); }));
    QWidget *host = opener.loadedForm(QStringLiteral("Form8"));
    ASSERT_NE(host, nullptr);
    auto *pic = host->findChild<QWidget *>(QStringLiteral("Pic1"));
    ASSERT_NE(pic, nullptr);
    EXPECT_NE(host->findChild<QWidget *>(QStringLiteral("StatusBar1")), nullptr);
    opener.closeAll();
}

// The CW message keys pressed in the program: a TS-2000 without a keyer of
// its own keys the message from text (KY on its port); without a radio each
// key says once why nothing went out.
TEST(WiredStartup, CwMessageKeysKeyTheRadioByCommandOrSayWhyOnce)
{
    REQUIRE_CLEAN_SESSION_BUS();
    {
        WiredStart start;
        start.skipExpressSetup();
        ASSERT_TRUE(start.loadsReady());
        Globals &g = start.g;
        for (const char *mode : {"", "cw"}) {
            WritableRig(g).sMode = QLatin1String(mode);
            start.warnings.clear();
            QTest::keyClick(start.window.get(), Qt::Key_F3);
            QTest::keyClick(start.window.get(), Qt::Key_F3, Qt::ShiftModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !start.warnings.isEmpty(); }, kWaitMs));
            ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // a second warning would be queued
            ASSERT_EQ(start.warnings.size(), 1) << start.warnings.join(u'|').toStdString();
            EXPECT_TRUE(start.warnings[0].startsWith(
                *mode ? QStringLiteral("F3 sent no CW: no radio is chosen")
                      : QStringLiteral("F3 played nothing: no voice message is recorded")))
                << start.warnings[0].toStdString();
        }
        // The Morse keyboard says the same while it is open.
        ASSERT_TRUE(start.window->hooks.radio->radioCommand(1033));
        auto *morse = start.window->findChild<radio::morse::MorseWindow *>();
        ASSERT_NE(morse, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return morse->KeyerNotice->isVisible(); }, kWaitMs));
        start.window->close();
    }
    WiredStart start;
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    KenwoodSimulator &radio = sim.radio();
    radio.modeDigit = 3; // CW
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(start.loadsReady());
    EXPECT_TRUE(start.ticksUntil([&] {
        return start.g.Rig().bRadioOK && start.g.Rig().sMode.toLower() == QLatin1String("cw");
    })) << start.g.Rig().sMode.toStdString();
    QTest::keyClick(start.window.get(), Qt::Key_F3);
    EXPECT_TRUE(start.ticksUntil([&] { return radio.received.contains("KY QSL DE"); }))
        << radio.received.toStdString();
    // Shift+F2 sends message 2 at the fast speed; its speed marks are not keyed.
    QTest::keyClick(start.window.get(), Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_TRUE(start.ticksUntil([&] { return radio.received.contains("KY 5NN TU"); }))
        << radio.received.toStdString();
    EXPECT_FALSE(radio.received.contains('>'));
    // The Morse keyboard's keys go out through the radio the same way.
    ASSERT_TRUE(start.window->hooks.radio->radioCommand(1033));
    auto *morse = start.window->findChild<radio::morse::MorseWindow *>();
    ASSERT_NE(morse, nullptr);
    QTest::keyClick(morse->sendmex, Qt::Key_E);
    EXPECT_TRUE(start.ticksUntil([&] { return radio.received.contains("KY E;"); }))
        << radio.received.toStdString();
    EXPECT_FALSE(morse->KeyerNotice->isVisible());
    EXPECT_TRUE(start.warnings.isEmpty()) << start.warnings.join(u'|').toStdString();
    start.window->close();
}

// Message 1's key in a phone mode without its recording says so, as the
// other message keys do: Shift+F1, and plain F1 while it is not the help key.
TEST(WiredStartup, MessageOneKeyWithoutItsRecordingSaysWhy)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const struct
    {
        bool helpIsF1;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{true, Qt::ShiftModifier}, {false, Qt::NoModifier}};
    for (const auto &c : cases) {
        WiredStart start;
        start.skipExpressSetup();
        ASSERT_TRUE(start.loadsReady());
        start.g.HelpIsF1 = c.helpIsF1;
        WritableRig(start.g).sMode = QStringLiteral("USB");
        start.window->show();
        start.window->activateWindow();
        QWidget *focus = start.window->focusWidget();
        QTest::keyClick(focus ? focus : start.window.get(), Qt::Key_F1, c.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !start.warnings.isEmpty(); }, kWaitMs))
            << "help key " << c.helpIsF1;
        EXPECT_TRUE(start.warnings[0].startsWith(
            QStringLiteral("F1 played nothing: no voice message is recorded")))
            << start.warnings[0].toStdString();
        start.window->close();
    }
}

// A linked program's focus call holds the open log window's start time, and
// its contact takes that time and lands in the log, in UTC when the log window
// shows local time; with the log window closed the contact keeps the
// program's own time.
TEST(WiredStartup, ALinkedProgramsFocusCallAndContactReachTheLog)
{
    REQUIRE_CLEAN_SESSION_BUS();
    const struct
    {
        bool localTime;
        double offsetHours;
        const char *storedStart;
    } cases[] = {{false, 0, "12:34"}, {true, 2, "10:34"}, {true, -7, "19:34"}};
    for (const auto &c : cases) {
        WiredStart start;
        start.skipExpressSetup();
        ASSERT_TRUE(start.loadsReady());
        Globals &g = start.g;
        TavrixProxy *rig = start.services->radio->server();
        ASSERT_NE(rig, nullptr);
        g.SetLogTime = true;
        g.UseLocalTime = c.localTime;
        g.TimeZone.useOffset(c.offsetHours);
        ASSERT_TRUE(start.window->OpenAdvancedLog());
        QPointer<Form23> log = start.window->findChild<Form23 *>(QStringLiteral("Form23"));
        ASSERT_TRUE(log);

        Q_EMIT rig->NewDXFocus(QStringLiteral("DL1ABC"));
        EXPECT_TRUE(
            start.ticksUntil([&] { return GetFocusCallSign(g) == QStringLiteral("DL1ABC"); }));
        EXPECT_TRUE(log->sNow.endsWith(QStringLiteral(":00"))) << log->sNow.toStdString();
        EXPECT_EQ(log->boxText(QStringLiteral("Time_starttext")).size(), 4);

        log->setBoxText(QStringLiteral("Time_starttext"), QStringLiteral("1234"));
        const QString none;
        Q_EMIT rig->NewLogRecordPlus(
            QStringLiteral("DL1ABC"), QStringLiteral("1402500"), QStringLiteral("CW"),
            QStringLiteral("599"), QStringLiteral("579"), QStringLiteral("Hans"), none,
            QStringLiteral("Berlin"), none, none, none, QStringLiteral("08:00"));
        EXPECT_TRUE(log->sNow.isEmpty()) << "the held start was taken";
        ASSERT_TRUE(start.window->opener().closeForm(QStringLiteral("Form23")));
        Q_EMIT rig->NewLogRecordPlusSplit(QStringLiteral("G4XYZ"), QStringLiteral("2102500"),
                                          QStringLiteral("2103000"), QStringLiteral("USB"),
                                          QStringLiteral("59"), QStringLiteral("57"), none, none,
                                          none, none, none, none, QStringLiteral("0815"));
        DbConnection logbook(g.Log.path());
        QSqlQuery q(logbook.db());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT call, rx_frequency, time_start, his_name, qth, "
                                          "band FROM MainLog ORDER BY id")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("DL1ABC"));
        EXPECT_EQ(q.value(1).toLongLong(), 1402500);
        EXPECT_TRUE(q.value(2).toString().contains(QLatin1String(c.storedStart)))
            << c.offsetHours << " " << q.value(2).toString().toStdString();
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("Hans"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("Berlin"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("G4XYZ"));
        EXPECT_TRUE(q.value(2).toString().contains(QStringLiteral("08:15")))
            << q.value(2).toString().toStdString();
        EXPECT_EQ(q.value(5).toString().trimmed(), QStringLiteral("15M"));
        EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("G4XYZ"));
        start.window->close();
    }
}

// A linked program's contact the logbook cannot take is told in a box that
// does not hold the radio event: the call is the focus while it is shown.
TEST(WiredStartup, ALinkedProgramsContactNotStoredIsToldWithoutHoldingTheEvent)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    ASSERT_TRUE(start.loadsReady());
    TavrixProxy *rig = start.services->radio->server();
    ASSERT_NE(rig, nullptr);
    start.ownBoxes->restore(*start.window);
    start.window->show();
    QString focusWhileShown;
    int loopLevelWhileShown = -1;
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) { return box.text().contains(QStringLiteral("not stored")); },
        [&](QMessageBox &box) {
            focusWhileShown = GetFocusCallSign(start.g);
            loopLevelWhileShown = QThread::currentThread()->loopLevel();
            EXPECT_TRUE(box.text().contains(QStringLiteral("DL1ABC"))) << box.text().toStdString();
            box.button(QMessageBox::Ok)->click();
        });
    const QString none;
    Q_EMIT rig->NewLogRecordPlus(QStringLiteral("DL1ABC"), QStringLiteral("1402500"),
                                 QStringLiteral("CW"), QStringLiteral("599"), QStringLiteral("579"),
                                 none, none, none, none, none, none, QStringLiteral("99:99"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.answered(); }, kWaitMs))
        << start.warnings.join('\n').toStdString();
    EXPECT_EQ(focusWhileShown, QStringLiteral("DL1ABC"));
    EXPECT_EQ(loopLevelWhileShown, 0);
    start.window->close();
}

// A window the start's tick reopens tells what it is missing in a box that
// does not hold the tick: the window is up while the box shows.
TEST(WiredStartup, AReopenedWindowsLoadBoxDoesNotHoldTheTick)
{
    const struct
    {
        const char *openKey;
        const char *form;
        const char *box;
        bool debug;
        const char *missing;
        const char *present;
    } cases[] = {
        // No coastlines to draw the map from.
        {"MapOpen", "Form8", "Can't find", false, "Maps/MAPPER.PNT", nullptr},
        // No alarm sound, told under the debug switch; the pointer file is
        // there, so the sound's box is the one shown.
        {"DXTrackerOpen", "Form57", "File comb3.wav not found", true, "audio/comb3.wav",
         "html/hand.cur"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        REQUIRE_CLEAN_SESSION_BUS();
        WiredStart start;
        start.skipExpressSetup();
        SettingsStore &store = *start.g.Settings;
        StoreSetting(store, QString::fromLatin1(c.openKey), QStringLiteral("True"));
        StoreSetting(store, QStringLiteral("Devel"),
                     c.debug ? QStringLiteral("True") : QStringLiteral("False"));
        store.sync();
        QFile::remove(start.data(c.missing));
        if (c.present) {
            QDir().mkpath(QFileInfo(start.data(c.present)).path());
            QFile(start.data(c.present)).open(QIODevice::WriteOnly);
        }
        start.ownBoxes->restore(*start.window);
        bool upWhileShown = false;
        int loopLevelWhileShown = -1;
        velorin::testing::ModalAnswer<QMessageBox> answer(
            [&c](QMessageBox &box) { return box.text().startsWith(QLatin1String(c.box)); },
            [&](QMessageBox &box) {
                upWhileShown = start.window->opener().loadedForm(QLatin1String(c.form));
                loopLevelWhileShown = QThread::currentThread()->loopLevel();
                box.button(QMessageBox::Ok)->click();
            });
        ASSERT_TRUE(start.loadsReady());
        ASSERT_TRUE(start.ticksUntil([&] { return answer.answered(); }))
            << start.warnings.join('\n').toStdString();
        EXPECT_TRUE(upWhileShown);
        EXPECT_EQ(loopLevelWhileShown, 0);
        start.window->close();
    }
}

// Ctrl+S, a key every window shares, opens the Send DX Spot dialog.
TEST(WiredStartup, CtrlSOpensTheOwnSpotDialog)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    ASSERT_TRUE(start.loadsReady());
    start.g.LogFromRadio = true;
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shown = dialog->objectName();
            dialog->reject();
        }
    });
    closer.start(20);
    // The key goes where the window system sends it: the box with the focus
    // in the active main window, or the window itself when none has it.
    start.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(start.window.get()));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : start.window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, kWaitMs));
    EXPECT_EQ(shown, QStringLiteral("Form21"));
    start.window->close();
}

// The logbook's repair passes read beside the window with connections of
// their own; the window's end stops them, so no read outlives it and no
// connection is left for the application's end to close under a worker.
TEST(WiredStartup, TheRepairPassesEndWithTheWindow)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    start.skipExpressSetup();
    const QString databases = start.data("Databases");
    QDir().mkpath(databases);
    const QString logbook = databases + QStringLiteral("/Logbook.db");
    ASSERT_TRUE(CreateEmptyLogbook(logbook));
    {
        // Enough contacts under entities both passes read that neither is
        // through when the window goes.
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
            "INSERT INTO MainLog (log_name, call, time_start, cqzone, ituzone, dxcc) "
            "SELECT 'Main', 'K' || (i % 10) || 'AB' || i, "
            "strftime('%Y-%m-%dT%H:%M:%SZ', 946684800 + i * 600, 'unixepoch'), '01', '01', "
            "1 + i % 340 FROM n")))
            << q.lastError().text().toStdString();
    }
    const QStringList before = QSqlDatabase::connectionNames();
    ASSERT_TRUE(start.loadsReady());
    start.window.reset();
    start.services = nullptr;
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}
