/*
 * Runs radio commands by number against a fake radio and checks the ordered list of port calls
 * they made as well as the state they left in the rig, the switches and the marks. FakeRadio's run
 * passes its own Globals, ports and checks to RunRadioCommand, so a test can set state first,
 * press several buttons in a row and then compare. The port hooks write each call down as a line
 * of text, so a changed order, a missing call or an extra one fails the comparison. A new
 * FakeRadio for each case keeps pending values and marks out of the next one.
 */
#include "main/core/frequency.h"
#include "main/core/rigwrite.h"
#include "main/mainwindow/commands/radiocommands.h"
#include "main/mainwindow/commands/tests/testcommandports.h"

#include <QMap>
#include <gtest/gtest.h>
#include <limits>

using namespace velorin;
using velorin::testing::MarkedCommandChecks;
using velorin::testing::RecordedRigRequests;
using velorin::testing::TestRadioCommandPorts;

namespace {

// Records what the commands asked of the radio.
struct FakeRadio
{
    // Comes before requests, which is built from it: members are built in the order they are
    // declared.
    Globals g;
    RecordedRigRequests requests{g};
    TestRadioCommandPorts p;
    MarkedCommandChecks checks;
    QStringList calls;
    // A second name for the map inside checks, so a mark set here is the one the command reads,
    // and a mark the command sets shows up here.
    QMap<int, bool> &marks = checks.marks;
    bool ptt = false;
    bool voicePlays = true;
    // Has three answers: true, false, and no value for a radio that does not tell.
    std::optional<bool> sliceB = false;
    bool programThere = true;

    // The hooks hold this pointer, so a FakeRadio has to stay where it was built; a copy's hooks
    // would write into the first object.
    FakeRadio()
    {
        // Frequencies count in steps of 10 Hz: 1402500 is 14.025 MHz.
        WritableRig(g).lFrequency = 1402500;
        g.Recorder.setKeyerLabels(QStringLiteral("A|B|C|D|E|F|G|H|I|"));
        p.on.rigRequests = [this]() -> RigRequests & { return requests; };
        // Writes down the three pending values as they stand at the call and clears none of them,
        // so a test can still read them afterwards. "apply 1 700000 0" means: end the split, tune
        // to 7 MHz, set no split.
        p.on.applyPending = [this] {
            calls << QStringLiteral("apply %1 %2 %3")
                         .arg(g.Rig().bEndSplitPending)
                         .arg(g.Rig().lPendingFrequency)
                         .arg(g.Rig().lPendingSplit);
        };
        p.on.radioSelect = [this](const QString &l) { calls << QStringLiteral("select ") + l; };
        p.on.assignCurrentRig = [this](const QString &l) {
            calls << QStringLiteral("assign ") + l;
        };
        p.on.setUpRig = [this] { calls << QStringLiteral("setup"); };
        p.on.updateRigToolbar = [this](const QString &l) {
            calls << QStringLiteral("toolbar ") + l;
        };
        // Keeps the state as well as the line, because pttOn answers from it and the PTT command
        // needs that to know which way to switch.
        p.on.setPTT = [this](bool on) {
            ptt = on;
            calls << QStringLiteral("ptt %1").arg(on);
        };
        p.on.pttOn = [this] { return ptt; };
        p.on.handleMessageKey = [this](qint16 k, qint16 s) {
            calls << QStringLiteral("key %1 %2").arg(k).arg(s);
        };
        p.on.voiceMessageUnderway = [this] { return voicePlays; };
        p.on.turnRotorTo = [this](qint16 r, qint16 d) {
            calls << QStringLiteral("rotor %1 %2").arg(r).arg(d);
        };
        p.on.setRotorStop = [this](qint16 r) { calls << QStringLiteral("stop %1").arg(r); };
        p.on.smartSdrUseTx = [this](bool b) { calls << QStringLiteral("useTx %1").arg(b); };
        p.on.smartSdrUsingSliceB = [this] { return sliceB; };
        p.on.programFileExists = [this](const QString &) { return programThere; };
        p.on.startProgram = [this](const QString &line) {
            calls << QStringLiteral("start ") + line;
            return true;
        };
        p.on.fileExists = [](const QString &) { return false; };
        p.on.trace = [this](const QString &t) { calls << QStringLiteral("trace ") + t; };
        p.on.warn = [this](const QString &t) { calls << QStringLiteral("warn ") + t; };
    }
    // ASSERT_TRUE leaves only this function on failure, so the calling test goes on; the number
    // printed tells which command was not taken.
    void run(int id) { ASSERT_TRUE(RunRadioCommand(id, g, p, checks)) << id; }
};

} // namespace

// A remembered frequency wins over the band's default: 1107 tunes to 1400000 with nothing stored
// and to 1402500 once that was stored.
TEST(RadioCommands, BandButtonsTuneToMemoryOrDefaultAndEndSplitFirst)
{
    struct Case
    {
        int id;
        RadioFrequency remembered; // stored in the band's slot first, 0 for none
        RadioFrequency expected;
    };
    const Case cases[] = {{1107, 0, 1400000},       {1107, 1402500, 1402500}, {1103, 0, 180000},
                          {1108, 0, 1806800},       {1110, 0, 2489000},       {1112, 0, 5000000},
                          {1111, 2802000, 2802000}, {1111, 0, 2800000}};
    for (const Case &c : cases) {
        FakeRadio r;
        // With 0 nothing is stored, and the slot stays as new Globals have it.
        if (c.remembered)
            RememberBandFrequency(r.g.LastBandFrequency, c.remembered);
        r.run(c.id);
        EXPECT_EQ(r.calls, QStringList{QStringLiteral("apply 0 %1 0").arg(c.expected)}) << c.id;
    }
    // Above 28.5 MHz the radio's last 10 m frequency sits in another slot.
    FakeRadio high;
    // 28.6 MHz is over that limit, so button 1111 does not find it and takes its default, while
    // 2802000 in the table above comes back.
    RememberBandFrequency(high.g.LastBandFrequency, 2860000);
    high.run(1111);
    EXPECT_EQ(high.calls, QStringList{QStringLiteral("apply 0 2800000 0")});

    FakeRadio split;
    // The end of the split has to go out in the same apply as the new frequency, hence the leading
    // 1 in the one expected call.
    WritableRig(split.g).bSplitOn = true;
    split.run(1105);
    EXPECT_EQ(split.calls, QStringList{QStringLiteral("apply 1 700000 0")});

    // 2 m waits for the radio's next frequency report.
    FakeRadio twoMetres;
    twoMetres.run(1113);
    EXPECT_TRUE(twoMetres.calls.isEmpty());
    // The frequency is left pending, 144 MHz in steps of 10 Hz, and no apply has been called for
    // it.
    EXPECT_EQ(twoMetres.g.Rig().lPendingFrequency, 14400000);
}

// At the top of the frequency range neither a split button nor the mirrored
// split sets a split beyond it.
TEST(RadioCommands, NoSplitBeyondTheTopOfTheFrequencyRange)
{
    constexpr RadioFrequency top = std::numeric_limits<RadioFrequency>::max();
    const struct
    {
        int id;
        bool splitOn;
        RadioFrequency split;
    } cases[] = {{1136, false, 0}, {1212, true, top - 1000}};
    // Both results would pass the top. Button 1136 adds 500, giving top - 100 + 500 = top + 400.
    // The mirror gives 2 * (top - 100) - (top - 1000) = top + 800. Neither sum may be stored, nor
    // wrap round to a low or negative frequency.
    for (const auto &c : cases) {
        FakeRadio r;
        WritableRig(r.g).lFrequency = top - 100;
        WritableRig(r.g).bSplitOn = c.splitOn;
        WritableRig(r.g).lSplitFrequency = c.split;
        r.run(c.id);
        // An empty list also rules out a warning or a trace line, and the split flag must stay as
        // it was, on or off.
        EXPECT_TRUE(r.calls.isEmpty()) << c.id << " " << r.calls.join(' ').toStdString();
        EXPECT_EQ(r.g.Rig().lPendingSplit, 0) << c.id;
        EXPECT_EQ(r.g.Rig().bSplitOn, c.splitOn) << c.id;
    }
}

TEST(RadioCommands, SplitOffsetsGoUpOrDownAndDirectionMirrorsOnlyASplitThatIsOn)
{
    FakeRadio up;
    up.run(1136);
    // 1136 is an offset of 500 steps, or 5 kHz: 1402500 + 500 = 1403000. The pending frequency
    // stays 0, as only the split moves.
    EXPECT_EQ(up.calls, QStringList{QStringLiteral("apply 0 0 1403000")});
    EXPECT_TRUE(up.g.Rig().bSplitOn);

    FakeRadio down;
    down.g.Switches->setSplitDown(true);
    // The same button with the direction down subtracts: 1402500 - 500 = 1402000.
    down.run(1136);
    EXPECT_EQ(down.g.Rig().lPendingSplit, 1402000);

    FakeRadio same;
    // This button has no offset, so the split lands on the radio's own frequency.
    same.run(1133);
    EXPECT_EQ(same.g.Rig().lPendingSplit, 1402500);

    FakeRadio mirror;
    WritableRig(mirror.g).bSplitOn = true;
    WritableRig(mirror.g).lSplitFrequency = 1402700;
    mirror.run(1212);
    // The split moves to the other side at the same distance: 2 * 1402500 - 1402700 = 1402300, so
    // 200 above becomes 200 below.
    EXPECT_EQ(mirror.calls, QStringList{QStringLiteral("apply 0 0 1402300")});
    EXPECT_TRUE(mirror.g.Switches->splitDown());
    EXPECT_TRUE(mirror.marks.value(1212));

    // Without a split only the direction changes: no split at twice the frequency.
    FakeRadio none;
    none.run(1212);
    EXPECT_TRUE(none.g.Switches->splitDown());
    EXPECT_TRUE(none.calls.isEmpty());
    EXPECT_EQ(none.g.Rig().lPendingSplit, 0);
}

TEST(RadioCommands, ModesRetuneAndOnlyRttyKeepsTheDigitalWindow)
{
    for (int id = 1124; id <= 1130; ++id) {
        FakeRadio r;
        // Set before the command, so that the modes which end the digital window can be seen to do
        // so.
        r.g.DigitalMode->setWindowActive(true);
        r.run(id);
        EXPECT_TRUE(r.g.Rig().bModeCommanded);
        // The expected text comes from the function the command's text is compared with, so this
        // alone would not notice a wrong label; the literal check after the loop pins one of them.
        EXPECT_EQ(r.g.Rig().sNewMode, ModeButtonText(id));
        EXPECT_TRUE(r.g.Rig().bRetunePending) << "cleared by the radio control's apply";
        EXPECT_EQ(r.calls.size(), 1);
        EXPECT_EQ(r.g.DigitalMode->windowActive(), id == 1130) << id;
    }
    EXPECT_EQ(ModeButtonText(1125), QStringLiteral("CWR"));
}

TEST(RadioCommands, KeysRotorPttAndRadios)
{
    FakeRadio r;
    // This code comes back as the first number in the rotor and stop lines.
    r.g.Antennas.setCurrentRotorCode(3);
    // PTT is a toggle: the first press finds it off and gives "ptt 1", the second finds it on and
    // gives "ptt 0".
    r.run(1213);
    r.run(1213);
    r.run(1167);
    r.run(1174);
    r.run(1166);
    r.run(1065);
    r.run(1068);
    r.run(1162);
    r.run(1161);
    EXPECT_EQ(r.calls, (QStringList{"ptt 1", "ptt 0", "rotor 3 0", "rotor 3 315", "stop 3",
                                    "select B", "select Z", "key 112 1", "key 120 1"}));
    // The keyer counts as active because voicePlays is true here; the cw case below sends a key
    // too, but stays inactive.
    EXPECT_TRUE(r.g.Switches->voiceKeyerActive());
    EXPECT_TRUE(r.marks.value(1161));

    FakeRadio silent;
    // With no labels the key has no message behind it, so not even the message handler is called.
    silent.g.Recorder.setKeyerLabels(QString());
    silent.run(1154);
    EXPECT_TRUE(silent.calls.isEmpty());
    EXPECT_FALSE(silent.g.Switches->voiceKeyerActive());

    // The key went to the message handler, but nothing plays (CW, or no recording).
    FakeRadio cw;
    cw.voicePlays = false;
    cw.run(1155);
    EXPECT_EQ(cw.calls, QStringList{"key 114 1"});
    EXPECT_FALSE(cw.g.Switches->voiceKeyerActive());
    EXPECT_FALSE(cw.marks.value(1155));
}

TEST(RadioCommands, OutsideProgramsReleaseThePortOnlyWhenAskedAndWhenThere)
{
    FakeRadio r;
    r.g.ExtParms = QStringLiteral("/usr/bin/true --x");
    r.g.CATAutoSwitch1 = true;
    WritableRig(r.g).sRadioLetter = QStringLiteral("z");
    r.run(1038);
    // The order matters: the rig is given up and set up again before the program starts, so the
    // start has to be the last line. The letter "z" reaches the ports as "Z".
    EXPECT_EQ(r.calls, (QStringList{"assign Z", "trace Setuprig app executed.", "setup",
                                    "toolbar Z", "start /usr/bin/true --x"}));

    FakeRadio keep;
    keep.g.Ext1Parms = QStringLiteral("/usr/bin/true");
    // With the switch off the rig is left alone and the start is the only call.
    keep.g.CATAutoSwitch2 = false;
    keep.run(1039);
    EXPECT_EQ(keep.calls, QStringList{"start /usr/bin/true"});

    FakeRadio missing;
    missing.programThere = false;
    missing.g.CATAutoSwitch3 = true;
    // Although the switch is on, the rig must not be given up for a program that is not there: the
    // file is looked for first.
    missing.run(1040);
    EXPECT_EQ(missing.calls, QStringList{"warn File not found."});

    FakeRadio vp;
    vp.run(1214);
    ASSERT_EQ(vp.calls.size(), 1);
    EXPECT_TRUE(vp.calls.at(0).startsWith(
        QStringLiteral("warn Velorin VP Virtual Port utility not found.\nPlease download from ")));

    // The first utility there is started under the name it was found by.
    FakeRadio found;
    // Replaces the constructor's hook, which finds no file. Two paths exist now, and only the
    // earlier one in the command's search may be started.
    found.p.on.fileExists = [](const QString &path) {
        return path == QLatin1String("./GetFrequency/VelorinVP") ||
               path == QLatin1String("/usr/local/bin/velorinvp");
    };
    found.run(1214);
    EXPECT_EQ(found.calls, QStringList{"start ./GetFrequency/VelorinVP"});
}

TEST(RadioCommands, SmartSdrSplitFollowsItsTable)
{
    struct Case
    {
        bool checked, splitOn;
        std::optional<bool> sliceB;
        bool checkedAfter;
        bool endSplit;
        QStringList calls;
    };
    // The mark alone does not decide. Checked with a split on, the command ends the split and
    // clears the mark; checked without one, it keeps the mark. Unchecked with a split on, it sets
    // the mark only if slice B is in use, and no answer counts like false. Unchecked without a
    // split, it sets the mark.
    const Case cases[] = {
        {true, true, false, false, true, {"useTx 0", "apply 1 0 0"}},
        {true, false, false, true, false, {"apply 0 0 0"}},
        {false, true, true, true, false, {"useTx 0", "apply 0 0 0"}},
        {false, true, false, false, false, {"apply 0 0 0"}},
        {false, true, std::nullopt, false, false, {"apply 0 0 0"}},
        {false, false, false, true, false, {"apply 0 0 0"}},
    };
    for (const Case &c : cases) {
        FakeRadio r;
        r.marks[1139] = c.checked;
        // Marked beforehand, so that ending the split can be seen to clear this mark too.
        r.marks[1220] = true;
        WritableRig(r.g).bSplitOn = c.splitOn;
        r.sliceB = c.sliceB;
        r.run(1139);
        EXPECT_EQ(r.marks.value(1139), c.checkedAfter);
        EXPECT_EQ(r.calls, c.calls);
        if (c.checked && c.splitOn) {
            EXPECT_FALSE(r.marks.value(1220));
        }
    }
    FakeRadio b;
    b.run(1220);
    b.run(1220);
    EXPECT_EQ(b.calls, (QStringList{"useTx 1", "trace Switch B toggled ON.", "useTx 0",
                                    "trace Switch B toggled OFF."}));
}

TEST(RadioCommands, ModeTrackingHoldsTheModeUntilSwitchedOff)
{
    FakeRadio r;
    r.g.DigitalMode->setWindowActive(true);
    // One command switches both ways: the first run turns the hold on and leaves the digital
    // window active, the second turns both off.
    r.run(1211);
    EXPECT_TRUE(r.g.Rig().bModeHold);
    EXPECT_TRUE(r.g.Switches->modeTracking());
    EXPECT_TRUE(r.g.DigitalMode->windowActive());
    r.run(1211);
    EXPECT_FALSE(r.g.Rig().bModeHold);
    EXPECT_FALSE(r.g.Switches->modeTracking());
    EXPECT_FALSE(r.g.DigitalMode->windowActive());
    // 1050 is not a radio command, so the answer is false and a caller can try elsewhere. It is
    // called directly because run expects true.
    EXPECT_FALSE(RunRadioCommand(1050, r.g, r.p, r.checks));
}
