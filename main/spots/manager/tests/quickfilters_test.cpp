#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/core/widgets/busypointer.h"
#include "main/core/widgets/itemchoice.h"
#include "main/core/widgets/pasteguard.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/spots/manager/awardspanel.h"
#include "main/spots/manager/bandfilter.h"
#include "main/spots/manager/bandspanel.h"
#include "main/spots/manager/bearingpanel.h"
#include "main/spots/manager/continentpanel.h"
#include "main/spots/manager/dxpanelspots.h"
#include "main/spots/manager/panelpictures.h"
#include "main/spots/manager/sidepanel.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/tests/picturebeforewords.h"
#include "main/spots/manager/tests/testspotservices.h"
#include "main/spots/manager/watchpanel.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/tests/rulefixture.h"
#include "main/spots/tests/testrulehooks.h"
#include "testsupport/celldrag.h"
#include "testsupport/combolist.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <QtMath>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

using namespace velorin;
using namespace velorin::spots::manager;
using velorin::spots::manager::testing::PictureBeforeWords;
using velorin::testing::SetAnnouncements;
using velorin::testing::SetMail;
using velorin::testing::SetPopups;

namespace {

// The spot manager over five spots of different bands, modes, continents
// and bearings, with the rule engine building its list.
class QuickFilterPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g.SpotListDb = db.spotList();
        g.Log.setPath(db.logbook());
        g.BandPlanDb = db.bandPlan();
        g.DataPath = home.path();
        g.Log.setLogName(QStringLiteral("Main"));
        // The stored folder as the settings give it by default: Inbox.
        g.SpotFolders.select(3);
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        filter.update([](SpotQuickFilter &q) { q.currentBand = false; });
        struct Spot
        {
            const char *dx;
            int band;
            const char *mode;
            const char *continent;
            const char *spotter;
            int bearing;
            int dxcc;
            qint32 frequency;
        };
        const Spot spots[] = {{"K1AB", 20, "CW", "NA", "EU", 10, 291, 1402500},
                              {"JA1ABC", 20, "USB", "AS", "NA", 330, 339, 1420000},
                              {"DL1XX", 40, "RTTY", "EU", "NA", 45, 230, 708000},
                              {"VK0EK", 15, "CW", "AN", "EU", 180, 111, 2102500},
                              {"ZS6XY", 40, "LSB", "AF", "EU", 120, 462, 715000}};
        for (const Spot &s : spots)
            fakes::RuleFixture::insert(
                db.spotList(), QStringLiteral("spots"),
                {{QStringLiteral("dx"), QLatin1String(s.dx)},
                 {QStringLiteral("frequency"), s.frequency},
                 {QStringLiteral("freqstr"), QString::number(s.frequency / 100.0, 'f', 2)},
                 {QStringLiteral("band"), s.band},
                 {QStringLiteral("mode"), QLatin1String(s.mode)},
                 {QStringLiteral("continent"), QLatin1String(s.continent)},
                 {QStringLiteral("spottercont"), QLatin1String(s.spotter)},
                 {QStringLiteral("dxbearing"), s.bearing},
                 {QStringLiteral("dxccnumber"), s.dxcc},
                 {QStringLiteral("from"), QStringLiteral("W3LPL")},
                 {QStringLiteral("note"), QStringLiteral("cq")},
                 {QStringLiteral("webtime"), QStringLiteral("1200")},
                 {QStringLiteral("webdate"), QStringLiteral("17-Dec-2026")},
                 {QStringLiteral("index"), QLatin1String(s.dx)},
                 {QStringLiteral("foldername"), QStringLiteral("Inbox")}});
    }
    void TearDown() override
    {
        if (w)
            delete w.data();
    }

    Form6 &open()
    {
        TestServices s;
        s.on.rules = &rules;
        s.on.message = [this](const QString &text) { messages << text; };
        s.on.radio.turnRotor = [this](qint16 rotor, qint16 az) {
            calls << QStringLiteral("TurnRotor(%1,%2)").arg(rotor).arg(az);
        };
        w = new Form6(g, filter, queues, presence, std::make_unique<TestServices>(s));
        w->show();
        return *w;
    }

    // The calls the list shows after the next turn and pump tick, sorted.
    QStringList shown()
    {
        QCoreApplication::processEvents();
        w->pumpTick();
        QStringList out;
        for (int r = 0; r < w->model()->rowCount(); ++r)
            out << w->model()->text(r, QStringLiteral("dx"));
        out.sort();
        return out;
    }

    // The spot manager opened with the Awards panel on WPX, Mixed pressed.
    AwardsPanel &openOnWpxMixed()
    {
        AwardsPanel &awards = *open().awardsPanel();
        g.SpotManager.selectShortcut(5);
        awards.tabs()->setCurrentIndex(1);                          // WPX
        QTest::mouseClick(awards.modeButton(1, 0), Qt::LeftButton); // Mixed
        EXPECT_TRUE(filter.filter().awards[1].mixed);
        return awards;
    }

    fakes::RuleFixture db;
    velorin::testing::TempFolder home;
    Globals g;
    // The program's quick filter, and each change it told.
    QuickFilterState filter;
    QSignalSpy filterChanged{&filter, &QuickFilterState::changed};
    AlertQueues queues; // the program's alert queues
    SpotManagerPresence presence;
    spots::RuleEngine rules{g, filter, queues, std::make_unique<spots::fakes::TestRuleHooks>()};
    QPointer<Form6> w;
    QStringList messages, calls;
};

QStringList Calls(const char *list)
{
    QStringList out = QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    out.sort();
    return out;
}

TEST_F(QuickFilterPanelsTest, QuickFiltersNarrowTheList)
{
    Form6 &f = open();
    ASSERT_TRUE(f.bandsPanel() && f.continentPanel() && f.bearingPanel() && f.watchPanel());
    BandsPanel &bands = *f.bandsPanel();
    ContinentPanel &cont = *f.continentPanel();
    BearingPanel &bearing = *f.bearingPanel();
    WatchPanel &watch = *f.watchPanel();
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    struct Case
    {
        const char *what;
        std::function<void()> set;
        const char *calls;
    };
    const Case cases[] = {
        {"nothing chosen", [] {}, "DL1XX JA1ABC K1AB VK0EK ZS6XY"},
        {"20 m", [&] { bands.bandClicked(5, none); }, "JA1ABC K1AB"},
        {"20 and 40 m",
         [&] {
             bands.bandClicked(5, none);
             bands.bandClicked(3, ctrl);
         },
         "DL1XX JA1ABC K1AB ZS6XY"},
        {"20 m twice: all bands",
         [&] {
             bands.bandClicked(5, none);
             bands.bandClicked(5, none);
         },
         "DL1XX JA1ABC K1AB VK0EK ZS6XY"},
        {"CW", [&] { bands.modeClicked(2, none); }, "K1AB VK0EK"},
        {"SSB and Digital",
         [&] {
             bands.modeClicked(0, none);
             bands.modeClicked(1, ctrl);
         },
         "DL1XX JA1ABC ZS6XY"},
        {"40 m on CW: nothing",
         [&] {
             bands.bandClicked(3, none);
             bands.modeClicked(2, none);
         },
         ""},
        {"DX in Europe", [&] { cont.continentClicked(2, none); }, "DL1XX"},
        {"spotted from Europe",
         [&] {
             cont.tabs()->setCurrentIndex(1);
             cont.continentClicked(9, none);
         },
         "K1AB VK0EK ZS6XY"},
        {"bearing 315", [&] { bearing.sectorClicked(7, none); }, "JA1ABC"},
        {"bearings 0 and 135",
         [&] {
             bearing.sectorClicked(0, none);
             bearing.sectorClicked(3, ctrl);
         },
         "K1AB ZS6XY"},
        {"one watched call, part of it",
         [&] { QTest::keyClicks(watch.callBox(), QStringLiteral("ja1")); }, "JA1ABC"},
        {"a list of watched calls",
         [&] { watch.callBox()->setPlainText(QStringLiteral("K1AB, vk0ek")); }, "K1AB VK0EK"},
        {"watch mode does not filter",
         [&] {
             watch.callBox()->setPlainText(QStringLiteral("K1AB"));
             watch.watchOption()->click();
         },
         "DL1XX JA1ABC K1AB VK0EK ZS6XY"},
        {"the radio's band",
         [&] {
             WritableRig(g).sBand = QStringLiteral("40M");
             bands.groupClicked(QStringLiteral("Follow Rig"));
         },
         "DL1XX ZS6XY"},
        {"WARC: none spotted", [&] { bands.groupClicked(QStringLiteral("WARC")); }, ""},
        {"quick filter off",
         [&] {
             bands.bandClicked(5, none);
             f.ToggleQuickFilter();
         },
         "DL1XX JA1ABC K1AB VK0EK ZS6XY"},
    };
    for (const Case &c : cases) {
        f.ResetAllFilters();
        WritableRig(g).sBand = QStringLiteral("20M");
        filter.update([](SpotQuickFilter &q) { q.currentBand = false; });
        if (!filter.filter().engaged)
            f.ToggleQuickFilter();
        c.set();
        EXPECT_EQ(shown(), Calls(c.calls)) << c.what;
    }
    // Turning the filter on from a panel told the operator once.
    EXPECT_EQ(messages.count(QStringLiteral(
                  "Velorin has turned on the Quick Filter (see DX Spot Manager menu bar).")),
              0);
}

// The mode buttons take a spot's mode in small letters as the same mode.
TEST_F(QuickFilterPanelsTest, ModeButtonsTakeModesInSmallLetters)
{
    fakes::RuleFixture::exec(db.spotList(), QStringLiteral("UPDATE spots SET mode = lower(mode)"));
    Form6 &f = open();
    BandsPanel &bands = *f.bandsPanel();
    struct Case
    {
        std::initializer_list<int> modes; // SSB, Digital, CW
        const char *calls;
    };
    for (const Case &c : {Case{{2}, "K1AB VK0EK"}, Case{{0, 1}, "DL1XX JA1ABC ZS6XY"}}) {
        f.ResetAllFilters();
        if (!filter.filter().engaged)
            f.ToggleQuickFilter();
        Qt::KeyboardModifiers held = Qt::NoModifier;
        for (int mode : c.modes) {
            bands.modeClicked(mode, held);
            held = Qt::ControlModifier;
        }
        EXPECT_EQ(shown(), Calls(c.calls)) << c.calls;
    }
}

// What the list does on the turn after the switch or a reset: one requery
// when the filter is on or was flipped, none for a reset with it off.
TEST_F(QuickFilterPanelsTest, TheListRequeriesOnceOnTheTurnAfterAChange)
{
    Form6 &f = open();
    QSignalSpy built(&rules.spotList(), &spots::SpotListBuilder::built);
    struct Case
    {
        const char *what;
        bool onBefore;
        std::function<void()> act;
        int changes, builds;
        bool onAfter;
    };
    const Case cases[] = {
        {"reset with the filter off", false, [&] { f.ResetAllFilters(); }, 1, 0, false},
        {"reset with the filter on", true, [&] { f.ResetAllFilters(); }, 1, 1, true},
        {"the switch turned on", false, [&] { f.ToggleQuickFilter(); }, 1, 1, true},
        {"two flips from off", false,
         [&] {
             f.ToggleQuickFilter();
             f.ToggleQuickFilter();
         },
         2, 1, false},
        {"engaging a filter that is on", true, [&] { f.EngageQuickFilter(); }, 0, 0, true},
    };
    for (const Case &c : cases) {
        filter.update([&c](SpotQuickFilter &q) { q.engaged = c.onBefore; });
        QCoreApplication::processEvents();
        built.clear();
        filterChanged.clear();
        c.act();
        EXPECT_TRUE(built.isEmpty()) << c.what << ": not before the next turn";
        QCoreApplication::processEvents();
        EXPECT_EQ(built.count(), c.builds) << c.what;
        EXPECT_EQ(filter.filter().engaged, c.onAfter) << c.what;
        EXPECT_EQ(filterChanged.count(), c.changes) << c.what;
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// Following the radio, the list changes with every band whose rounded
// number changes: 70 cm counts as band 1, 33 cm as no band. 1.25 m is band 1
// too, told apart from 70 cm.
TEST_F(QuickFilterPanelsTest, TheListFollowsTheRadioAcrossTheUhfBands)
{
    const std::pair<const char *, int> uhf[] = {{"W1UHF", 43210000}, {"W1VHF", 22210000}};
    for (const auto &[call, frequency] : uhf)
        fakes::RuleFixture::insert(db.spotList(), QStringLiteral("spots"),
                                   {{QStringLiteral("dx"), QLatin1String(call)},
                                    {QStringLiteral("frequency"), frequency},
                                    {QStringLiteral("band"), 1},
                                    {QStringLiteral("mode"), QStringLiteral("USB")},
                                    {QStringLiteral("index"), QLatin1String(call)},
                                    {QStringLiteral("foldername"), QStringLiteral("Inbox")}});
    Form6 &f = open();
    filter.update([](SpotQuickFilter &q) { q.currentBand = true; });
    if (!filter.filter().engaged)
        f.ToggleQuickFilter();
    const std::pair<const char *, const char *> steps[] = {
        {"20M", "JA1ABC K1AB"}, {".7M", "W1UHF"},
        {"1.25M", "W1VHF"},     {".33M", "DL1XX JA1ABC K1AB VK0EK W1UHF W1VHF ZS6XY"},
        {".7M", "W1UHF"},
    };
    for (const auto &[band, calls] : steps) {
        WritableRig(g).sBand = QLatin1String(band);
        EXPECT_EQ(shown(), Calls(calls)) << band;
    }
}

// A band button takes the keyboard as a click: Space, Enter and the
// keypad's Enter each choose its band alone.
TEST_F(QuickFilterPanelsTest, PanelButtonsTakeSpaceAndBothEnterKeys)
{
    Form6 &f = open();
    BandsPanel &bands = *f.bandsPanel();
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int band;
    } cases[] = {{Qt::Key_Space, Qt::NoModifier, 5},
                 {Qt::Key_Return, Qt::NoModifier, 3},
                 {Qt::Key_Enter, Qt::KeypadModifier, 7}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        QTest::keyClick(bands.bandButton(c.band), c.key, c.modifiers);
        for (int b = 0; b < 12; ++b)
            EXPECT_EQ(filter.filter().bands[b], b == c.band) << b;
    }
}

// Two mouse buttons pressed together on a panel button make one click, the
// one of the button pressed first, ended by its own release.
TEST_F(QuickFilterPanelsTest, TwoMouseButtonsTogetherClickAPanelButtonOnce)
{
    Form6 &f = open();
    f.show();
    BandsPanel &bands = *f.bandsPanel();
    PanelButton *twenty = bands.bandButton(5);
    const std::pair<Qt::MouseButton, Qt::MouseButton> cases[] = {{Qt::LeftButton, Qt::RightButton},
                                                                 {Qt::RightButton, Qt::LeftButton}};
    for (const auto &[first, second] : cases) {
        SCOPED_TRACE(int(first));
        bands.ClearButtons();
        QSignalSpy clicks(twenty, &PanelButton::activated);
        QTest::mousePress(twenty, first);
        QTest::mousePress(twenty, second);
        QTest::mouseRelease(twenty, second);
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_TRUE(twenty->isDown());
        QTest::mouseRelease(twenty, first);
        EXPECT_EQ(clicks.count(), 1);
        EXPECT_FALSE(twenty->isDown());
        for (int b = 0; b < 12; ++b)
            EXPECT_EQ(filter.filter().bands[b], b == 5) << b;
        EXPECT_TRUE(twenty->isPressedOn() && twenty->isBold());
    }
}

// A key held on a panel button acts once: the window system's repeats of
// the held key flip nothing.
TEST_F(QuickFilterPanelsTest, AHeldKeyOnAPanelButtonActsOnce)
{
    Form6 &f = open();
    PanelButton *sector = f.bearingPanel()->sectorButton(2); // 90
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(int(key));
        f.bearingPanel()->ClearDirButtons();
        QKeyEvent first(QEvent::KeyPress, key, Qt::NoModifier, QString(), false);
        QApplication::sendEvent(sector, &first);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(sector, &up);
            QKeyEvent again(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(sector, &again);
        }
        QKeyEvent last(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false);
        QApplication::sendEvent(sector, &last);
        EXPECT_TRUE(sector->isPressedOn());
        EXPECT_TRUE(filter.filter().bearings[2]);
        EXPECT_EQ(f.bearingPanel()->rotateButton()->text(), QStringLiteral("Rotate 90"));
    }
}

TEST_F(QuickFilterPanelsTest, PanelButtonsAndResets)
{
    Form6 &f = open();
    BandsPanel &bands = *f.bandsPanel();
    // Each mode button carries its own picture.
    QList<QImage> pictures;
    for (const char *mode : {"Button2_0", "Button2_1", "Button2_2"}) {
        auto *b = bands.findChild<PanelButton *>(QLatin1String(mode));
        ASSERT_TRUE(b) << mode;
        EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << mode;
        pictures << b->icon().pixmap(16, 16).toImage();
    }
    EXPECT_TRUE(pictures[0] != pictures[1] && pictures[1] != pictures[2] &&
                pictures[0] != pictures[2]);
    // A band button engages the quick filter, with its notice.
    QTest::mouseClick(bands.bandButton(5), Qt::LeftButton);
    EXPECT_TRUE(filter.filter().engaged);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(bands.bandButton(5)->isPressedOn() && bands.bandButton(5)->isBold());
    EXPECT_TRUE(filter.filter().bands[5]);
    // Ctrl+click adds; a right click is a click; Shift changes no band.
    QTest::mouseClick(bands.bandButton(3), Qt::RightButton, Qt::ControlModifier);
    EXPECT_TRUE(filter.filter().bands[3] && filter.filter().bands[5]);
    filter.update([](SpotQuickFilter &q) { q.currentBand = true; });
    filterChanged.clear();
    QTest::mouseClick(bands.bandButton(7), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_FALSE(filter.filter().currentBand);
    EXPECT_FALSE(filter.filter().bands[7]);
    EXPECT_EQ(filterChanged.count(), 1);
    // HF: ten bands, 60 m among them.
    bands.groupClicked(QStringLiteral("HF"));
    EXPECT_TRUE(filter.filter().band60m && filter.filter().bands[0] && filter.filter().bands[9]);
    EXPECT_FALSE(filter.filter().bands[10] || filter.filter().bands[11]);
    // Sequence over 160, 40 and 20 m: 40, 20, 160, 40 ...; stopping restores.
    bands.groupClicked(QStringLiteral("Clear All"));
    bands.bandClicked(0, Qt::NoModifier);
    bands.bandClicked(3, Qt::ControlModifier);
    bands.bandClicked(5, Qt::ControlModifier);
    bands.groupClicked(QStringLiteral("Sequence"));
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        bands.sequenceTick();
        for (int b = 0; b < 12; ++b)
            if (bands.bandButton(b)->isBold())
                order << bands.bandButton(b)->text();
    }
    EXPECT_EQ(order, QStringList({"40", "20", "160", "40"}));
    bands.groupClicked(QStringLiteral("Sequence"));
    EXPECT_TRUE(filter.filter().bands[0] && filter.filter().bands[3] && filter.filter().bands[5]);

    // "Reset all filters" from a panel's menu clears every panel; 75 m, 1.25 m
    // and the radio's band stay.
    f.continentPanel()->continentClicked(2, Qt::NoModifier);
    f.bearingPanel()->sectorClicked(2, Qt::NoModifier);
    EXPECT_EQ(f.bearingPanel()->rotateButton()->text(), QStringLiteral("Rotate 90"));
    filter.update([](SpotQuickFilter &q) { q.bands[2] = q.bands[12] = true; });
    filterChanged.clear();
    auto *menu = f.bearingPanel()->findChild<QMenu *>(QStringLiteral("TreeContext"));
    ASSERT_TRUE(menu);
    menu->findChild<QAction *>(QStringLiteral("puResetAllFilters"))->trigger();
    EXPECT_FALSE(filter.filter().bands[0] || filter.filter().dxContinents[2] ||
                 filter.filter().bearings[2]);
    EXPECT_TRUE(filter.filter().bands[2] && filter.filter().bands[12]);
    EXPECT_FALSE(f.bearingPanel()->rotateButton()->isEnabled());
    EXPECT_EQ(f.bearingPanel()->rotateButton()->text(), QStringLiteral("Click Bearing"));
    EXPECT_EQ(filterChanged.count(), 1);
    // A panel's own reset clears only its buttons but always rebuilds.
    f.bearingPanel()->sectorClicked(1, Qt::NoModifier);
    f.continentPanel()->continentClicked(0, Qt::NoModifier);
    QCoreApplication::processEvents();
    filterChanged.clear();
    QSignalSpy built(&rules.spotList(), &spots::SpotListBuilder::built);
    f.bearingPanel()
        ->findChild<QMenu *>(QStringLiteral("TreeContext"))
        ->findChild<QAction *>(QStringLiteral("puResetThisFilter"))
        ->trigger();
    EXPECT_FALSE(filter.filter().bearings[1]);
    EXPECT_TRUE(filter.filter().dxContinents[0]);
    EXPECT_EQ(filterChanged.count(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(built.count(), 1);
}

// The panel menus' resets leave the busy pointer of other work alone:
// only the work that set it gives it back.
TEST_F(QuickFilterPanelsTest, PanelMenuResetsLeaveAPointerOtherWorkHolds)
{
    Form6 &f = open();
    // The pointer the reset runs under, seen when it tells its change.
    std::optional<Qt::CursorShape> during;
    QObject::connect(&filter, &QuickFilterState::changed, &filter, [&during] {
        const QCursor *shown = QApplication::overrideCursor();
        during = shown ? shown->shape() : Qt::ArrowCursor;
    });
    QWidget *const panels[] = {f.bearingPanel(),   f.foldersPanel(), f.bandsPanel(),
                               f.continentPanel(), f.awardsPanel(),  f.watchPanel()};
    for (QWidget *panel : panels) {
        SCOPED_TRACE(panel->metaObject()->className());
        auto *menu = panel->findChild<QMenu *>(QStringLiteral("TreeContext"));
        ASSERT_TRUE(menu);
        for (const char *tool : {"puResetAllFilters", "puResetThisFilter"}) {
            QAction *reset = menu->findChild<QAction *>(QLatin1String(tool));
            if (!reset)
                continue;
            SCOPED_TRACE(tool);
            during.reset();
            {
                const BusyPointer otherWork;
                reset->trigger();
                ASSERT_TRUE(QApplication::overrideCursor());
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
            EXPECT_EQ(during, std::optional<Qt::CursorShape>(Qt::ArrowCursor));
            EXPECT_FALSE(QApplication::overrideCursor());
        }
    }
}

TEST(RotateHeading, OffsetsBroughtIntoRangeOnce)
{
    struct Case
    {
        int bearing, offset, heading;
    };
    for (const Case c : {Case{0, 30, 330}, Case{315, -50, 5}, Case{315, -45, 360}, Case{90, 0, 90},
                         Case{45, 90, 315}})
        EXPECT_EQ(RotateHeading(c.bearing, c.offset), c.heading) << c.bearing << " " << c.offset;
}

// The rotor of the antenna in use goes by the code the radio server opened
// it with (9, a GS-232B), not by its number in the antenna table.
TEST_F(QuickFilterPanelsTest, RotateHereTurnsTheRotorOfTheAntenna)
{
    Form6 &f = open();
    g.Antennas.useRxAntenna(2, -50, QString());
    g.Antennas.rotorOpened(1, 9);
    f.bearingPanel()->sectorClicked(7, Qt::NoModifier);
    f.bearingPanel()->sectorClicked(1, Qt::ControlModifier);
    EXPECT_EQ(f.bearingPanel()->rotateButton()->text(), QStringLiteral("Rotate 45"));
    g.Antennas.enableRotor(false);
    f.bearingPanel()->rotateButton()->click();
    EXPECT_TRUE(calls.isEmpty()); // no rotor on this antenna
    g.Antennas.enableRotor(true);
    f.bearingPanel()->sectorClicked(1, Qt::ControlModifier);
    f.bearingPanel()->rotateButton()->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("TurnRotor(9,5)")});
    EXPECT_EQ(g.Antennas.rotorTarget(), 5);
}

namespace {

// The bar shown with one panel in front, in a window large enough for it.
void ShowPanel(Form6 &f, int id)
{
    auto *bar = f.findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    ASSERT_TRUE(bar);
    if (bar->isHidden())
        f.execute(1035);
    bar->paneButton(id)->click();
    f.resize(900, 700);
    QCoreApplication::processEvents();
}

} // namespace

// A side panel's push button reached from the keyboard takes Enter as it
// takes Space: Rotate Here turns the rotor to the pressed sector, Go looks up
// the typed call.
TEST_F(QuickFilterPanelsTest, EnterOnAFocusedPanelButtonPressesIt)
{
    Form6 &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QSignalSpy turns(f.bearingPanel(), &BearingPanel::turnRotorAsked);
    QLineEdit *e1 = nullptr;
    struct Case
    {
        int place;
        const char *panel;
        const char *button;
        std::function<void(QWidget &)> before;
        std::function<bool()> pressed;
    };
    const Case cases[] = {
        {405, "dxPanelDir", "PushButton2",
         [&f](QWidget &) { f.bearingPanel()->sectorClicked(2, Qt::NoModifier); },
         [&turns] { return turns.count() == 1; }},
        {406, "dxPanelInfo", "PushButton1",
         [&e1](QWidget &panel) {
             panel.findChild<QTabWidget *>(QStringLiteral("TabControl1"))->setCurrentIndex(4);
             e1 = panel.findChild<QLineEdit *>(QStringLiteral("e1"));
             e1->setText(QStringLiteral("k1ab"));
         },
         [&e1] { return e1 && e1->text() == QStringLiteral("K1AB"); }},
    };
    for (const Case &c : cases) {
        ShowPanel(f, c.place);
        auto *panel = f.findChild<QWidget *>(QLatin1String(c.panel));
        ASSERT_TRUE(panel && panel->isVisible()) << c.panel;
        c.before(*panel);
        auto *button = panel->findChild<QPushButton *>(QLatin1String(c.button));
        ASSERT_TRUE(button && button->isEnabled()) << c.button;
        button->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([button] { return button->hasFocus(); }, 5000)) << c.button;
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(c.pressed, 5000)) << c.button;
    }
}

// Sequence on the DX tab over NA, EU and OC shows EU, OC, NA, EU in turn,
// marked by the caption colour alone; hidden, the panel steps no more, and
// switching Sequence off brings the three back.
TEST_F(QuickFilterPanelsTest, ContinentSequenceShowsTheChosenContinentsInTurn)
{
    Form6 &f = open();
    ShowPanel(f, 403); // Continent
    ContinentPanel &cont = *f.continentPanel();
    ASSERT_TRUE(cont.isVisible());
    QTest::mouseClick(cont.continentButton(0), Qt::LeftButton);
    QTest::mouseClick(cont.continentButton(2), Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseClick(cont.continentButton(5), Qt::LeftButton, Qt::ControlModifier);
    auto *sequence = cont.findChild<PanelButton *>(QStringLiteral("PushButton1"));
    ASSERT_TRUE(sequence);
    QTest::mouseClick(sequence, Qt::LeftButton);
    EXPECT_TRUE(sequence->isPressedOn());
    const auto shown = [&] {
        QStringList out;
        for (int k = 0; k < 7; ++k) {
            if (filter.filter().dxContinents[size_t(k)])
                out << cont.continentButton(k)->text() + QStringLiteral("=flag");
            if (cont.captionBlack(k))
                out << cont.continentButton(k)->text() + QStringLiteral("=black");
        }
        return out.join(u' ');
    };
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        cont.sequenceTick();
        order << shown();
        for (const int k : {0, 2, 5})
            EXPECT_TRUE(cont.continentButton(k)->isPressedOn() && cont.continentButton(k)->isBold())
                << k;
    }
    EXPECT_EQ(order, QStringList({"EU=flag EU=black", "OC=flag OC=black", "NA=flag NA=black",
                                  "EU=flag EU=black"}));
    ShowPanel(f, 402); // Bands
    ASSERT_FALSE(cont.isVisible());
    cont.sequenceTick();
    EXPECT_EQ(shown(), QStringLiteral("EU=flag EU=black"));
    ShowPanel(f, 403);
    QTest::mouseClick(sequence, Qt::LeftButton);
    EXPECT_FALSE(sequence->isPressedOn());
    EXPECT_EQ(shown(), QStringLiteral("NA=flag NA=black EU=flag EU=black OC=flag OC=black"));
}

// The sector buttons sit on the circle of the compass rose, 0 on top and
// clockwise; the circle shows between them, behind them.
TEST_F(QuickFilterPanelsTest, TheBearingButtonsSitOnTheirCircle)
{
    Form6 &f = open();
    ShowPanel(f, 405); // DX Bearing
    BearingPanel &panel = *f.bearingPanel();
    ASSERT_TRUE(panel.isVisible());
    const auto centreOf = [&panel](int i) {
        const QWidget *b = panel.sectorButton(i);
        return QPointF(b->mapTo(&panel, QPoint(0, 0))) + QRectF(b->rect()).center();
    };
    const QPointF c = (centreOf(0) + centreOf(4)) / 2;
    const double r = (centreOf(4).y() - centreOf(0).y()) / 2;
    ASSERT_GT(r, 20);
    const auto onCircle = [c, r](double degrees, double share) {
        const double a = qDegreesToRadians(degrees);
        return (c + share * r * QPointF(std::sin(a), -std::cos(a))).toPoint();
    };
    for (int i = 0; i < 8; ++i) {
        const QPoint expected = onCircle(45.0 * i, 1);
        EXPECT_LE((centreOf(i).toPoint() - expected).manhattanLength(), 2) << i;
    }
    const QImage shot = panel.grab().toImage();
    const auto *shape = panel.findChild<QWidget *>(QStringLiteral("Shape1"));
    ASSERT_TRUE(shape);
    const QColor ring = shape->palette().color(QPalette::Dark);
    const QColor background = panel.palette().color(QPalette::Window);
    ASSERT_NE(ring, background);
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <
               30;
    };
    for (int i = 0; i < 8; ++i) {
        const double between = 45.0 * i + 22.5;
        EXPECT_TRUE(near(shot.pixelColor(onCircle(between, 1)), ring)) << between;
        EXPECT_TRUE(near(shot.pixelColor(onCircle(between, 0.5)), background)) << between;
        EXPECT_TRUE(near(shot.pixelColor(onCircle(between, 1.15)), background)) << between;
    }
    EXPECT_TRUE(near(shot.pixelColor(c.toPoint()), background));
}

// The Bands panel's tips stand in its own tip window: a long one wraps at
// 200 pixels within its 5 pixel margins, a short one is as wide as its text;
// the texts are the buttons' own.
TEST_F(QuickFilterPanelsTest, BandTipsWrapAtTheirWidth)
{
    g.DisplayToolTips = true;
    Form6 &f = open();
    ShowPanel(f, 402); // Bands
    BandsPanel &bands = *f.bandsPanel();
    QWindow *shown = f.windowHandle();
    ASSERT_TRUE(shown);
    struct Case
    {
        PanelButton *button;
        bool wraps;
    };
    for (const Case &t :
         {Case{bands.bandButton(0), true}, Case{bands.button(QStringLiteral("HF")), false}}) {
        const QString name = t.button->text();
        // The pointer comes to rest over the button, as the window system
        // tells it.
        const QPoint at = t.button->mapTo(&f, t.button->rect().center());
        ASSERT_EQ(f.childAt(at), t.button) << name.toStdString();
        QTest::mouseMove(shown, at - QPoint(2, 2));
        QTest::mouseMove(shown, at);
        auto *tip = bands.findChild<QLabel *>(QStringLiteral("TipWindow"));
        ASSERT_TRUE(tip);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return tip->isVisible() && tip->text() == t.button->toolTip(); }, 3000))
            << name.toStdString();
        EXPECT_FALSE(QToolTip::isVisible());
        EXPECT_TRUE(tip->text().startsWith(QStringLiteral("BAND FILTER\r\n\r\n")));
        EXPECT_EQ(tip->contentsMargins(), QMargins(5, 5, 5, 5));
        EXPECT_EQ(tip->palette().color(QPalette::WindowText), QColor(0x33, 0x33, 0x33));
        EXPECT_EQ(tip->palette().color(QPalette::Window), QColor(247, 252, 203));
        const QFontMetrics fm(tip->font());
        const int ownLines = int(tip->text().count(QLatin1Char('\n'))) + 1;
        const int lines = (tip->height() - 10) / fm.lineSpacing();
        EXPECT_LE(tip->width(), 200 + 10) << name.toStdString();
        if (t.wraps) {
            EXPECT_GT(lines, ownLines) << name.toStdString();
            EXPECT_GE(tip->width(), 180);
        } else {
            EXPECT_EQ(lines, ownLines) << name.toStdString();
            EXPECT_LT(tip->width(), 200);
        }
        // Leaving the button takes its tip away.
        QTest::mouseMove(shown, QPoint(2, 2));
        EXPECT_FALSE(tip->isVisible()) << name.toStdString();
    }
}

// The side bar comes back at the width it was left at, whatever the window's
// size, over restarts.
TEST_F(QuickFilterPanelsTest, SideBarKeepsItsWidthOverRestarts)
{
    g.SpotManager.keepSplitPosition(200 * 15);
    for (const QSize size : {QSize(900, 600), QSize(400, 500), QSize(1200, 700)}) {
        Form6 &f = open();
        f.resize(size);
        QApplication::sendPostedEvents();
        auto *bar = f.findChild<QSplitter *>(QStringLiteral("Picture2"));
        ASSERT_TRUE(bar);
        f.FolderView(); // the side bar shown
        EXPECT_EQ(bar->sizes().value(0), 200) << size.width();
        f.FolderView(); // hidden, and shown again
        f.FolderView();
        EXPECT_EQ(bar->sizes().value(0), 200) << size.width();
        f.close();
        EXPECT_EQ(g.SpotManager.SplitPosition(), 200 * 15) << size.width();
        delete w.data();
    }
    // Closed with the side bar hidden: its width is kept all the same.
    {
        Form6 &f = open();
        f.close();
        EXPECT_EQ(g.SpotManager.SplitPosition(), 200 * 15);
        delete w.data();
    }
    // A start with the side bar shown gives it that width at once.
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("FolderShows"),
                     QStringLiteral("True"));
    Form6 &f = open();
    f.resize(800, 500);
    QApplication::sendPostedEvents();
    EXPECT_EQ(f.findChild<QSplitter *>(QStringLiteral("Picture2"))->sizes().value(0), 200);
}

// A side-bar position never kept (100 twips or less) becomes 2020, and the bar
// starts 2000 twips wide; a kept one gives the bar its width.
TEST_F(QuickFilterPanelsTest, SideBarStartsAtItsStoredOrFirstWidth)
{
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("FolderShows"),
                     QStringLiteral("True"));
    const struct
    {
        int stored, pixels, kept;
    } cases[] = {{100, 2000 / 15, 2020}, {0, 2000 / 15, 2020}, {1500, 100, 1500}};
    for (const auto &c : cases) {
        g.SpotManager.keepSplitPosition(c.stored);
        Form6 &f = open();
        f.resize(800, 500);
        QApplication::sendPostedEvents();
        EXPECT_EQ(f.findChild<QSplitter *>(QStringLiteral("Picture2"))->sizes().value(0), c.pixels)
            << c.stored;
        EXPECT_EQ(g.SpotManager.SplitPosition(), c.kept) << c.stored;
        delete w.data();
    }
}

// Inside a maximised main window the spot manager's own state is normal: the
// side bar's showing and width are kept; a bar dragged shut keeps the stored
// width for its next showing.
TEST_F(QuickFilterPanelsTest, SideBarIsKeptInsideAMaximisedMainWindow)
{
    g.SpotManager.keepSplitPosition(200 * 15);
    QMdiArea frame;
    frame.showMaximized();
    for (const int width : {180, 0}) {
        Form6 &f = open();
        QMdiSubWindow *sub = frame.addSubWindow(&f);
        sub->resize(800, 500);
        sub->showNormal();
        QApplication::sendPostedEvents();
        auto *bar = f.findChild<QSplitter *>(QStringLiteral("Picture2"));
        ASSERT_TRUE(bar);
        f.FolderView();
        ASSERT_EQ(bar->sizes().value(0), 200);
        bar->setSizes({width, bar->width() - width}); // the operator drags the handle
        f.close();
        // A bar dragged shut is a hidden bar.
        EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("FolderShows")),
                  width > 0 ? QStringLiteral("True") : QStringLiteral("False"));
        EXPECT_EQ(g.SpotManager.SplitPosition(), (width > 0 ? width : 200) * 15) << width;
        g.SpotManager.keepSplitPosition(200 * 15);
        delete sub;
    }
}

// The operator drags the side bar's handle and lets go: the width is kept at
// once, so a save while the window stays open holds it; a bar dragged shut
// keeps the width it had.
TEST_F(QuickFilterPanelsTest, SideBarWidthIsKeptAsTheDraggedHandleIsLetGo)
{
    g.SpotManager.keepSplitPosition(200 * 15);
    Form6 &f = open();
    f.resize(800, 500);
    QApplication::sendPostedEvents();
    auto *bar = f.findChild<QSplitter *>(QStringLiteral("Picture2"));
    ASSERT_TRUE(bar);
    f.FolderView();
    QApplication::sendPostedEvents();
    ASSERT_EQ(bar->sizes().value(0), 200);
    const struct
    {
        int by, width, kept;
    } cases[] = {{-50, 150, 150 * 15}, {110, 260, 260 * 15}, {-400, 0, 260 * 15}};
    for (const auto &c : cases) {
        QSplitterHandle *handle = bar->handle(1);
        const QPoint from = handle->rect().center();
        const QPoint to = from + QPoint(c.by, 0);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(handle, &move);
        ASSERT_EQ(bar->sizes().value(0), c.width) << c.by;
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        EXPECT_EQ(g.SpotManager.SplitPosition(), c.kept) << c.by;
    }
}

// Filter mode: the operator types a whole call into the Watch box, each key
// where the keyboard is; the Quick Filter's notice takes no key.
TEST_F(QuickFilterPanelsTest, WatchFilterTakesAWholeTypedCall)
{
    Form6 &f = open();
    WatchPanel &watch = *f.watchPanel();
    ASSERT_FALSE(filter.filter().engaged);
    watch.filterOption()->click();
    QApplication::setActiveWindow(&f);
    watch.callBox()->setFocus();
    for (const QChar c : QStringLiteral("ja1abc")) {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        QTest::keyClicks(focus, QString(c));
        f.pumpTick();
    }
    EXPECT_EQ(watch.callBox()->toPlainText(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(filter.filter().watchCalls, QStringLiteral("JA1ABC"));
    EXPECT_TRUE(filter.filter().engaged);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Velorin has turned on the Quick Filter (see DX "
                                               "Spot Manager menu bar)."));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("JA1ABC")});
}

// Ctrl+V in the Watch call box on a clipboard that holds nothing, or only a
// picture, pastes nothing and keeps the program.
TEST_F(QuickFilterPanelsTest, WatchCallBoxPasteOfAnEmptyOrPictureClipboardPastesNothing)
{
    EnsurePasteGuard();
    Form6 &f = open();
    WatchPanel &watch = *f.watchPanel();
    watch.callBox()->setPlainText(QStringLiteral("VK0EK"));
    for (const bool picture : {false, true}) {
        auto *data = new QMimeData;
        if (picture)
            data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keyClick(watch.callBox(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(watch.callBox()->toPlainText(), QStringLiteral("VK0EK")) << picture;
    }
}

TEST_F(QuickFilterPanelsTest, WatchPanelAlertsAppendToTheQueues)
{
    Form6 &f = open();
    WatchPanel &watch = *f.watchPanel();
    // Lower case typed shows and counts in upper case.
    watch.callBox()->setFocus();
    QTest::keyClicks(watch.callBox(), QStringLiteral("vk0ek"));
    EXPECT_EQ(watch.callBox()->toPlainText(), QStringLiteral("VK0EK"));
    EXPECT_EQ(filter.filter().watchCalls, QStringLiteral("VK0EK"));
    // A dropped grid cell is added after a comma.
    QMimeData mime;
    mime.setText(QStringLiteral("JA1ABC"));
    watch.dropMime(&mime);
    EXPECT_EQ(filter.filter().watchCalls, QStringLiteral("VK0EK,JA1ABC"));
    // A spot row dragged from the grid adds its call only.
    std::unique_ptr<QMimeData> row(
        GridRowMimeData({7, QStringLiteral("3D2AG"), QStringLiteral("14025.0")}));
    watch.dropMime(row.get());
    EXPECT_EQ(filter.filter().watchCalls, QStringLiteral("VK0EK,JA1ABC,3D2AG"));
    EXPECT_FALSE(watch.testButton()->isEnabled());

    watch.watchOption()->click();
    EXPECT_TRUE(filter.filter().watchMode);
    EXPECT_TRUE(watch.testButton()->isEnabled());
    watch.responseBox(1)->click();
    watch.responseBox(2)->click();
    watch.responseBox(4)->click();
    EXPECT_EQ(g.SpotManager.WatchResponse(), 7);
    // A rule alert waits: the watch scan and Test Response add to it, one
    // list of call and frequency pairs.
    SetPopups(queues, QStringLiteral("|RULE|14.025|"));
    SetMail(queues, QStringLiteral("rule mail"));
    SetAnnouncements(queues, QStringLiteral("r"));
    QSignalSpy mailWaiting(&queues, &AlertQueues::mailWaiting);
    f.BuildSpotListQuery(g.SpotGrid.order());
    EXPECT_EQ(queues.popups(), QStringLiteral("|RULE|14.025|VK0EK|21025.00|JA1ABC|14200.00|"));
    EXPECT_TRUE(queues.mail().startsWith(QStringLiteral("rule mailVelorin Watch found:")));
    EXPECT_TRUE(queues.mail().contains(
        QStringLiteral("VK0EK on 21025.00 at 1200 UTC 17-Dec-2026 From: W3LPL Note: cq")));
    EXPECT_EQ(queues.announcements(), QStringLiteral("r|"));
    QCoreApplication::processEvents();
    EXPECT_EQ(mailWaiting.count(), 1);

    SetPopups(queues, QStringLiteral("|RULE|14.025|"));
    SetMail(queues, QString());
    queues.clearAnnouncements();
    watch.testButton()->click();
    EXPECT_EQ(queues.popups(), QStringLiteral("|RULE|14.025|Watch:|Test|"));
    EXPECT_EQ(queues.mail(), QStringLiteral("DX Watch Test for VK0EK,JA1ABC,3D2AG."));
    EXPECT_EQ(queues.announcements(), QStringLiteral("|"));

    // Nothing ticked: the one message of the panel.
    for (int bit : {1, 2, 4})
        watch.responseBox(bit)->click();
    EXPECT_EQ(g.SpotManager.WatchResponse(), 0);
    watch.testButton()->click();
    EXPECT_EQ(messages.last(), QStringLiteral("Watch Response not specified."));

    // A pop-up click elsewhere returns the panel to Filter within a tick.
    filter.update([](SpotQuickFilter &q) { q.watchMode = false; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return watch.filterOption()->isChecked(); }, 2000));
    EXPECT_FALSE(watch.testButton()->isEnabled());
    watch.ClearWatch();
    EXPECT_TRUE(filter.filter().watchCalls.isEmpty());
    EXPECT_TRUE(watch.callBox()->toPlainText().isEmpty());
}

// A cell of the spot grid dragged onto the call box adds that cell's text:
// the spotter's call from the From column, the call from the DX Call one.
TEST_F(QuickFilterPanelsTest, ACellDraggedOntoTheWatchBoxAddsThatCell)
{
    Form6 &f = open();
    shown();
    WatchPanel &watch = *f.watchPanel();
    ASSERT_GT(f.model()->rowCount(), 0);
    const QString call = f.model()->text(0, QStringLiteral("dx")).trimmed();
    const struct
    {
        int column;
        QString added;
    } cases[] = {{5, QStringLiteral("W3LPL")}, {0, call}};
    for (const auto &c : cases) {
        watch.callBox()->setPlainText(QStringLiteral("VK0EK"));
        const bool dragged = velorin::testing::DragFromCell(
            *f.grid(), f.model()->index(0, c.column), [&watch](QDrag &drag) {
                QWidget *box = watch.callBox()->viewport();
                QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, drag.mimeData(), Qt::LeftButton,
                                      Qt::NoModifier);
                QCoreApplication::sendEvent(box, &enter);
                QDropEvent drop(QPointF(5, 5), Qt::CopyAction, drag.mimeData(), Qt::LeftButton,
                                Qt::NoModifier);
                QCoreApplication::sendEvent(box, &drop);
            });
        ASSERT_TRUE(dragged) << c.column;
        EXPECT_EQ(watch.callBox()->toPlainText(), QStringLiteral("VK0EK,") + c.added) << c.column;
        EXPECT_EQ(filter.filter().watchCalls, QStringLiteral("VK0EK,") + c.added) << c.column;
    }
}

TEST_F(QuickFilterPanelsTest, AwardButtonsFilterNeededStations)
{
    // Confirmed: the US on CW.
    fakes::RuleFixture::exec(db.logbook(),
                             QStringLiteral("INSERT INTO MainLog (call, dxcc, qsl_received, "
                                            "log_name, mode, band) VALUES ('W1AW', 291, 'Y', "
                                            "'Main', 'CW', '20M')"));
    Form6 &f = open();
    AwardsPanel &awards = *f.awardsPanel();
    EXPECT_FALSE(awards.bandButton(0, 5)->isEnabled());
    awards.tabs()->setCurrentIndex(0);
    awards.modePressed(3); // CW
    EXPECT_TRUE(filter.filter().awards[0].cw);
    EXPECT_TRUE(awards.bandButton(0, 5)->isEnabled());
    awards.modePressed(0); // Mixed: only Mixed stays
    EXPECT_TRUE(filter.filter().awards[0].mixed);
    EXPECT_FALSE(filter.filter().awards[0].cw);
    // Another side panel shown: the award clause leaves the list.
    g.SpotManager.selectShortcut(2);
    EXPECT_EQ(shown(), Calls("DL1XX JA1ABC K1AB VK0EK ZS6XY"));
    g.SpotManager.selectShortcut(5);
    f.MarkQuickFilterChanged();
    EXPECT_EQ(shown(), Calls("DL1XX JA1ABC VK0EK ZS6XY"));
    EXPECT_FALSE(awards.countLabel(0)->text().isEmpty());
    // Bands: plain click one, Ctrl adds, Shift changes nothing.
    awards.SelectNeedBand(5, 0);
    awards.SelectNeedBand(3, 2);
    awards.SelectNeedBand(7, 1);
    EXPECT_TRUE(filter.filter().awards[0].onBand[5] && filter.filter().awards[0].onBand[3]);
    EXPECT_FALSE(filter.filter().awards[0].onBand[7]);
    // The pressed mode again: no clause, band choice kept but disabled.
    awards.modePressed(0);
    EXPECT_FALSE(filter.filter().awards[0].mixed);
    EXPECT_TRUE(awards.bandButton(0, 5)->isPressedOn());
    EXPECT_FALSE(awards.bandButton(0, 5)->isEnabled());
    // Indicators show the other panels' filters.
    f.continentPanel()->continentClicked(1, Qt::NoModifier);
    awards.SyncPreFilterButtons();
    EXPECT_TRUE(awards.indicator(3, 2)->isChecked());
    EXPECT_FALSE(awards.indicator(3, 3)->isChecked());
    awards.indicator(3, 2)->click(); // a click changes nothing
    EXPECT_TRUE(awards.indicator(3, 2)->isChecked());
    // WAS and County wait for the state look-up.
    g.LookupSwitches.setCountyLookup(false);
    awards.ShowStateCountyControls();
    awards.tabs()->setCurrentIndex(4);
    EXPECT_FALSE(awards.modeButton(4, 0)->isVisibleTo(&awards));
    awards.lookupBox(0)->click();
    EXPECT_TRUE(g.LookupSwitches.SpotWASCountyLookup());
    EXPECT_TRUE(awards.modeButton(4, 0)->isVisibleTo(&awards));
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("To disable State/County")));
    awards.ClearDXCCButtons();
    EXPECT_FALSE(awards.bandButton(0, 5)->isPressedOn());
}

// An import stored a confirmed contact without its WPX prefix: an empty
// value confirms nothing, and the spots without a prefix stay needed.
TEST_F(QuickFilterPanelsTest, AnEmptyAwardValueConfirmsNoSpot)
{
    fakes::RuleFixture::exec(
        db.logbook(), QStringLiteral("INSERT INTO MainLog (call, dxcc, wpx_prefix, qsl_received, "
                                     "log_name, mode, band) VALUES "
                                     "('W1AW', 291, '', 'Y', 'Main', 'CW', '20M'), "
                                     "('JA1XYZ', 339, 'JA1', 'Y', 'Main', 'CW', '20M')"));
    fakes::RuleFixture::exec(db.spotList(), QStringLiteral("UPDATE spots SET prefix = "
                                                           "CASE dx WHEN 'JA1ABC' THEN 'JA1' "
                                                           "ELSE '' END"));
    openOnWpxMixed();
    EXPECT_EQ(shown(), Calls("DL1XX K1AB VK0EK ZS6XY"));
}

// A prefix an import stored in small letters confirms the spots of that
// prefix on the Awards panel's list.
TEST_F(QuickFilterPanelsTest, AnAwardValueInSmallLettersConfirmsItsSpots)
{
    fakes::RuleFixture::exec(
        db.logbook(), QStringLiteral("INSERT INTO MainLog (call, dxcc, wpx_prefix, qsl_received, "
                                     "log_name, mode, band) VALUES "
                                     "('JA1XYZ', 339, 'ja1', 'Y', 'Main', 'CW', '20M')"));
    fakes::RuleFixture::exec(db.spotList(), QStringLiteral("UPDATE spots SET prefix = "
                                                           "CASE dx WHEN 'JA1ABC' THEN 'JA1' "
                                                           "ELSE dx END"));
    AwardsPanel &awards = openOnWpxMixed();
    EXPECT_EQ(shown(), Calls("DL1XX K1AB VK0EK ZS6XY"));
    EXPECT_TRUE(awards.countLabel(1)->text().startsWith(QStringLiteral("1 confirmed")));
}

// A spot's mode in small letters belongs to its mode class: CW clicked lists
// the "cw" spot with the "CW" one.
TEST_F(QuickFilterPanelsTest, ASpotModeInSmallLettersIsOfItsModeClass)
{
    fakes::RuleFixture::exec(db.spotList(),
                             QStringLiteral("UPDATE spots SET mode = CASE dx WHEN 'K1AB' THEN 'cw' "
                                            "WHEN 'DL1XX' THEN 'CW' ELSE 'USB' END"));
    AwardsPanel &awards = openOnWpxMixed();
    QTest::mouseClick(awards.modeButton(1, 3), Qt::LeftButton); // CW
    ASSERT_TRUE(filter.filter().awards[1].cw);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == Calls("DL1XX K1AB"); }, 10000))
        << shown().join(QLatin1Char(' ')).toStdString();
}

// "Ignore ambiguous zones" is the WAZ page's own box: each opening of the
// spot manager starts with it clear, and so does the list under WAZ.
TEST_F(QuickFilterPanelsTest, IgnoreAmbiguousZonesStartsClearAtEveryOpening)
{
    fakes::RuleFixture::exec(db.spotList(), QStringLiteral("UPDATE spots SET zone = '14'"));
    fakes::RuleFixture::exec(db.spotList(),
                             QStringLiteral("UPDATE spots SET zone = '5' WHERE dx = 'K1AB'"));
    const auto wazMixed = [this](Form6 &f) {
        f.findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"))
            ->paneButton(409)
            ->click(); // Awards
        AwardsPanel &awards = *f.awardsPanel();
        QTabBar *bar = awards.tabs()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center()); // WAZ
        EXPECT_EQ(awards.tabs()->currentIndex(), 2);
        QTest::mouseClick(awards.modeButton(2, 0), Qt::LeftButton); // Mixed
        return &awards;
    };
    {
        Form6 &f = open();
        AwardsPanel *awards = wazMixed(f);
        EXPECT_EQ(shown(), Calls("DL1XX JA1ABC K1AB VK0EK ZS6XY"));
        QCheckBox *zones = awards->ambiguousZones();
        QTest::mouseClick(zones, Qt::LeftButton, {}, QPoint(6, zones->height() / 2));
        ASSERT_TRUE(zones->isChecked());
        EXPECT_EQ(shown(), Calls("DL1XX JA1ABC VK0EK ZS6XY"));
        f.close();
        ASSERT_TRUE(QTest::qWaitFor([this] { return w.isNull(); }));
    }
    Form6 &f = open();
    AwardsPanel *awards = wazMixed(f);
    EXPECT_FALSE(awards->ambiguousZones()->isChecked());
    EXPECT_EQ(shown(), Calls("DL1XX JA1ABC K1AB VK0EK ZS6XY"));
}

// Every award page reads down: the band buttons, the count (with the WAZ
// zone box above it), then the PreFilters indicators.
TEST_F(QuickFilterPanelsTest, AwardPagesShowTheCountAboveThePreFilters)
{
    g.LookupSwitches.setCountyLookup(true);
    Form6 &f = open();
    ShowPanel(f, 409); // Awards
    AwardsPanel &awards = *f.awardsPanel();
    ASSERT_TRUE(awards.isVisible());
    QTabBar *bar = awards.tabs()->tabBar();
    for (int tab = 0; tab < 6; ++tab) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QWidget *page = awards.tabs()->widget(tab);
        const auto top = [page](const QWidget *w) { return w->mapTo(page, QPoint()).y(); };
        const auto bottom = [&](const QWidget *w) { return top(w) + w->height(); };
        QLabel *count = awards.countLabel(tab);
        auto *pre = awards.indicator(tab, 1)->parentWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return pre->isVisible() && count->isVisible(); }, 5000));
        EXPECT_LE(bottom(awards.bandButton(tab, 3)), top(count));
        EXPECT_LE(bottom(count), top(pre));
        if (tab == 2) {
            EXPECT_LE(bottom(awards.bandButton(tab, 3)), top(awards.ambiguousZones()));
            EXPECT_LE(bottom(awards.ambiguousZones()), top(count));
        }
    }
    // Without the look-ups the WAS and County indicators go with their buttons.
    g.LookupSwitches.setCountyLookup(false);
    awards.ShowStateCountyControls();
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ(awards.indicator(tab, 1)->isVisibleTo(awards.tabs()->widget(tab)), tab < 4)
            << tab;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(5).center());
    QTest::mouseClick(awards.lookupBox(1), Qt::LeftButton, {},
                      QPoint(6, awards.lookupBox(1)->height() / 2));
    EXPECT_TRUE(awards.indicator(4, 1)->isVisibleTo(awards.tabs()->widget(4)));
    EXPECT_TRUE(awards.indicator(5, 1)->isVisible());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("To disable State/County")));
}

// The award buttons as the window system delivers presses: a left click,
// Ctrl held for an added band, Shift or Alt for none, Space on the focus.
TEST_F(QuickFilterPanelsTest, AwardButtonsTakeClicksAndKeysAsDelivered)
{
    Form6 &f = open();
    f.show();
    AwardsPanel &awards = *f.awardsPanel();
    g.SpotManager.selectShortcut(5);
    awards.tabs()->setCurrentIndex(1); // WPX
    const auto &need = [&] { return filter.filter().awards[1]; };
    QTest::mouseClick(awards.modeButton(1, 1), Qt::LeftButton); // Phone
    EXPECT_TRUE(need().phone);
    EXPECT_TRUE(awards.modeButton(1, 1)->isBold());
    EXPECT_TRUE(awards.bandButton(1, 5)->isEnabled());
    QTest::mouseClick(awards.bandButton(1, 5), Qt::LeftButton);                      // 20
    QTest::mouseClick(awards.bandButton(1, 3), Qt::LeftButton, Qt::ControlModifier); // + 40
    QTest::mouseClick(awards.bandButton(1, 7), Qt::LeftButton, Qt::ShiftModifier);   // none
    QTest::mouseClick(awards.bandButton(1, 8), Qt::LeftButton, Qt::AltModifier);     // none
    EXPECT_TRUE(need().onBand[5] && need().onBand[3]);
    EXPECT_FALSE(need().onBand[7] || need().onBand[8]);
    EXPECT_TRUE(awards.bandButton(1, 3)->isPressedOn() && awards.bandButton(1, 3)->isBold());
    // Without Ctrl the one pressed alone stays.
    awards.bandButton(1, 0)->setFocus();
    QTest::keyClick(awards.bandButton(1, 0), Qt::Key_Space);
    EXPECT_TRUE(need().onBand[0]);
    EXPECT_FALSE(need().onBand[5] || need().onBand[3]);
    EXPECT_FALSE(awards.bandButton(1, 5)->isPressedOn());
    // CW on the same tab: only CW.
    QTest::mouseClick(awards.modeButton(1, 3), Qt::LeftButton);
    EXPECT_TRUE(need().cw);
    EXPECT_FALSE(need().phone || need().mixed || need().digital);
    EXPECT_FALSE(awards.modeButton(1, 1)->isPressedOn() || awards.modeButton(1, 1)->isBold());
    QTest::mouseClick(awards.modeButton(1, 3), Qt::LeftButton);
    EXPECT_FALSE(need().cw);
    EXPECT_FALSE(awards.bandButton(1, 0)->isEnabled());
    EXPECT_TRUE(awards.bandButton(1, 0)->isPressedOn());
}

// The notice that the state and county look-ups are off, on the WAS and
// County pages: picture 106, then its bold line.
TEST_F(QuickFilterPanelsTest, TheLookupNoticeShowsItsPictureBeforeItsBoldLine)
{
    g.LookupSwitches.setCountyLookup(false);
    Form6 &f = open();
    AwardsPanel &awards = *f.awardsPanel();
    for (const char *name : {"Label8_0", "Label8_1"}) {
        SCOPED_TRACE(name);
        auto *notice = awards.findChild<QLabel *>(QLatin1String(name));
        ASSERT_TRUE(notice);
        QTextDocument doc;
        doc.setHtml(notice->text());
        const auto before =
            PictureBeforeWords(doc, QStringLiteral("State and county lookups disabled."));
        EXPECT_EQ(before.picture.convertToFormat(QImage::Format_ARGB32),
                  PanelPicture(106, *notice->style()).convertToFormat(QImage::Format_ARGB32));
        EXPECT_TRUE(before.bold);
        // In its light-blue box with a 1 px grey frame, 4 px inside it, as
        // the label's rich text lays it out.
        QTextTable *box = nullptr;
        for (QTextFrame *frame : doc.rootFrame()->childFrames())
            if (auto *table = qobject_cast<QTextTable *>(frame))
                box = table;
        ASSERT_TRUE(box) << notice->text().left(200).toStdString();
        const QTextTableFormat format = box->format();
        EXPECT_EQ(format.border(), 1);
        EXPECT_EQ(format.cellPadding(), 4);
        EXPECT_EQ(format.borderBrush().color(), QColor(0x76, 0x76, 0x76));
        EXPECT_EQ(format.background().color(), QColor(0xe4, 0xec, 0xf7));
    }
}

// The Awards panel's Band/Mode indicator takes every band flag, the 75 m
// and 1.25 m ones the Bands panel has no button for among them.
// A wheel turned over the award tabs while the operator is elsewhere leaves
// the tab, and so the award the list is filtered by, as it was.
TEST_F(QuickFilterPanelsTest, TheWheelOverTheAwardTabsLeavesTheAward)
{
    AwardsPanel &awards = openOnWpxMixed();
    velorin::ComboBoxesPickOnlyOnPurpose(qApp);
    QTabBar *strip = awards.tabs()->tabBar();
    ASSERT_FALSE(strip->hasFocus());
    const qsizetype changes = filterChanged.size();
    velorin::testing::TurnTheWheelOver(strip);
    EXPECT_EQ(awards.tabs()->currentIndex(), 1);
    EXPECT_EQ(filter.filter().awardTab, QStringLiteral("WPX"));
    EXPECT_EQ(filterChanged.size(), changes);
}

TEST_F(QuickFilterPanelsTest, AwardIndicatorsFollowTheBandFilterDialog)
{
    Form6 &f = open();
    auto *bar = f.findChild<velorin::ShortcutBar *>(QStringLiteral("ShortcutBar1"));
    ASSERT_NE(bar, nullptr);
    AwardsPanel &awards = *f.awardsPanel();
    auto chooseOnly = [&f](int box) {
        const velorin::testing::ModalAnswer<Form68> answer([box](Form68 &d) {
            d.quickChoice(QStringLiteral("&Clear All"));
            d.box(box)->setChecked(true);
            d.accept();
        });
        f.execute(1024); // Band Filter...
    };
    chooseOnly(13);                // 1.25 M
    bar->paneButton(402)->click(); // Bands
    bar->paneButton(409)->click(); // Awards
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_TRUE(awards.indicator(tab, 1)->isChecked()) << tab;
    // A stored 75 m flag (the dialog keeps it off) counts as well.
    chooseOnly(1);
    filter.update([](SpotQuickFilter &q) {
        q.bands[0] = false;
        q.bands[2] = true;
    });
    bar->paneButton(402)->click(); // Bands
    bar->paneButton(409)->click(); // Awards
    EXPECT_TRUE(awards.indicator(0, 1)->isChecked());
    filter.update([](SpotQuickFilter &q) { q.bands[2] = false; });
    awards.tabs()->setCurrentIndex(1);
    EXPECT_FALSE(awards.indicator(1, 1)->isChecked());
    filter.update([](SpotQuickFilter &q) { q.rtty = true; });
    awards.tabs()->setCurrentIndex(0);
    EXPECT_TRUE(awards.indicator(0, 1)->isChecked());
    // With the Awards panel shown, the list the dialog narrows brings the
    // indicator with it.
    filter.update([](SpotQuickFilter &q) { q.rtty = false; });
    awards.tabs()->setCurrentIndex(1);
    ASSERT_FALSE(awards.indicator(1, 1)->isChecked());
    f.ToggleQuickFilter();
    chooseOnly(4); // 40 M
    EXPECT_EQ(shown(), Calls("DL1XX ZS6XY"));
    EXPECT_TRUE(awards.indicator(1, 1)->isChecked());
}

// The dialog's buttons read "OK" and "Cancel" on every desktop, so Alt+C
// is "&Clear All"'s alone.
TEST_F(QuickFilterPanelsTest, TheBandFilterDialogsAltKeysAreItsOwn)
{
    Form6 &f = open();
    filter.update([](SpotQuickFilter &q) {
        q.currentBand = false;
        q.bands[0] = q.bands[5] = true; // 160 and 20 m
    });
    QStringList captions;
    bool cleared = false;
    const velorin::testing::ModalAnswer<Form68> answer([&](Form68 &d) {
        for (QPushButton *b : d.findChildren<QPushButton *>())
            captions << b->text();
        d.activateWindow();
        if (!QTest::qWaitForWindowActive(&d))
            return d.reject();
        QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier);
        // An access key clicks the button as it is drawn pressed, a moment on.
        cleared = QTest::qWaitFor(
            [&d] {
                for (int i = 0; i < 14; ++i)
                    if (d.box(i)->isChecked())
                        return false;
                return true;
            },
            10000);
        for (QPushButton *b : d.findChildren<QPushButton *>())
            if (b->text() == QLatin1String("OK"))
                b->click();
        if (d.isVisible())
            d.reject();
    });
    f.execute(1024); // Band Filter...
    EXPECT_TRUE(captions.contains(QStringLiteral("OK"))) << captions.join(u',').toStdString();
    EXPECT_TRUE(captions.contains(QStringLiteral("Cancel")));
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(filter.filter().bands[0] || filter.filter().bands[5]);
}

TEST(Form68, BandFilterDialog)
{
    QuickFilterState filter;
    filter.update([](SpotQuickFilter &q) {
        q.bands[2] = true; // 75 m
        q.band60m = true;
        q.currentBand = false;
    });
    QSignalSpy changed(&filter, &QuickFilterState::changed);
    {
        Form68 d(filter);
        EXPECT_FALSE(d.box(3)->isEnabled());
        d.accept(); // nothing changed: 75 m goes
        EXPECT_FALSE(filter.filter().bands[2]);
        EXPECT_TRUE(filter.filter().band60m && changed.count() == 1);
    }
    {
        Form68 d(filter);
        d.quickChoice(QStringLiteral("&WARC"));
        d.quickChoice(QStringLiteral("&High"));
        int checked = 0;
        for (int i = 1; i < 14; ++i)
            checked += d.box(i)->isChecked();
        EXPECT_EQ(checked, 6);
        d.box(0)->click(); // the radio's band instead
        for (int i = 1; i < 14; ++i)
            EXPECT_FALSE(d.box(i)->isChecked());
        d.accept();
        EXPECT_TRUE(filter.filter().currentBand);
        EXPECT_TRUE(filter.filter().band60m); // the dialog has no 60 m
    }
    {
        Form68 d(filter);
        d.quickChoice(QStringLiteral("&Low"));
        EXPECT_FALSE(d.box(0)->isChecked());
        changed.clear();
        d.reject();
        EXPECT_TRUE(filter.filter().currentBand);
        EXPECT_TRUE(changed.isEmpty());
    }
    {
        Form68 d(filter);
        d.quickChoice(QStringLiteral("&Low"));
        d.accept();
        EXPECT_TRUE(filter.filter().bands[0] && filter.filter().bands[1] &&
                    filter.filter().bands[3]);
        EXPECT_FALSE(filter.filter().bands[2] || filter.filter().currentBand);
    }
}

} // namespace

// AutoTune chosen from the window's menu or from the Bands panel: both show
// the one choice, so either turns it the other way next.
TEST_F(QuickFilterPanelsTest, AutoTuneFromTheMenuShowsOnTheBandsPanel)
{
    Form6 &f = open();
    BandsPanel &bands = *f.bandsPanel();
    PanelButton *autoTune = bands.button(QStringLiteral("AutoTune"));
    ASSERT_TRUE(autoTune);
    g.SpotManager.setAutoTune(false);
    f.execute(1104);
    EXPECT_TRUE(g.SpotManager.AutoTune());
    EXPECT_TRUE(autoTune->isPressedOn() && autoTune->isBold());
    QTest::mouseClick(autoTune, Qt::LeftButton);
    EXPECT_FALSE(g.SpotManager.AutoTune());
    EXPECT_FALSE(autoTune->isPressedOn() || autoTune->isBold());
    f.execute(1104);
    EXPECT_TRUE(g.SpotManager.AutoTune() && autoTune->isPressedOn());
}

namespace {

// Enter on a focused quick-choice button makes that choice; it does not
// close the dialog through OK.
TEST(Form68, EnterOnAFocusedChoiceMakesTheChoice)
{
    QuickFilterState filter;
    Form68 d(filter);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QPushButton *low = nullptr;
    for (QPushButton *b : d.findChildren<QPushButton *>())
        if (b->text() == QLatin1String("&Low"))
            low = b;
    ASSERT_TRUE(low);
    low->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(low->hasFocus());
    QTest::keyClick(low, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.box(1)->isChecked() && d.box(2)->isChecked() && d.box(4)->isChecked());
    // Elsewhere Enter is OK's.
    d.box(5)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(d.box(5), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(filter.filter().bands[0] && filter.filter().bands[1]);
}

} // namespace

// Return and the keypad's Enter press the focused button of a side panel as
// Space does, once however long the key is held: the spot manager is no
// dialog, where buttons take Enter by themselves.
TEST_F(QuickFilterPanelsTest, EnterPressesTheFocusedButtonOfASidePanel)
{
    Form6 &f = open();
    ShowPanel(f, 405); // DX Bearing
    g.Antennas.useRxAntenna(2, 0, QString());
    g.Antennas.rotorOpened(1, 9);
    g.Antennas.enableRotor(true);
    QTest::mouseClick(f.bearingPanel()->sectorButton(2), Qt::LeftButton);
    auto *bar = f.findChild<QSplitter *>(QStringLiteral("Picture2"));
    ASSERT_TRUE(bar);
    auto *frame = qobject_cast<SidePanel *>(f.bearingPanel()->parentWidget());
    ASSERT_TRUE(frame);
    auto *close = frame->findChild<QToolButton *>(QStringLiteral("Button1"));
    ASSERT_TRUE(close);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        const Qt::KeyboardModifiers keypad =
            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
        calls.clear();
        QPushButton *rotate = f.bearingPanel()->rotateButton();
        f.activateWindow();
        rotate->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rotate->hasFocus(); }));
        QTest::keyClick(rotate, key, keypad);
        EXPECT_EQ(calls, QStringList{QStringLiteral("TurnRotor(9,90)")});
        // Held down, the key turns the rotor once.
        calls.clear();
        velorin::testing::HoldKey(rotate, key, keypad, 3);
        EXPECT_EQ(calls, QStringList{QStringLiteral("TurnRotor(9,90)")});
        // The frame's close button hides the side bar.
        ASSERT_TRUE(QTest::qWaitFor([&] { return close->isVisible(); }));
        close->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return close->hasFocus(); }));
        QTest::keyClick(close, key, keypad);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
        f.FolderView();
        ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }));
    }
}

// A right click opens the panel menu on the panel's background only; a
// button or box of the panel keeps it (the window system hands the click
// to the control under the mouse, and an unused one goes on to the panel).
TEST_F(QuickFilterPanelsTest, PanelMenusOpenFromTheBackgroundOnly)
{
    Form6 &f = open();
    struct Case
    {
        int pane;
        const char *under;
        bool menu;
    };
    const Case cases[] = {{405, "PushButton2", false},   // Rotate
                          {405, "PushButton1_2", false}, // a sector
                          {405, "Shape1", true},         // the compass circle
                          {408, "PushButton1", false},   // Test Response
                          {408, "CheckBox1", false},     // Popup
                          {408, "RadioButton2", false},  // Watch
                          {408, "Label1", true}};        // the caption "Call"
    for (const Case &c : cases) {
        SCOPED_TRACE(c.under);
        ShowPanel(f, c.pane);
        QWidget *panel = c.pane == 405 ? static_cast<QWidget *>(f.bearingPanel())
                                       : static_cast<QWidget *>(f.watchPanel());
        ASSERT_TRUE(panel);
        auto *menu =
            panel->findChild<QMenu *>(QStringLiteral("TreeContext"), Qt::FindDirectChildrenOnly);
        auto *under = panel->findChild<QWidget *>(QLatin1String(c.under));
        ASSERT_TRUE(menu && under);
        ASSERT_TRUE(under->isVisible());
        const QPoint at = under->rect().center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, under->mapToGlobal(at));
        QApplication::sendEvent(under, &rightClick);
        EXPECT_EQ(menu->isVisible(), c.menu);
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    }
}

// A release of the right mouse button, as the window system delivers it,
// clicks a filter button but not a command button (Sequence, a group or
// option button), and opens no panel menu over either.
TEST_F(QuickFilterPanelsTest, TheRightButtonClicksFilterButtonsOnly)
{
    Form6 &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    struct Case
    {
        int place;
        const char *panel;
        const char *button;
        bool clicks;
    };
    const Case cases[] = {
        {403, "dxPanelDXCont", "Button1_2", true},    // EU on the DX tab
        {403, "dxPanelDXCont", "PushButton1", false}, // Sequence
        {402, "dxPanelBands", "Button1_5", true},     // 20 m
        {402, "dxPanelBands", "Sequence", false},
        {402, "dxPanelBands", "AutoTune", false}, // an option button
        {402, "dxPanelBands", "HF", false},       // a group button
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        ShowPanel(f, c.place);
        auto *panel = f.findChild<QWidget *>(QLatin1String(c.panel));
        ASSERT_TRUE(panel && panel->isVisible());
        auto *button = panel->findChild<PanelButton *>(QLatin1String(c.button));
        ASSERT_TRUE(button && button->isVisible());
        const bool pressedBefore = button->isPressedOn();
        const bool autoTuneBefore = g.SpotManager.AutoTune();
        const qsizetype changesBefore = filterChanged.count();
        QWindow *window = f.windowHandle();
        // The bar scrolls a panel wider than itself: the button into view,
        // laid out, before the mouse comes.
        auto *area = f.findChild<QScrollArea *>(QStringLiteral("ShortcutClientArea"));
        ASSERT_TRUE(area);
        const auto centre = [&f, button] { return button->mapTo(&f, button->rect().center()); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                area->ensureWidgetVisible(button);
                return f.childAt(centre()) == button;
            },
            5000));
        const QPoint at = centre();
        QTest::mousePress(window, Qt::RightButton, {}, at);
        QTest::mouseRelease(window, Qt::RightButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        EXPECT_EQ(button->isPressedOn(), c.clicks ? !pressedBefore : pressedBefore);
        EXPECT_EQ(filterChanged.count() > changesBefore, c.clicks);
        EXPECT_EQ(g.SpotManager.AutoTune(), autoTuneBefore);
    }
}
