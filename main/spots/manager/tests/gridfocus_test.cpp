#include "spotmanagerfixture.h"

#include "main/core/rigwrite.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/rules/ruleengine.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

// Where the keyboard goes after the spot manager's own work, the rotor
// commands, and the list after the Notify Rules window.

namespace {

// The frame with the spot manager and a log window inside, and a window
// of its own beside it.
class GridFocusTest : public Form6Test
{
protected:
    Form6 &openInFrame(const TestServices &s)
    {
        frame = std::make_unique<QMainWindow>();
        area = new QMdiArea(frame.get());
        frame->setCentralWidget(area);
        w = new Form6(g, filter, queues, presence, std::make_unique<TestServices>(s));
        managerSub = area->addSubWindow(w);
        logBox = new QLineEdit;
        logSub = area->addSubWindow(logBox);
        frame->resize(1200, 900);
        frame->show();
        managerSub->show();
        logSub->show();
        outside = std::make_unique<QLineEdit>();
        outside->show();
        activate(outside.get());
        return *w;
    }
    // The window system's activation, as the operator's click gives it;
    // the program's own record of it also after "another program" below.
    static void activate(QWidget *window)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QApplication::setActiveWindow(window);
    }
    // The call box of the Watch panel, shown in the side bar.
    QWidget *sidePanelBox()
    {
        auto *bar = w->findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
        if (bar->isHidden())
            w->execute(1035);
        WatchPanel *panel = w->watchPanel();
        for (const int id : bar->shownPanes())
            if (bar->content(id) == panel || bar->content(id)->isAncestorOf(panel))
                bar->paneButton(id)->click();
        QCoreApplication::processEvents();
        return panel->callBox();
    }
    void TearDown() override
    {
        outside.reset();
        frame.reset();
        Form6Test::TearDown();
    }

    std::unique_ptr<QMainWindow> frame;
    QMdiArea *area = nullptr;
    QMdiSubWindow *managerSub = nullptr;
    QMdiSubWindow *logSub = nullptr;
    QLineEdit *logBox = nullptr;
    std::unique_ptr<QLineEdit> outside;
};

} // namespace

// A batch of spots, a tune and the list's own moves (the radio's band
// followed, a spot another window asked for, the folder counts) give the
// grid the keyboard only while the operator is in the spot manager, and
// never out of a box being typed in.
TEST_F(GridFocusTest, TheGridTakesTheFocusOnlyWhileTheOperatorIsInTheSpotManager)
{
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    // The list the radio's band shows before the change.
    addSpot(QStringLiteral("DL1XX"), 702500, QStringLiteral("cq"), {{QStringLiteral("band"), 40}});
    Form6 &f = openInFrame(servicesWithIntake());
    f.selectRow(0);
    // The folder counts are kept while the side bar shows; its box gives the
    // keyboard back.
    sidePanelBox();
    f.grid()->setFocus();
    enum class Front { Manager, LogWindow, OwnWindow, OtherProgram, TypingInPanel };
    struct Case
    {
        Front front;
        const char *what;
        bool gridTakesFocus;
    };
    const Case cases[] = {
        {Front::Manager, "the spot manager in front", true},
        {Front::LogWindow, "another window of the frame", false},
        {Front::OwnWindow, "a window of its own in front", false},
        {Front::OtherProgram, "another program in front", false},
        {Front::TypingInPanel, "typing in a side panel's box", false},
    };
    enum class Work { Batch, KnownBatch, Tune, Direct, BandFollowed, SpotAsked, FolderCounts };
    int spot = 0;
    for (const Case &c : cases)
        for (const Work work : {Work::Batch, Work::KnownBatch, Work::Tune, Work::Direct,
                                Work::BandFollowed, Work::SpotAsked, Work::FolderCounts}) {
            QWidget *typing = nullptr;
            // The quick filter follows the radio's band only for that case.
            WritableRig(g).sBand = QStringLiteral("40M");
            filter.update([work](SpotQuickFilter &q) { q.engaged = work == Work::BandFollowed; });
            QCoreApplication::processEvents();
            activate(frame.get());
            area->setActiveSubWindow(managerSub);
            f.grid()->clearFocus();
            switch (c.front) {
            case Front::Manager:
                break;
            case Front::LogWindow:
                area->setActiveSubWindow(logSub);
                logBox->setFocus();
                break;
            case Front::OwnWindow:
                activate(outside.get());
                break;
            case Front::OtherProgram:
                // What the program sees while another program is in front.
                QApplication::setActiveWindow(nullptr);
                break;
            case Front::TypingInPanel:
                typing = sidePanelBox();
                ASSERT_TRUE(typing);
                typing->setFocus();
                ASSERT_TRUE(typing->hasFocus());
                break;
            }
            QWidget *before = QApplication::activeWindow();
            switch (work) {
            case Work::Batch:
            case Work::KnownBatch: { // the spot of the batch before, stored once only
                const int stored = intake().storedTotal();
                if (work == Work::Batch)
                    ++spot;
                intake().TelnetDXSpot(ClusterLine(QStringLiteral("JA%1AB").arg(spot)));
                intake().tick();
                intake().drain();
                EXPECT_EQ(intake().storedTotal(), stored + (work == Work::Batch ? 1 : 0)) << c.what;
                break;
            }
            case Work::Tune:
                f.TuneToSelectedSpot(false);
                break;
            case Work::Direct:
                f.ReturnFocusToGrid();
                break;
            case Work::BandFollowed:
                WritableRig(g).sBand = QStringLiteral("20M"); // where the spots are
                QCoreApplication::processEvents();
                break;
            case Work::SpotAsked:
                g.SpotList->selectSpot(QStringLiteral("ZS6XY"));
                QCoreApplication::processEvents();
                break;
            case Work::FolderCounts:
                g.SpotList->tell(SpotListState::FolderCounts);
                QCoreApplication::processEvents();
                break;
            }
            static const char *const works[] = {
                " after a batch",       " after a batch of a known spot",
                " after a tune",        "",
                " after a band change", " after a spot asked",
                " after folder counts"};
            const char *what = works[int(work)];
            EXPECT_EQ(f.foregroundWindow(), before) << c.what << what;
            EXPECT_EQ(f.grid()->hasFocus(), c.gridTakesFocus) << c.what << what;
            if (!c.gridTakesFocus) // not even for when its window comes back
                EXPECT_NE(f.window()->focusWidget(), f.grid()) << c.what << what;
            if (typing)
                EXPECT_TRUE(typing->hasFocus()) << c.what << what;
            if (c.front == Front::LogWindow)
                EXPECT_TRUE(logBox->hasFocus()) << c.what << what;
        }
    EXPECT_EQ(spot, 5);
}

// Spots arriving into an empty list while the operator is in the spot
// manager, its keyboard elsewhere in the window: the grid taking the focus
// back chooses no spot, so AutoTune tunes nothing and nothing is spoken.
TEST_F(GridFocusTest, TheFocusReturningToANewListChoosesNoSpot)
{
    g.SpotManager.setAutoTune(true);
    g.Sound.setSpeechAvailable(true);
    g.Voice.VoiceSpotManager = true;
    Form6 &f = openInFrame(servicesWithIntake());
    activate(frame.get());
    area->setActiveSubWindow(managerSub);
    ASSERT_EQ(f.model()->rowCount(), 0);
    f.grid()->clearFocus();
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    addSpot(QStringLiteral("DL1XX"), 702500, QStringLiteral("cq"));
    f.RefreshSpotGrid();
    ASSERT_EQ(f.model()->rowCount(), 2);
    calls.clear();
    spoken.clear();
    f.ReturnFocusToGrid();
    ASSERT_TRUE(f.grid()->hasFocus());
    EXPECT_FALSE(f.grid()->currentIndex().isValid());
    EXPECT_TRUE(calls.filter(QStringLiteral("SetFrequencyDirect")).isEmpty())
        << calls.join(", ").toStdString();
    EXPECT_TRUE(spoken.isEmpty()) << spoken.join(", ").toStdString();
    // The operator's own key still chooses, tunes and speaks.
    QTest::keyClick(f.grid(), Qt::Key_Down);
    EXPECT_TRUE(f.grid()->currentIndex().isValid());
    EXPECT_FALSE(calls.filter(QStringLiteral("SetFrequencyDirect")).isEmpty())
        << calls.join(", ").toStdString();
    EXPECT_FALSE(spoken.isEmpty());
}

// The rotor commands turn the rotor through the station's rotor rules: only
// with a rotor set up or a remote station, the map told to follow, the
// bearing spoken; the DX heading is the short path's in both cases.
TEST_F(Form6Test, RotorCommandsTurnTheRotorOfTheSelectedSpot)
{
    struct Case
    {
        qint16 bearing, offset;
        bool rotorEnabled, remote;
        int command;
        QStringList calls;
        int dxHeading;
    };
    const auto turn = [](int az) {
        return QStringList{QStringLiteral("SetTrackRotor(1)"),
                           QStringLiteral("TurnRotor(3,%1)").arg(az),
                           QStringLiteral("bearing set to %1 degrees").arg(az)};
    };
    const Case cases[] = {
        {10, 20, true, false, 1032, turn(350), 350},
        {10, 20, true, false, 1033, turn(170), 350},
        {200, 0, true, false, 1032, turn(200), 200},
        {200, 0, true, false, 1033, turn(20), 200},
        {360, 0, true, false, 1032, turn(360), 360},
        {360, 0, true, false, 1033, turn(180), 360},
        {90, 0, false, true, 1032, turn(90), 90},
        {90, 0, false, false, 1033, {}, 90},
        // Past the 16-bit range there is no heading: nothing turns, the DX
        // heading stays.
        {360, -32768, true, false, 1032, {}, 0},
        {360, -32768, true, false, 1033, {}, 0},
        {300, -32700, true, false, 1032, {}, 0},
    };
    g.Antennas.setCurrentRotorCode(3);
    g.Map.setTrackRotor(true);
    g.Voice.VoiceSetBearing = true;
    TestServices s = services();
    s.on.radio.setTrackRotor = [this](bool track) {
        calls << QStringLiteral("SetTrackRotor(%1)").arg(track);
    };
    s.on.speak = [this](const QString &text) { calls << text; };
    Form6 &f = open(s);
    for (const Case &c : cases) {
        f.tuner().setSpotBearing(c.bearing);
        g.Antennas.useRxAntenna(g.Antennas.rotorNumber(), c.offset, QString());
        g.Antennas.enableRotor(c.rotorEnabled);
        g.Link.setRemote(c.remote);
        g.focus().setExactBearing(0);
        calls.clear();
        f.execute(c.command);
        EXPECT_EQ(calls, c.calls) << c.bearing << " " << c.offset << " " << c.command;
        EXPECT_EQ(g.focus().bearing(), c.dxHeading)
            << c.bearing << " " << c.offset << " " << c.command;
    }
}

// After Notify Rules the list is built again, also when no rule pass runs,
// the spot chosen before stays chosen, and the pump's next rule run waits
// its full interval.
TEST_F(Form6Test, AfterNotifyRulesTheListIsRebuiltAndKeepsItsSpot)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    struct Case
    {
        bool notify; // with the rules switched off no pass runs
        const char *what;
    };
    for (const Case c : {Case{false, "no pass"}, Case{true, "a pass"}}) {
        g.NotifyRules.setSpotNotify(c.notify);
        g.NotifyRules.chooseProfile(QStringLiteral("Test"));
        spots::RuleEngine rules(g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>());
        TestServices s = servicesWithIntake();
        s.on.rules = &rules;
        int shown = 0;
        const QString added = c.notify ? QStringLiteral("VK0EK") : QStringLiteral("3Y0J");
        s.on.openNotifyRules = [&, added] {
            ++shown;
            db.addRule({{"Used0", 1}, {"Condition0", "JA*"}, {"Action0", 1}, {"ColorNumber", 255}});
            // A spot stored while the window was open shows once it closes.
            addSpot(added, 1402300, QStringLiteral("cq"));
        };
        Form6 &f = open(s);
        const int rows = f.model()->rowCount();
        f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("ZS6XY")));
        const QDateTime before = intake().lastRuleRun();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTimeUtc() > before; }));
        QSignalSpy done(&rules, &spots::RuleEngine::passFinished);
        QSignalSpy pinsTold(g.SpotList.get(), &SpotListState::mapSpotsChanged);
        f.execute(1063);
        EXPECT_EQ(shown, 1) << c.what;
        if (c.notify)
            ASSERT_TRUE(done.wait(10000)) << c.what;
        EXPECT_EQ(done.size(), c.notify ? 1 : 0) << c.what;
        EXPECT_GT(intake().lastRuleRun(), before) << c.what;
        EXPECT_EQ(f.model()->rowCount(), rows + 1) << c.what;
        EXPECT_GE(f.model()->findRow(QStringLiteral("dx"), added), 0) << c.what;
        EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("ZS6XY")) << c.what;
        QCoreApplication::processEvents();
        EXPECT_GE(pinsTold.size(), 1) << c.what;
        delete w.data();
    }
}
