/*
 * Checks the rules that give each command its caption, check mark, enabled state, visibility, tip
 * and shortcut. Most tests set up a Globals and a CommandStateInputs, run one id through
 * UpdateCommandState and look at the returned state, with no window involved. The later ones build
 * real actions, menus and tool bars around a CommandStateRefresh to see when that state reaches
 * the screen. Expected ids are spelled out as numbers, so a renumbered command has to be changed
 * here too.
 */
#include "main/mainwindow/commands/commandstate.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/rigwrite.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/commandrefresh.h"
#include "main/mainwindow/commands/tests/testcommandports.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace velorin;
using velorin::testing::TestCommandStateLinks;

namespace {

// The state is passed by value and handed back, so the caller's copy stays untouched. Giving a
// filled-in `c` shows which parts a rule leaves alone.
CommandControlState refreshed(int id, const Globals &g, const CommandStateInputs &in = {},
                              CommandControlState c = {})
{
    UpdateCommandState(id, c, g, in);
    return c;
}

} // namespace

TEST(CommandState, RadioCaptionsFollowInterfaceAndName)
{
    Globals g;
    // The first two radios have the same name, so only the interface can make the first one's
    // caption differ. The third has no name and falls back to its letter.
    g.Rigs[0].CurrentRig = QStringLiteral("Velorin VP");
    g.Rigs[0].RigName = QStringLiteral("Main rig");
    g.Rigs[1].CurrentRig = QStringLiteral("IC-7300");
    g.Rigs[1].RigName = QStringLiteral("Main rig");
    g.Rigs[2].CurrentRig = QStringLiteral("TS-2000");
    EXPECT_EQ(refreshed(1064, g).caption, QStringLiteral("Remote A"));
    EXPECT_EQ(refreshed(1065, g).caption, QStringLiteral("Main rig"));
    EXPECT_EQ(refreshed(1066, g).caption, QStringLiteral("Radio C"));
    EXPECT_EQ(refreshed(1066, g).tooltip, QStringLiteral("Radio C"));
}

TEST(CommandState, SplitChecksByDistanceWithStrictBounds)
{
    struct Case
    {
        bool on;
        RadioFrequency split;
        int checkedId; // 0: none
    };
    // The radio stands at 1402500, so 1402600 and 1402400 are both 100 away and check 1134: the
    // direction does not count. Distances of 90 and 110 check nothing, and 5 still belongs to
    // 1133. The last row has a matching distance with the split off.
    const Case cases[] = {{true, 1402600, 1134}, {true, 1402400, 1134}, {true, 1402505, 1133},
                          {true, 1402700, 1135}, {true, 1403000, 1136}, {true, 1403500, 1137},
                          {true, 1404500, 1138}, {true, 1402590, 0},    {true, 1402610, 0},
                          {false, 1402600, 0}};
    for (const Case &c : cases) {
        // A new Globals for each row keeps one row's split from reaching the next.
        Globals g;
        WritableRig(g).lFrequency = 1402500;
        WritableRig(g).lSplitFrequency = c.split;
        WritableRig(g).bSplitOn = c.on;
        // All six ids are looked at for each row, so a second button checked by mistake fails as
        // well as a missing one.
        for (int id = 1133; id <= 1138; ++id)
            EXPECT_EQ(refreshed(id, g).checked, id == c.checkedId) << id << " split " << c.split;
    }
}

TEST(CommandState, SliceBShowsTransmitOnBAndUnchecksSmartSdrSplit)
{
    Globals g;
    WritableRig(g).bSplitOn = true;
    // With default inputs the split shows on 1139 and 1220 is hidden. Once slice B transmits, the
    // mark moves to 1220, so the two are not checked together.
    CommandStateInputs in;
    EXPECT_FALSE(refreshed(1220, g, in).visible);
    EXPECT_TRUE(refreshed(1139, g, in).checked);
    in.sliceB = true;
    const CommandControlState b = refreshed(1220, g, in);
    EXPECT_TRUE(b.visible);
    EXPECT_TRUE(b.checked);
    EXPECT_FALSE(refreshed(1139, g, in).checked);
    WritableRig(g).bSplitOn = false;
    // Starts out checked, because a default state could not show whether the rule kept the mark or
    // never touched it.
    CommandControlState kept;
    kept.checked = true;
    EXPECT_TRUE(refreshed(1220, g, in, kept).checked) << "left as it was";
}

TEST(CommandState, ModesWithAndWithoutADigitalWindow)
{
    Globals g;
    WritableRig(g).sMode = QStringLiteral("CW");
    EXPECT_TRUE(refreshed(1124, g).checked);
    EXPECT_FALSE(refreshed(1126, g).checked);
    // An open and active digital window takes over the mode display: CW loses its mark although
    // the radio still reports it.
    g.DigitalMode->setOpenWindow(1);
    g.DigitalMode->setWindowActive(true);
    EXPECT_FALSE(refreshed(1124, g).checked);
    // The odd spelling proves that the mode is compared without regard to case and that the
    // caption does not copy the radio's text.
    WritableRig(g).sMode = QStringLiteral("rTTy");
    const CommandControlState rtty = refreshed(1130, g);
    EXPECT_TRUE(rtty.checked);
    EXPECT_EQ(rtty.caption, QStringLiteral("RTTY"));
}

TEST(CommandState, ModeTrackingFollowsTheDigitalWindows)
{
    Globals g;
    velorin::testing::RecordedRigRequests rig(g);
    g.DigitalMode->setOpenWindow(1);
    g.DigitalMode->setWindowActive(true);
    // One state goes through all the calls below, as it would for a real action, so each step
    // starts from the result of the step before.
    CommandControlState c;
    RefreshModeTracking(g, rig, c);
    EXPECT_TRUE(c.checked);
    EXPECT_TRUE(g.Rig().bModeHold);
    // Open but not holding the mode: nothing changes.
    g.DigitalMode->setWindowActive(false);
    RefreshModeTracking(g, rig, c);
    EXPECT_TRUE(c.checked);
    // Closing the window releases both the check mark and the mode hold on the radio.
    g.DigitalMode->setOpenWindow(0);
    RefreshModeTracking(g, rig, c);
    EXPECT_FALSE(c.checked);
    EXPECT_FALSE(g.Rig().bModeHold);
    // Tracking that is switched on by itself checks the entry with no digital window open.
    g.Switches->setModeTracking(true);
    RefreshModeTracking(g, rig, c);
    EXPECT_TRUE(c.checked);
}

TEST(CommandState, VoiceKeyerCaptionsFromAShortLabelList)
{
    Globals g;
    // The text splits into A, B and an empty third label. The third therefore gives "F3: " with
    // nothing after it, while the fourth does not exist and its button keeps the old caption.
    g.Recorder.setKeyerLabels(QStringLiteral("A|B|"));
    g.Live.switchOn(true);
    CommandControlState old;
    old.caption = QStringLiteral("old");
    old.checked = true;
    EXPECT_EQ(refreshed(1162, g, {}, old).caption, QStringLiteral("F1: A"));
    EXPECT_EQ(refreshed(1154, g, {}, old).caption, QStringLiteral("F2: B"));
    EXPECT_EQ(refreshed(1155, g, {}, old).caption, QStringLiteral("F3: "));
    EXPECT_EQ(refreshed(1156, g, {}, old).caption, QStringLiteral("old"));
    // The mark is cleared even where the caption is kept, so a short label list does not stop the
    // rest of the rule.
    EXPECT_FALSE(refreshed(1156, g, {}, old).checked);
    // While the keyer is active the mark survives the refresh; RunRadioCommand sets it on the
    // pressed button when a message is under way.
    g.Switches->setVoiceKeyerActive(true);
    EXPECT_TRUE(refreshed(1156, g, {}, old).checked);
    g.Live.switchOn(false);
    EXPECT_FALSE(refreshed(1161, g).enabled);
}

TEST(CommandState, StationServiceAndPlayerRules)
{
    Globals g;
    CommandStateInputs live;
    // Status 3 belongs to 1120 and status 10 to 1122. The first check has the status set but the
    // service off, and the entry is disabled all the same.
    live.liveStatus = 3;
    EXPECT_FALSE(refreshed(1120, g, live).enabled);
    g.Live.switchOn(true);
    EXPECT_TRUE(refreshed(1120, g, live).checked);
    EXPECT_FALSE(refreshed(1116, g, live).checked);
    live.liveStatus = 10;
    EXPECT_TRUE(refreshed(1122, g, live).checked);
    CommandStateInputs in;
    in.playerState = QStringLiteral("play");
    EXPECT_TRUE(refreshed(1144, g, in).checked);
    EXPECT_FALSE(refreshed(1146, g, in).checked);
    // Without audio 1144 is disabled even though the player still reports "play", and 1147 shows
    // the mark.
    g.Sound.setNoAudio(true);
    EXPECT_FALSE(refreshed(1144, g, in).enabled);
    EXPECT_TRUE(refreshed(1147, g).checked);
    // Hides the entry but leaves its tip filled in, so the two are checked separately.
    g.Link.setRemote(false);
    EXPECT_FALSE(refreshed(1219, g).visible);
    EXPECT_EQ(refreshed(1219, g).tooltip, QStringLiteral("Are Velorin Live and VoIP enabled?"));
    // The VoIP line: mute usable once registered, the call shown while up.
    g.Live.enableVoip(true);
    CommandStateInputs line;
    EXPECT_FALSE(refreshed(1217, g, line).enabled);
    line.voipRegistered = true;
    EXPECT_TRUE(refreshed(1217, g, line).enabled);
    EXPECT_FALSE(refreshed(1216, g, line).checked);
    line.voipConnected = true;
    EXPECT_TRUE(refreshed(1216, g, line).checked);
    // The shortcut of 1206 comes from a setting and is part of the refreshed state like the
    // caption.
    g.HelpIsF1 = true;
    EXPECT_EQ(refreshed(1206, g).shortcut, QStringLiteral("F1"));
}

// New, Open, Save, Save As and Print Setup are on only where they act.
TEST(CommandState, FileCommandsComeOnWhereTheyAct)
{
    Globals g;
    struct Case
    {
        const char *form, *caption;
        QList<int> on;
    };
    // Several rows share a form and differ only in the caption, since designer and print preview
    // are the same form. The preview keeps 57604 and 1062 and loses the others.
    const QList<Case> cases = {
        {"", "Velorin", {}},
        {"Form23", "Log: Main", {}},
        {"Form28", "QSL Card Designer (Template a.qtt)", {57600, 57601, 57603, 57604, 1062}},
        {"Form28", "QSL Card Print Preview", {57604, 1062}},
        {"Form32", "Label Designer", {57600, 57601, 57603, 57604, 1062}},
        {"Form32", "Label Print Preview", {57604, 1062}},
        {"Form30", "Log Designer", {57601, 57604, 1062}},
        {"Form30", "Log Print Preview", {57604, 1062}},
        {"Form57", "DX Tracker", {57600, 57601, 57603, 57604}},
        {"Form78", "DX Tracker (20m)", {57600, 57601, 57603, 57604}},
        {"Form54", "DXCC Entity Status Grid", {1062}},
    };
    for (const Case &c : cases) {
        CommandStateInputs in;
        in.activeForm = QLatin1String(c.form);
        in.activeCaption = QLatin1String(c.caption);
        // Runs over all five ids, so a row also fails when a command is on that its list does not
        // name.
        for (int id : {57600, 57601, 57603, 57604, 1062})
            EXPECT_EQ(refreshed(id, g, in).enabled, c.on.contains(id)) << c.caption << " " << id;
    }
}

TEST(CommandState, BandsAndActiveWindowCommands)
{
    Globals g;
    // The band is matched by its text: 20M checks 1107 and leaves 1105, the 40M button, unchecked.
    WritableRig(g).sBand = QStringLiteral("20M");
    EXPECT_TRUE(refreshed(1107, g).checked);
    EXPECT_FALSE(refreshed(1105, g).checked);
    // No active form at all: every command that works on a window has to be off.
    CommandStateInputs none;
    for (int id : {57634, 57635, 57637, 57642, 57643, 57636, 57607, 1063})
        EXPECT_FALSE(refreshed(id, g, none).enabled) << id;
    CommandStateInputs log;
    // 57636 is on for this form but off for Form74 below, while 57637 is on there, so the edit
    // commands do not come as one group.
    log.activeForm = QStringLiteral("Form85");
    EXPECT_TRUE(refreshed(57636, g, log).enabled);
    EXPECT_TRUE(refreshed(57634, g, log).enabled);
    EXPECT_FALSE(refreshed(57607, g, log).enabled);
    CommandStateInputs notepad;
    notepad.activeForm = QStringLiteral("Form74");
    EXPECT_TRUE(refreshed(57637, g, notepad).enabled);
    EXPECT_FALSE(refreshed(57636, g, notepad).enabled);
    // The terminals and the Morse window take Copy, Paste and Select All.
    for (const char *form : {"Form5", "Form3", "Form2", "Form82"}) {
        CommandStateInputs terminal;
        terminal.activeForm = QLatin1String(form);
        for (int id : {57634, 57637, 57642})
            EXPECT_TRUE(refreshed(id, g, terminal).enabled) << form << id;
        EXPECT_FALSE(refreshed(57636, g, terminal).enabled) << form;
    }
    // Copy, Paste, Select All and Undo are offered wherever their handlers
    // act: a web page, a designer's card (not its print preview), the DX
    // Tracker, the maps.
    const struct
    {
        // The four flags stand for 57634, 57637, 57642 and 57643, in that order. 57635 has no
        // column because it is off in all of these windows.
        const char *form, *caption;
        bool copy, paste, selectAll, undo;
    } windows[] = {
        {"Form7", "Instant Web Page", true, false, true, false},
        {"Form20", "VelorinLive!", false, false, true, false},
        {"Form28", "QSL Card Designer (Template a.qtt)", true, true, false, true},
        {"Form28", "QSL Card Print Preview", false, false, false, false},
        {"Form32", "Label Designer", true, true, false, true},
        {"Form32", "Label Print Preview", false, false, false, false},
        {"Form57", "DX Tracker", true, false, false, false},
        {"Form78", "DX Tracker (20m)", true, false, false, false},
        {"Form8", "Great Circle Map", true, false, false, false},
        {"Form84", "Great Circle Map", true, false, false, false},
        {"Form50", "WAS", true, false, false, false},
        {"Form51", "WAC", true, false, false, false},
        {"Form30", "Log Designer", false, false, false, false},
    };
    for (const auto &w : windows) {
        CommandStateInputs in;
        in.activeForm = QLatin1String(w.form);
        in.activeCaption = QLatin1String(w.caption);
        EXPECT_EQ(refreshed(57634, g, in).enabled, w.copy) << w.caption;
        EXPECT_EQ(refreshed(57637, g, in).enabled, w.paste) << w.caption;
        EXPECT_EQ(refreshed(57642, g, in).enabled, w.selectAll) << w.caption;
        EXPECT_EQ(refreshed(57643, g, in).enabled, w.undo) << w.caption;
        EXPECT_FALSE(refreshed(57635, g, in).enabled) << w.caption;
    }
    CommandStateInputs spots;
    spots.activeForm = QStringLiteral("Form76");
    EXPECT_TRUE(refreshed(1063, g, spots).enabled);
    // An id without a rule keeps its state.
    CommandControlState c;
    // Caption and enabled state differ from their defaults, so a rule that reset either of them
    // would show.
    c.caption = QStringLiteral("x");
    c.enabled = false;
    const CommandControlState same = refreshed(1114, g, {}, c);
    EXPECT_EQ(same.caption, QStringLiteral("x"));
    EXPECT_FALSE(same.enabled);
}

TEST(CommandState, TheRttyEntryShowsEnabledOnceAnEngineIsChosen)
{
    // Hidden while no engine is chosen, then shown: not left greyed.
    Globals g;
    InternetState internet;
    QMainWindow window;
    CommandBars bars(&window);
    CommandStateRefresh refresh(g, internet, bars, std::make_unique<TestCommandStateLinks>());
    QMenu menu;
    QAction *rtty = menu.addAction(QStringLiteral("RTTY"));
    // This property ties a plain action to its command, so the refresh can find the rule for an
    // entry made by hand.
    rtty->setProperty("commandId", 1201);
    g.UseMMTTY.choose(0);
    refresh.refreshMenu(&menu);
    EXPECT_FALSE(rtty->isVisible());
    // The second pass starts from an entry that is already hidden, and Qt reports a hidden action
    // as disabled. If the refresh took that for the entry's own state, it would come back greyed
    // once an engine is chosen.
    refresh.refreshMenu(&menu);
    g.UseMMTTY.choose(1);
    refresh.refreshMenu(&menu);
    EXPECT_TRUE(rtty->isVisible());
    EXPECT_TRUE(rtty->isEnabled());
}

// An entry that cannot act is greyed: the radio's bars and PTT without a
// radio, the site's player without the service, Arrange Icons without an icon.
TEST(CommandState, EntriesThatCannotActAreGreyed)
{
    Globals g;
    WritableRig(g).sRigModel = QStringLiteral("none");
    // Stands for the whole rows by their ends: 1103 and 1113 for the bands, 1124 and 1130 for the
    // modes, 1134 and 1138 for the split offsets.
    const int radioIds[] = {1103, 1112, 1113, 1124, 1130, 1133, 1134, 1138, 1139, 1212, 1213};
    for (int id : radioIds)
        EXPECT_FALSE(refreshed(id, g).enabled) << id;
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    for (int id : radioIds)
        EXPECT_TRUE(refreshed(id, g).enabled) << id;

    for (int id : {1144, 1145, 1146}) {
        // Switched off again for each id, because the round before left the service on.
        g.Live.switchOn(false);
        EXPECT_FALSE(refreshed(id, g).enabled) << id;
        g.Live.switchOn(true);
        EXPECT_TRUE(refreshed(id, g).enabled) << id;
    }

    CommandStateInputs in;
    EXPECT_FALSE(refreshed(57649, g, in).enabled);
    in.iconsToArrange = true;
    EXPECT_TRUE(refreshed(57649, g, in).enabled);
    for (int id : {57650, 57651, 57652}) {
        EXPECT_FALSE(refreshed(id, g, in).enabled) << "nothing to cascade or tile " << id;
        in.subWindowsShown = true;
        EXPECT_TRUE(refreshed(id, g, in).enabled) << id;
        // Put back so that the next id is first checked with no window shown.
        in.subWindowsShown = false;
    }
}

// The main tick brings up to date what the operator can reach without opening
// a menu; an entry inside a closed menu is brought up to date as its menu
// opens, and a bar shown again shows its commands as they are now.
namespace {

// The bars built in a shown main window, every bar shown, with their refresh.
struct ShownBars
{
    // The initializer only looks as if the refresh came first: members are built in the order they
    // are declared.
    explicit ShownBars(Globals &g)
        : refresh(g, internet, bars, std::make_unique<TestCommandStateLinks>())
    {
        // A bar counts as visible only when its window is shown, so the window comes first. Bars
        // that start hidden are then shown one by one.
        window.show();
        for (QToolBar *bar : window.findChildren<QToolBar *>())
            bar->show();
    }
    // The order of these members matters. The window must exist before the bars and the bars must
    // be built before the refresh; destruction runs backwards, so the refresh goes before the bars
    // it follows.
    InternetState internet;
    QMainWindow window;
    CommandBars bars{&window};
    // Built before the refresh, which follows the bars it finds.
    const bool built = (bars.build(), true);
    CommandStateRefresh refresh;
};

} // namespace

TEST(CommandState, EveryRoadToACommandShowsItsStateAsItIsNow)
{
    Globals g;
    WritableRig(g).sRigModel = QStringLiteral("none");
    ShownBars shown(g);
    QMainWindow &window = shown.window;
    CommandBars &bars = shown.bars;
    CommandStateRefresh &refresh = shown.refresh;
    refresh.refresh();
    const int radioIds[] = {1103, 1112, 1113, 1124, 1130, 1133, 1134, 1138, 1139, 1212, 1213};
    // One id can stand for several actions, on a bar and in a menu, and each of them has to be
    // right.
    QList<QAction *> radioActions;
    for (int id : radioIds)
        radioActions += bars.actions(id);
    ASSERT_FALSE(radioActions.isEmpty());
    // Sends the signal by hand instead of opening the menus. That brings the entries inside them
    // up to date, and the loop below confirms that all start out disabled.
    for (QMenu *menu : window.findChildren<QMenu *>())
        emit menu->aboutToShow();
    for (QAction *a : radioActions)
        ASSERT_FALSE(a->isEnabled()) << a->text().toStdString();

    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    refresh.refresh();
    // True when at least one tool bar holding the action can be seen now; menus holding it do not
    // count.
    auto onAShownBar = [](const QAction *a) {
        for (const QObject *o : a->associatedObjects())
            if (const auto *bar = qobject_cast<const QToolBar *>(o); bar && bar->isVisible())
                return true;
        return false;
    };
    // Demands the new state only of actions on a visible bar or with a shortcut. Those reachable
    // only through a menu are checked after the signal further down.
    for (QAction *a : radioActions)
        if (onAShownBar(a) || !a->shortcuts().isEmpty())
            EXPECT_TRUE(a->isEnabled()) << "on the tick: " << a->text().toStdString();
    for (QMenu *menu : window.findChildren<QMenu *>())
        emit menu->aboutToShow();
    for (QAction *a : radioActions)
        EXPECT_TRUE(a->isEnabled()) << "as its menu opens: " << a->text().toStdString();

    // A bar hidden while the radio went away shows it as soon as it shows.
    QToolBar *hidden = nullptr;
    // Takes the first bar that holds a radio command; the later ones are passed over once `hidden`
    // is set.
    for (QAction *a : radioActions)
        for (QObject *o : a->associatedObjects())
            if (auto *bar = qobject_cast<QToolBar *>(o); bar && !hidden)
                hidden = bar;
    ASSERT_TRUE(hidden);
    hidden->hide();
    WritableRig(g).sRigModel = QStringLiteral("none");
    // This tick runs while the bar is hidden, and none follows show(). The state checked below
    // must therefore be right through the tick or through the showing itself.
    refresh.refresh();
    hidden->show();
    // The bar may hold other commands too, and nothing is said here about their state.
    for (QAction *a : hidden->actions())
        if (std::find(radioActions.cbegin(), radioActions.cend(), a) != radioActions.cend())
            EXPECT_FALSE(a->isEnabled()) << "on the bar shown again: " << a->text().toStdString();

    // A command given a key after the tick last looked is followed on the
    // next tick, as one always reachable.
    for (QToolBar *bar : window.findChildren<QToolBar *>())
        bar->hide();
    // Lets the tick see the action once without a key, so that the shortcut given below really is
    // a later change.
    refresh.refresh();
    QAction *keyed = nullptr;
    // Picks the first radio action that has no shortcut yet; one that had a key would already be
    // followed.
    for (QAction *a : radioActions)
        if (a->shortcuts().isEmpty() && !keyed)
            keyed = a;
    ASSERT_TRUE(keyed);
    keyed->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12));
    // The radio comes and goes again, because a single direction could pass with a state left over
    // from before.
    WritableRig(g).sRigModel = QStringLiteral("TS-2000");
    refresh.refresh();
    EXPECT_TRUE(keyed->isEnabled()) << keyed->text().toStdString();
    WritableRig(g).sRigModel = QStringLiteral("none");
    refresh.refresh();
    EXPECT_FALSE(keyed->isEnabled()) << keyed->text().toStdString();
}

// A tip nobody set follows the caption on the bar; one a rule gives stays.
TEST(CommandState, ABarButtonsTipFollowsItsNewCaption)
{
    Globals g;
    g.Ext1ParmsTip = QStringLiteral("Logger");
    ShownBars shown(g);
    CommandBars &bars = shown.bars;
    CommandStateRefresh &refresh = shown.refresh;
    const auto tipsOf = [&](int id) {
        QStringList tips;
        for (QAction *a : bars.actions(id))
            tips << a->toolTip();
        return tips;
    };
    // The loops over the tips would pass without checking anything if a command had no action, so
    // both ids are required to have one.
    ASSERT_FALSE(bars.actions(1154).isEmpty());
    ASSERT_FALSE(bars.actions(1039).isEmpty());
    // The first refresh gives 1154 the caption "F2: B", the second "F2: Call". A tip that stuck at
    // the first caption would fail below.
    g.Recorder.setKeyerLabels(QStringLiteral("A|B|C|D|E|F|G|H|I|"));
    refresh.refresh();
    g.Recorder.setKeyerLabels(QStringLiteral("CQ|Call|Rpt|"));
    refresh.refresh();
    for (const QString &tip : tipsOf(1154))
        EXPECT_EQ(tip, QStringLiteral("F2: Call"));
    // Opening the menus refreshes their entries once more, which must not replace the tip taken
    // from Ext1ParmsTip with the caption.
    for (QMenu *menu : shown.window.findChildren<QMenu *>())
        emit menu->aboutToShow();
    for (const QString &tip : tipsOf(1039))
        EXPECT_EQ(tip, QStringLiteral("Logger"));
}
