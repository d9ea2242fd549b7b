#include "main/app/awardwiring.h"
#include "main/app/startupwiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/app/tests/programhome.h"
#include "main/awards/awardcontacts.h"
#include "main/awards/awards.h"
#include "main/awards/dxccaward.h"
#include "main/awards/dxccgrid.h"
#include "main/awards/wasawardwindow.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/hookmembers.h"
#include "main/core/logviewstate.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/utcclock.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/designers/qsl/qslprinting.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/export/backup/backupcommands.h"
#include "main/logbook/export/backup/backupfolderdialog.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/logbookwindows/editor/editoropeners.h"
#include "main/logbookwindows/editor/photoviewer.h"
#include "main/logbookwindows/logfiles/logcopy.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/popups/tests/shownpopup.h"
#include "main/mainwindow/programicon.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/stretchplayer.h"
#include "main/mainwindow/tests/menukeys.h"
#include "main/mainwindow/tests/testdesktop.h"
#include "main/mainwindow/windowopener.h"
#include "main/mainwindow/workedbefore/workedbeforewindow.h"
#include "main/modes/digital/modemframe.h"
#include "main/modes/psk/pskwindows.h"
#include "main/modes/rtty/rttywindows.h"
#include "main/printing/previewpane.h"
#include "main/radio/assigncurrentrig.h"
#include "main/settings/station/stationsettings.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/website/instantwebwindow.h"
#include "platform/mediaplayback.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"
#include "testsupport/xmlrpcpeer.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QWhatsThis>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace velorin;
using velorin::testing::SetAnnouncements;
using velorin::testing::TempFolder;

namespace {

// The main window loaded with the program's own wiring, in a home of its own.
struct LoadedFrame
{
    TempFolder home;
    Globals g;
    std::unique_ptr<MDIForm1> window;
    StationServices *services = nullptr;
    QStringList boxes;
    QList<QUrl> opened;
    QStringList started;
    QStringList startedArguments; // of the last program started with arguments
    std::optional<velorin::testing::OwnBoxes> ownBoxes;

    LoadedFrame()
    {
        velorin::testing::UseProgramHome(home, g);
        // Neither the first-run radio set-up nor the windows a first start
        // opens come in over the windows the tests open, as soon as the
        // servers have answered.
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("ExpressSetupOff"),
                         QStringLiteral("True"));
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("OpenWindowsOnStart"),
                         QStringLiteral("False"));
        services = &velorin::testing::WireProgramWindow(window, g);
        ownBoxes.emplace(*window);
        velorin::testing::NoteWindowOutput(*window, boxes, opened);
        // Programs the frame would start (fldigi) are only noted.
        velorin::testing::TestDesktopOf(*window).on.startProgram = [this](const QString &path) {
            started << path;
            return false;
        };
        velorin::testing::TestDesktopOf(*window).on.startProgramWith =
            [this](const QString &path, const QStringList &arguments) {
                started << path;
                startedArguments = arguments;
                return false;
            };
        window->load();
        window->show();
    }
    ~LoadedFrame()
    {
        // The windows of the frame's own go before its globals, or their
        // timers outlive them.
        velorin::testing::CloseFrameWindows(window.get());
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    modes::rtty::Form400 *rtty() const { return modes::rtty::LoadedRttyWindow(window->opener()); }
};

// Waits up to ten seconds for the condition, the events running meanwhile.
template <class Condition> bool Eventually(Condition condition)
{
    return QTest::qWaitFor(condition, 10000);
}

TEST(FrameWiring, DymoWorkedBeforeSidebarPopupsAndTheAwardForm)
{
    LoadedFrame f;
    EXPECT_EQ(f.g.Reports.QSLDymoLabel(),
              f.g.DataPath + QStringLiteral("/QSL/QSL (30252, 30320).label"));

    QAction *wb4Command = f.window->commandBars().action(CommandId::WorkedBefore);
    ASSERT_TRUE(wb4Command);
    EXPECT_TRUE(f.window->opener().isRegistered(QStringLiteral("Form95")));
    wb4Command->trigger();
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form95"));
    ASSERT_TRUE(host);
    EXPECT_TRUE(f.g.focus().workedBeforeOpen());
    f.window->hooks.frame->workedBeforeSync(QStringLiteral("N0CALL"));
    auto *wb4 = host->findChild<Form95 *>();
    ASSERT_TRUE(wb4);
    EXPECT_EQ(wb4->caption(), QStringLiteral("N0CALL Not Worked Before"));

    // View > UTC Time opens the clock inside the frame, then again once only.
    QAction *clock = f.window->commandBars().action(1209);
    ASSERT_TRUE(clock);
    clock->trigger();
    QWidget *clockHost = f.window->opener().loadedForm(QStringLiteral("Form107"));
    ASSERT_TRUE(clockHost);
    EXPECT_TRUE(clockHost->findChild<UtcClockWindow *>());
    clock->trigger();
    EXPECT_EQ(f.window->opener().loadedForms().count(QStringLiteral("Form107")), 1);

    EXPECT_TRUE(f.window->opener().open(QStringLiteral("vlExternalSidebar")));
    EXPECT_TRUE(f.window->logView().outsideBarOpen());
    // Opened the first time: 6000 twips square, 1000 twips in from the left and the top.
    QWidget *sidebarHost = f.window->opener().loadedForm(QStringLiteral("vlExternalSidebar"));
    ASSERT_TRUE(sidebarHost);
    EXPECT_EQ(sidebarHost->size(), QSize(TwipsToPixels(6000), TwipsToPixels(6000)));

    f.window->hooks.frame->popStateMessage(QStringLiteral("iPhone is connected"));
    bool shown = false;
    for (QWidget *top : QApplication::topLevelWidgets())
        shown = shown || (top->objectName() == QLatin1String("PopupControl1") && top->isVisible());
    EXPECT_TRUE(shown);

    // A click on a spot alert's calls makes them the spot list's filter.
    f.window->hooks.frame->popMessage(QStringLiteral("|CALLA|14.025|CALLB|7.012|"));
    PopupWindow *alert = velorin::testing::ShownPopup();
    ASSERT_TRUE(alert);
    QTest::mouseClick(alert, Qt::LeftButton, {}, alert->layout().items.at(2).rect.center());
    EXPECT_EQ(f.services->quickFilter.filter().watchCalls, QStringLiteral("CALLA,CALLB,"));
    EXPECT_TRUE(f.services->quickFilter.filter().engaged);

    const bool noAudio = f.g.Sound.noAudio();
    f.window->commandBars().action(CommandId::ToggleNoAudio)->trigger();
    EXPECT_EQ(f.g.Sound.noAudio(), !noAudio);

    // Speech without an engine is silent; a purge still empties the announcements.
    SetAnnouncements(f.window->alertQueues(), QStringLiteral("'AB"));
    f.window->hooks.speech->voicePurge();
    EXPECT_TRUE(f.window->alertQueues().announcements().isEmpty());

    // No WAC form in the award folder: a message, and nothing opened.
    f.g.MyName = QStringLiteral("Ann (Op)");
    ASSERT_TRUE(f.window->hooks.frame->frameCommand(1181));
    EXPECT_TRUE(f.opened.isEmpty());
    ASSERT_FALSE(f.boxes.isEmpty());
    EXPECT_TRUE(f.boxes.last().contains(QStringLiteral("was not found")));
    // With the form, its filled copy opens.
    const QString award = f.home.makeFolder(QStringLiteral("Documents/Quorvane/Velorin/Award"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LINKS_TEST_DATA "/WACApplication.pdf"),
                            award + QStringLiteral("/WACApplication.pdf")));
    ASSERT_TRUE(f.window->hooks.frame->frameCommand(1181));
    ASSERT_EQ(f.opened.size(), 1);
    EXPECT_EQ(f.opened.first().toLocalFile(), award + QStringLiteral("/WACApplication-filled.pdf"));
    QFile fdf(award + QStringLiteral("/WACApplication.fdf"));
    ASSERT_TRUE(fdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fdf.readAll().contains("<< /T (MyName) /V (Ann \\(Op\\)) >>"));
    // A desktop without a PDF reader: one box says so.
    velorin::testing::TestDesktopOf(*f.window).on.openUrl = [](const QUrl &) { return false; };
    f.boxes.clear();
    ASSERT_TRUE(f.window->hooks.frame->frameCommand(1181));
    EXPECT_EQ(f.boxes, QStringList{QStringLiteral("Velorin was unable to open a PDF reader.\r\n\r\n"
                                                  "There is no application associated with the "
                                                  "given filename extension.")});
}

TEST(FrameWiring, TheAwardCommandOpensOneDxccAwardWindow)
{
    LoadedFrame f;
    EXPECT_TRUE(f.window->opener().isRegistered(QStringLiteral("OpenDXCCAward")));
    f.window->executeCommand(1188);
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form70"));
    ASSERT_TRUE(host);
    auto *form = FormContent<awards::Form70>(host);
    ASSERT_TRUE(form);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(host)) << "a child of the main window";
    f.window->executeCommand(1188);
    EXPECT_EQ(f.window->findChildren<awards::Form70 *>().size(), 1);
    host->close();
    EXPECT_TRUE(f.g.AwardLayouts.form70Settings().endsWith(QStringLiteral("|1011111111110000|")));
}

// Every window of every award opens from its menu command, once.
TEST(FrameWiring, EachAwardsWindowsOpenFromTheirCommands)
{
    LoadedFrame f;
    for (const awards::Award *award : awards::Awards()) {
        for (const awards::AwardWindow &w : award->windows()) {
            SCOPED_TRACE(w.opener);
            EXPECT_TRUE(f.window->opener().isRegistered(QLatin1String(w.opener)));
            ASSERT_TRUE(f.window->commands().routes(w.command));
            f.window->executeCommand(w.command);
            QWidget *host = f.window->opener().loadedForm(QLatin1String(w.insideForm));
            ASSERT_TRUE(host) << award->name().toStdString();
            EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(host)) << "a child of the main window";
            EXPECT_EQ(host->windowTitle(), QLatin1String(w.caption));
            f.window->executeCommand(w.command);
            EXPECT_EQ(f.window->opener().loadedForm(QLatin1String(w.insideForm)), host);
            host->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('|')).toStdString();
}

TEST(ModesWiring, TheRttyCommandOpensTheWindowForTheRttyEngineOnly)
{
    LoadedFrame f;
    ASSERT_TRUE(f.window->opener().isRegistered(QStringLiteral("OpenRTTY")));
    f.g.UseMMTTY.choose(2); // the PSK engine: not this window
    f.window->OpenRTTY();
    EXPECT_FALSE(f.rtty());
    f.g.UseMMTTY.choose(1);
    f.window->OpenRTTY();
    modes::rtty::Form400 *w = f.rtty();
    ASSERT_TRUE(w);
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 1);
    EXPECT_EQ(f.g.Rig().iModemWindow, 1);
    f.window->OpenRTTY();
    EXPECT_EQ(f.window->findChildren<modes::rtty::Form400 *>().size(), 1);

    // No fldigi answers: the shared starter is asked to start it (unless
    // an fldigi of someone else's runs on this machine).
    if (QProcess::execute(QStringLiteral("pgrep"),
                          {QStringLiteral("-x"), QStringLiteral("fldigi")}) != 0) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !f.started.isEmpty(); }, 15000));
        EXPECT_TRUE(f.started.first().endsWith(QStringLiteral("fldigi")))
            << f.started.first().toStdString();
        // Told to serve where the window asks.
        EXPECT_EQ(
            f.startedArguments,
            (QStringList{QStringLiteral("--xmlrpc-server-address"), QStringLiteral("127.0.0.1"),
                         QStringLiteral("--xmlrpc-server-port"), QStringLiteral("7362")}));
    }

    // Station settings asking it to unload: it closes on its own tick.
    w->setProperty("bUnloadMe", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.rtty(); }, 5000));
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 0);
}

TEST(ModesWiring, EitherModemWindowOpensAtASizeThatShowsEveryControl)
{
    LoadedFrame f;
    f.window->resize(1600, 1000);
    f.window->show();
    for (int engine : {1, 2}) {
        SCOPED_TRACE(engine == 1 ? "RTTY" : "PSK");
        f.g.UseMMTTY.choose(engine);
        f.window->OpenRTTY();
        QWidget *content = engine == 1 ? static_cast<QWidget *>(f.rtty())
                                       : modes::psk::LoadedPskWindow(f.window->opener());
        ASSERT_TRUE(content);
        ASSERT_TRUE(velorin::testing::DrainPostedEvents()); // its layout has run
        for (QWidget *control : content->findChildren<QWidget *>()) {
            const bool operated = qobject_cast<QPushButton *>(control) ||
                                  qobject_cast<QLineEdit *>(control) ||
                                  qobject_cast<QComboBox *>(control);
            if (!operated || !control->isVisibleTo(content) || control->parent() == nullptr)
                continue;
            const QRect at(control->mapTo(content, QPoint(0, 0)), control->size());
            EXPECT_TRUE(content->rect().contains(at))
                << control->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
                << at.width() << "x" << at.height() << " in " << content->width() << "x"
                << content->height();
        }
        modes::CloseHost(content);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.g.DigitalMode->openWindow() == 0; }, 5000));
    }
}

// Without a kept place either modem window first opens 1000 twips in from
// the left and down from the top, at the size that shows its controls.
TEST(ModesWiring, EitherModemWindowFirstOpensAThousandTwipsInAndDown)
{
    for (int engine : {1, 2}) {
        SCOPED_TRACE(engine == 1 ? "RTTY" : "PSK");
        LoadedFrame f;
        f.window->resize(1600, 1000);
        f.window->show();
        f.g.UseMMTTY.choose(engine);
        f.window->OpenRTTY();
        QWidget *content = engine == 1 ? static_cast<QWidget *>(f.rtty())
                                       : modes::psk::LoadedPskWindow(f.window->opener());
        ASSERT_TRUE(content);
        QWidget *host = HostWindowOf(content);
        ASSERT_TRUE(host);
        EXPECT_EQ(host->geometry().topLeft(), QPoint(1000 / 15, 1000 / 15));
        EXPECT_GE(content->width(), modes::ModemWindowSize().width());
        modes::CloseHost(content);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.g.DigitalMode->openWindow() == 0; }, 5000));
    }
}

TEST(ModesWiring, TheRttyCommandGoesThroughTheMainTickAndTheEngineChoice)
{
    LoadedFrame f;
    f.g.UseMMTTY.choose(1);
    // The main window in use, its start-up and express set-up behind it.
    f.window->tick().s.bNoTimer = false;
    f.window->tick().s.bWasActivated = true;
    f.window->tick().s.bExpressDone = true;
    f.window->executeCommand(1201); // RTTY: a request the tick carries out
    EXPECT_TRUE(f.window->tick().s.bOpenRTTY.pending);
    for (int i = 0; i < 4 && !f.rtty(); ++i)
        f.window->tick().Timer1_Timer();
    ASSERT_TRUE(f.rtty());
    // The request again with the PSK engine chosen (the RTTY window's
    // hand-over): not this window.
    f.rtty()->window()->close();
    ASSERT_FALSE(f.rtty());
    f.g.UseMMTTY.choose(2);
    f.window->tick().s.bOpenRTTY.pending = true;
    for (int i = 0; i < 4; ++i)
        f.window->tick().Timer1_Timer();
    EXPECT_FALSE(f.rtty()) << "engine 2 is the PSK window's";
}

TEST(ModesWiring, EngineChoiceTwoOpensThePskWindowWhichHandsOverToRtty)
{
    LoadedFrame f;
    ASSERT_TRUE(f.window->opener().isRegistered(QStringLiteral("OpenPSK")));
    const auto psk = [&] { return modes::psk::LoadedPskWindow(f.window->opener()); };
    f.g.UseMMTTY.choose(2);
    f.window->OpenRTTY();
    ASSERT_TRUE(psk());
    EXPECT_FALSE(f.rtty());
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 2);

    // Station settings asking it to close: it closes on its own tick.
    psk()->setProperty("bMMVARIExit", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !psk(); }, 5000));
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 0);

    // Switch to RTTY: the engine choice and the main tick's request.
    f.window->OpenRTTY();
    ASSERT_TRUE(psk());
    f.window->tick().s.bNoTimer = false;
    f.window->tick().s.bWasActivated = true;
    f.window->tick().s.bExpressDone = true;
    psk()->runCommand(1091);
    EXPECT_EQ(f.g.UseMMTTY.engine(), 1);
    EXPECT_TRUE(f.window->tick().s.bOpenRTTY.pending);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !psk(); }, 5000));
    for (int i = 0; i < 4 && !f.rtty(); ++i)
        f.window->tick().Timer1_Timer();
    EXPECT_TRUE(f.rtty());
}

TEST(ModesWiring, ThePskWindowsStationSettingsOpenAtTheRttyOptions)
{
    LoadedFrame f;
    const auto psk = [&] { return modes::psk::LoadedPskWindow(f.window->opener()); };
    f.g.UseMMTTY.choose(2);
    f.window->OpenRTTY();
    ASSERT_TRUE(psk());
    QStringList pages;
    // Notes the page the dialog shows once it is up, and closes it.
    const auto notePage = [&pages] {
        auto *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, poll, [&pages, poll] {
            auto *d = qobject_cast<station::frmOptions *>(QApplication::activeModalWidget());
            if (!d) {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *shown = qobject_cast<station::frmOptions *>(top);
                        shown && shown->isVisible())
                        d = shown;
            }
            if (!d)
                return;
            pages << d->currentPageKey();
            d->reject();
            poll->deleteLater();
        });
        poll->start();
    };
    notePage();
    psk()->runCommand(1065);
    // The request stands: the main window's plain opening starts there too.
    notePage();
    f.window->hooks.stationSettings(QString());
    EXPECT_EQ(pages, QStringList({QStringLiteral("Modes RTTY Options"),
                                  QStringLiteral("Modes RTTY Options")}));
}

} // namespace

// Shift+F12 brings the spectrum analyzer up inside the main window even
// when it is set to open outside; its command opens it outside then.
TEST(FrameWiring, ShiftF12OpensTheSpectrumAnalyzerInsideWhateverTheOutsideSet)
{
    LoadedFrame f;
    f.window->Form_Activate();
    f.g.outside().setText(QStringLiteral("||1|"));
    f.window->executeCommand(1026);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.window->opener().loadedForm(QStringLiteral("Form75")) != nullptr; }));
    QTest::keyPress(f.window.get(), Qt::Key_F12, Qt::ShiftModifier);
    QTest::keyRelease(f.window.get(), Qt::Key_F12, Qt::ShiftModifier);
    QWidget *inside = f.window->opener().loadedForm(QStringLiteral("Form1"));
    ASSERT_TRUE(inside);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(inside));
    EXPECT_FALSE(f.window->opener().loadedForm(QStringLiteral("Form75")));
    inside->close();
}

TEST(FrameWiring, AwardViewCommandsOpenTheirWindows)
{
    LoadedFrame f;
    struct Case
    {
        int command;
        const char *form;
        const char *caption;
    } cases[] = {{1185, "Form49", "DXCC Entity Status"},
                 {1182, "Form50", "WAS"},
                 {1180, "Form51", "WAC"},
                 {1186, "Form27", "DXCC Summary"},
                 {1187, "Form54", "DXCC Entity Status Grid"}};
    for (const Case &c : cases) {
        f.window->executeCommand(c.command);
        QWidget *host = f.window->opener().loadedForm(QLatin1String(c.form));
        ASSERT_TRUE(host) << c.form;
        EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(host)) << c.form;
        EXPECT_TRUE(host->windowTitle().startsWith(QLatin1String(c.caption))) << c.form;
        host->close();
    }
    // The reopening's names and the outside twin.
    EXPECT_TRUE(f.window->opener().isRegistered(QStringLiteral("Form49")));
    EXPECT_TRUE(f.window->opener().isRegistered(QStringLiteral("Form27")));
    f.g.outside().setText(QStringLiteral("||49|"));
    f.window->executeCommand(1185);
    QWidget *outside = f.window->opener().loadedForm(QStringLiteral("Form77"));
    ASSERT_TRUE(outside);
    EXPECT_FALSE(qobject_cast<QMdiSubWindow *>(outside));
    outside->close();
}

// The Entity Status window outside the frame, opened by its command, closed
// and opened again, comes back to the corner it was closed at.
TEST(FrameWiring, TheOutsideEntityStatusWindowReopensWhereItWasClosed)
{
    LoadedFrame f;
    f.g.outside().setText(QStringLiteral("||49|"));
    f.g.places().keepCorner(velorin::PlacedWindow::AwardDxcc, 1500, 1500);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        f.window->executeCommand(1185);
        QWidget *outside = f.window->opener().loadedForm(QStringLiteral("Form77"));
        ASSERT_TRUE(outside);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(outside));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return outside->frameGeometry().topLeft() == QPoint(100, 100);
        })) << outside->frameGeometry().x()
            << "," << outside->frameGeometry().y();
        outside->close();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !f.window->opener().loadedForm(QStringLiteral("Form77")); }));
    }
}

// The menu sweep of a new operator's first evening: every enabled entry of
// the main menus shows something (a window, a box, a page, a changed mark
// or bar) or is one of the entries whose effect is on a radio, a rotor or a
// sound. The File entries of the designers and printing windows are left to
// their own tests.
TEST(FrameWiring, NoEnabledMenuEntryDoesNothingVisible)
{
    // Windows an earlier test closed go before this frame starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ForgetUnsetHooksSeen();
    LoadedFrame f;
    f.window->Form_Activate();
    f.g.HelpIsF1 = true;       // What's This? shows help, not the F1 message
    const QSet<int> leftOut = {// radio, rotor and sound entries (named in the README)
                               1064, 1065, 1066, 1067, 1068, 1213, 1211, 1212, 1139, 1220, 1166,
                               1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, CommandId::SpeakTime,
                               CommandId::SpeakClipboard, CommandId::ToggleNoAudio, 1141, 1142,
                               1144, 1145, 1146, 1163, 1216, 1217, 1218,
                               // the designers' and printing windows' File entries
                               57600, 57601, 57603, 57604, 1062, CommandId::Print,
                               // ends the program
                               CommandId::Exit, 1050};
    // Boxes and dialogs the entries open are answered as they come.
    int modals = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            ++modals;
            m->close();
        }
    });
    closer.start();
    QStringList silent;
    for (QMenu *menu : f.window->menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) {
        if (!menu->menuAction()->isVisible())
            continue;
        emit menu->aboutToShow();
        for (QAction *a : menu->actions()) {
            const int id = a->property("commandId").toInt();
            if (a->isSeparator() || a->menu() || !a->isVisible() || !a->isEnabled() || id <= 0 ||
                leftOut.contains(id))
                continue;
            const QStringList formsBefore = f.window->opener().loadedForms();
            const auto windowsBefore = QApplication::topLevelWidgets();
            const qsizetype boxes = f.boxes.size(), opened = f.opened.size(),
                            started = f.started.size();
            const int modalsBefore = modals;
            const bool checked = a->isChecked();
            QList<Qt::ToolButtonStyle> styles;
            for (QToolBar *tb : f.window->findChildren<QToolBar *>())
                styles << tb->toolButtonStyle();
            QList<QRect> placesBefore;
            for (const QMdiSubWindow *sub : f.window->mdiArea()->subWindowList())
                placesBefore << sub->geometry();
            a->trigger();
            // Some windows open from the main tick.
            for (int tick = 0; tick < 3; ++tick)
                f.window->tick().Timer1_Timer();
            // Something shows that the entry acted, however long it takes.
            const auto acted = [&] {
                QList<QRect> places;
                for (const QMdiSubWindow *sub : f.window->mdiArea()->subWindowList())
                    places << sub->geometry();
                QList<Qt::ToolButtonStyle> stylesAfter;
                for (QToolBar *tb : f.window->findChildren<QToolBar *>())
                    stylesAfter << tb->toolButtonStyle();
                bool newWindow = false;
                for (QWidget *t : QApplication::topLevelWidgets())
                    newWindow = newWindow || (t->isVisible() && !windowsBefore.contains(t));
                return f.window->opener().loadedForms() != formsBefore || newWindow ||
                       f.boxes.size() > boxes || f.opened.size() > opened ||
                       f.started.size() > started || modals > modalsBefore ||
                       a->isChecked() != checked || stylesAfter != styles ||
                       places != placesBefore || QWhatsThis::inWhatsThisMode();
            };
            const bool shown = QTest::qWaitFor(acted, 5000);
            QWhatsThis::leaveWhatsThisMode();
            if (!shown)
                silent << QStringLiteral("%1 %2").arg(id).arg(a->text());
            // Back to a quiet frame for the next entry.
            for (QWidget *t : QApplication::topLevelWidgets())
                if (t != f.window.get() && t->isVisible() && !windowsBefore.contains(t))
                    t->close();
            for (const QString &form : f.window->opener().loadedForms())
                if (!formsBefore.contains(form))
                    if (QWidget *host = f.window->opener().loadedForm(form))
                        host->close();
        }
    }
    closer.stop();
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral("\n")).toStdString();
    // What the entries opened was wired whole.
    EXPECT_TRUE(UnsetHooksSeen().isEmpty()) << UnsetHooksSeen().join(u' ').toStdString();
}

// WAS Award comes back where the operator moved it.
// A first opening of the Instant Web Page stands a tenth of the main
// window's height down; where the operator moves it, it opens next time.
TEST(FrameWiring, InstantWebPageFirstOpensATenthOfTheMainWindowDown)
{
    LoadedFrame f;
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InstantWebWidth"), 4500);
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InstantWebHeight"), 3000);
    f.g.MainWindowHeight = 9000;
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenInstantWebPage")));
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form7"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->geometry().topLeft(), QPoint(500 / 15, 900 / 15));
    host->move(70, 20);
    host->close();
    QTest::qWait(0);
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenInstantWebPage")));
    host = f.window->opener().loadedForm(QStringLiteral("Form7"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->geometry().topLeft(), QPoint(70, 20));
}

// A stored left or top edge of 0 stands for the default place, as a size
// of 0 does: 500 twips in, a tenth of the main window's height down.
TEST(FrameWiring, InstantWebPageTakesAStoredZeroEdgeAsTheDefaultPlace)
{
    struct Case
    {
        const char *left, *top;
        QPoint expected;
    };
    const Case cases[] = {
        {"0", "0", QPoint(500 / 15, 900 / 15)},
        {"0", "1500", QPoint(500 / 15, 1500 / 15)},
        {"3000", "0", QPoint(3000 / 15, 900 / 15)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.left) + " " + c.top);
        LoadedFrame f;
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InstantWebLeft"), c.left);
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InstantWebTop"), c.top);
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InstantWebWidth"), 4500);
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("InstantWebHeight"), 3000);
        f.g.MainWindowHeight = 9000;
        ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenInstantWebPage")));
        QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form7"));
        ASSERT_TRUE(host);
        EXPECT_EQ(host->geometry().topLeft(), c.expected);
        EXPECT_EQ(host->size(), QSize(4500 / 15, 3000 / 15));
        host->close();
    }
}

// The main window's Select All, offered in the Edit menu, takes the Instant
// Web Page's whole page while its focus rests in the window's keyboard sink.
TEST(FrameWiring, SelectAllTakesTheInstantWebPage)
{
    LoadedFrame f;
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenInstantWebPage")));
    auto *page = qobject_cast<website::Form7 *>(
        ContentOf(f.window->opener().loadedForm(QStringLiteral("Form7"))));
    ASSERT_TRUE(page);
    // The intro page stays: no build replaces it.
    page->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->buildRequested(); }, 30000));
    // The page is the active window's, as when the operator uses the menu.
    QApplication::setActiveWindow(f.window.get());
    auto *sub =
        qobject_cast<QMdiSubWindow *>(f.window->opener().loadedForm(QStringLiteral("Form7")));
    ASSERT_TRUE(sub);
    f.window->mdiArea()->setActiveSubWindow(sub);
    auto *sink = page->findChild<QLineEdit *>(QStringLiteral("Text1"));
    sink->setFocus();
    // Chosen from the Edit menu, which refreshes its states as it opens.
    auto *edit = f.window->findChild<QMenu *>(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(edit);
    QAction *selectAll = f.window->commandBars().action(CommandId::SelectAll);
    ASSERT_TRUE(selectAll);
    emit edit->aboutToShow();
    ASSERT_TRUE(selectAll->isEnabled());
    selectAll->trigger();
    // The engine's view reports its selection by name.
    const auto selected = [page] { return page->browser()->property("selectedText").toString(); };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return selected().contains(QStringLiteral("Building Velorin Instant Web Page...")); },
        10000))
        << selected().toStdString();
    EXPECT_FALSE(sink->hasSelectedText());
    // Copy, from the same menu, puts the selected page on the clipboard.
    QApplication::clipboard()->clear();
    QAction *copy = f.window->commandBars().action(57634);
    ASSERT_TRUE(copy);
    emit edit->aboutToShow();
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return QApplication::clipboard()->text().contains(
                QStringLiteral("Building Velorin Instant Web Page..."));
        },
        10000))
        << QApplication::clipboard()->text().toStdString();
}

// Edit Paste, Copy and Undo, offered in the Edit menu of the QSL card and
// label designers, work on the card's canvas, never on the hidden print canvas beside it.
TEST(FrameWiring, EditCommandsWorkOnTheDesignersCardCanvas)
{
    LoadedFrame f;
    const struct
    {
        const char *opener, *form;
    } cases[] = {{"OpenQslDesigner", "Form28"}, {"OpenLabelDesigner", "Form32"}};
    // Chosen from the Edit menu, which refreshes its states as it opens.
    auto *edit = f.window->findChild<QMenu *>(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(edit);
    const auto choose = [&f, edit](int id) {
        QAction *a = f.window->commandBars().action(id);
        ASSERT_TRUE(a) << id;
        emit edit->aboutToShow();
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_TRUE(f.window->opener().open(QLatin1String(c.opener)));
        auto *sub =
            qobject_cast<QMdiSubWindow *>(f.window->opener().loadedForm(QLatin1String(c.form)));
        ASSERT_TRUE(sub);
        QApplication::setActiveWindow(f.window.get());
        f.window->mdiArea()->setActiveSubWindow(sub);
        auto *card = sub->widget()->findChild<canvas::Pic *>(QStringLiteral("Pic1"));
        auto *print = sub->widget()->findChild<canvas::Pic *>(QStringLiteral("Pic2"));
        ASSERT_TRUE(card && print);
        const int cardObjects = card->ObjectCount();
        const int printObjects = print->ObjectCount();

        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(picture);
        choose(57637);
        ASSERT_EQ(card->ObjectCount(), cardObjects + 1);
        EXPECT_EQ(print->ObjectCount(), printObjects);

        choose(57634);
        EXPECT_EQ(QGuiApplication::clipboard()->image().size(), card->RenderImage().size());

        const QString pasted = card->ObjectName(card->ObjectCount());
        ASSERT_TRUE(card->DeleteObject(pasted));
        choose(57643);
        EXPECT_GT(card->ObjectIndex(pasted), 0);
        sub->widget()->setProperty("bDesignChanged", false);
        sub->close();
    }
}

// The links page's home link is the operator's own address as it stands,
// an emptied one included.
TEST(FrameWiring, TheLinksPageTakesTheHomeAddressAsItStands)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", "<p><a href=><img border=\"0\" src=\"velorin.gif\""},
        {"https://home.example.org/", "<p><a href=https://home.example.org/><img border="},
    };
    for (const auto &[address, line] : cases) {
        SCOPED_TRACE(address);
        LoadedFrame f;
        f.g.VelorinURL = QString::fromLatin1(address);
        ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenInstantWebPage")));
        auto *page = qobject_cast<website::Form7 *>(
            ContentOf(f.window->opener().loadedForm(QStringLiteral("Form7"))));
        ASSERT_TRUE(page);
        QSignalSpy built(page, &website::Form7::pagesBuilt);
        ASSERT_TRUE(built.wait(30000));
        QFile links(f.g.DataPath + QStringLiteral("/html/iLink.htm"));
        ASSERT_TRUE(links.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(links.readAll());
        EXPECT_TRUE(text.contains(QLatin1String(line))) << text.toStdString();
    }
}

TEST(FrameWiring, WasAwardComesBackWhereItWasMoved)
{
    LoadedFrame f;
    f.window->resize(1200, 900);
    f.window->executeCommand(1184);
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form87"));
    ASSERT_TRUE(host);
    host->move(120, 90);
    const QPoint moved = host->pos();
    host->close();
    QCoreApplication::processEvents();
    f.window->executeCommand(1184);
    host = f.window->opener().loadedForm(QStringLiteral("Form87"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->pos(), moved);
    host->close();
}

// While WAS Award previews its record sheet its View, Maintenance and
// Reports menus are off: their Alt keys open nothing, not even the main
// window's menu of the same letter; Alt+C still closes the sheet.
TEST(FrameWiring, WasAwardPreviewAltKeysOpenNoMenu)
{
    LoadedFrame f;
    f.window->resize(1200, 900);
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    f.window->executeCommand(1184);
    auto *form =
        FormContent<awards::Form87>(f.window->opener().loadedForm(QStringLiteral("Form87")));
    ASSERT_TRUE(form);
    form->tool(QStringLiteral("puRecordSheet"))->trigger();
    ASSERT_TRUE(form->prt1()->isVisible());
    form->grid()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), form->grid());
    for (const Qt::Key key : {Qt::Key_V, Qt::Key_M, Qt::Key_P}) {
        {
            // Alt+P is the preview's own "&Print...": its printer dialog.
            std::optional<velorin::testing::ModalAnswer<QPrintDialog>> print;
            if (key == Qt::Key_P)
                print.emplace([](QPrintDialog &dialog) { dialog.reject(); });
            QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        }
        QWidget *popup = QApplication::activePopupWidget();
        EXPECT_FALSE(popup) << QKeySequence(key).toString().toStdString() << " opened "
                            << (popup ? popup->objectName().toStdString() : std::string());
        if (popup)
            popup->hide();
    }
    // The window system gives the frame back its activation.
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    form->grid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(form->prt1()->isVisible());
    // Back in the working state the window's own View menu opens again.
    form->grid()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), form->band(QStringLiteral("puView")));
    if (QApplication::activePopupWidget())
        QApplication::activePopupWidget()->hide();
}

// The UTC clock outside the frame belongs to the main window: it stays above
// it and goes with it.
TEST(FrameWiring, TheClockOutsideTheFrameIsOwnedByTheMainWindow)
{
    LoadedFrame f;
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    f.g.outside().setText(QStringLiteral("|107|"));
    auto *view = f.window->findChild<QMenu *>(QStringLiteral("mnuView"));
    ASSERT_TRUE(view);
    const auto item = [&](int id) {
        for (QAction *a : f.window->commandBars().actions(id))
            if (view->actions().contains(a))
                return a;
        return static_cast<QAction *>(nullptr);
    };
    velorin::testing::ChooseFromMenuByKeys(*f.window, *view, item(1209));
    QWidget *clock = f.window->opener().loadedForm(QStringLiteral("Form106"));
    ASSERT_TRUE(clock);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(clock));
    EXPECT_TRUE(clock->isWindow());
    EXPECT_EQ(clock->parentWidget(), f.window.get());
    ASSERT_TRUE(clock->windowHandle());
    EXPECT_EQ(clock->windowHandle()->transientParent(), f.window->windowHandle());
    clock->close();
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_FALSE(f.window->opener().loadedForm(QStringLiteral("Form106")));
    velorin::testing::ChooseFromMenuByKeys(*f.window, *view, item(1209));
    EXPECT_TRUE(f.window->opener().loadedForm(QStringLiteral("Form106")));
}

// A first start places the UTC clock at 1000, 1000 twips, 4000 x 1000, and
// Worked Before at 4000, 2000, 9900 x 4000; each keeps where it was left,
// inside or outside the frame. Worked Before can be made narrow: its two
// legend fields share whatever width it has.
TEST(FrameWiring, ClockAndWorkedBeforeOpenAtTheirFirstPlaceAndKeepTheirLast)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    f.window->executeCommand(1209);
    auto *clock =
        qobject_cast<QMdiSubWindow *>(f.window->opener().loadedForm(QStringLiteral("Form107")));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->geometry(), QRect(1000 / 15, 1000 / 15, 4000 / 15, 1000 / 15));
    auto *digits = clock->findChild<QLabel *>(QStringLiteral("Label1"));
    ASSERT_TRUE(digits);
    const qreal small = digits->font().pointSizeF();
    clock->setGeometry(30, 45, 600, 120);
    EXPECT_GT(digits->font().pointSizeF(), small);
    clock->close();
    QCoreApplication::processEvents();
    const auto stored = [&](const char *key) {
        return f.g.Settings->get(QStringLiteral("Settings"), QLatin1String(key)).toInt();
    };
    EXPECT_EQ(stored("ClockLeft"), 30 * 15);
    EXPECT_EQ(stored("ClockTop"), 45 * 15);
    EXPECT_EQ(stored("ClockWidth"), 600 * 15);
    EXPECT_EQ(stored("ClockHeight"), 120 * 15);
    // Outside the frame, the size it was left with.
    f.g.outside().setText(QStringLiteral("||107|"));
    f.window->executeCommand(1209);
    QWidget *outside = f.window->opener().loadedForm(QStringLiteral("Form106"));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->size(), QSize(600, 120));
    outside->close();

    f.window->executeCommand(CommandId::WorkedBefore);
    auto *wb4 =
        qobject_cast<QMdiSubWindow *>(f.window->opener().loadedForm(QStringLiteral("Form95")));
    ASSERT_TRUE(wb4);
    // Its first place, moved in as far as it must to lie whole inside the
    // main window's area (the test's screen is narrower than the place).
    const QRect first(4000 / 15, 2000 / 15, 9900 / 15, 4000 / 15);
    const int room = wb4->parentWidget()->width();
    EXPECT_EQ(wb4->geometry(), first.translated(std::min(0, room - first.right() - 1), 0));
    wb4->resize(180, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(wb4->width(), 180);
    auto *band = wb4->findChild<QLabel *>(QStringLiteral("Picture1"));
    auto *bandAndMode = wb4->findChild<QLabel *>(QStringLiteral("Picture2"));
    ASSERT_TRUE(band && bandAndMode);
    EXPECT_LE(band->width() + bandAndMode->width(), 180);
    EXPECT_LE(std::abs(band->width() - bandAndMode->width()), 12);
    wb4->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(stored("WorkedBeforeWidth"), 180 * 15);
}

// With the log window closed the QSL designer's preview of a selection
// takes the rows LogTemp still holds.
TEST(FrameWiring, TheQslSelectionWithTheLogWindowClosedTakesWhatLogTempHolds)
{
    LoadedFrame f;
    const QString log = f.g.Log.logName();
    {
        DbConnection c(f.g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO MainLog (id, log_name, call, band, mode, time_start) "
                                 "VALUES (?, ?, ?, '20M', 'SSB', '2024-01-01T10:00:00Z')"));
        for (const auto &[id, call] : {std::pair{1, "AA1"}, {2, "BB2"}, {3, "CC3"}}) {
            q.addBindValue(id);
            q.addBindValue(log);
            q.addBindValue(QString::fromLatin1(call));
            ASSERT_TRUE(q.exec());
        }
    }
    ASSERT_TRUE(CopySelectedToLogTemp(f.g.Log.path(), {2}, nullptr));
    QDir().mkpath(f.g.DataPath + QStringLiteral("/qsl"));
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenQslDesigner")));
    auto *w = f.window->findChild<designers::qsl::Form28 *>(QStringLiteral("Form28"));
    ASSERT_TRUE(w);
    f.g.Report.setUseSelection(true);
    w->printing().DoPrintPreview(*w);
    auto *list = w->findChild<QListWidget *>(QStringLiteral("DBList1"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 1) << f.boxes.join('|').toStdString();
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("BB2"));
}

// With the Tuner and the QSL Card Designer open and the designer in front,
// a dialog that closes gives the main window back with the designer still
// the active window: the Tuner, which takes the focus when its window
// becomes active, stays behind and the next File command reaches the
// designer. Every window shows the program's icon.
TEST(FrameWiring, ADialogClosingLeavesTheWindowThatOpenedItActive)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    QApplication::setActiveWindow(f.window.get());
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenTuner")));
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenQslDesigner")));
    QMdiArea *mdi = f.window->mdiArea();
    QMdiSubWindow *designer = mdi->activeSubWindow();
    ASSERT_TRUE(designer);
    ASSERT_EQ(designer->objectName(), QStringLiteral("Form28"));
    for (int round = 0; round < 2; ++round) {
        QDialog dialog(f.window.get());
        dialog.setObjectName(QStringLiteral("SomeDialog"));
        dialog.open();
        // Active for the window system too, so that no activation of the
        // dialog is still on its way when it has closed.
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, 10000));
        dialog.close();
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get(), 10000));
        // The Tuner takes the focus on a tick of its own after activation:
        // the checks come once the frame has taken the activation back and
        // no such tick is still to come.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return f.window->activeFormName() != dialog.objectName() &&
                       !velorin::testing::TunerRefocusPending();
            },
            10000))
            << f.window->activeFormName().toStdString();
        ASSERT_TRUE(mdi->activeSubWindow());
        EXPECT_EQ(mdi->activeSubWindow()->objectName(), QStringLiteral("Form28")) << round;
        EXPECT_EQ(f.window->activeFormName(), QStringLiteral("Form28")) << round;
        EXPECT_EQ(mdi->subWindowList(QMdiArea::StackingOrder).last(), designer) << round;
    }

    const qint64 icon = ProgramIcon().cacheKey();
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), icon);
    EXPECT_EQ(f.window->windowIcon().cacheKey(), icon);
    for (QMdiSubWindow *sub : mdi->subWindowList())
        EXPECT_EQ(sub->windowIcon().cacheKey(), icon) << sub->objectName().toStdString();
    f.g.outside().setText(QStringLiteral("||4|"));
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenTuner")));
    QWidget *outside = f.window->opener().loadedForm(QStringLiteral("Form83"));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->windowIcon().cacheKey(), icon);
}

// The caption names the logbook and the current log, and once the tick
// sees a new focus call, the call and its entity; it never ends in blanks.
// fldigi on the port the operator gave it, as radio A of a loaded frame
// with the log window open.
struct FldigiAsTheRadio
{
    explicit FldigiAsTheRadio(const QByteArray &timeOn)
    {
        fldigi.faultUnknown = false;
        fldigi.values[QStringLiteral("fldigi.name")] = "fldigi";
        fldigi.values[QStringLiteral("fldigi.config_dir")] = cfg.path().toUtf8();
        fldigi.values[QStringLiteral("log.get_call")] = "K1ABC";
        fldigi.values[QStringLiteral("log.get_frequency")] = "14070.150";
        fldigi.values[QStringLiteral("modem.get_name")] = "BPSK31";
        fldigi.values[QStringLiteral("log.get_time_on")] = timeOn;
        fldigi.values[QStringLiteral("log.get_rst_in")] = "599";
        fldigi.values[QStringLiteral("log.get_rst_out")] = "579";
        fldigi.values[QStringLiteral("log.get_name")] = "Hiram";
        fldigi.values[QStringLiteral("modem.get_carrier")] = "<i4>1000</i4>";
        f.g.FldigiPort = fldigi.serverPort();
        // Radio A is fldigi, as the radio settings leave it.
        RigSetup &a = f.g.Rigs[0];
        a.CurrentRig = QStringLiteral("fldigi");
        a.CurrentRigManufacturer = 1;
        a.RigPort = QStringLiteral("none");
        radio::AssignCurrentRig(f.g, QStringLiteral("A"));
        WritableRig(f.g).bRadioOK = true;
        f.g.LeaveQSOData = 2;
    }
    // The log window open, the tick past its start-up, and fldigi's first
    // look taken (its logbook's length only).
    void start()
    {
        ASSERT_TRUE(f.window->OpenAdvancedLog());
        log = f.window->findChild<Form23 *>(QStringLiteral("Form23"));
        ASSERT_TRUE(log);
        f.window->Form_Activate();
        MainTick::State &t = f.window->tick().s;
        t.bExpressDone = true;
        t.bStartupPending = false;
        t.ReopenPending = false;
        ASSERT_TRUE(tickUntil([&] { return f.g.focus().call() == QLatin1String("K1ABC"); }))
            << "asked on its port: " << fldigi.asked.join(' ').toStdString();
        ASSERT_TRUE(tickUntil([&] {
            return fldigi.asked.count(QStringLiteral("fldigi.name")) >= 3;
        })) << fldigi.asked.join(' ').toStdString();
    }
    bool tickUntil(const std::function<bool()> &done)
    {
        return QTest::qWaitFor(
            [&] {
                f.window->tick().Timer1_Timer();
                return done();
            },
            10000);
    }
    // fldigi writes its logbook: it has logged a contact.
    void fldigiLogs()
    {
        QDir().mkpath(cfg.file(QStringLiteral("logs")));
        QFile book(cfg.file(QStringLiteral("logs/logbook.adif")));
        ASSERT_TRUE(book.open(QIODevice::WriteOnly));
        book.write("<CALL:5>K1ABC<EOR>\n");
    }
    int stored() const
    {
        return velorin::testing::Scalar(f.g.Log.path(),
                                        QStringLiteral("SELECT count(*) FROM MainLog WHERE call = "
                                                       "'K1ABC' AND his_name = 'Hiram'"))
            .toInt();
    }

    TempFolder cfg;
    velorin::testing::XmlRpcPeer fldigi;
    LoadedFrame f;
    Form23 *log = nullptr;
};

// fldigi as the radio: its focus call follows into the program, and a
// contact it logs is logged here, after which the log window starts over
// ("leave data" off).
TEST(FrameWiring, FldigiOnItsPortLogsItsContactAndTheLogWindowStartsOver)
{
    FldigiAsTheRadio r("1234");
    ASSERT_NO_FATAL_FAILURE(r.start());
    EXPECT_EQ(r.f.g.Rig().lFrequency, 1407015);
    r.log->setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
    r.log->setBoxText(QStringLiteral("His_Nametext"), QStringLiteral("Hiram"));
    r.log->setBoxText(QStringLiteral("QTHtext"), QStringLiteral("Boston"));
    ASSERT_NO_FATAL_FAILURE(r.fldigiLogs());
    ASSERT_TRUE(r.tickUntil([&] { return r.stored() == 1; }));
    EXPECT_TRUE(r.log->boxText(QStringLiteral("Calltext")).isEmpty());
    EXPECT_TRUE(r.log->boxText(QStringLiteral("His_Nametext")).isEmpty());
    EXPECT_TRUE(r.log->boxText(QStringLiteral("QTHtext")).isEmpty());
    EXPECT_TRUE(r.f.boxes.filter(QStringLiteral("not stored")).isEmpty());
}

// A contact fldigi logged that the logbook cannot take (here its start time
// does not read) is told in a box naming the call; the box, shown from a
// timer, runs no event loop of its own: the ticks go on under it.
TEST(FrameWiring, AnFldigiContactThatIsNotStoredIsTold)
{
    FldigiAsTheRadio r("99");
    ASSERT_NO_FATAL_FAILURE(r.start());
    r.f.ownBoxes->restore(*r.f.window);
    QString shown;
    int loopLevelWhileShown = -1;
    velorin::testing::ModalAnswer<QMessageBox> answer(
        [](QMessageBox &box) { return box.text().contains(QStringLiteral("not stored")); },
        [&](QMessageBox &box) {
            shown = box.text();
            loopLevelWhileShown = QThread::currentThread()->loopLevel();
            box.button(QMessageBox::Ok)->click();
        });
    ASSERT_NO_FATAL_FAILURE(r.fldigiLogs());
    ASSERT_TRUE(r.tickUntil([&] { return answer.answered(); }))
        << r.f.boxes.join('\n').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("K1ABC"))) << shown.toStdString();
    EXPECT_EQ(loopLevelWhileShown, 0);
    EXPECT_EQ(r.stored(), 0);
}

TEST(FrameWiring, TheCaptionNamesTheFocusCallAndItsEntity)
{
    LoadedFrame f;
    // No focus call yet: both blanks stand, with nothing after them.
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Velorin (LOGBOOK: Main)  "));
    f.window->Form_Activate();
    MainTick::State &t = f.window->tick().s;
    t.bExpressDone = true;
    t.bStartupPending = false;
    t.ReopenPending = false;
    f.g.focus().setCall(QStringLiteral("DL1ABC"));
    f.window->tick().Timer1_Timer();
    EXPECT_EQ(f.window->windowTitle(),
              QStringLiteral("Velorin (LOGBOOK: Main) DL1ABC Fed. Rep. of Germany"));
    // A partial call or a search pattern is not shown.
    f.g.focus().setCall(QStringLiteral("W1*"));
    f.window->tick().Timer1_Timer();
    EXPECT_EQ(f.window->windowTitle(),
              QStringLiteral("Velorin (LOGBOOK: Main) DL1ABC Fed. Rep. of Germany"));
    f.g.focus().setCall(QStringLiteral("W1AW"));
    f.window->tick().Timer1_Timer();
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Velorin (LOGBOOK: Main) W1AW US"));
    EXPECT_NE(f.g.focus().bearingDegrees(), 0);
}

// The DX Atlas command looks the focus call up and traces where it would
// draw it, also where DX Atlas itself cannot run; no call, no line. The
// station's place is named as stored, a station placed nowhere stands at it
// with every digit of the single-precision degrees.
TEST(FrameWiring, TheDxAtlasCommandTracesTheStationItShows)
{
    LoadedFrame f;
    const velorin::testing::TraceCapture trace;
    f.g.MyLatitude = QStringLiteral("41.714775");
    f.g.MyLongitude = QStringLiteral("-72.727260");
    const struct
    {
        const char *call;
        int lines;
        QStringList dx; // empty: a place of the call's own, not the station's
    } cases[] = {
        {"DL1ABC", 1, {}},
        {"", 0, {}},
        {"QQ0QQ", 1, {QStringLiteral("41.71478"), QStringLiteral("-72.72726")}},
    };
    for (const auto &c : cases) {
        f.g.focus().setCall(QLatin1String(c.call));
        const qsizetype before = trace.lines().size();
        f.boxes.clear();
        f.window->executeCommand(CommandId::ShowDXAtlas);
        const QStringList lines =
            trace.lines().mid(before).filter(QStringLiteral("Show DX Atlas: "));
        ASSERT_EQ(lines.size(), c.lines) << c.call << ": " << lines.join(u'|').toStdString();
        EXPECT_EQ(f.boxes.size(), 1) << c.call;
        if (c.lines == 0)
            continue;
        const QStringList fields = lines.first().mid(15).split(QStringLiteral(", "));
        ASSERT_EQ(fields.size(), 5) << lines.first().toStdString();
        EXPECT_EQ(fields.mid(0, 3), (QStringList{QLatin1String(c.call), QStringLiteral("41.714775"),
                                                 QStringLiteral("-72.727260")}));
        if (!c.dx.isEmpty()) {
            EXPECT_EQ(fields.mid(3), c.dx) << lines.first().toStdString();
            continue;
        }
        // Germany's prefix place, not the station's own.
        EXPECT_NE(fields.mid(3),
                  (QStringList{QStringLiteral("41.71478"), QStringLiteral("-72.72726")}))
            << lines.first().toStdString();
        EXPECT_NE(fields.at(3).toDouble(), 0.0) << lines.first().toStdString();
    }
}

namespace velorin::testing {
namespace {

// Into a phone call: one clip of the clip file per call, or a whole sound
// file; nothing at all without the clip file or with audio off.
// The frame's own wave player, with spoken announcements off so that the
// clips are used.
StretchPlayer *PhoneWave(LoadedFrame &f)
{
    f.g.SpeakControl = QStringLiteral("|");
    f.g.Voice = ParseSpeakControl(f.g.SpeakControl);
    return f.window->findChild<StretchPlayer *>(QStringLiteral("Wave1"));
}

QString MakeClipFile(LoadedFrame &f)
{
    f.g.DataPath = f.home.makeFolder(QStringLiteral("data"));
    const QString clips =
        f.home.makeFolder(QStringLiteral("data/audio")) + QStringLiteral("/comb3.wav");
    QFile(clips).open(QIODevice::WriteOnly);
    return clips;
}

TEST(FrameWiring, PhoneAnnouncementsPlayTheirClipsOneAtATime)
{
    LoadedFrame f;
    StretchPlayer *wave = PhoneWave(f);
    ASSERT_TRUE(wave);
    SetAnnouncements(f.window->alertQueues(), QStringLiteral("AB"));
    f.window->hooks.speech->playPhoneAnnouncement();
    EXPECT_TRUE(f.window->alertQueues().announcements().isEmpty()) << "no clip file: dropped";
    EXPECT_TRUE(wave->file().isEmpty());

    const QString clips = MakeClipFile(f);
    SetAnnouncements(f.window->alertQueues(), QStringLiteral("AB"));
    f.window->hooks.speech->playPhoneAnnouncement();
    EXPECT_EQ(f.window->alertQueues().announcements(), QStringLiteral("B"));
    EXPECT_EQ(wave->file(), clips);
    EXPECT_EQ(wave->start(), spots::manager::GetLetterClipBounds(1, 1));
    EXPECT_EQ(wave->end(), spots::manager::GetLetterClipBounds(1, 2));
    SetAnnouncements(f.window->alertQueues(), QStringLiteral("7"));
    f.window->hooks.speech->playPhoneAnnouncement();
    EXPECT_EQ(wave->start(), spots::manager::GetSymbolClipBounds(8, 1));
    EXPECT_EQ(wave->end(), spots::manager::GetSymbolClipBounds(8, 2));

    const QString note = f.home.file(QStringLiteral("note.wav"));
    QFile(note).open(QIODevice::WriteOnly);
    SetAnnouncements(f.window->alertQueues(), QLatin1Char('*') + note + QStringLiteral("*A"));
    f.window->hooks.speech->playPhoneAnnouncement();
    EXPECT_EQ(wave->file(), note);
    EXPECT_EQ(wave->end(), 0) << "the whole file";
    EXPECT_EQ(f.window->alertQueues().announcements(), QStringLiteral("A"));

    f.g.Sound.setNoAudio(true);
    f.window->hooks.speech->playPhoneAnnouncement();
    EXPECT_TRUE(f.window->alertQueues().announcements().isEmpty());
    EXPECT_EQ(wave->file(), note);
}

// A sound file marker takes its name off the queue wherever it stands, then
// every doubled marker, then the rest up to and through the next marker: a
// file straight after another is not heard, as in the DX Spot Manager.
TEST(FrameWiring, APhoneAnnouncementsSoundFileTakesItsMarkersOffTheQueue)
{
    LoadedFrame f;
    StretchPlayer *wave = PhoneWave(f);
    ASSERT_TRUE(wave);
    MakeClipFile(f);
    const QString a = f.home.file(QStringLiteral("a.wav"));
    const QString b = f.home.file(QStringLiteral("b.wav"));
    QFile(a).open(QIODevice::WriteOnly);
    QFile(b).open(QIODevice::WriteOnly);
    const struct
    {
        QString queue, left;
    } cases[] = {
        {u'*' + a + QStringLiteral("*K"), QStringLiteral("K")},
        {u'*' + a + QStringLiteral("**") + b + QStringLiteral("*K"), QStringLiteral("K")},
        {u'*' + a + QStringLiteral("*K*") + a + QStringLiteral("*L"), QStringLiteral("KL")},
        {u'*' + a + QStringLiteral("*K*") + b + QStringLiteral("*L"),
         QStringLiteral("K*") + b + QStringLiteral("*L")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        SetAnnouncements(f.window->alertQueues(), c.queue);
        f.window->hooks.speech->playPhoneAnnouncement();
        EXPECT_EQ(wave->file(), a);
        EXPECT_EQ(f.window->alertQueues().announcements(), c.left);
    }
}

// The frame's own player spells a letter from its place in the clip file,
// also as the first clip it plays: none of the letters before it is heard.
TEST(FrameWiring, ThePhoneAnnouncementsFirstClipPlaysFromItsPlace)
{
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    LoadedFrame f;
    StretchPlayer *wave = PhoneWave(f);
    ASSERT_TRUE(wave);
    const QString clips = MakeClipFile(f);
    QFile::remove(clips);
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_AUDIO "/comb3.wav"), clips));
    SetAnnouncements(f.window->alertQueues(), QStringLiteral("K"));
    f.window->hooks.speech->playPhoneAnnouncement();
    auto *player = wave->findChild<QMediaPlayer *>();
    ASSERT_TRUE(player);
    QList<qint64> positions;
    QObject::connect(player, &QMediaPlayer::positionChanged,
                     [&positions](qint64 at) { positions << at; });
    const auto played = [&](auto test) {
        return std::any_of(positions.begin(), positions.end(), test);
    };
    QSignalSpy finished(wave, &StretchPlayer::finished);
    ASSERT_TRUE(finished.wait(15000)) << player->errorString().toStdString();
    EXPECT_TRUE(played([&](qint64 at) { return at >= wave->start(); }));
    EXPECT_FALSE(played([&](qint64 at) { return at > 1000 && at < wave->start() - 200; }))
        << "the file was played from its beginning";
    wave->stop();
}

// The marks that have no clip of their own (blank rows of the letter table,
// and characters outside both tables) are passed over in silence: the frame's
// player is never asked to play, so the whole clip file is never heard.
TEST(FrameWiring, PhoneAnnouncementMarksWithoutAClipPlayNothing)
{
    LoadedFrame f;
    StretchPlayer *wave = PhoneWave(f);
    ASSERT_TRUE(wave);
    MakeClipFile(f);
    const QString silent = QStringLiteral("[\\]^_`?@{}");
    SetAnnouncements(f.window->alertQueues(), silent);
    for (qsizetype left = silent.size() - 1; left >= 0; --left) {
        f.window->hooks.speech->playPhoneAnnouncement();
        EXPECT_EQ(f.window->alertQueues().announcements().size(), left);
        EXPECT_TRUE(wave->file().isEmpty()) << silent.at(silent.size() - left - 1).toLatin1();
    }
    // A letter next to them is still spelled.
    SetAnnouncements(f.window->alertQueues(), QStringLiteral("Z"));
    f.window->hooks.speech->playPhoneAnnouncement();
    EXPECT_EQ(wave->start(), 14590);
    EXPECT_EQ(wave->end(), 14930);
}

} // namespace
} // namespace velorin::testing

namespace {

// Contacts of the current log: call, DXCC, band, mode and QSL received.
void LogContacts(LoadedFrame &f, const QList<std::array<const char *, 5>> &contacts)
{
    DbConnection c(f.g.Log.path());
    QSqlQuery q(c.db());
    q.prepare(QStringLiteral("INSERT INTO MainLog (call, log_name, time_start, dxcc, band, "
                             "mode, qsl_received) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int n = 0;
    for (const auto &k : contacts) {
        for (const QVariant &v :
             {QVariant(QLatin1String(k[0])), QVariant(f.g.Log.logName()),
              QVariant(QStringLiteral("2024-01-01T10:%1:00Z").arg(n++, 2, 10, QChar('0'))),
              QVariant(QLatin1String(k[1]).toInt()), QVariant(QLatin1String(k[2])),
              QVariant(QLatin1String(k[3])), QVariant(QLatin1String(k[4]))})
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }
}

// The rows the log window (or its outside twin) lists: their calls, or
// calls and bands.
QStringList LogWindowRows(LoadedFrame &f, bool withBand = false,
                          const QString &form = QStringLiteral("Form23"))
{
    QStringList rows;
    Form23 *log = FormContent<Form23>(f.window->opener().loadedForm(form));
    if (!log)
        return rows;
    const LogGridModel &m = log->grid()->model();
    for (int r = 0; r < m.rowCount(); ++r)
        rows << m.value(r, QStringLiteral("call")).toString() +
                    (withBand ? QLatin1Char(' ') + m.value(r, QStringLiteral("band")).toString()
                              : QString());
    return rows;
}

} // namespace

// A click on an award window's cell lists its contacts in the log window,
// whether the log window was open already or the click opens it.
TEST(FrameWiring, AnAwardCellListsItsContactsInTheLogWindow)
{
    LoadedFrame f;
    LogContacts(f, {{"DL1ABC", "230", "20M", "CW", "Y"},
                    {"DL2XYZ", "230", "40M", "SSB", "N"},
                    {"DL3AA", "230", "20M", "CW", "N"},
                    {"G4ABC", "223", "20M", "CW", "Y"}});
    // The main window active, as the operator has it, and the log window
    // opened and closed again, as an evening leaves it.
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenAdvancedLog")));
    f.window->opener().loadedForm(QStringLiteral("Form23"))->close();
    ASSERT_TRUE(
        Eventually([&f] { return !f.window->opener().loadedForm(QStringLiteral("Form23")); }));
    const auto listed = [&f] { return LogWindowRows(f); };
    awards::AwardContactsRequest confirmed20;
    confirmed20.dxcc = 230;
    confirmed20.qslFilter = 3;
    confirmed20.filter = QStringLiteral("20M,cw");
    f.g.focus().setCall(QString());
    ASSERT_TRUE(ShowAwardContacts(*f.window, f.g, confirmed20));
    FormContent<Form23>(f.window->opener().loadedForm(QStringLiteral("Form23")))
        ->setBoxText(QStringLiteral("Calltext"), QString());
    EXPECT_TRUE(Eventually([&] { return listed() == QStringList{QStringLiteral("DL1ABC")}; }))
        << listed().join(QLatin1Char(' ')).toStdString();
    // With the log window open, from another window: each click lists its
    // own cell, not the one before.
    f.window->executeCommand(1188);
    awards::AwardContactsRequest all;
    all.dxcc = 230;
    all.filter = QStringLiteral("All,Mixed");
    ASSERT_TRUE(ShowAwardContacts(*f.window, f.g, all));
    EXPECT_TRUE(Eventually([&] { return listed().size() == 3; }))
        << listed().join(QLatin1Char(' ')).toStdString();
    f.window->executeCommand(1188);
    awards::AwardContactsRequest england;
    england.dxcc = 223;
    england.filter = QStringLiteral("20M,cw");
    ASSERT_TRUE(ShowAwardContacts(*f.window, f.g, england));
    EXPECT_TRUE(Eventually([&] { return listed() == QStringList{QStringLiteral("G4ABC")}; }))
        << listed().join(QLatin1Char(' ')).toStdString();
    // A click while the log window is in front lists at once.
    ASSERT_TRUE(ShowAwardContacts(*f.window, f.g, all));
    EXPECT_TRUE(Eventually([&] { return listed().size() == 3; }))
        << listed().join(QLatin1Char(' ')).toStdString();
}

// A call picked in the DXCC Entity Status Grid's calls list lists that
// call's contacts on the band and in the mode group the grid counted, with
// the log window closed or open behind the grid.
TEST(FrameWiring, ACallPickedInTheStatusGridsListShowsItsContactsOnTheCountedBand)
{
    LoadedFrame f;
    LogContacts(f, {{"DL1ABC", "230", "20M", "CW", "N"},
                    {"DL1ABC", "230", "40M", "CW", "N"},
                    {"DL3AA", "230", "20M", "CW", "N"}});
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenDXCCGrid")));
    auto *grid =
        FormContent<awards::Form54>(f.window->opener().loadedForm(QStringLiteral("Form54")));
    ASSERT_TRUE(grid);
    QSignalSpy rebuilt(grid, &awards::Form54::rebuilt);
    ASSERT_TRUE(rebuilt.wait(10000)) << "the first count";
    grid->bandBox()->setCurrentIndex(grid->bandBox()->findText(QStringLiteral("20M")));
    QTest::mouseClick(grid->findChild<QPushButton *>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_TRUE(rebuilt.wait(10000)) << "counted on 20 m";
    const auto listed = [&f] { return LogWindowRows(f, true); };
    for (const bool logOpen : {false, true}) {
        SCOPED_TRACE(logOpen ? "log window open" : "log window closed");
        f.window->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow *>(f.window->opener().loadedForm(QStringLiteral("Form54"))));
        int row = -1;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->rows().at(r).dxcc == 230)
                row = r;
        ASSERT_GE(row, 0);
        const QModelIndex worked = grid->model()->index(row, 3);
        grid->grid()->scrollTo(worked);
        const QRect cell = grid->grid()->visualRect(worked);
        // The cell's button stands at its right edge.
        QTest::mouseClick(grid->grid()->viewport(), Qt::LeftButton, {},
                          QPoint(cell.right() - 6, cell.center().y()));
        ASSERT_TRUE(grid->callsList()->isVisible());
        const QList<QListWidgetItem *> items =
            grid->callsList()->findItems(QStringLiteral("DL1ABC"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(grid->callsList()->viewport(), Qt::LeftButton, {},
                          grid->callsList()->visualItemRect(items.first()).center());
        EXPECT_TRUE(Eventually([&] { return listed() == QStringList{"DL1ABC 20M"}; }))
            << listed().join(QLatin1Char(',')).toStdString();
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        EXPECT_EQ(listed(), QStringList{"DL1ABC 20M"}) << "and no later query lists more";
    }
}

// The ID Timer and the Convert panel, handed in from the spot manager, sit
// in the frame every side panel of the log window has: the caption bar with
// the close button at its end, which closes the window's side pane.
TEST(FrameWiring, TheLogWindowsTimerAndConvertPanelsHaveTheSidePanelsCaptionBar)
{
    LoadedFrame f;
    f.g.LogSidebarAttached = true;
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenAdvancedLog")));
    Form23 *log = FormContent<Form23>(f.window->opener().loadedForm(QStringLiteral("Form23")));
    ASSERT_TRUE(log);
    if (!log->sidePaneOpen())
        log->grid()->Execute(1038);
    ASSERT_TRUE(log->sidePaneOpen());
    for (const auto &[id, caption] : {std::pair{411, "ID Timer"}, std::pair{410, "Convert"}}) {
        QWidget *panel = log->sidePane()->panel(id);
        ASSERT_TRUE(panel) << id;
        const auto *bar = panel->findChild<QLabel *>(QStringLiteral("ShortcutCaption1"));
        ASSERT_TRUE(bar) << id;
        EXPECT_EQ(bar->text(), QLatin1String(caption));
        // One close button, the frame's.
        EXPECT_FALSE(panel->findChild<QPushButton *>(QStringLiteral("Button1"))) << id;
        EXPECT_TRUE(panel->findChild<QAbstractButton *>(QStringLiteral("cmdClose"))) << id;
    }
    log->sidePane()->selectItem(411);
    log->sidePane()->panel(411)->findChild<QAbstractButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(log->sidePaneOpen());
    EXPECT_FALSE(log->sidePane()->panelsShow());
}

// The log window inside the main window is the active form: a row read-out
// cuts off the one before instead of queuing behind it.
TEST(FrameWiring, TheGridsReadOutCutsInWhileTheLogWindowIsTheActiveChild)
{
    LoadedFrame f;
    QStringList said;
    int purges = 0;
    SpeechFake(*f.window).on.voicePurge = [&purges] { ++purges; };
    SpeechFake(*f.window).on.speakQueued = [&said](const QString &text) { said << text; };
    f.g.Sound.setSpeechAvailable(true);
    f.g.SpeakControl = QStringLiteral("|al|");
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenAdvancedLog")));
    Form23 *log = FormContent<Form23>(f.window->opener().loadedForm(QStringLiteral("Form23")));
    ASSERT_TRUE(log);
    ASSERT_TRUE(Eventually([&f] {
        const QMdiSubWindow *sub = f.window->mdiArea()->activeSubWindow();
        return sub && sub->windowTitle().startsWith(QStringLiteral("Log: "));
    }));
    purges = 0;
    said.clear();
    log->grid()->SpeakGridRow();
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(purges, 1);

    // Another form active: the read-out waits its turn.
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenTuner")));
    ASSERT_TRUE(Eventually([&f] {
        const QMdiSubWindow *sub = f.window->mdiArea()->activeSubWindow();
        return sub && !sub->windowTitle().startsWith(QStringLiteral("Log: "));
    }));
    purges = 0;
    log->grid()->SpeakGridRow();
    EXPECT_EQ(said.size(), 2);
    EXPECT_EQ(purges, 0);
}

// The terminals, each with the key of its kept window state.
const struct
{
    const char *opener, *form, *key;
} kTerminalStates[] = {{"OpenTelnet", "Form64", "TelnetWindowState"},
                       {"OpenPacketCluster", "Form3", "PacketWindowState"},
                       {"OpenInternetCluster", "Form5", "WebWindowState"}};

// The Detail Map and the terminals come back in the state they were left
// in: the Detail Map whatever it was, the terminals from their keys.
TEST(FrameWiring, TheDetailMapAndTheTerminalsComeBackInTheirKeptState)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    WindowOpener &opener = f.window->opener();
    const auto host = [&opener](const char *form) {
        return opener.loadedForm(QString::fromLatin1(form));
    };
    ASSERT_TRUE(opener.open(QStringLiteral("OpenDetailMap")));
    ASSERT_TRUE(host("Form19"));
    host("Form19")->showMaximized();
    host("Form19")->close();
    ASSERT_TRUE(Eventually([&] { return !host("Form19"); }));
    EXPECT_EQ(f.g.Map.detailWindowState(), 2);
    ASSERT_TRUE(opener.open(QStringLiteral("OpenDetailMap")));
    ASSERT_TRUE(Eventually([&] { return host("Form19") && host("Form19")->isMaximized(); }));
    host("Form19")->showNormal();
    host("Form19")->close();
    ASSERT_TRUE(Eventually([&] { return !host("Form19"); }));
    EXPECT_EQ(f.g.Map.detailWindowState(), 0);

    f.g.TelnetAutoStart = false;
    // The terminals keep theirs under their own keys.
    for (const auto &t : kTerminalStates) {
        SCOPED_TRACE(t.form);
        const QString key = QString::fromLatin1(t.key);
        const auto stored = [&] {
            return f.g.Settings->get(QStringLiteral("Settings"), key).toInt();
        };
        f.g.Settings->save(QStringLiteral("Settings"), key, 2);
        ASSERT_TRUE(opener.open(QString::fromLatin1(t.opener)));
        ASSERT_TRUE(Eventually([&] { return host(t.form) && host(t.form)->isMaximized(); }));
        // Closed maximised: nothing is kept, the stored state stays.
        host(t.form)->close();
        ASSERT_TRUE(Eventually([&] { return !host(t.form); }));
        EXPECT_EQ(stored(), 2);
        ASSERT_TRUE(opener.open(QString::fromLatin1(t.opener)));
        ASSERT_TRUE(Eventually([&] { return host(t.form) && host(t.form)->isMaximized(); }));
        host(t.form)->showNormal();
        host(t.form)->close();
        ASSERT_TRUE(Eventually([&] { return !host(t.form); }));
        EXPECT_EQ(stored(), 0);
        // Read as the settings loader reads a number.
        f.g.Settings->save(QStringLiteral("Settings"), key, QStringLiteral(" 2.0"));
        ASSERT_TRUE(opener.open(QString::fromLatin1(t.opener)));
        ASSERT_TRUE(Eventually([&] { return host(t.form) && host(t.form)->isMaximized(); }));
        host(t.form)->close();
        ASSERT_TRUE(Eventually([&] { return !host(t.form); }));
    }
}

// A terminal's state stored with a fraction reads as the settings loader
// reads a number: to the nearest whole one, halves to the even.
TEST(FrameWiring, ATerminalsStoredStateWithAFractionIsReadAsANumber)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    f.g.TelnetAutoStart = false;
    WindowOpener &opener = f.window->opener();
    for (const auto &t : kTerminalStates)
        for (const char *stored : {"2.0", "1.6", "2.5"}) {
            SCOPED_TRACE(std::string(t.form) + " " + stored);
            const QString form = QString::fromLatin1(t.form);
            f.g.Settings->save(QStringLiteral("Settings"), QString::fromLatin1(t.key),
                               QString::fromLatin1(stored));
            ASSERT_TRUE(opener.open(QString::fromLatin1(t.opener)));
            EXPECT_TRUE(Eventually(
                [&] { return opener.loadedForm(form) && opener.loadedForm(form)->isMaximized(); }));
            ASSERT_TRUE(opener.loadedForm(form));
            opener.loadedForm(form)->close();
            ASSERT_TRUE(Eventually([&] { return !opener.loadedForm(form); }));
        }
}

// A band chosen in the Band Filter dialog the map opens shows as the check
// mark of its item in the map's Band Filter menu.
TEST(FrameWiring, TheMapsBandFilterMenuMarksTheBandChosenInTheDialog)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenMap")));
    QWidget *map = f.window->opener().loadedForm(QStringLiteral("Form8"));
    ASSERT_TRUE(map);
    auto *settings = map->findChild<QAction *>(QStringLiteral("puBandFilterSettings"));
    auto *twenty = map->findChild<QAction *>(QStringLiteral("DX20"));
    auto *current = map->findChild<QAction *>(QStringLiteral("DXCurrent"));
    ASSERT_TRUE(settings && twenty && current);
    QTimer::singleShot(0, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(top);
                dialog && dialog->objectName() == QLatin1String("Form68")) {
                dialog->findChild<QCheckBox *>(QStringLiteral("Check0"))->setChecked(false);
                // The boxes in the dialog's order: Current, 160, 80, 75, 40, 30, 20.
                dialog->findChild<QCheckBox *>(QStringLiteral("Check6"))->setChecked(true);
                dialog->accept();
            }
    });
    settings->trigger();
    EXPECT_TRUE(f.services->quickFilter.filter().bands[5]);
    EXPECT_TRUE(Eventually([&] { return twenty->isChecked(); }));
    EXPECT_FALSE(current->isChecked());
}

// The live status names the latest contacts as the logbook holds them now,
// newest first whatever form a time is stored in (the blank form older
// imports stored sorts as text before every ISO time of its day): deleting
// the current log empties them at the next flash.
TEST(FrameWiring, TheFlashNamesTheLatestContactsTheLogbookHoldsNow)
{
    LoadedFrame f;
    f.g.IncludeLatestLogged = true;
    ASSERT_TRUE(velorin::testing::Exec(
        f.g.Log.path(),
        {QStringLiteral("INSERT INTO MainLog (log_name, call, time_start, band, mode) VALUES "
                        "('Main', 'K1AB', '2026-12-01T09:00:00Z', '20M', 'CW'), "
                        "('Main', 'DL1ABC', '2026-12-01 10:00:00', '20M', 'CW'), "
                        "('Main', 'G3XYZ', '2026-11-30T23:00:00Z', '80M', 'CW')")}));
    auto *web = f.window->findChild<StationWeb *>();
    ASSERT_TRUE(web);
    const auto contacts = web->flashInputs().contacts;
    EXPECT_EQ(contacts[0].call, QStringLiteral("DL1ABC"));
    EXPECT_EQ(contacts[1].call, QStringLiteral("K1AB"));
    EXPECT_EQ(contacts[2].call, QStringLiteral("G3XYZ"));
    f.window->commandBars().action(1082)->trigger();
    EXPECT_TRUE(Eventually([&] { return web->flashInputs().contacts[0].call.isEmpty(); }))
        << f.boxes.join(QLatin1Char('|')).toStdString();
}

// The band-plan editor and the Tuner opened over a maximized child bring it
// back to normal first: neither is hidden behind it or maximized itself (the
// Tuner's fixed layout wants a window of its own size).
TEST(FrameWiring, OpenersRestoreAMaximizedChildFirst)
{
    struct Road
    {
        const char *form;
        std::function<bool(LoadedFrame &)> open;
    };
    const Road roads[] = {
        {"frmBandPlan", [](LoadedFrame &f) { return f.window->hooks.radio->radioCommand(1084); }},
        {"Form4",
         [](LoadedFrame &f) { return f.window->opener().open(QStringLiteral("OpenTuner")); }}};
    for (const Road &road : roads) {
        SCOPED_TRACE(road.form);
        LoadedFrame f;
        WindowOpener &opener = f.window->opener();
        ASSERT_TRUE(opener.open(QStringLiteral("OpenMap")));
        QWidget *map = opener.loadedForm(QStringLiteral("Form8"));
        ASSERT_TRUE(map);
        map->showMaximized();
        ASSERT_TRUE(map->isMaximized());
        ASSERT_TRUE(road.open(f));
        const QString form = QLatin1String(road.form);
        ASSERT_TRUE(Eventually([&] { return opener.loadedForm(form); }));
        QWidget *opened = opener.loadedForm(form);
        EXPECT_FALSE(map->isMaximized());
        EXPECT_FALSE(opened->isMaximized());
        EXPECT_LT(opened->width(), f.window->mdiArea()->viewport()->width());
        opened->close();
    }
}

// The Morse window's first opening (no kept place) stands a fifth of the
// main window in and a tenth down, at its designed size.
TEST(FrameWiring, TheMorseWindowFirstOpensAFifthInAndATenthDown)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    f.g.MainWindowWidth = 15000;
    f.g.MainWindowHeight = 12000;
    ASSERT_TRUE(f.window->hooks.radio->radioCommand(1033));
    QWidget *morse = f.window->opener().loadedForm(QStringLiteral("Form2"));
    ASSERT_TRUE(morse);
    EXPECT_EQ(morse->geometry().topLeft(), QPoint(3000 / 15, 1200 / 15));
    EXPECT_EQ(morse->size(), QSize(5430 / 15, 3975 / 15));
    morse->close();
}

namespace {

// Program Settings opened by the main window's command, `act` done in it
// once it is up; false when it did not come up.
bool InProgramSettings(LoadedFrame &f, const std::function<void(QDialog &dialog)> &act)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("Form43"))
            return;
        seen = true;
        act(*dialog);
    });
    f.window->executeCommand(CommandId::ProgramSettings);
    return seen;
}

} // namespace

// Program Settings from the main window's command: OK switches the bars'
// tool tips at once and, with the live status off, the pane says so.
TEST(FrameWiring, ProgramSettingsOkSwitchesTheBarTipsAndTheLivePane)
{
    LoadedFrame f;
    f.g.VelorinLive = true;
    f.g.DisplayToolTips = true;
    f.window->commandBars().setDisplayToolTips(true);
    f.window->statusPanes().setPaneText(MainStatusBar::Live, QStringLiteral("Live On"));
    ASSERT_TRUE(InProgramSettings(f, [](QDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("Check7"))->setChecked(false);
        dialog.findChild<QCheckBox *>(QStringLiteral("Check56"))->setChecked(false);
        dialog.accept();
    }));
    EXPECT_FALSE(f.g.DisplayToolTips);
    EXPECT_FALSE(f.window->commandBars().displayToolTips());
    EXPECT_FALSE(f.g.VelorinLive);
    EXPECT_EQ(f.window->statusPanes().paneText(MainStatusBar::Live),
              QStringLiteral("Live Waiting..."));
    EXPECT_EQ(f.window->statusPanes().panePicture(MainStatusBar::Live), PanePicture::Neutral);
}

// "Test 2" of Program Settings starts the outside program's whole line, its
// arguments with it, and leaves it running on its own.
TEST(FrameWiring, ProgramSettingsTestStartsTheOutsideProgramWithItsArguments)
{
    LoadedFrame f;
    const QString script = f.home.file(QStringLiteral("note.sh"));
    const QString marker = f.home.file(QStringLiteral("started.txt"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$1\" > \"$2\"\n");
        file.close();
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner));
    }
    ASSERT_TRUE(InProgramSettings(f, [&](QDialog &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("Check60"))->setChecked(true);
        auto *path = dialog.findChild<QLineEdit *>(QStringLiteral("Text6"));
        path->setText(script + QStringLiteral(" hello ") + marker);
        for (QPushButton *b : path->parentWidget()->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Test 2"))
                b->click();
        dialog.reject();
    }));
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(Eventually([&] {
        QFile out(marker);
        return out.open(QIODevice::ReadOnly) && out.readAll() == "hello\n";
    }));
}

// File > Backup to the manual folder, as the operator takes it: the archive
// is written, then the shell progress shows "Moving compressed Logbook
// backup" at step 1 of 2, the ZIP moves into the folder, step 2 of 2 follows
// and the dialog closes.
TEST(FrameWiring, TheManualBackupShowsItsMoveInTwoSteps)
{
    LoadedFrame f;
    const QString usb = f.home.makeFolder(QStringLiteral("usb"));
    f.g.Backups.chooseLogManualFolder(usb);
    f.window->messageBox = [&f](const QString &text, int, int buttons) {
        f.boxes << text;
        return (buttons & QMessageBox::Yes) ? int(QMessageBox::Yes) : int(QMessageBox::Ok);
    };
    const QString zip = usb + QStringLiteral("/Logbook.zip");
    const QString moving = QStringLiteral("Moving compressed Logbook backup");
    QPointer<QProgressDialog> progress;
    const auto movingDialog = [&] {
        for (QProgressDialog *d :
             f.window->findChildren<QProgressDialog *>(QStringLiteral("Progress1")))
            if (d->isVisible() && d->labelText() == moving)
                progress = d;
        return !progress.isNull();
    };
    ASSERT_TRUE(f.window->commands().execute(1087));
    // The backup's own pauses come first.
    ASSERT_TRUE(QTest::qWaitFor(movingDialog, 60000)) << f.boxes.join('|').toStdString();
    EXPECT_EQ(progress->maximum(), 2);
    EXPECT_EQ(progress->value(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress && progress->value() == 2; }, 10000));
    EXPECT_TRUE(QFileInfo::exists(zip)) << "placed before step 2";
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.isNull(); }, 10000));
    EXPECT_GT(QFileInfo(zip).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(f.g.DataPath + QStringLiteral("/Logbook.zip")));
    EXPECT_EQ(f.boxes, QStringList{QStringLiteral("Back up Log and support databases to ") + usb +
                                   QLatin1Char('?')});
}

// The backup folder dialog opens on its own views, whatever folder its
// caller holds: from File > Back Up Spot Data, the manual logbook backup and
// the Program Settings' periodic folder alike, each with that folder set.
TEST(FrameWiring, TheBackupFolderDialogOpensOnItsOwnViews)
{
    LoadedFrame f;
    const QString preset = f.home.makeFolder(QStringLiteral("usb"));
    f.g.Backups.chooseSpotsManualFolder(preset);
    f.g.Backups.chooseLogManualFolder(preset);
    f.g.BackupLogAutoPath = preset;
    f.window->messageBox = [](const QString &, int, int buttons) {
        return (buttons & QMessageBox::No) ? int(QMessageBox::No) : int(QMessageBox::Ok);
    };
    struct Views
    {
        QString title, current, selected;
        bool presetOpen = false;
        QString over; // the window the dialog stands over
    };
    std::optional<Views> seen;
    bool browsed = false;
    // As the operator answers: No to the backup's question, Browse beside
    // "Periodic", Cancel in the folder dialog once its views are noted.
    QTimer operatorHand;
    operatorHand.setInterval(10);
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(top)) {
                QAbstractButton *no = box->button(QMessageBox::No);
                QMetaObject::invokeMethod(no ? no : box->button(QMessageBox::Ok),
                                          &QAbstractButton::click, Qt::QueuedConnection);
            } else if (auto *dialog = qobject_cast<Form108 *>(top); dialog && !seen) {
                auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("fv1"));
                auto *model = qobject_cast<QFileSystemModel *>(tree->model());
                seen = Views{dialog->windowTitle(), model->filePath(tree->currentIndex()),
                             dialog->selectedFolder(), tree->isExpanded(model->index(preset)),
                             dialog->parentWidget()->window()->objectName()};
                QMetaObject::invokeMethod(
                    dialog->findChild<QPushButton *>(QStringLiteral("pCancel")),
                    &QAbstractButton::click, Qt::QueuedConnection);
            } else if (top->objectName() == QLatin1String("Form43")) {
                auto *dialog = static_cast<QDialog *>(top);
                if (seen) {
                    QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
                    continue;
                }
                if (std::exchange(browsed, true))
                    continue;
                QWidget *page =
                    dialog->findChild<QLineEdit *>(QStringLiteral("PeriodicLabel"))->parentWidget();
                for (QPushButton *b : page->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("Browse")) {
                        QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection);
                        break;
                    }
            }
        }
    });
    operatorHand.start();
    const struct
    {
        const char *title;
        std::function<void()> road;
        const char *over;
    } roads[] = {
        {"Specify Spotlist Backup Folder",
         [&] { f.window->commandBars().action(CommandId::BackupSpotData)->trigger(); }, nullptr},
        {"Specify Logbook Backup Folder", [&] { f.window->commands().execute(1087); }, nullptr},
        {"Specify Periodic Backup Folder",
         [&] { f.window->executeCommand(CommandId::ProgramSettings); }, "Form43"},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.title);
        seen.reset();
        browsed = false;
        r.road();
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.has_value(); }, 10000));
        EXPECT_EQ(seen->title, QLatin1String(r.title));
        EXPECT_EQ(seen->current, QString());
        EXPECT_EQ(seen->selected, QString());
        EXPECT_FALSE(seen->presetOpen);
        EXPECT_EQ(seen->over, r.over ? QLatin1String(r.over) : f.window->objectName());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !QApplication::activeModalWidget() &&
                       f.window->findChildren<Form108 *>().isEmpty() &&
                       f.window->findChildren<SpotBackupCommand *>().isEmpty();
            },
            10000));
    }
}

// File > Back Up Spot Data to a preset disc writer, as the operator takes
// it: the "Back up file" window shows its steps while the archive is made,
// then the burner writes it to the disc.
TEST(FrameWiring, TheSpotBackupToADiscShowsItsStepsFirst)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xorriso")).isEmpty())
        GTEST_SKIP() << "xorriso is not installed";
    LoadedFrame f;
    const QString image = f.home.file(QStringLiteral("spots.iso"));
    f.g.Backups.chooseSpotsManualFolder(QStringLiteral("stdio:") + image);
    // The command's boxes open over the main window: Yes to the question,
    // OK to a notice, as the operator clicks them.
    const auto answer = [&f] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(top);
            if (!box || !box->isVisible())
                continue;
            f.boxes << box->text();
            QAbstractButton *button = box->button(QMessageBox::Yes);
            (button ? button : box->button(QMessageBox::Ok))->click();
        }
    };
    QStringList steps;
    const auto progress = [&] {
        answer();
        for (QProgressDialog *d : f.window->findChildren<QProgressDialog *>())
            if (d->isVisible() && d->windowTitle() == QLatin1String("Back up file") &&
                (steps.isEmpty() || steps.last() != d->labelText()))
                steps << d->labelText();
        return steps.size() == 2;
    };
    QAction *entry = f.window->commandBars().action(CommandId::BackupSpotData);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), QStringLiteral("Back Up &Spot Data"));
    entry->trigger();
    ASSERT_TRUE(QTest::qWaitFor(progress, 60000)) << f.boxes.join('|').toStdString();
    EXPECT_EQ(steps, (QStringList{QStringLiteral("Compressing Spotlist database"),
                                  QStringLiteral("Moving compressed Spotlist backup")}));
    const QString success = QStringLiteral("Spot data backup created successfully");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answer();
            return f.boxes.contains(success);
        },
        60000))
        << f.boxes.join('|').toStdString();
    EXPECT_EQ(f.boxes.first(),
              QStringLiteral("Back up Spot Data to stdio:") + image + QLatin1Char('?'));
    QProcess ls;
    ls.start(QStringLiteral("xorriso"), {QStringLiteral("-indev"), QStringLiteral("stdio:") + image,
                                         QStringLiteral("-ls"), QStringLiteral("/")});
    ASSERT_TRUE(ls.waitForFinished(30000));
    EXPECT_TRUE(ls.readAllStandardOutput().contains("'Spotlist.ZIP'"));
}

// What a designer shows of the log window's grid is the grid as it stands
// while the log window is open, and what it stored when it closed: the Log
// Designer's columns after a column moved, one hidden and the window closed.
TEST(FrameWiring, TheLogDesignerOffersTheLogGridsColumnsAsTheyStand)
{
    LoadedFrame f;
    ASSERT_TRUE(f.window->OpenAdvancedLog());
    Form23 *log = f.window->findChild<Form23 *>(QStringLiteral("Form23"));
    ASSERT_TRUE(log && log->grid());
    QTableView *view = log->grid()->view();
    QHeaderView *header = view->horizontalHeader();
    ASSERT_GE(header->count(), 4);
    const auto shown = [&] {
        QStringList out;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            const QString caption = view->model()->headerData(logical, Qt::Horizontal).toString();
            if (!header->isSectionHidden(logical) && caption != QLatin1String("date_time"))
                out << QStringLiteral("DATA: ") + caption;
        }
        return out;
    };
    const auto offered = [&f] {
        QStringList out;
        if (!f.window->opener().open(QStringLiteral("OpenLogDesigner")))
            return QStringList{"(not opened)"};
        QWidget *designer = f.window->opener().loadedForm(QStringLiteral("Form30"));
        auto *items =
            designer ? designer->findChild<QListWidget *>(QStringLiteral("List3")) : nullptr;
        for (int i = 0; items && i < items->count(); ++i)
            if (items->item(i)->text().startsWith(QLatin1String("DATA: ")))
                out << items->item(i)->text();
        if (designer)
            designer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    };
    // The last column the grid shows, by display position.
    const auto lastShown = [header] {
        int visual = header->count() - 1;
        while (visual > 0 && header->isSectionHidden(header->logicalIndex(visual)))
            --visual;
        return visual;
    };
    struct Case
    {
        const char *change;
        bool closes;
        std::function<void()> make;
    } cases[] = {
        {"a column moved", false, [&] { header->moveSection(lastShown(), 0); }},
        {"a column hidden", false,
         [&] { view->setColumnHidden(header->logicalIndex(lastShown()), true); }},
        {"the log window closed", true,
         [&] {
             log->close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
    };
    for (const Case &c : cases) {
        const QStringList before = shown();
        c.make();
        // A closed window's grid is gone: what it showed last was stored.
        const QStringList expected = c.closes ? before : shown();
        if (!c.closes) {
            ASSERT_NE(expected, before) << c.change;
        }
        EXPECT_EQ(offered(), expected) << c.change;
        EXPECT_FALSE(f.window->opener().loadedForm(QStringLiteral("Form30"))) << c.change;
    }
}

// An empty spot manager says so as the program's dialogs speak: through the
// dialog speech (its switch and NoAudio hold there), never queued.
TEST(FrameWiring, AnEmptySpotManagerSpeaksAsADialog)
{
    LoadedFrame f;
    QStringList queued, dialog;
    SpeechFake(*f.window).on.speakQueued = [&queued](const QString &text) { queued << text; };
    SpeechFake(*f.window).on.speakDialog = [&dialog](const QString &text, bool escape, bool ok) {
        dialog << text + (escape ? QStringLiteral(" [Esc]") : QString()) +
                      (ok ? QStringLiteral(" [Ok]") : QString());
    };
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenSpotManager")));
    ASSERT_TRUE(Eventually([&] { return !dialog.isEmpty(); }));
    EXPECT_EQ(dialog, QStringList{QStringLiteral("The Spot List is empty. [Esc]")});
    EXPECT_FALSE(queued.contains(QStringLiteral("The Spot List is empty.")));
}

namespace {

// The Photo Viewer inside the main window sizes itself to each picture it is
// handed, and every row and column of the picture is seen: the frame's title
// bar and borders take nothing off it.
TEST(FrameWiring, ThePhotoViewerShowsTheWholePicture)
{
    LoadedFrame f;
    for (const QSize &pixels : {QSize(300, 200), QSize(120, 260), QSize(420, 90)}) {
        SCOPED_TRACE(pixels.width());
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(Qt::green);
        velorin::ShowInPhotoViewer(*f.window, picture, true);
        velorin::Form88 *viewer = velorin::LoadedPhotoViewer(*f.window);
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(viewer->parentWidget()));
        velorin::testing::DrainPostedEvents();
        auto *area = viewer->findChild<QLabel *>(QStringLiteral("Picture1"));
        ASSERT_TRUE(area);
        EXPECT_TRUE(
            QRegion(QRect(QPoint(0, 0), pixels)).subtracted(area->visibleRegion()).isEmpty())
            << "seen: " << area->visibleRegion().boundingRect().width() << "x"
            << area->visibleRegion().boundingRect().height();
        EXPECT_LT(viewer->height(), pixels.height() + 40) << "sized to the picture";
    }
}

// The top-left corner and size of `w` in the coordinates of `form`.
QRect PlaceIn(const QWidget &w, const QWidget &form)
{
    return QRect(w.mapTo(&form, QPoint(0, 0)), w.size());
}

// Each terminal and the spot manager draw their rules where they belong: each
// lies below one control and above another, and the long ones grow with the
// window while the short one keeps its length.
TEST(FrameWiring, TheClusterWindowsDrawTheirRulesInPlace)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    f.g.TelnetAutoStart = false;
    WindowOpener &opener = f.window->opener();
    struct Rule
    {
        const char *line, *above, *below;
        bool edgeAbove; // lies right on the lower edge of `above`
        bool stretches;
    };
    const struct
    {
        const char *opener, *form;
        std::vector<Rule> rules;
    } windows[] = {
        {"OpenPacketCluster",
         "Form3",
         {{"Line2", "ActiveBar1", "Announce", false, true},
          {"Line1", "Announce", "Announce1", false, false},
          {"Line3", "Announce1", "SSTab1", false, true}}},
        {"OpenTelnet",
         "Form64",
         {{"Line2", "ActiveBar1", "Announce", false, true},
          {"Line1", "Announce", "Announce1", false, false},
          {"Line3", "Announce1", "RemoteText", false, true}}},
        {"OpenSpotManager",
         "Form6",
         {{"Line2", "CommandBars2", "Picture1", true, true},
          {"Line4", "CountryLabel", "Line1", false, true},
          {"Line1", "Picture1", "Picture2", true, true}}},
    };
    for (const auto &w : windows)
        [&] {
            SCOPED_TRACE(w.form);
            ASSERT_TRUE(opener.open(QString::fromLatin1(w.opener)));
            QWidget *host = nullptr;
            ASSERT_TRUE(Eventually([&] {
                host = opener.loadedForm(QString::fromLatin1(w.form));
                return host && host->isVisible();
            }));
            host->showNormal();
            host->resize(700, 500);
            auto *form = host->findChild<QWidget *>(QString::fromLatin1(w.form));
            if (!form && host->objectName() == QLatin1String(w.form))
                form = host;
            ASSERT_TRUE(form);
            const auto child = [form](const char *name) {
                return form->findChild<QWidget *>(QString::fromLatin1(name));
            };
            QWidget *first = child(w.rules.front().line);
            ASSERT_TRUE(first) << "no " << w.rules.front().line;
            ASSERT_TRUE(Eventually([&] { return first->width() > 200; }));
            std::map<std::string, int> widths;
            for (const Rule &r : w.rules) {
                SCOPED_TRACE(r.line);
                auto *line = qobject_cast<QFrame *>(child(r.line));
                QWidget *above = child(r.above);
                QWidget *below = child(r.below);
                ASSERT_TRUE(line && above && below);
                EXPECT_TRUE(line->isVisibleTo(form));
                EXPECT_EQ(line->frameShape(), QFrame::HLine);
                const QRect at = PlaceIn(*line, *form);
                if (r.edgeAbove)
                    EXPECT_EQ(at.top(), PlaceIn(*above, *form).bottom() + 1);
                else
                    EXPECT_GT(at.top(), PlaceIn(*above, *form).bottom());
                EXPECT_LT(at.bottom(), PlaceIn(*below, *form).top());
                widths[r.line] = line->width();
            }
            const int before = form->width();
            host->resize(host->width() + 150, host->height());
            ASSERT_TRUE(Eventually([&] { return form->width() == before + 150; }));
            for (const Rule &r : w.rules) {
                SCOPED_TRACE(r.line);
                QWidget *line = child(r.line);
                EXPECT_TRUE(Eventually([&] {
                    return line->width() == widths[r.line] + (r.stretches ? 150 : 0);
                })) << line->width()
                    << " after " << widths[r.line];
            }
            host->close();
            ASSERT_TRUE(
                Eventually([&] { return !opener.loadedForm(QString::fromLatin1(w.form)); }));
        }();
}

// The Send DX Spot dialog's rule parts the long comment from the buttons.
TEST(FrameWiring, TheSendSpotDialogsRulePartsTheLongCommentFromTheButtons)
{
    LoadedFrame f;
    f.g.SpotDestination = 8 | 64; // own list and the web site service: the long comment shows
    bool checked = false;
    {
        velorin::testing::ModalAnswer<QDialog> answer(
            [](QDialog &d) { return d.objectName() == QLatin1String("Form21"); },
            [&checked](QDialog &d) {
                const auto done = qScopeGuard([&d] { d.reject(); });
                const auto child = [&d](const char *name) {
                    return d.findChild<QWidget *>(QString::fromLatin1(name));
                };
                auto *line = qobject_cast<QFrame *>(child("Line1"));
                QWidget *comment = child("Text5");
                ASSERT_TRUE(line && comment) << "no rule";
                EXPECT_TRUE(line->isVisible());
                EXPECT_EQ(line->frameShape(), QFrame::HLine);
                EXPECT_GT(line->y(), comment->geometry().bottom());
                for (const char *button : {"PushButton1", "Command1", "Command2"})
                    EXPECT_LT(line->geometry().bottom(), child(button)->y()) << button;
                EXPECT_LE(line->x(), comment->x());
                EXPECT_GE(line->geometry().right(), child("Command2")->geometry().right());
                checked = true;
            });
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : f.window.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(Eventually([&] { return answer.answered(); }));
    }
    EXPECT_TRUE(checked);
}

} // namespace

// Mute 1 and Mute 2 pressed while no call is on the line: the switch fails
// and the operator is told why, once for each press.
TEST(FrameWiring, AMuteWithoutACallSaysThatNoCallIsUp)
{
    LoadedFrame f;
    f.window->Form_Activate();
    f.g.Live.switchOn(true);
    f.g.Live.enableVoip(true);
    f.window->internet().setVoipRegistered(true);
    const auto shown = [] {
        int n = 0;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w);
                box && box->isVisible() && box->windowTitle() == QLatin1String("Velorin VoIP") &&
                box->text() == QLatin1String("Selected line is not in voice session."))
                ++n;
        return n;
    };
    int expected = 0;
    for (const int id : {1217, 1218}) {
        SCOPED_TRACE(id);
        QAction *mute = f.window->commandBars().action(id);
        ASSERT_TRUE(mute);
        for (QObject *o : mute->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(o))
                emit menu->aboutToShow();
        ASSERT_TRUE(mute->isEnabled());
        mute->trigger();
        ++expected;
        EXPECT_TRUE(Eventually([&] { return shown() == expected; }));
    }
    for (QWidget *w : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->close();
}

// Two roads from an award window to the log window, each asking for
// DL1ABC's contact on 20 m in CW among the contacts that `LogAwardContacts`
// logs: an entity's confirmed contacts, and one call's contacts.
struct AwardRoad
{
    const char *road;
    std::function<bool(LoadedFrame &)> ask;
};

const AwardRoad kAwardRoads[] = {
    {"an entity's contacts",
     [](LoadedFrame &f) {
         return ShowAwardContacts(*f.window, f.g, {230, 3, QStringLiteral("20M,CW")});
     }},
    {"one call's contacts",
     [](LoadedFrame &f) {
         return ShowAwardCallContacts(*f.window, f.g, QStringLiteral("DL1ABC"),
                                      QStringLiteral("20M,CW"));
     }},
};

void LogAwardContacts(LoadedFrame &f)
{
    LogContacts(f, {{"DL1ABC", "230", "20M", "CW", "Y"},
                    {"DL1ABC", "230", "40M", "CW", "N"},
                    {"DL3AA", "230", "20M", "CW", "N"},
                    {"K1ABC", "291", "20M", "CW", "N"}});
}

// The log window outside the main window, a call in its box: an award
// window's request is listed once, when the log window comes in front, and
// stays listed.
TEST(FrameWiring, AnOutsideLogWindowKeepsTheContactsAnAwardWindowListed)
{
    LoadedFrame f;
    LogAwardContacts(f);
    f.g.outside().setText(QStringLiteral("|23|"));
    for (const AwardRoad &road : kAwardRoads) {
        SCOPED_TRACE(road.road);
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenAdvancedLog")));
        QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form85"));
        ASSERT_TRUE(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        FormContent<Form23>(host)->setBoxText(QStringLiteral("Calltext"), QStringLiteral("K1ABC"));
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        ASSERT_TRUE(road.ask(f));
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        const QStringList rows = LogWindowRows(f, true, QStringLiteral("Form85"));
        EXPECT_EQ(rows, QStringList{QStringLiteral("DL1ABC 20M")})
            << rows.join(QLatin1Char(',')).toStdString();
    }
}

// The log window closed and kept outside the main window: the award window's
// click opens it on the contacts asked for, not on the whole log.
TEST(FrameWiring, AnAwardClickOpeningTheOutsideLogWindowShowsItsContacts)
{
    for (const AwardRoad &road : kAwardRoads) {
        SCOPED_TRACE(road.road);
        LoadedFrame f;
        LogAwardContacts(f);
        f.g.outside().setText(QStringLiteral("|23|"));
        f.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
        f.g.focus().setCall(QString());
        ASSERT_TRUE(road.ask(f));
        QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form85"));
        ASSERT_TRUE(host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(host));
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        const QStringList rows = LogWindowRows(f, true, QStringLiteral("Form85"));
        EXPECT_EQ(rows, QStringList{QStringLiteral("DL1ABC 20M")})
            << rows.join(QLatin1Char(',')).toStdString();
    }
}

// The Tuner opens at its layout's size, frame included, and comes back where
// it was left at the size it was left with; its size is kept per layout, so
// the opener keeps its place only.
TEST(FrameWiring, TheTunerKeepsItsPlaceAndItsLayoutsSize)
{
    LoadedFrame f;
    f.window->resize(1400, 900);
    const auto open = [&f]() -> QMdiSubWindow * {
        if (!f.window->opener().open(QStringLiteral("OpenTuner")))
            return nullptr;
        return qobject_cast<QMdiSubWindow *>(
            f.window->opener().loadedForm(QStringLiteral("Form4")));
    };
    QMdiSubWindow *tuner = open();
    ASSERT_TRUE(tuner);
    EXPECT_EQ(tuner->size(), QSize(10500 / 15, 7350 / 15));
    for (const QRect &left : {QRect(40, 60, 720, 500), QRect(20, 30, 680, 470)}) {
        tuner->setGeometry(left);
        tuner->close();
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        ASSERT_FALSE(f.window->opener().loadedForm(QStringLiteral("Form4")));
        const SettingsStore &s = *f.g.Settings;
        EXPECT_EQ(StoredSetting(s, QStringLiteral("TunerLeft")).toInt(), left.x() * 15);
        EXPECT_EQ(StoredSetting(s, QStringLiteral("TunerTop")).toInt(), left.y() * 15);
        EXPECT_FALSE(HasStoredSetting(s, QStringLiteral("TunerWidth")));
        EXPECT_FALSE(HasStoredSetting(s, QStringLiteral("TunerHeight")));
        EXPECT_EQ(f.g.Tuner.tunerLargeWidth(), left.width() * 15);
        EXPECT_EQ(f.g.Tuner.tunerLargeHeight(), left.height() * 15);
        tuner = open();
        ASSERT_TRUE(tuner);
        EXPECT_EQ(tuner->geometry(), left);
    }
}
