/*
 * Works out how one command on the bars should look from its id, the program's globals and the
 * inputs gathered for the refresh. UpdateCommandState tries the families of ids first (live
 * status, bands, split windows, modes, voice keyer, rotor, radios), each returning on a match, and
 * then a switch over single ids. A rule writes only some of the fields; CommandStateRefresh::apply
 * fills the state from the action beforehand, so an untouched field goes back as it was.
 * RefreshModeTracking stands apart because it also changes the program, hence its non-const
 * Globals.
 */
#include "main/mainwindow/commands/commandstate.h"

#include "main/core/rigrequests.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/commands/fileedit.h"

#include "main/mainwindow/commands/formnames.h"
#include "main/mainwindow/commands/radiocommands.h"

#include <QStringList>
#include <cstdlib>

namespace velorin {

namespace {

// The windows whose text boxes the Edit commands serve: the log window, the
// Notepad, the terminals and the Morse window.
bool IsTextEditForm(const QString &form)
{
    return FormIs(form, {FormName::LogWindow, FormName::LogWindowOutside, FormName::Notepad,
                         FormName::InternetCluster, FormName::PacketCluster, FormName::MorseCode,
                         FormName::MorseCodeOutside});
}

struct SplitWindow
{
    int id;
    int low; // exclusive bounds in 10 Hz units
    int high;
};
// The windows do not overlap, so at most one of the five is checked. A split of 100 units (1 kHz)
// lies between 90 and 110 and checks 1134; 90 itself or 150 checks none.
const SplitWindow SplitWindows[] = {
    {1134, 90, 110}, {1135, 190, 210}, {1136, 490, 510}, {1137, 990, 1010}, {1138, 1990, 2010}};

// The live status each status command shows checked.
int liveStatusOf(int id)
{
    // Zero is a real status, so -1 marks an id that is no status command and the caller tests for
    // code >= 0. Statuses 6, 8 and 9 have no command here: under them all eight marks are off.
    switch (id) {
    case 1116:
        return 0;
    case 1115:
        return 1;
    case 1117:
        return 2;
    case 1120:
        return 3;
    case 1119:
        return 4;
    case 1118:
        return 5;
    case 1121:
        return 7;
    case 1122:
        return 10;
    default:
        return -1;
    }
}

QString radioCaption(const Globals &g, int index)
{
    // The index must be a valid place in Rigs; the caller passes 0 to 3, giving A to D. An unnamed
    // rig at index 2 (id 1066) reads "Radio C".
    const QString letter = QString(QChar(u'A' + index));
    const RigSetup &rig = g.Rigs[size_t(index)];
    // Tested before the name, so this kind of rig shows as remote even when it has a name of its
    // own.
    if (rig.CurrentRig == QLatin1String("Velorin VP"))
        return QStringLiteral("Remote ") + letter;
    if (rig.RigName.isEmpty())
        return QStringLiteral("Radio ") + letter;
    return rig.RigName;
}

QString voiceKeyerCaption(int id, const QStringList &labels, const QString &current)
{
    // Id 1162 takes the first label and 1154 the second, counting on from there: 1155 gives index
    // 2 and reads "F3: " with the third label. A key beyond the end of the list keeps its present
    // caption.
    const int index = id == 1162 ? 0 : id - 1154 + 1;
    if (index >= labels.size())
        return current;
    return QStringLiteral("F%1: ").arg(index + 1) + labels.at(index);
}

bool modeHoldsForBars(const Globals &g)
{
    // False only while a digital-mode window is open and active; the mode buttons then show no
    // mark, apart from 1130, which does not ask.
    return g.DigitalMode->openWindow() == 0 || !g.DigitalMode->windowActive();
}

} // namespace

void RefreshModeTracking(Globals &g, RigRequests &rig, CommandControlState &c)
{
    // There is a third case that changes nothing: a digital window is open but not active and the
    // tracking switch is off. The mark and the mode hold then stay as they were last set.
    if ((g.DigitalMode->openWindow() > 0 && g.DigitalMode->windowActive()) ||
        g.Switches->modeTracking()) {
        c.checked = true;
        rig.holdMode(true);
    } else if (g.DigitalMode->openWindow() == 0) {
        c.checked = false;
        rig.holdMode(false);
        // Without this a flag left over from a closed window would make the next one opened count
        // as active at once.
        g.DigitalMode->setWindowActive(false);
    }
}

void UpdateCommandState(int id, CommandControlState &c, const Globals &g,
                        const CommandStateInputs &in)
{
    const CurrentRadio &r = g.Rig();
    // The absolute distance makes a split below the receive frequency count the same as one above
    // it.
    const int splitDistance = std::abs(r.lSplitFrequency - r.lFrequency);
    const bool voipUsable = g.Live.voipEnabled() && g.Live.enabled() && in.voipRegistered;

    // Comparing with the one live status keeps the marks exclusive: when the status moves from 1
    // to 2, the next refresh clears 1115 and checks 1117.
    if (const int code = liveStatusOf(id); code >= 0) {
        c.enabled = g.Live.enabled();
        c.checked = in.liveStatus == code;
        return;
    }
    // The band, mode, split and PTT controls act on a radio: off without one.
    const bool radioChosen = RadioChosen(r);
    if (const BandButton *band = FindBandButton(id)) {
        c.checked = r.sBand == QLatin1String(band->band);
        c.enabled = radioChosen;
        return;
    }
    for (const SplitWindow &w : SplitWindows) {
        if (w.id == id) {
            c.checked = r.bSplitOn && splitDistance > w.low && splitDistance < w.high;
            c.enabled = radioChosen;
            return;
        }
    }
    // An empty text means the id is no mode button, and the search goes on. The radio's mode is
    // compared without regard to case.
    if (const QString mode = ModeButtonText(id); !mode.isEmpty()) {
        c.enabled = radioChosen;
        const bool same = r.sMode.compare(mode, Qt::CaseInsensitive) == 0;
        // This button has its caption put back to RTTY at each refresh and stays checked while a
        // digital-mode window is active, unlike the other modes.
        if (id == 1130) {
            c.caption = QStringLiteral("RTTY");
            c.checked = same;
        } else {
            c.checked = same && modeHoldsForBars(g);
        }
        return;
    }
    if (VoiceKeyerKey(id)) {
        // The keyer's PTT follows the player, not these refreshes.
        c.enabled = g.Live.enabled();
        // Splitting an empty string still yields one empty label, which would turn the first key's
        // caption into a bare "F1: ".
        if (g.Recorder.keyerLabels().isEmpty())
            return;
        c.caption =
            voiceKeyerCaption(id, g.Recorder.keyerLabels().split(QLatin1Char('|')), c.caption);
        // The rule only clears the mark when the keyer is idle; while it is active, the mark
        // already on the key is left alone.
        if (!g.Switches->voiceKeyerActive())
            c.checked = false;
        return;
    }
    if (id >= 1166 && id <= 1174) {
        c.enabled = g.Antennas.rotorEnabled();
        return;
    }
    if (id >= 1064 && id <= 1067) {
        // Ids 1064 to 1067 stand for Rigs 0 to 3. The tip is written with the caption because a
        // tip once set no longer follows the action's text.
        c.caption = radioCaption(g, id - 1064);
        c.tooltip = c.caption;
        return;
    }
    switch (id) {
    case 1219:
        // The mark follows the line only at a remote station; otherwise the control is hidden and
        // its mark is left untouched.
        c.visible = g.Link.remote();
        if (g.Link.remote())
            c.checked = in.voipLineUp;
        c.enabled = voipUsable;
        c.tooltip = c.enabled ? QStringLiteral("Connect/disconnect to Velorin VoIP.")
                              : QStringLiteral("Are Velorin Live and VoIP enabled?");
        return;
    case 1216:
        c.enabled = g.Live.enabled();
        c.checked = in.voipConnected;
        return;
    case 1217:
    case 1218:
        c.enabled = voipUsable;
        return;
    case 1213:
        c.checked = in.ptt;
        c.enabled = radioChosen;
        return;
    case 1212:
        c.enabled = radioChosen;
        return;
    case CommandId::WindowArrange:
        c.enabled = in.iconsToArrange;
        return;
    case CommandId::WindowCascade:
    case CommandId::WindowTileHorizontal:
    case CommandId::WindowTileVertical:
        c.enabled = in.subWindowsShown;
        return;
    case 1201:
        c.visible = g.UseMMTTY.engine() > 0;
        return;
    case 1206:
        // With an empty shortcut, apply writes the caption alone, without the tab.
        c.shortcut = g.HelpIsF1 ? QStringLiteral("F1") : QString();
        return;
    case 1035:
        c.visible = g.Live.enabled();
        return;
    case 1074:
    case 1148:
    case 1143:
        c.enabled = g.Live.enabled();
        return;
    case 1029:
        c.checked = in.largeButtons;
        return;
    case 1038:
        c.visible = g.ExtEnabled;
        c.tooltip = g.ExtParmsTip;
        return;
    case 1039:
        c.visible = g.Ext1Enabled;
        c.tooltip = g.Ext1ParmsTip;
        return;
    case 1040:
        c.visible = g.Ext2Enabled;
        c.tooltip = g.Ext2ParmsTip;
        return;
    case 1037:
        c.visible = g.MixWEnabled;
        return;
    case 1042:
        c.visible = in.dxAtlasReady;
        return;
    case 1133:
        // Covers a split of nearly nothing, below the lowest of SplitWindows: 5 units (50 Hz)
        // checks 1133, while 50 units falls between the two and checks neither.
        c.checked = r.bSplitOn && splitDistance < 10;
        c.enabled = radioChosen;
        return;
    case 1139:
        // A server that did not answer counts as no slice B, so a split radio then shows this
        // mark.
        c.checked = r.bSplitOn && !in.sliceB;
        c.enabled = radioChosen;
        return;
    case 1220:
        c.visible = in.sliceB;
        if (in.sliceB && r.bSplitOn)
            c.checked = true;
        return;
    // The player plays the site's clips: nothing to play without the service.
    case 1144:
        c.checked = in.playerState == QLatin1String("play");
        c.enabled = !g.Sound.noAudio() && g.Live.enabled();
        return;
    case 1146:
        c.checked = in.playerState == QLatin1String("stop");
        c.enabled = !g.Sound.noAudio() && g.Live.enabled();
        return;
    case 1145:
        c.checked = g.Clips.playedAlternate();
        c.enabled = !g.Sound.noAudio() && g.Live.enabled();
        return;
    case 1141:
        c.checked = in.playerState == QLatin1String("record");
        c.enabled = g.Live.enabled();
        return;
    case 1142:
        c.checked = g.Clips.autoRecord();
        c.enabled = g.Live.enabled();
        return;
    case 1147:
        c.checked = g.Sound.noAudio();
        return;
    case 1164:
        c.checked = g.Switches->voiceKeyerActive();
        return;
    case 1047:
    case 1048:
        c.enabled = g.Sound.speechAvailable();
        return;
    case 1063:
        c.enabled = FormIs(in.activeForm,
                           {FormName::QslDesigner, FormName::LogDesigner, FormName::LabelDesigner,
                            FormName::EntityStatusGrid, FormName::EntityGrid, FormName::SpotManager,
                            FormName::SpotManagerOutside});
        return;
    case 57600:
    case 57601:
    case 57603:
    case 57604:
    case 1062:
        // Name and caption both go in because the answer differs by id: in a designer's print
        // preview Save As (57604) stays on while New (57600) goes grey.
        c.enabled = FileCommandApplies(id, in.activeForm, in.activeCaption);
        return;
    case 57607:
        c.enabled = FormIs(in.activeForm,
                           {FormName::QslDesigner, FormName::LogDesigner, FormName::LabelDesigner});
        return;
    case 57634:
        // Copy: text, the Instant Web Page's page, a canvas.
        c.enabled = IsTextEditForm(in.activeForm) ||
                    FormIs(in.activeForm, {FormName::InstantWebPage}) ||
                    CanvasEditApplies(id, in.activeForm, in.activeCaption);
        return;
    case 57637:
        // Paste: text, or a picture onto a designer's card.
        c.enabled =
            IsTextEditForm(in.activeForm) || CanvasEditApplies(id, in.activeForm, in.activeCaption);
        return;
    case 57642:
        // Select All: text, or the page of the two web windows.
        c.enabled = IsTextEditForm(in.activeForm) ||
                    FormIs(in.activeForm, {FormName::InstantWebPage, FormName::LiveWindow});
        return;
    case 57643:
        // Undo: the log window's boxes, the Notepad, a designer's last cut.
        c.enabled = FormIs(in.activeForm,
                           {FormName::LogWindow, FormName::LogWindowOutside, FormName::Notepad}) ||
                    CanvasEditApplies(id, in.activeForm, in.activeCaption);
        return;
    case 57635:
        c.enabled = FormIs(in.activeForm,
                           {FormName::LogWindow, FormName::LogWindowOutside, FormName::Notepad});
        return;
    case 57636:
        c.enabled = FormIs(in.activeForm, {FormName::LogWindow, FormName::LogWindowOutside});
        return;
    default:
        return;
    }
}

} // namespace velorin
