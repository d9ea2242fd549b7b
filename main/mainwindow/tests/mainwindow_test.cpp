/*
 * Drives the main window from start to exit with gtest, along with the command bars and the
 * arithmetic that tiles windows and places icons. A window test builds Globals over a temporary
 * folder, makes an MDIForm1 on them, puts fakes or hooks in place of the outside world, and then
 * acts through load(), close() or a numbered command. Closing takes several steps and may stay
 * open: close() returns false while a step is pending, the fake keeps the callback it was given,
 * and the test calls that callback to let the closing go on. What was saved is then read back from
 * the settings store. Fakes for work done at the start have to be in place before load().
 */
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/logviewstate.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/tests/fixture.h"
#include "main/mainwindow/tests/testdesktop.h"
#include "main/mainwindow/windowarrangement.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/screensaverpeer.h"
#include "testsupport/tempfolder.h"
#include "testsupport/virtualdisplay.h"
#include "testsupport/xwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TempFolder;

namespace {

// Members are destroyed in reverse order, so g lets go of its settings store while tmp still
// exists. Keep tmp declared first.
struct Fixture
{
    TempFolder tmp;
    Globals g;

    Fixture()
    {
        g.DataPath = tmp.path();
        g.Settings =
            std::make_shared<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
};

} // namespace

// A round trip: values are stored before the window exists, checked once it has loaded, changed
// during the run, and read from the store again after the close. Each changed value differs from
// the stored one, so a leftover can't pass for a save.
TEST(MDIForm1, LoadsIntoAnMdiFrameAndSavesOnClose)
{
    Fixture f;
    // The station call is needed for the checks at the end: with an empty one the close writes no
    // DXSMBFilter, as the next test shows.
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                       QStringLiteral("K1ABC"));
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter"),
                       QStringLiteral("11111111111111"));
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeInterval"),
                       QStringLiteral("48"));
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("LogAllContacts"),
                       QStringLiteral("True"));
    MDIForm1 w(f.g);
    // The quick filter is restored from the loaded settings, and what it
    // keeps at the exit is what the exit saves.
    QStringList restoredFrom;
    // Set before load(), because the restore belongs to the start. The list records which bands
    // were in the globals at that moment, and so proves that the settings were read before the
    // filter was restored.
    SpotManagerFake(w).on.restoreQuickFilter = [&] {
        restoredFrom.append(f.g.QuickFilterStored.bands());
        return true;
    };
    SpotManagerFake(w).on.keepQuickFilter = [&] {
        f.g.QuickFilterStored.keepBands(QStringLiteral("111111111111110"));
    };
    w.load();
    w.show();
    EXPECT_EQ(w.objectName(), QStringLiteral("MDIForm1"));
    EXPECT_NE(w.findChild<QMdiArea *>(), nullptr);
    EXPECT_EQ(restoredFrom, QStringList{QStringLiteral("11111111111111")});
    // The keying speed of the last run is the one in use, and the one the
    // operator keyed at last goes back.
    EXPECT_EQ(f.g.Keying.cwElementMs(), 48);
    // 60 is held in memory only for now. The store must go on saying 48 until the closing reaches
    // its saving step.
    f.g.Keying.setCwElementMs(60);
    // The log view starts as the last run left it; what this run leaves goes back.
    EXPECT_TRUE(w.logView().allContacts());
    w.logView().setAllContacts(false);
    // The side panel comes back from the store under the key ALShortcut, as the text 3.
    w.logView().setSidePanel(3);
    // The station web site link switched on in this run says QRT at the
    // close; the web work stops, and the settings are saved, only once the
    // site has it.
    f.g.VelorinLive = true;
    int flashes = 0;
    std::function<void()> flashSent;
    // The fake keeps the callback and doesn't call it, which holds the closing at this step for as
    // long as the test likes. The status is checked inside the fake because it has to be 7 already
    // when the flash is sent.
    WebFake(w).on.sendClosingFlash = [&](std::function<void()> sent) {
        EXPECT_EQ(w.internet().liveStatus(), 7);
        ++flashes;
        flashSent = std::move(sent);
    };
    bool webStopped = false;
    ServerFake(w).on.stopWebWork = [&] { webStopped = true; };
    // The window refuses the close event while the flash is under way, so close() returns false
    // although the closing has begun.
    EXPECT_FALSE(w.close());
    EXPECT_EQ(flashes, 1);
    EXPECT_FALSE(webStopped);
    EXPECT_FALSE(w.close()) << "a second close waits for the same end";
    EXPECT_EQ(flashes, 1);
    // Still the old speed: saving before the flash was sent would show 60 here.
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("CodeInterval")),
              QStringLiteral("48"));
    // Calling an empty std::function throws, so the test stops here if the flash was never asked
    // for.
    ASSERT_TRUE(flashSent);
    flashSent();
    EXPECT_TRUE(webStopped);
    // The web work has stopped by the time flashSent() returns, but the window may go later from
    // the event loop, so the test keeps events running for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 5000));
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")),
              QStringLiteral("111111111111110"));
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("CodeInterval")),
              QStringLiteral("60"));
    EXPECT_EQ(SettingToBool(
                  f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("LogAllContacts"))),
              false);
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ALShortcut")),
              QStringLiteral("3"));
}

// The fixture stores no MyCall, so the closing has no station to save for. DXSMBFilter serves as
// the sign that settings were saved, here and in the tests of the backup and the radio below.
TEST(MDIForm1, EmptyStationCallWritesNothingAtClose)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    w.close();
    EXPECT_FALSE(f.g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")));
}

// Both answers run through the same steps. No must leave the file byte for byte as it was, even
// after a close that had a station call to save; Yes must move it to a new name and start a fresh
// one.
TEST(MDIForm1, SettingsFileThatCannotBeParsedIsNamedAndSetAsideOnlyWhenTheOperatorSays)
{
    // No bracket is ever closed in this text. The hex escape ends at the g, which is no hex digit;
    // a letter from a to f in that place would become part of the escape.
    const QByteArray broken = "[Settings\n\x01garbage[[\n";
    struct Case
    {
        int answer;
        bool setAside;
    };
    for (const Case c : {Case{QMessageBox::No, false}, Case{QMessageBox::Yes, true}}) {
        SCOPED_TRACE(c.setAside ? "set aside" : "left alone");
        Fixture f;
        const QString file = f.tmp.file(QStringLiteral("Velorin.ini"));
        f.tmp.writeFile(QStringLiteral("Velorin.ini"), broken);
        // The fixture's own store was made before the broken file was written, so a new one is
        // opened on it.
        f.g.Settings =
            std::make_shared<SettingsStore>(file, platform::DataProtection::Backend::KeyFileOnly);
        QStringList shown;
        MDIForm1 w(f.g);
        // The question comes up during load(), so the answer has to be in place before that call.
        w.messageBox = [&shown, &c](const QString &text, int, int) {
            shown << text;
            return c.answer;
        };
        w.load();
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown[0].contains(file));
        EXPECT_TRUE(shown[0].contains(QStringLiteral("set it aside")));
        // The error mark stays on after No and is off after Yes, when the damaged file is out of
        // the way.
        EXPECT_EQ(f.g.LoadErrorDetected, !c.setAside);
        // With an empty call the close would write nothing anyway, and the unchanged file in the
        // No case would prove nothing.
        f.g.MyCall = QStringLiteral("K1ABC");
        w.close();
        // The fixture gives up its hold on the store before the folder is examined and the file is
        // opened a second time.
        f.g.Settings.reset();
        const QStringList aside =
            QDir(f.tmp.path()).entryList({QStringLiteral("Velorin.ini.damaged-*")}, QDir::Files);
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1);
            EXPECT_EQ(f.tmp.readFile(aside[0]), broken) << "kept, never deleted";
            // The new file holds the settings of this run; the next start asks nothing.
            SettingsStore next(file, platform::DataProtection::Backend::KeyFileOnly);
            EXPECT_EQ(next.status(), SettingsStore::Status::Ok);
            EXPECT_EQ(next.get(QStringLiteral("Settings"), QStringLiteral("MyCall")),
                      QStringLiteral("K1ABC"));
        } else {
            EXPECT_TRUE(aside.isEmpty());
            EXPECT_EQ(f.tmp.readFile(QStringLiteral("Velorin.ini")), broken);
        }
    }
}

// The mode at the time of the call decides. The two calls made in CW arrive as (1, 1) and (5, 0),
// the second number telling the F1 variant from the plain one; the call made in AM sends no
// signal, so the count stays at two.
TEST(MDIForm1, StoredMessageInCwGoesToTheRadio)
{
    Fixture f;
    MDIForm1 w(f.g);
    std::vector<std::pair<qint16, qint16>> sent;
    QObject::connect(&w, &MDIForm1::sendCwMacro,
                     [&sent](qint16 m, qint16 s) { sent.emplace_back(m, s); });
    WritableRig(f.g).sMode = QStringLiteral("CW");
    w.SendStoredMessageF1(1);
    w.SendStoredMessage(5);
    WritableRig(f.g).sMode = QStringLiteral("AM");
    w.SendStoredMessage(6);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::make_pair(qint16(1), qint16(1)));
    EXPECT_EQ(sent[1], std::make_pair(qint16(5), qint16(0)));
}

// Calls the handler directly in place of the system's signal: true comes before the sleep and
// false after the resume. The hold must be released again, or spots would stay held after waking.
TEST(MDIForm1, SuspendHoldsTheSpotsUntilTheResume)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.onPrepareForSleep(true);
    EXPECT_TRUE(f.g.SpotList->hold());
    w.onPrepareForSleep(false);
    EXPECT_FALSE(f.g.SpotList->hold());
}

TEST(MDIForm1, MinimisingWithoutTheTrayOptionKeepsTheWindow)
{
    Fixture f;
    f.g.NoSplash = true;
    MDIForm1 w(f.g);
    // An empty hook, so that a request to end the program has no effect on the test process.
    w.hooks.endProgram = [](int) {};
    w.load();
    w.showNormal();
    w.showMinimized();
    // The change of window state may arrive as an event, so it is handled before the window is
    // examined.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isVisible());
    w.showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.lCurrentWindowState & Qt::WindowMinimized);
}

// Horizontal stacks the tiles and Vertical sets them side by side. The last tile takes the
// remainder: 200 / 3 gives 66, so the heights are 66, 66 and 68. Two icons of 120 fit into a width
// of 300 but a third would need 360, so it starts the next row at 180 - 20 = 160.
TEST(WindowArrangement, TilesAndIconPlaces)
{
    const QRect area(0, 0, 300, 200);
    EXPECT_EQ(TileRects(area, 3, Qt::Horizontal),
              (QList<QRect>{{0, 0, 300, 66}, {0, 66, 300, 66}, {0, 132, 300, 68}}));
    EXPECT_EQ(TileRects(area, 2, Qt::Vertical),
              (QList<QRect>{{0, 0, 150, 200}, {150, 0, 150, 200}}));
    // A single window gets the whole area, and no windows give an empty list.
    EXPECT_EQ(TileRects(area, 1, Qt::Vertical), QList<QRect>{area});
    EXPECT_TRUE(TileRects(area, 0, Qt::Vertical).isEmpty());
    // Icons fill the bottom row, then the row above.
    EXPECT_EQ(IconRects(area, {{120, 20}, {120, 20}, {120, 20}}),
              (QList<QRect>{{0, 180, 120, 20}, {120, 180, 120, 20}, {0, 160, 120, 20}}));
}

TEST(MDIForm1, WindowMenuTilesEachWayAndArrangesIcons)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    w.resize(800, 600);
    w.show();
    QMdiArea *mdi = w.mdiArea();
    QList<QMdiSubWindow *> subs;
    for (int i = 0; i < 3; ++i) {
        QMdiSubWindow *s = mdi->addSubWindow(new QWidget);
        s->resize(200, 150);
        s->show();
        subs << s;
    }
    // Taken after the window was resized and shown, so that it is the area the commands really
    // work with.
    const QRect area = mdi->viewport()->rect();
    // Triggers the action as a click in the menu would, so the path from the command id to the
    // window is tested as well.
    const auto run = [&](int id) { w.commandBars().action(id)->trigger(); };

    // The standard Tile command, 57651, puts them side by side.
    run(57651);
    for (QMdiSubWindow *s : subs)
        EXPECT_EQ(s->height(), area.height()) << "side by side";
    run(57652);
    for (QMdiSubWindow *s : subs)
        EXPECT_EQ(s->width(), area.width()) << "one above another";

    // The first and third windows become icons while the second stays open at the full width the
    // last tiling gave it.
    subs[0]->showMinimized();
    subs[2]->showMinimized();
    // Moved away from the bottom edge, so that the checks below can't pass unless the command
    // places it.
    subs[0]->move(300, 10);
    run(CommandId::WindowArrange);
    EXPECT_EQ(subs[0]->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs[0]->x(), 0);
    // The icons lie edge to edge and the open window between them in the list leaves no gap: the
    // third window's icon starts where the first one's ends.
    EXPECT_EQ(subs[2]->x(), subs[0]->width());
    EXPECT_EQ(subs[1]->width(), area.width()) << "an open window stays where it is";
}

// Qt flips a checkable action by itself when it is triggered, and the handler flips it too. The
// bars therefore have to show the handler the old mark, or the two flips would cancel out. Traced:
// the first click sees false and sets true, the second sees true and sets false.
TEST(CommandBars, AToggleCommandFlipsItsMarkOnce)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    QAction *tracking = w.commandBars().action(1211);
    ASSERT_NE(tracking, nullptr);
    ASSERT_TRUE(tracking->isCheckable());
    // What the command sees is the mark it had before the click.
    QList<bool> seen;
    QObject::connect(&w.commandBars(), &CommandBars::commandExecuted, [&](int id, const QString &) {
        // The signal carries the id of whichever command ran, so others are passed over.
        if (id == 1211) {
            seen << tracking->isChecked();
            tracking->setChecked(!tracking->isChecked());
        }
    });
    tracking->trigger();
    EXPECT_TRUE(tracking->isChecked());
    tracking->trigger();
    EXPECT_FALSE(tracking->isChecked());
    EXPECT_EQ(seen, (QList<bool>{false, true}));
}

TEST(MDIForm1, RestoreLogbookRunsTheLocalRestoreWithoutTheSiteWindow)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    QStringList calls;
    // Both arguments are folded into one text: quiet false prints as 0 and an empty folder as [],
    // so the expected entry means one call, not quiet, with no folder given.
    LogbookFake(w).on.restoreLogFromZip = [&](bool quiet, const QString &folder) {
        calls << QStringLiteral("%1 [%2]").arg(quiet).arg(folder);
    };
    w.commandBars().action(1089)->trigger();
    EXPECT_EQ(calls, QStringList{QStringLiteral("0 []")});
}

// The texts of the window's message boxes, each answered OK.
void RecordBoxes(MDIForm1 &w, QStringList &said)
{
    // The recorder takes the place of the real box, so nothing waits for a click and the caller
    // goes on at once with the answer OK.
    w.messageBox = [&said](const QString &text, int, int) {
        said << text;
        return int(QMessageBox::Ok);
    };
}

// The test registers neither window with the opener, so each command has to end in a message that
// names its menu entry.
TEST(MDIForm1, AMenuEntryWithoutItsWindowSaysSo)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    QStringList said;
    RecordBoxes(w, said);
    w.commandBars().action(1036)->trigger(); // Great Circle Map
    w.commandBars().action(1026)->trigger(); // Spectrum Analyzer
    EXPECT_EQ(said,
              (QStringList{QStringLiteral("Great Circle Map is not available in this version of "
                                          "Velorin."),
                           QStringLiteral("Spectrum Analyzer is not available in this version of "
                                          "Velorin.")}));
    // The failed command must not leave a request for the map behind in the state of the tick.
    EXPECT_FALSE(w.tick().s.bOpenMap.pending);
}

// Counts the close events a window receives and those it accepted.
struct CloseCounter : QObject
{
    int seen = 0, accepted = 0;
    // A filter runs before the window's own handler, when the answer isn't known yet. So it
    // delivers the event itself, reads the answer, and returns true to keep Qt from delivering the
    // same event a second time. The answer stays on the event, where the sender finds it.
    bool eventFilter(QObject *target, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        // Counted before delivery, so refused closes are included; accepted counts the others.
        ++seen;
        // The window's own handler runs first; its answer is read after.
        target->removeEventFilter(this);
        QCoreApplication::sendEvent(target, event);
        target->installEventFilter(this);
        accepted += event->isAccepted() ? 1 : 0;
        return true;
    }
};

// The exit backup runs without holding the window: the closing waits for
// its end, goes on after a backup that failed and stops only at Cancel.
TEST(MDIForm1, ClosingWaitsForTheExitBackupAndGoesOnWhenItFails)
{
    // answerAtOnce tells whether the hook reports back before it returns, and goOn is what it
    // reports. A written and a failed backup have the same values, because the closing learns only
    // whether to go on.
    struct Case
    {
        const char *name;
        bool answerAtOnce;
        bool goOn;
    };
    for (const Case c : {Case{"not due", true, true}, Case{"written later", false, true},
                         Case{"failed later", false, true}, Case{"cancelled", false, false}}) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                           QStringLiteral("K1ABC"));
        MDIForm1 w(f.g);
        w.load();
        int backups = 0, radioSteps = 0;
        std::function<void(bool)> finish;
        // Either answers inside the call, which lets close() finish in one go, or stores the
        // callback for the test to call later.
        w.hooks.exitBackup = [&](std::function<void(bool)> done) {
            ++backups;
            if (c.answerAtOnce)
                done(c.goOn);
            else
                finish = std::move(done);
        };
        // The radio answers at once, so the backup is the one step that can hold up this closing.
        // The count shows whether the closing got past the backup.
        RadioFake(w).on.radioCwToUsb = [&](std::function<void()> done) {
            ++radioSteps;
            done();
        };
        const bool closedAtOnce = w.close();
        EXPECT_EQ(closedAtOnce, c.answerAtOnce);
        if (!c.answerAtOnce) {
            // The mark is set as soon as the waiting starts, and a cancelled closing has to take
            // it back, as the check after this block shows.
            EXPECT_TRUE(f.g.ShuttingDown) << "the window waits for the backup";
            EXPECT_FALSE(w.close()) << "a second close waits for the same end";
            // The second close must join the closing under way and not start another backup.
            EXPECT_EQ(backups, 1);
            EXPECT_EQ(radioSteps, 0);
            ASSERT_TRUE(finish);
            CloseCounter closes;
            // Installed after the two refused closes, so it counts just what the end of the backup
            // sets off. Qt drops a filter by itself when the filter object is destroyed.
            w.installEventFilter(&closes);
            finish(c.goOn);
            // The window closes itself again once the backup has ended.
            if (c.goOn)
                EXPECT_TRUE(QTest::qWaitFor([&] { return closes.accepted == 1; }, 5000));
            else
                EXPECT_EQ(closes.seen, 0);
        }
        EXPECT_EQ(backups, 1);
        EXPECT_EQ(radioSteps, c.goOn ? 1 : 0);
        EXPECT_EQ(f.g.ShuttingDown, c.goOn);
        EXPECT_EQ(f.g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")),
                  c.goOn)
            << "the settings are saved once the closing goes on";
    }
}

// A closing that a window refuses (the spot manager still processing spots)
// leaves the program running as before: the screen saver kept off again.
TEST(MDIForm1, AClosingTheSpotManagerRefusesKeepsTheScreenSaverOff)
{
    // Has to be on the session bus before the window loads, since the request to keep the screen
    // saver off is made at the start.
    velorin::testing::ScreenSaverPeer desktop;
    if (!desktop.ready())
        GTEST_SKIP() << "no session bus, or it has a screen saver already";
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    w.show();
    // The unique bus name of this process, by which the peer tells whose requests it counts.
    const QString self = QDBusConnection::sessionBus().baseService();
    ASSERT_EQ(desktop.inhibitsOf(self), 1) << "the start keeps the screen saver off";
    struct Busy : QWidget
    {
        // Ignoring the close event is how a widget refuses; QWidget::close() then returns false.
        void closeEvent(QCloseEvent *event) override { event->ignore(); }
    };
    // The first name opens the window and the last one finds it once it is loaded. Busy takes the
    // place of the real manager under the name Form6.
    WindowKind manager =
        NamedWindowKind(QStringLiteral("OpenBusyManager"), QStringLiteral("DX Spot Manager"),
                        QStringLiteral("Form6"));
    manager.create = [] { return new Busy; };
    w.opener().registerWindow(manager);
    ASSERT_TRUE(w.opener().open(QStringLiteral("OpenBusyManager")));
    ASSERT_TRUE(w.opener().loadedForm(QStringLiteral("Form6")));
    EXPECT_FALSE(w.close()) << "the spot manager refused";
    EXPECT_FALSE(f.g.ShuttingDown);
    // Exactly one request again: none would let the screen saver start, and two would mean that
    // the refused closing had added one.
    EXPECT_EQ(desktop.inhibitsOf(self), 1)
        << "the screen saver is kept off for the rest of the run";
}

// A radio left in CW is given back in USB before the port closes: the
// closing waits for it without holding the window, a second close waits
// for the same end, and the settings are saved once the radio is done.
TEST(MDIForm1, ClosingWaitsForTheRadioWithoutHoldingTheWindow)
{
    Fixture f;
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MyCall"),
                       QStringLiteral("K1ABC"));
    MDIForm1 w(f.g);
    w.load();
    std::function<void()> radioDone;
    int shutDowns = 0;
    // Stores the callback and returns, as a radio still busy changing its mode would, which leaves
    // the closing open until radioDone() is called.
    RadioFake(w).on.radioCwToUsb = [&](std::function<void()> done) { radioDone = std::move(done); };
    RadioFake(w).on.shutDownRig = [&] { ++shutDowns; };
    EXPECT_FALSE(w.close()) << "the closing waits for the radio";
    EXPECT_FALSE(w.close()) << "a second close waits for the same end";
    // Shutting down the rig now would cut off the change to USB that is still running.
    EXPECT_EQ(shutDowns, 0);
    EXPECT_FALSE(f.g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")));
    ASSERT_TRUE(radioDone);
    CloseCounter closes;
    w.installEventFilter(&closes);
    radioDone();
    // The rig is shut down and the settings are written before radioDone() returns. Only the close
    // of the window itself is waited for in the event loop below.
    EXPECT_EQ(shutDowns, 1);
    EXPECT_TRUE(f.g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("DXSMBFilter")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes.accepted == 1; }, 5000))
        << "the window closes itself once the radio is done";
}

// Large Buttons changes the bars at its first use, not only at its second.
TEST(MDIForm1, LargeButtonsChangesTheBarsAtOnce)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    QToolBar *standard = w.commandBars().toolBar(3);
    ASSERT_TRUE(standard);
    // The style is compared with the one found at the start, not with a fixed one, so the test
    // doesn't depend on the default. Two uses of the command must lead back to it.
    const Qt::ToolButtonStyle before = standard->toolButtonStyle();
    w.commandBars().action(1029)->trigger();
    EXPECT_NE(standard->toolButtonStyle(), before);
    w.commandBars().action(1029)->trigger();
    EXPECT_EQ(standard->toolButtonStyle(), before);
}

// The menu of the tool bar area names each bar as the settings know it.
TEST(MDIForm1, TheToolBarAreasMenuNamesEveryBar)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    // Qt hands the popup menu over to the caller, who has to delete it.
    std::unique_ptr<QMenu> menu(w.createPopupMenu());
    ASSERT_TRUE(menu);
    QStringList titles;
    // Separators have no name to check. The order of the remaining entries counts, since the lists
    // are compared as a whole.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            titles << a->text();
    EXPECT_EQ(titles, QStringList({"Propagation", "Navigation", "Bands", "VHF/UHF Bands", "Modes",
                                   "Edit", "Log", "Rig", "Split", "Audio", "Live Status"}));
}

// A help or web page with no browser to show it says so and names the page.
TEST(MDIForm1, APageWithoutABrowserSaysSo)
{
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    QStringList said;
    RecordBoxes(w, said);
    // Returning false plays a desktop that can't open the page; openPage() must pass that on to
    // its caller and also tell the operator.
    velorin::testing::TestDesktopOf(w).on.openUrl = [](const QUrl &) { return false; };
    EXPECT_FALSE(w.openPage(QUrl(QStringLiteral("https://example.org/forum"))));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("No web browser could be started")));
    EXPECT_TRUE(said[0].endsWith(QStringLiteral("https://example.org/forum")));
    velorin::testing::TestDesktopOf(w).on.openUrl = [](const QUrl &) { return true; };
    EXPECT_TRUE(w.openPage(QUrl(QStringLiteral("https://example.org/"))));
    // Still the one message from before: a page that opens brings up no box.
    EXPECT_EQ(said.size(), 1);
}

namespace {

// Tracing switched on for one test, the trace going to its fixture's log.
struct TracingFor
{
    // These initialisers run before the constructor's body, so both members hold the old values
    // when the body replaces them.
    bool devel = globals().Devel;
    std::shared_ptr<TraceLog> file = globals().TraceFile;
    TracingFor(bool on, std::shared_ptr<TraceLog> log)
    {
        globals().Devel = on;
        globals().TraceFile = std::move(log);
    }
    // Puts the shared globals back however the test is left, also when a failed ASSERT returns
    // early, so that later tests don't run with tracing on.
    ~TracingFor()
    {
        globals().Devel = devel;
        globals().TraceFile = file;
    }
    // A copy would restore the old values a second time, perhaps over newer ones.
    TracingFor(const TracingFor &) = delete;
    TracingFor &operator=(const TracingFor &) = delete;
};

} // namespace

// While tracing, the closing names the servers' versions, the radios, the
// TNC and the rotors, in that order; without tracing no server is asked.
TEST(MDIForm1, ClosingTracesTheStationInOrderWhileTracing)
{
    for (const bool tracing : {true, false}) {
        SCOPED_TRACE(tracing);
        velorin::testing::MainWindowFixture f;
        // Declared after the fixture and before the window, so the window goes first, then the old
        // trace settings come back, and the fixture goes last.
        TracingFor trace(tracing, f.g.TraceFile);
        // Only rig A and the TNC are set up. Rigs B and C stay without settings and must show up
        // in the trace as none on none.
        f.setSetting("CurrentRigA", QStringLiteral("IC-7300"));
        f.setSetting("RigPortA", QStringLiteral("/dev/ttyUSB0"));
        f.setSetting("TNCModel", QStringLiteral("KPC3"));
        f.setSetting("TNCPort", QStringLiteral("/dev/ttyS0"));
        auto w = f.makeWindow();
        w->load();
        // Rotors are counted from 0 here and from 1 in the trace: opening 0 and 3 gives the value
        // 1 for Rotor 1 and Rotor 4, and 0 for the two between.
        for (const std::size_t ready : {0, 3})
            f.g.Antennas.rotorOpened(ready, qint16(ready + 1));
        int asked = 0;
        ServerFake(*w).on.serverVersions = [&asked] {
            ++asked;
            return QStringList{QStringLiteral("Dunmere version: 2.1"),
                               QStringLiteral("Nimbrel version: 3.4"),
                               QStringLiteral("Pellum version: 1.0")};
        };
        w->close();
        QStringList lines;
        for (const QString &line : f.trace().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << line.section(QLatin1Char(' '), 1); // after the time stamp
        const QStringList expected{QStringLiteral("Velorin is shutting down"),
                                   QStringLiteral("Dunmere version: 2.1"),
                                   QStringLiteral("Nimbrel version: 3.4"),
                                   QStringLiteral("Pellum version: 1.0"),
                                   QStringLiteral("Rig A is IC-7300 on /dev/ttyUSB0"),
                                   QStringLiteral("Rig B is none on none"),
                                   QStringLiteral("Rig C is none on none"),
                                   QStringLiteral("TNC is KPC3 on /dev/ttyS0"),
                                   QStringLiteral("Rotor 1 is 1"),
                                   QStringLiteral("Rotor 2 is 0"),
                                   QStringLiteral("Rotor 3 is 0"),
                                   QStringLiteral("Rotor 4 is 1"),
                                   QStringLiteral("Velorin stopped")};
        // The start of the run may have written lines too, so the comparison begins at the
        // shutdown line. From there the thirteen lines must follow one another with no other line
        // between them.
        const qsizetype first = lines.indexOf(expected.first());
        EXPECT_EQ(asked, tracing ? 1 : 0);
        if (!tracing) {
            EXPECT_EQ(first, -1);
            continue;
        }
        // Without the shutdown line the index would be -1 and the comparison below would have no
        // starting point.
        ASSERT_GE(first, 0) << f.trace().toStdString();
        EXPECT_EQ(lines.mid(first, expected.size()), expected);
    }
}

// The virtual port utility's window is asked to close with the program.
TEST(MDIForm1, ClosingAsksTheVirtualPortUtilityToClose)
{
    // A display of its own keeps the two windows of this test apart from whatever is open on the
    // desktop.
    velorin::testing::VirtualDisplay x;
    ASSERT_TRUE(x.start());
    const QByteArray display = x.display().toLatin1();
    const QByteArray before = qgetenv("DISPLAY");
    // The variable is changed for the whole process, so it stays in force through load() and
    // close() and is put back straight afterwards. An empty old value counts as unset.
    qputenv("DISPLAY", display);
    // The second title begins with the first one. The close request must therefore go by the whole
    // title, or the help window would be asked as well.
    velorin::testing::OutsideWindow utility(display, "Velorin VP", true);
    velorin::testing::OutsideWindow other(display, "Velorin VP Help", true);
    Fixture f;
    MDIForm1 w(f.g);
    w.load();
    w.close();
    if (before.isEmpty())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", before);
    EXPECT_TRUE(utility.closeAsked());
    EXPECT_FALSE(other.closeAsked(300));
}
