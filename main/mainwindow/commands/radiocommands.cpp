/*
 * Turns a command id from a button or menu into requests to the radio, the rotor, the voice keyer
 * or an outside program. RunRadioCommand() tries the id against small lookup functions, each with
 * a value that means "not mine", and then against a switch for the single commands. Tuning, split
 * and mode requests are collected in RigRequests and take effect when applyPending() is called.
 * Check marks are written through CommandChecks, and two commands also read them as their on/off
 * state.
 */
#include "main/mainwindow/commands/radiocommands.h"

#include "main/core/frequency.h"

#include <QStringList>
#include <cstdlib>

namespace velorin {

namespace {

// Frequencies count in units of 10 Hz: 180000 is 1.8 MHz and 1806800 is 18.068 MHz. The third
// column finds the memory slot, the fourth is tuned when that slot is empty.
const BandButton BandButtons[] = {
    {1103, "160M", 180000, 180000},   {1104, "80M", 350000, 350000},
    {1105, "40M", 700000, 700000},    {1106, "30M", 1010000, 1010000},
    {1107, "20M", 1400000, 1400000},  {1108, "17M", 1806800, 1806800},
    {1109, "15M", 2100000, 2100000},  {1110, "12M", 2489000, 2489000},
    {1111, "10M", 2800000, 2800000},  {1112, "6M", 5000000, 5000000},
    {1113, "2M", 14400000, 14400000},
};

// The member pointers let one function serve several commands, each with its own command line and
// port flag in Globals.
struct OutsideProgram
{
    int id;
    QString Globals::*commandLine;
    bool Globals::*releasePort;
    const char *trace;
};
const OutsideProgram OutsidePrograms[] = {
    {1038, &Globals::ExtParms, &Globals::CATAutoSwitch1, "Setuprig app executed."},
    {1039, &Globals::Ext1Parms, &Globals::CATAutoSwitch2, "Setuprig app2 executed."},
    {1040, &Globals::Ext2Parms, &Globals::CATAutoSwitch3, "Setuprig app3 executed."},
};

void runOutsideProgram(const OutsideProgram &prog, Globals &g, RadioCommandPorts &p)
{
    const QString line = (g.*prog.commandLine).trimmed();
    // Tested first, so that a missing program leaves the current radio as it is.
    if (!p.programFileExists(line)) {
        p.warn(QStringLiteral("File not found."));
        return;
    }
    // With the flag set, the radio is switched to Z and set up again before the program starts, so
    // the program does not run against the old radio set-up.
    if (g.*prog.releasePort) {
        p.assignCurrentRig(QStringLiteral("Z"));
        p.trace(QLatin1String(prog.trace));
        p.setUpRig();
        p.updateRigToolbar(g.Rig().sRadioLetter.toUpper());
    }
    p.startProgram(line);
}

void runVirtualPortUtility(RadioCommandPorts &p)
{
    // The utility's own folder beside the program's, then the installed one.
    // The file found is the one started: names differ by case on Linux.
    static const char *const candidates[] = {
        "../VelorinVP/VelorinVP",
        "./GetFrequency/VelorinVP",
        "/opt/Quorvane/VelorinVP/VelorinVP",
        "/usr/local/bin/velorinvp",
    };
    // The order of the list is the preference: the first path that exists is started and the rest
    // are not looked at.
    for (const char *path : candidates) {
        if (p.fileExists(QLatin1String(path))) {
            p.startProgram(QLatin1String(path));
            return;
        }
    }
    p.warn(QStringLiteral("Velorin VP Virtual Port utility not found.\nPlease download from ") +
           p.setting("MakerWebSite", QStringLiteral("https://www.quorvane.com")));
}

void smartSdrSplit(Globals &g, RadioCommandPorts &p, CommandChecks &checks)
{
    // The check mark of 1139 and the radio's split state together pick the branch. With both on,
    // the split is ended, transmit leaves slice B and both marks are cleared.
    const bool c = checks.checked(1139);
    const CurrentRadio &r = g.Rig();
    RigRequests &rig = p.rigRequests();
    if (c && r.bSplitOn) {
        rig.endSplit();
        p.smartSdrUseTx(false);
        checks.setChecked(1220, false);
        checks.setChecked(1139, false);
    } else if (c) {
        checks.setChecked(1139, true);
    } else if (r.bSplitOn) {
        // A server that does not answer counts as not using slice B.
        const bool sliceB = p.smartSdrUsingSliceB().value_or(false);
        if (sliceB) {
            p.smartSdrUseTx(false);
            checks.setChecked(1139, true);
        }
        rig.tuneSplit(0);
    } else {
        checks.setChecked(1139, true);
    }
    p.applyPending();
}

} // namespace

const BandButton *FindBandButton(int id)
{
    for (const BandButton &b : BandButtons)
        if (b.id == id)
            return &b;
    return nullptr;
}

RadioFrequency BandButtonFrequency(const BandButton &button,
                                   const std::array<RadioFrequency, 28> &memory)
{
    // The slot comes from a frequency, so it is checked against the 28 entries before it indexes
    // them. A stored 0 means the slot was never used and gives way to the default.
    const int slot = BandFrequencySlot(button.memoryProbe);
    const RadioFrequency remembered =
        slot >= 0 && slot < int(memory.size()) ? memory[size_t(slot)] : 0;
    return remembered > 0 ? remembered : button.defaultTune;
}

QString ModeButtonText(int id)
{
    // The radio's own mode words; the server takes them in any case.
    static const char *const modes[] = {"CW", "CWR", "USB", "LSB", "AM", "FM", "RTTY"};
    // The range test keeps the index inside the table: 1124 gives CW (index 0) and 1130 gives RTTY
    // (index 6).
    return id >= 1124 && id <= 1130 ? QLatin1String(modes[id - 1124]) : QString();
}

RadioFrequency SplitButtonOffset(int id)
{
    // In 10 Hz units 100 is 1 kHz and 2000 is 20 kHz. The 0 for other ids lets the caller use the
    // result as its test.
    switch (id) {
    case 1134:
        return 100;
    case 1135:
        return 200;
    case 1136:
        return 500;
    case 1137:
        return 1000;
    case 1138:
        return 2000;
    default:
        return 0;
    }
}

qint16 VoiceKeyerKey(int id)
{
    // F1 has the id after the others, so it is handled apart. The rest run in order: 1154 gives
    // 113 (F2) and 1161 gives 120 (F9).
    if (id == 1162)
        return 112;
    return id >= 1154 && id <= 1161 ? qint16(113 + (id - 1154)) : 0;
}

int CompassHeading(int id)
{
    // Eight buttons in steps of 45 degrees: 1167 is 0, 1169 is 90, 1174 is 315. Since 0 is a real
    // heading, other ids get -1.
    return id >= 1167 && id <= 1174 ? (id - 1167) * 45 : -1;
}

QList<int> RadioCommandIds()
{
    // Keep this list in step with RunRadioCommand(): an id added there must be added here, or in
    // one of the ranges below.
    QList<int> ids{1038, 1039, 1040, 1064, 1065, 1066, 1067, 1068,
                   1133, 1139, 1166, 1211, 1212, 1213, 1214, 1220};
    for (int id = 1103; id <= 1113; ++id)
        ids << id;
    for (int id = 1124; id <= 1130; ++id)
        ids << id;
    for (int id = 1134; id <= 1138; ++id)
        ids << id;
    for (int id = 1154; id <= 1162; ++id)
        ids << id;
    for (int id = 1167; id <= 1174; ++id)
        ids << id;
    return ids;
}

bool RunRadioCommand(int id, Globals &g, RadioCommandPorts &p, CommandChecks &checks)
{
    // The ids tested below do not overlap, so the order of the tests does not change which command
    // runs.
    const CurrentRadio &r = g.Rig();
    RigRequests &rig = p.rigRequests();
    static const char *const letters[] = {"A", "B", "C", "D", "Z"};
    if (id >= 1064 && id <= 1068) {
        p.radioSelect(QLatin1String(letters[id - 1064]));
        return true;
    }
    if (const BandButton *band = FindBandButton(id)) {
        // The split ends along with the band change, or its transmit frequency would stay on the
        // band being left.
        if (r.bSplitOn)
            rig.endSplit();
        rig.tune(BandButtonFrequency(*band, g.LastBandFrequency));
        // 2 m is tuned at the radio's next frequency report.
        if (id != 1113)
            p.applyPending();
        return true;
    }
    if (const QString mode = ModeButtonText(id); !mode.isEmpty()) {
        rig.retune();
        rig.commandMode(mode);
        p.applyPending();
        // Any mode but RTTY clears the digital window's active flag, so that window no longer
        // holds the mode.
        if (id != 1130)
            g.DigitalMode->setWindowActive(false);
        return true;
    }
    if (id == 1133) {
        rig.tuneSplit(r.lFrequency);
        p.applyPending();
        return true;
    }
    if (const RadioFrequency offset = SplitButtonOffset(id)) {
        // No split beyond the top of the frequency range.
        const auto split =
            TuningTarget(r.lFrequency, g.Switches->splitDown() ? -qint64(offset) : offset);
        // An offset that leaves the range is dropped, yet the command counts as handled. From
        // 1402500, button 1137 asks for 1403500, or for 1401500 with split down.
        if (!split)
            return true;
        rig.splitOn(true);
        rig.tuneSplit(*split);
        p.applyPending();
        return true;
    }
    if (const qint16 key = VoiceKeyerKey(id)) {
        if (g.Recorder.keyerLabels().isEmpty())
            return true;
        // Armed before the key is handled, so that the flag is already set when the player gets
        // the message.
        g.Switches->setVoiceKeyerActive(true);
        p.handleMessageKey(key, 1);
        // A key that played nothing (CW sends the macro, no recording) must
        // not leave the keyer armed for the next clip the player plays.
        if (!p.voiceMessageUnderway()) {
            g.Switches->setVoiceKeyerActive(false);
            return true;
        }
        checks.setChecked(id, true);
        return true;
    }
    if (const int heading = CompassHeading(id); heading >= 0) {
        p.turnRotorTo(g.Antennas.currentRotorCode(), qint16(heading));
        return true;
    }
    for (const OutsideProgram &prog : OutsidePrograms) {
        if (prog.id == id) {
            runOutsideProgram(prog, g, p);
            return true;
        }
    }
    switch (id) {
    case 1212:
        g.Switches->setSplitDown(!g.Switches->splitDown());
        checks.setChecked(1212, g.Switches->splitDown());
        // Only a split that is on is mirrored to the other side.
        if (const auto mirrored =
                TuningTarget(r.lFrequency, qint64(r.lFrequency) - r.lSplitFrequency);
            r.bSplitOn && r.lSplitFrequency > 0 && mirrored) {
            // The split moves to the same distance on the other side: at 1402500 with the split at
            // 1403000 the difference is -500, which gives 1402000.
            rig.tuneSplit(*mirrored);
            p.applyPending();
        }
        return true;
    case 1139:
        smartSdrSplit(g, p, checks);
        return true;
    case 1220:
        if (!checks.checked(1220)) {
            checks.setChecked(1220, true);
            p.smartSdrUseTx(true);
            p.trace(QStringLiteral("Switch B toggled ON."));
            rig.tuneSplit(0);
        } else {
            p.smartSdrUseTx(false);
            checks.setChecked(1220, false);
            p.trace(QStringLiteral("Switch B toggled OFF."));
        }
        return true;
    case 1211:
        if (!checks.checked(1211)) {
            checks.setChecked(1211, true);
            rig.holdMode(true);
            g.Switches->setModeTracking(true);
        } else {
            checks.setChecked(1211, false);
            rig.holdMode(false);
            g.Switches->setModeTracking(false);
            // Cleared as well, since an open digital window that is still active would bring mode
            // tracking back at the next state refresh.
            g.DigitalMode->setWindowActive(false);
        }
        return true;
    case 1213:
        p.setPTT(!p.pttOn());
        return true;
    case 1166:
        p.setRotorStop(g.Antennas.currentRotorCode());
        p.clearMapRotorTurn();
        return true;
    case 1214:
        runVirtualPortUtility(p);
        return true;
    default:
        return false;
    }
}

} // namespace velorin
