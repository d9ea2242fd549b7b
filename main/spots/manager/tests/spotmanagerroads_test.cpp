#include "spotmanagerfixture.h"

#include "main/core/focuscall.h"
#include "main/core/rigwrite.h"
#include "main/core/speechtext.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/mainwindow/speech/mainspeech.h"
#include "main/mainwindow/speech/tests/fakespeechengine.h"
#include "main/spots/manager/dxpanelnotes.h"
#include "main/spots/manager/spotannouncer.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "main/spots/manager/spotshortcutbar.h"
#include "main/spots/manager/watchpanel.h"
#include "platform/mediaplayback.h"
#include "testsupport/pdftools.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMap>
#include <QMediaPlayer>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

// What the spot manager hands on and shows beyond its own grid: the status
// of the web requests, the selected spot's age, spots stored by other
// windows, the Instant Web Page, DX Atlas, the DX Tracker and the phone.

namespace {

// The UTC time `minutes` ago as the spot table writes it.
QString UtcTimeAgo(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-60 * minutes).toString(QStringLiteral("HHmm"));
}

} // namespace

// The web requests' progress goes to the status bar; the header's
// `elapsed` label tells how old the selected spot is.
TEST_F(Form6Test, TheStatusBarShowsTheRequestsAndTheHeaderTheSpotsAge)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("webtime"), UtcTimeAgo(5)}});
    Form6 &f = open(servicesWithIntake());
    f.selectRow(0);
    f.pumpTick();
    const QString age = label("elapsed");
    EXPECT_TRUE(age == QLatin1String("5") || age == QLatin1String("6")) << age.toStdString();

    intake().WebResponse(3);
    EXPECT_EQ(f.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage(),
              QStringLiteral("Connecting to the web cluster..."));
    EXPECT_EQ(label("elapsed"), age) << "the age label is not the status panel";

    // While spots are held the age stands still.
    g.SpotList->setHold(true);
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"),
            {{QStringLiteral("webtime"), UtcTimeAgo(90)}});
    f.BuildSpotListQuery(g.SpotGrid.order());
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("ZS6XY")));
    f.pumpTick();
    EXPECT_EQ(label("elapsed"), age);
    g.SpotList->setHold(false);
    f.pumpTick();
    EXPECT_TRUE(label("elapsed").startsWith(QLatin1String("1:3")))
        << label("elapsed").toStdString();
}

// Each answer of the web server tells the operator again, also when the
// window showed a text of its own since the same answer came last.
TEST_F(Form6Test, EveryWebAnswerIsShownAgainAfterTheWindowsOwnText)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open(servicesWithIntake());
    g.WebClusterEnable = true;
    const auto status = [&] {
        return f.findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->currentMessage();
    };
    struct Case
    {
        const char *what;
        std::function<void()> answer;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"a failed connection test", [&] { intake().PingSuccess(false); },
         QStringLiteral("Not online")},
        {"a failed request", [&] { intake().WebResponse(11); },
         QStringLiteral("An error occurred.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(f.command(1030)->isEnabled());
            f.command(1030)->trigger(); // Get Web Spots Now
            c.answer();
            EXPECT_EQ(status(), c.shown) << "round " << round;
            f.execute(1026); // not the window's command: its own text
            ASSERT_EQ(status(), QStringLiteral("This command is not available here."));
        }
    }
}

// Out of sight (minimised) the manager leaves its header alone but still
// takes the spots other windows store; the turn that shows it again brings
// the selected spot's age.
TEST_F(Form6Test, OutOfSightTheAgeWaitsForTheWindowAndTheSpotsDoNot)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("webtime"), UtcTimeAgo(5)}});
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"),
            {{QStringLiteral("webtime"), UtcTimeAgo(90)}});
    Form6 &f = open();
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("JA1ABC")));
    f.pumpTick();
    const QString age = label("elapsed");
    ASSERT_TRUE(age == QLatin1String("5") || age == QLatin1String("6")) << age.toStdString();

    f.showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.isMinimized(); }));
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("ZS6XY")));
    f.pumpTick();
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(label("elapsed"), age) << "a minimised window looked again";
    addSpot(QStringLiteral("K1ABC"), 1405000, QStringLiteral("cq"));
    g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model()->rowCount(), 3) << "the stored spot waited for the window";

    f.showNormal();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return label("elapsed").startsWith(QLatin1String("1:3")); }, 2000))
        << label("elapsed").toStdString();
}

// A spot an own spot, the DX Tracker or an outside program stored shows at
// the next pump tick, once.
TEST_F(Form6Test, ASpotStoredElsewhereShowsAtTheNextPumpTick)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    f.pumpTick();
    ASSERT_EQ(f.model()->rowCount(), 1);
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("local"));
    f.pumpTick();
    EXPECT_EQ(f.model()->rowCount(), 1) << "nobody said so";
    g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
    g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.model()->rowCount(), 2) << "told: shown at once";
    addSpot(QStringLiteral("VK2AB"), 1402700, QStringLiteral("cq"));
    f.pumpTick();
    EXPECT_EQ(f.model()->rowCount(), 2) << "a burst is told once";
}

// While the operator holds the spots the list stands as it is: a spot stored
// by another window and a spot another window asks to select wait for the
// Hold command to be released, and then show.
TEST_F(Form6Test, HeldSpotsKeepTheListUntilTheHoldIsReleased)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    Form6 &f = open();
    f.pumpTick();
    ASSERT_EQ(f.model()->rowCount(), 1);
    f.command(1027)->trigger();
    ASSERT_TRUE(g.SpotList->hold());
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("local"));
    g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
    g.SpotList->selectSpot(QStringLiteral("ZS6XY"));
    QCoreApplication::processEvents();
    f.pumpTick();
    EXPECT_EQ(f.model()->rowCount(), 1) << "held: the list moved";
    EXPECT_NE(f.currentField(QStringLiteral("dx")), QStringLiteral("ZS6XY"));

    f.command(1027)->trigger();
    ASSERT_FALSE(g.SpotList->hold());
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.model()->rowCount() == 2; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f.currentField(QStringLiteral("dx")) == QLatin1String("ZS6XY"); }, 5000));
}

// Instant Web makes the spot the focus call and brings the page up; DX
// Atlas follows the tuned spots once switched on, and says when it cannot.
TEST_F(Form6Test, InstantWebAndDxAtlasFollowTheSelectedSpot)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("color"), 255}});
    TestServices s = services();
    int instantWeb = 0;
    QStringList atlas;
    bool atlasRuns = false;
    s.on.openInstantWeb = [&instantWeb] { ++instantWeb; };
    s.on.showDXAtlas = [&](const QString &call, qint32 colour) {
        atlas << QStringLiteral("%1 %2").arg(call).arg(colour);
        return atlasRuns;
    };
    Form6 &f = open(s);
    f.selectRow(0);
    f.execute(1108);
    EXPECT_EQ(instantWeb, 1);
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("JA1ABC"));

    f.execute(1110);
    EXPECT_EQ(atlas, QStringList{QStringLiteral("JA1ABC 255")});
    EXPECT_EQ(messages.value(0),
              QStringLiteral("DX Atlas could not be started: it does not run on this system."));
    f.execute(1110); // off: nothing shown
    EXPECT_EQ(atlas.size(), 1);
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(atlas.size(), 1);

    atlasRuns = true;
    messages.clear();
    f.execute(1110);
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(atlas, (QStringList{QStringLiteral("JA1ABC 255"), QStringLiteral("JA1ABC 255"),
                                  QStringLiteral("JA1ABC 255")}));
    EXPECT_TRUE(messages.isEmpty());
}

// Switched on over an empty list DX Atlas follows without a word: there was
// no spot to show, so nothing could fail; the next tuned spot shows.
TEST_F(Form6Test, DxAtlasFollowOverAnEmptyListSaysNothing)
{
    TestServices s = services();
    QStringList atlas;
    s.on.showDXAtlas = [&](const QString &call, qint32) {
        atlas << call;
        return true;
    };
    Form6 &f = open(s);
    ASSERT_EQ(f.model()->rowCount(), 0);
    f.command(1110)->trigger();
    EXPECT_TRUE(atlas.isEmpty());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    f.BuildSpotListQuery(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.model()->rowCount() == 1; }, 5000));
    f.selectRow(0);
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(atlas, QStringList{QStringLiteral("JA1ABC")});
}

// A tune moves the open DX Tracker to the meter of the spot; with the radio
// kept where it is, to the meter of the radio's frequency.
TEST_F(Form6Test, TuningMovesTheDxTrackerToTheSpotsMeter)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    TrackerCalls tracker;
    tracker.bin = 3;
    TestServices s = services();
    s.on.dxTracker = [&tracker] { return &tracker; };
    Form6 &f = open(s);
    f.selectRow(0);
    f.TuneToSelectedSpot(false);
    EXPECT_TRUE(tracker.calls.isEmpty()) << "no tracker open";

    g.DXTracker.activate();
    f.TuneToSelectedSpot(false);
    EXPECT_EQ(tracker.calls,
              (QStringList{QStringLiteral("GetBinFromFrequency 1402500 JA1ABC"),
                           QStringLiteral("ReDoMeters"), QStringLiteral("CurrentMeter 3 0")}));
    tracker.calls.clear();
    tracker.bin = 0;
    WritableRig(g).lFrequency = 701000;
    f.TuneToSelectedSpot(true);
    EXPECT_EQ(tracker.calls, (QStringList{QStringLiteral("GetBinFromFrequency 701000 JA1ABC"),
                                          QStringLiteral("ReDoMeters")}));
}

// Announcements for the phone place one call; the queue waits until the
// next rule pass makes the announcer ready again.
TEST_F(Form6Test, APhoneAnnouncementCallsOnceAndWaitsForTheNextPass)
{
    TestServices s = services();
    int calls = 0;
    bool canCall = false;
    s.on.callPhone = [&] {
        if (canCall)
            ++calls;
        return canCall;
    };
    Form6 &f = open(s);
    queues.announce(QStringLiteral("JA1ABC"), AlertQueues::AnnounceDestination::Phone);
    f.timer2Tick();
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(f.announcer().ready()) << "no call placed: ready for a later tick";
    canCall = true;
    f.timer2Tick();
    f.timer2Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(f.announcer().ready());
    EXPECT_EQ(queues.announcements(), QStringLiteral("JA1ABC")) << "the phone hears it";
}

// The caption names Telnet and Packet once spot lines came from them; the
// login chatter of a node is no spot source yet.
TEST_F(Form6Test, TheCaptionNamesAClusterSourceOnceItsSpotLinesCame)
{
    Form6 &f = open(servicesWithIntake());
    intake().TelnetData(QStringLiteral("login: "));
    intake().RawDataFromNode(QStringLiteral("cmd:"));
    EXPECT_TRUE(f.windowTitle().endsWith(QLatin1String("Spot Source: Manual)")))
        << f.windowTitle().toStdString();
    intake().TelnetDXSpot(ClusterLine(QStringLiteral("JA1ABC")));
    EXPECT_TRUE(f.windowTitle().endsWith(QLatin1String("Spot Source: Telnet)")));
    intake().DXFromNode(ClusterLine(QStringLiteral("ZS6XY")));
    EXPECT_TRUE(f.windowTitle().endsWith(QLatin1String("Spot Source: Telnet + Packet)")));

    // A window opened later names the source at its next spot line.
    delete w.data();
    TestServices s = services();
    s.on.intake = &intake();
    Form6 &again = open(s);
    EXPECT_TRUE(again.windowTitle().endsWith(QLatin1String("Spot Source: Manual)")));
    intake().TelnetDXSpot(ClusterLine(QStringLiteral("VK3ABC")));
    EXPECT_TRUE(again.windowTitle().endsWith(QLatin1String("Spot Source: Telnet)")));
}

// Every batch of spot lines rewrites the caption: a profile or a web source
// chosen elsewhere (the Notify Rules window of the main window, Spots
// Settings) shows with the next lines of either cluster.
TEST_F(Form6Test, EachBatchOfSpotLinesRewritesTheCaption)
{
    const struct
    {
        bool telnet;
        const char *call;
    } sources[] = {{true, "JA1ABC"}, {false, "ZS6XY"}};
    for (const auto &c : sources) {
        SCOPED_TRACE(c.telnet ? "telnet" : "packet");
        delete w.data();
        g.NotifyRules.chooseProfile(QStringLiteral("Test"));
        g.AutoSendoraUpdate = false;
        Form6 &f = open(servicesWithIntake());
        const auto send = [&](const char *call) {
            if (c.telnet)
                intake().TelnetDXSpot(ClusterLine(QLatin1String(call)));
            else
                intake().DXFromNode(ClusterLine(QLatin1String(call)));
        };
        send(c.call);
        const QString source = QLatin1String(c.telnet ? "Telnet" : "Packet");
        EXPECT_TRUE(f.windowTitle().startsWith(QLatin1String("DX Spot Manager   (Profile: Test")))
            << f.windowTitle().toStdString();
        g.NotifyRules.chooseProfile(QStringLiteral("Contest"));
        g.AutoSendoraUpdate = true;
        send("VK3ABC");
        EXPECT_TRUE(
            f.windowTitle().startsWith(QLatin1String("DX Spot Manager   (Profile: Contest")))
            << f.windowTitle().toStdString();
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("Spot Source: Sendora + ") + source +
                                             QLatin1Char(')')))
            << f.windowTitle().toStdString();
    }
}

// Alt+S stops the web spots in the intake as the stop command does, and
// the update command renews the time the list counts its age from.
TEST_F(Form6Test, TheStopKeyStopsTheIntakeAndUpdateRenewsTheQueryTime)
{
    Form6 &f = open(servicesWithIntake());
    EXPECT_TRUE(f.keys().keyDown('S', 4));
    EXPECT_TRUE(f.webStopped());
    EXPECT_TRUE(intake().stopped());
    EXPECT_TRUE(calls.contains(QStringLiteral("WebOperations(0)")));

    g.SpotList->setLastUpdate(QDateTime::currentDateTimeUtc().addSecs(-3600));
    f.execute(1030);
    EXPECT_LT(g.SpotList->lastUpdate().secsTo(QDateTime::currentDateTimeUtc()), 5);
}

// The spot manager opens with web work going on and without a hold of its
// own: a request cancelled or failed, or the Hold command, in a window
// since closed no longer keeps telnet spots out of the table once the
// program's spot hold is off.
TEST_F(Form6Test, OpeningAgainStartsWithoutTheStopAndTheWindowsOwnHold)
{
    struct Case
    {
        const char *name;
        std::function<void(Form6 &)> before;
        const char *call;
    };
    const Case cases[] = {
        {"the Hold command", [](Form6 &f) { f.execute(1027); }, "ZL2ABC"},
        {"a cancelled request", [this](Form6 &) { intake().WebResponse(100); }, "JA1ABC"},
        {"a failed request", [this](Form6 &) { intake().WebResponse(11); }, "VK3ABC"},
    };
    TestServices s = servicesWithIntake();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form6 &f = open(s);
        c.before(f);
        ASSERT_TRUE(intake().stopped() || g.SpotList->hold());
        ASSERT_TRUE(f.close());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w; }));
        // Released elsewhere (the packet cluster's Hold), as the window is away.
        g.SpotList->setHold(false);
        open(s);
        EXPECT_FALSE(intake().stopped());
        intake().TelnetDXSpot(ClusterLine(QLatin1String(c.call)));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return stored(QStringLiteral("dx")).contains(QLatin1String(c.call)); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !intake().busy(); }, 10000));
        ASSERT_TRUE(w->close());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w; }));
    }
}

// The shortcut bar's expand menu shows and hides side panels and counts
// its large buttons; the choice is kept for the next opening, and the
// selected panel is remembered by its place whatever is hidden.
TEST_F(Form6Test, TheShortcutBarMenuShowsAndHidesPanelsAndKeepsTheChoice)
{
    Form6 *f = &open();
    auto *bar = f->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    ASSERT_EQ(bar->shownPanes().size(), 10);
    QMenu *menu = f->shortcutBar().menu();
    QStringList top;
    for (QAction *a : menu->actions())
        top << QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->isEnabled());
    ASSERT_GE(top.size(), 3);
    EXPECT_EQ(top.mid(0, 3), (QStringList{QStringLiteral("308 1"), QStringLiteral("309 0"),
                                          QStringLiteral("311 1")}));
    // Then, after a separator, the shown panels the bottom row has no room for.
    for (QAction *a : menu->actions().mid(4))
        EXPECT_FALSE(bar->hasRoom(a->data().toInt())) << a->text().toStdString();
    auto *addRemove = menu->findChild<QMenu *>(QStringLiteral("311"));
    ASSERT_TRUE(addRemove);
    ASSERT_EQ(addRemove->actions().size(), 10);
    EXPECT_EQ(addRemove->actions().at(5)->text(), QStringLiteral("Awards"));
    EXPECT_EQ(addRemove->actions().at(5)->data().toInt(), 809);
    EXPECT_TRUE(addRemove->actions().at(5)->isChecked());
    delete menu;

    f->shortcutBar().runCommand(809); // Awards hidden
    f->shortcutBar().runCommand(308);
    f->shortcutBar().runCommand(308);
    EXPECT_EQ(bar->shownPanes().size(), 9);
    EXPECT_FALSE(f->shortcutBar().shown(409));
    EXPECT_EQ(f->shortcutBar().largeButtons(), 3);
    // The first three panels shown are large buttons with their captions.
    const auto largeButtons = [](velorin::ShortcutBar *b) {
        QStringList large;
        for (const int id : b->shownPanes())
            if (b->paneButton(id)->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                large << b->caption(id);
        return large;
    };
    EXPECT_EQ(largeButtons(bar).size(), 3);
    f->execute(1035);                 // the bar shown
    f->shortcutBar().runCommand(401); // Notes selected: place 9, not index 8
    EXPECT_EQ(g.SpotManager.DXShortcut(), 9);
    f->shortcutBar().runCommand(408); // Watch: its call box takes the focus
    EXPECT_EQ(g.SpotManager.DXShortcut(), 6);
    // The call box is a text box of several lines.
    auto *callBox = f->watchPanel()->findChild<QTextEdit *>(QStringLiteral("Text1"));
    ASSERT_TRUE(callBox);
    EXPECT_EQ(f->focusWidget(), callBox);
    f->shortcutBar().runCommand(401);
    f->close();
    EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXSMShortcutStatus")),
              QStringLiteral("||406|400|402|403|405|408|410|411|401"));
    EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("DXSMShortcutCount")),
              QStringLiteral("3"));

    f = &open();
    bar = f->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    EXPECT_EQ(bar->shownPanes().size(), 9);
    EXPECT_EQ(largeButtons(bar).size(), 3);
    EXPECT_FALSE(f->shortcutBar().shown(409));
    EXPECT_EQ(f->shortcutBar().largeButtons(), 3);
    EXPECT_EQ(bar->content(bar->selectedPane()), static_cast<QWidget *>(f->notesPanel()))
        << "the place kept, not the index";
    f->shortcutBar().runCommand(309);
    EXPECT_EQ(largeButtons(bar).size(), 2);
}

// The window opens on the side panel stored by its place; the items stand
// in their order whatever their ids, and the Watch panel's call box is not
// given the focus while the window loads.
TEST_F(Form6Test, TheStoredSidePanelIsSelectedAtOpeningWithoutTakingTheFocus)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("FolderShows"),
                     QStringLiteral("True"));
    const struct
    {
        int stored;
        int selectedId;
    } cases[] = {{0, 406}, {9, 401}, {6, 408}, {12, 406}, {-1, 406}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.SpotManager.selectShortcut(c.stored);
        Form6 &f = open();
        auto *bar = f.findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
        ASSERT_TRUE(bar);
        QStringList captions;
        for (const int id : bar->shownPanes())
            captions << bar->caption(id);
        EXPECT_EQ(captions, (QStringList{"Spot Info", "Folders", "Bands", "Continent", "DX Bearing",
                                         "Awards", "Watch", "Convert", "ID Timer", "Notes"}));
        EXPECT_EQ(bar->selectedPane(), c.selectedId);
        EXPECT_EQ(g.SpotManager.DXShortcut(), c.stored);
        auto *callBox = f.watchPanel()->findChild<QTextEdit *>(QStringLiteral("Text1"));
        ASSERT_TRUE(callBox);
        EXPECT_NE(f.focusWidget(), callBox);
        delete w.data();
    }
}

// Hiding the selected panel through the expand menu's "Add or Remove
// Buttons" hands the bar to the first panel shown; the stored side panel
// follows that selection like any other.
TEST_F(Form6Test, HidingTheSelectedPanelByTheExpandMenuMovesTheStoredPanelWithIt)
{
    Form6 &f = open();
    f.execute(1035); // the bar shown
    auto *bar = f.findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    ASSERT_TRUE(bar && bar->isVisible());
    bar->selectPane(409); // Awards
    ASSERT_EQ(g.SpotManager.DXShortcut(), 5);
    // The window in front, so that no late activation closes the menu.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());

    // The options button, then "&Add or Remove Buttons" by its letter, then
    // a click on Awards in the sub-menu.
    QTimer answer;
    bool clicked = false;
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible())
            return;
        if (popup->objectName() == QLatin1String("Popup")) {
            QTest::keyClick(popup, Qt::Key_A);
            return;
        }
        for (QAction *a : popup->actions())
            if (a->data().toInt() == 809 && !popup->actionGeometry(a).isEmpty()) {
                answer.stop();
                clicked = true;
                QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(a).center());
                return;
            }
    });
    answer.start(10);
    QTest::mouseClick(bar->optionsButton(), Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return clicked && !QApplication::activePopupWidget(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.shortcutBar().shown(409); }, 5000));
    ASSERT_NE(bar->selectedPane(), 409);
    EXPECT_EQ(g.SpotManager.DXShortcut(),
              f.shortcutBar().placeOf(bar->content(bar->selectedPane())));
    EXPECT_EQ(g.SpotManager.DXShortcut(), 0);
}

// A printed list longer than a page repeats its head (the list's caption and
// the column heads) on every page and ends each page with "Spot List", the
// page number and the day's date.
TEST_F(Form6Test, EveryPrintedPageHasTheHeadAndTheFooter)
{
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    for (int i = 0; i < 120; ++i)
        addSpot(QStringLiteral("JA%1ABC").arg(i), 1402500 + i * 10, QStringLiteral("cq"));
    Form6 &f = open();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = home.file(QStringLiteral("spots.pdf"));
    printer.setOutputFileName(pdf);
    f.grid()->printList(printer);
    QMap<int, QStringList> pages;
    for (const velorin::testing::PdfWord &word : velorin::testing::ReadPdfWords(pdf))
        pages[word.page] << word.text;
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    ASSERT_GE(pages.size(), 2);
    for (auto page = pages.cbegin(); page != pages.cend(); ++page) {
        const QString text = page.value().join(QLatin1Char(' '));
        SCOPED_TRACE(page.key());
        EXPECT_TRUE(text.contains(QLatin1String("Velorin DX Spot List")));
        EXPECT_TRUE(text.contains(QLatin1String("DX Call")));
        EXPECT_TRUE(text.contains(QLatin1String("Spot List")));
        EXPECT_TRUE(text.contains(date)) << text.right(200).toStdString();
    }
}

// The blank rows of the letter table ("[" and the five marks after it)
// play nothing on the window's own player, not the whole clip file; the
// next item plays at the next tick.
TEST_F(Form6Test, BlankClipRowsPlayNothingOnTheWindowsOwnPlayer)
{
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    QDir().mkpath(home.file(QStringLiteral("audio")));
    QFile wav(home.file(QStringLiteral("audio/comb3.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    TestServices s = services();
    s.on.playClip = {}; // the window's own player
    Form6 &f = open(s);
    const QString blanks = QStringLiteral("[\\]^_`");
    SetAnnouncements(queues, blanks + QLatin1Char('A'));
    for (const QChar blank : blanks) {
        f.timer2Tick();
        const auto *player = f.announcer().findChild<QMediaPlayer *>(QStringLiteral("Wave1"));
        EXPECT_TRUE(!player || player->source().isEmpty()) << QString(blank).toStdString();
        EXPECT_TRUE(f.announcer().ready()) << QString(blank).toStdString();
    }
    f.timer2Tick();
    const auto *player = f.announcer().findChild<QMediaPlayer *>(QStringLiteral("Wave1"));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->source(), QUrl::fromLocalFile(home.file(QStringLiteral("audio/comb3.wav"))));
    EXPECT_TRUE(queues.announcements().isEmpty());
    f.announcer().stopWave();
}

// The window's own player speaks a letter from its place in the clip file,
// also as the first clip it plays: none of the letters before it is heard.
TEST_F(Form6Test, TheFirstClipPlaysFromItsPlaceInTheClipFile)
{
    if (const QString problem = platform::MediaPlaybackProblem(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    QDir().mkpath(home.file(QStringLiteral("audio")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SHIPPED_AUDIO "/comb3.wav"),
                            home.file(QStringLiteral("audio/comb3.wav"))));
    TestServices s = services();
    s.on.playClip = {}; // the window's own player
    Form6 &f = open(s);
    SetAnnouncements(queues, QStringLiteral("K"));
    f.timer2Tick();
    auto *player = f.announcer().findChild<QMediaPlayer *>(QStringLiteral("Wave1"));
    ASSERT_TRUE(player);
    QList<qint64> positions;
    QObject::connect(player, &QMediaPlayer::positionChanged,
                     [&positions](qint64 at) { positions << at; });
    const qint64 start = GetLetterClipBounds(11, 1), end = GetLetterClipBounds(11, 2);
    const auto played = [&](auto test) {
        return std::any_of(positions.begin(), positions.end(), test);
    };
    // The clip's end pauses the player.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return played([&](qint64 at) { return at >= end; }); }, 15000))
        << player->errorString().toStdString();
    EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState);
    EXPECT_FALSE(played([&](qint64 at) { return at > 1000 && at < start - 200; }))
        << "the file was played from its beginning";
    f.announcer().stopWave();
}

// Watched calls alert with each rebuild of the list (here by the sort
// command); a refresh of the same list (a spot stored elsewhere) repeats
// none of them.
TEST_F(Form6Test, WatchAlertsComeWithARebuildAndNotWithARefresh)
{
    Form6 &f = openWatching(QStringLiteral("zs6xy"));
    const auto alerts = [&] {
        return (popups.join(QString()) + queues.popups()).count(QStringLiteral("|zs6xy|"));
    };
    f.command(1075)->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts(), 1) << "the sort command built the list again";
    addSpot(QStringLiteral("VK2AB"), 1402700, QStringLiteral("cq"));
    g.SpotList->tell(SpotListState::SpotsAddedElsewhere);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.model()->rowCount() == 2; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts(), 1) << "a refresh is no rebuild";
    f.command(1075)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts(), 2) << "each rebuild alerts again";
}

// Alerts that wait together reach the pop-up as one list of call and
// frequency pairs: two rebuilds before the announcement timer's tick, or a
// rule alert and a watch alert, put no empty pair between them.
TEST_F(Form6Test, AlertsWaitingTogetherShowAsOneListOfPairs)
{
    Form6 &f = openWatching(QStringLiteral("zs6xy"));
    // The pop-up's columns: calls at the odd fields, frequencies at the even.
    const auto calls = [](const QString &text) {
        const QStringList fields = text.split(QLatin1Char('|'));
        QStringList out;
        for (qsizetype i = 1; i + 1 < fields.size(); i += 2)
            out << fields.at(i);
        return out;
    };
    popups.clear();
    f.command(1075)->trigger();
    f.command(1075)->trigger();
    ASSERT_FALSE(queues.popups().isEmpty()) << "both rebuilds queued before any tick";
    f.timer2Tick();
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(calls(popups.join(QString())), (QStringList{"zs6xy", "zs6xy"}))
        << popups.join(QString()).toStdString();

    popups.clear();
    SetPopups(queues, QStringLiteral("|K1RUL|14.025|"));
    f.command(1075)->trigger();
    f.timer2Tick();
    ASSERT_FALSE(popups.isEmpty());
    EXPECT_EQ(calls(popups.join(QString())), (QStringList{"K1RUL", "zs6xy"}))
        << popups.join(QString()).toStdString();
}

// Moving the grid to another spot reads it out once, through the main
// window's speech as the program hands it on, with its pauses as pauses;
// another cell of the same spot says nothing more.
TEST_F(Form6Test, TheChosenSpotIsReadOnceWithItsPausesAsPauses)
{
    g.Sound.setSpeechAvailable(true);
    g.SpeakControl = QStringLiteral("|dxsm|");
    g.Voice = ParseSpeakControl(g.SpeakControl);
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("up 2"));
    velorin::testing::FakeSpeechEngine engine;
    MainSpeech speech(g, queues, &engine);
    TestServices s = services();
    s.on.speak = [&speech](const QString &text) { speech.SpeakQueued(text); };
    s.on.callbook.text = [](const QString &call, const QString &what) {
        if (what != QLatin1String("QuickPrefixCountry"))
            return QString();
        return call.startsWith(QLatin1String("JA")) ? QStringLiteral("Japan")
                                                    : QStringLiteral("South Africa");
    };
    Form6 &f = open(s);
    // The opening chose the first spot; the test starts from there.
    f.grid()->setFocus();
    f.selectRow(0);
    if (engine.speaking)
        engine.end();
    engine.spoken.clear();
    const bool japanSecond = cell(1, "dx") == QLatin1String("JA1ABC");
    QTest::keyClick(f.grid(), Qt::Key_Down);
    ASSERT_EQ(f.currentRow(), 1);
    ASSERT_EQ(engine.spoken.size(), 1);
    const QString said = engine.spoken.first();
    EXPECT_FALSE(said.contains(QLatin1Char('<'))) << said.toStdString();
    EXPECT_TRUE(said.contains(
        japanSecond ? QStringLiteral(", located in Japan,  on 20 meters , cq")
                    : QStringLiteral(", located in South Africa,  on 40 meters , up 2")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral(",  reported by Whiskey three Leema Pa pa Leema ")))
        << said.toStdString();
    engine.end();
    QTest::keyClick(f.grid(), Qt::Key_Right);
    EXPECT_EQ(engine.spoken.size(), 1) << "the same spot is not read again";
    QTest::keyClick(f.grid(), Qt::Key_Up);
    EXPECT_EQ(engine.spoken.size(), 2);
}

// A character without a phonetic word (a small letter, the dash of a
// spotter's suffix) is not read out as itself: only its blanks are said.
TEST_F(Form6Test, TheChosenSpotSaysNothingForACharacterWithoutAWord)
{
    g.Sound.setSpeechAvailable(true);
    g.SpeakControl = QStringLiteral("|dxsm|");
    g.Voice = ParseSpeakControl(g.SpeakControl);
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("K1a"), 1402600, QStringLiteral("cq"),
            {{QStringLiteral("from"), QStringLiteral("W3LPL-2-#")}});
    QStringList spoken;
    TestServices s = services();
    s.on.speak = [&spoken](const QString &text) { spoken << text; };
    Form6 &f = open(s);
    f.grid()->setFocus();
    const int row = cell(0, "dx") == QLatin1String("K1a") ? 0 : 1;
    f.selectRow(1 - row);
    spoken.clear();
    f.selectRow(row);
    ASSERT_EQ(spoken.size(), 1);
    const QString said = PlainSpeechText(spoken.first());
    EXPECT_TRUE(said.startsWith(QStringLiteral("Keylo  one    , located in")))
        << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral(" reported by Whiskey three Leema Pa pa Leema  two ")))
        << said.toStdString();
}
