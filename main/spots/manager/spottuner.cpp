/*
 * Tunes the radio to a spot, remembers where it was, turns the rotor and marks spots on the DX
 * Tracker. A tune first saves the frequency and mode being left, then sets the focus call, and
 * only then commands mode, frequency and split, because later steps read what the earlier ones
 * left pending. The spot's bearing has to be set beforehand, as both the tune and the rotor turn
 * use the stored one. The tracker steps do nothing unless the tracker is active and its window can
 * be had.
 */
#include "main/spots/manager/spottuner.h"

#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/speechtext.h"
#include "main/core/spotliststate.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigdesk.h"
#include "main/spots/manager/managerlogic.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/spotfields.h"

namespace velorin::spots::manager {

SpotTuner::SpotTuner(Globals &g, SpotManagerServices &services) : m_g(g), m_s(services) {}

SpotTuner::Tuned SpotTuner::tune(const TunedSpot &spot, bool keepFrequency)
{
    Tuned tuned;
    // Held by reference because the pending frequency, the pending split and the band are read
    // from it after the radio has been commanded.
    const CurrentRadio &r = m_g.Rig();
    radio::RigDesk desk(m_g);
    // Saved before any command, and also when the frequency is kept, so tuneBack returns to the
    // state before the latest call of tune.
    m_prevFrequency = r.lFrequency;
    m_prevMode = r.sMode;
    SetFocusCallSign(m_g, spot.call);
    m_g.focus().setBearing(m_spotBearing);
    const qint32 freq = spot.frequency;
    SpotManagerRadio &radio = m_s.radio();
    if (!keepFrequency) {
        const QString mode = SpotTuneMode(spot.note, freq, spot.mode, m_g.ModeUseSpotHint);
        // An empty mode means that none could be told from the spot, and the radio keeps the one
        // it has.
        if (!mode.isEmpty()) {
            desk.commandMode(mode);
        }
        radio.setFrequencyDirect(freq);
        // Read after the tune: a commanded mode clears the pending frequency.
        const qint32 base = r.lPendingFrequency != 0 ? r.lPendingFrequency : freq;
        // The split is worked out from the pending frequency if there is one, otherwise from the
        // spot's. A value of 0 means that the note asks for no split.
        const SplitHint hint = SplitFromNote(spot.note, base);
        if (hint.value == 0) {
            desk.splitOn(false);
            if (m_g.Synchronize) {
                radio.setSplitFreq(freq, true, true);
                if (m_g.ModeTracking)
                    radio.copyAtoB();
            }
            if (m_g.EnableDualReceiver)
                radio.setRxDual(QStringLiteral("Off"));
            radio.endSplitFreq();
        } else {
            // The split goes to the second receiver, not to VFO A.
            if (radio.checkForDualRx()) {
                desk.dualReceive(true);
                desk.splitOnlyFrequency(false);
            }
            desk.tuneSplit(0);
            desk.splitOn(true);
            desk.tuneSplit(hint.frequency);
            // A hint can ask for a split without giving a usable frequency; split is then switched
            // on, but no split frequency is sent to the radio.
            if (hint.frequency > 0) {
                if (m_g.EnableDualReceiver)
                    radio.setRxDual(QStringLiteral("On"));
                radio.setSplitFrequencyDirect(hint.frequency);
                desk.tuneSplit(0);
            }
        }
        // Band, tune history and antennas follow a real tune only: with the
        // frequency kept there is no spot frequency to follow.
        desk.bandKnown(GetBandFromFrequency(m_g, freq));
        tuned.band = RadioBandNumber(r.sBand);
        m_g.SpotManager.addToTuneHistory(GetFocusCallSign(m_g), freq, r.lPendingSplit);
    }
    m_g.focus().handOver(spot.chosen ? FocusHandOver::ChosenSpot : FocusHandOver::Spot);
    // Zero stands for "where the radio is": followOnTracker then takes the rig's own frequency.
    tuned.tracked = followOnTracker(keepFrequency ? 0 : freq);
    // With the frequency kept, m_rotorOK keeps the result of the last real tune.
    if (!keepFrequency)
        m_rotorOK = radio.initRadioRotorAntennas(m_g.Antennas.antennaBand()) > 0;
    desk.tune(0);
    return tuned;
}

const QList<TuneHistoryEntry> &SpotTuner::history() const
{
    return m_g.SpotManager.tuneHistory();
}

bool SpotTuner::tuneBack()
{
    // Zero until the first tune. The saved values are not cleared on use, so a second call goes to
    // the same place again.
    if (m_prevFrequency <= 0)
        return false;
    radio::RigDesk desk(m_g);
    desk.tune(m_prevFrequency);
    desk.newMode(m_prevMode);
    return true;
}

void SpotTuner::tuneFromHistory(int entry, const QString &caption)
{
    const QList<TuneHistoryEntry> &history = m_g.SpotManager.tuneHistory();
    // Entries count from 1: with three in the history, 3 is the last and 0 or 4 does nothing.
    if (entry < 1 || entry > history.size())
        return;
    // A copy, so the entry stays valid even if the history changes during the calls below.
    const TuneHistoryEntry e = history.at(entry - 1);
    SetFocusCallSign(m_g, caption.isEmpty() ? e.call : CallFromHistoryCaption(caption));
    radio::RigDesk desk(m_g);
    m_s.radio().setFrequencyDirect(e.frequency);
    if (e.split > 0)
        desk.tuneSplit(e.split);
    else
        desk.endSplit();
}

bool SpotTuner::followOnTracker(RadioFrequency frequency)
{
    DXTrackerMeters *tracker = m_g.DXTracker.active() ? m_s.dxTracker() : nullptr;
    if (!tracker)
        return false;
    const qint16 meter = tracker->GetBinFromFrequency(
        frequency > 0 ? frequency : m_g.Rig().lFrequency, GetFocusCallSign(m_g));
    tracker->ReDoMeters();
    // Without a meter for the frequency the tracker keeps its current one, yet the result is still
    // true because the tracker is open.
    if (meter > 0)
        tracker->CurrentMeter(meter, false);
    return true;
}

// The spot in its rule colour and pin shape; the tracker keeps its current
// meter unless the spot is the one the radio is on.
bool SpotTuner::track(const TrackedSpot &spot)
{
    DXTrackerMeters *tracker = m_g.DXTracker.active() ? m_s.dxTracker() : nullptr;
    if (!tracker)
        return false;
    // Read before the spot is added, so that the meter current until now can be chosen again
    // afterwards.
    qint16 position = tracker->GetScanPosition();
    // The colour is taken apart from the lowest byte up: 0x336699 gives 153, 102 and 51.
    tracker->SetMe(qint16(spot.colour & 0xFF), qint16((spot.colour >> 8) & 0xFF),
                   qint16((spot.colour >> 16) & 0xFF), spot.pin, spot.frequency, spot.call, 0);
    if (position > 0) {
        tracker->ReDoMeters();
        if (spot.frequency == m_g.Rig().lFrequency && spot.call == GetFocusCallSign(m_g))
            position = tracker->GetLatestMeter();
        tracker->CurrentMeter(position, false);
    }
    return true;
}

qint16 SpotTuner::turnRotor(bool longPath)
{
    // No heading comes back when the bearing cannot be aimed at, and the turn then answers 0
    // without touching the focus bearing.
    const std::optional<qint16> heading =
        radio::AimedRotorHeading(m_spotBearing, m_g.Antennas.antennaOffset());
    if (!heading)
        return 0;
    // The focus gets the direct heading even for a long path turn; only the rotor is sent the
    // other way round.
    m_g.focus().setExactBearing(*heading);
    return turnRotorTo(m_g.Antennas.currentRotorCode(),
                       qint16(longPath ? radio::LongPathHeading(*heading) : *heading));
}

void SpotTuner::stopRotor()
{
    m_s.radio().stopRotor(m_g.Antennas.currentRotorCode());
}

// The hooks are built anew for each turn and capture this object. They are checked before use, so
// a hook added to RotorLink has to be filled in here too.
qint16 SpotTuner::turnRotorTo(qint16 rotor, qint16 heading)
{
    RotorLink link;
    link.setTrackRotor = [this](bool track) { m_s.radio().setTrackRotor(track); };
    // Without a radio server the turn answers nothing, so the key ends here.
    link.setRotorAzimuth = [this](qint16 r, qint16 a) -> std::optional<qint16> {
        if (!m_s.radio().turnRotor(r, a))
            return std::nullopt;
        return qint16(1);
    };
    link.speakSetBearing = [this](qint16 a) {
        if (m_g.Voice.VoiceSetBearing)
            m_s.speak(SetBearingSpeech(a));
    };
    CheckHooksSet(link);
    return TurnRotorTo(link, m_g.Link.remote(), m_g.Antennas.rotorEnabled(), m_g.Map.trackRotor(),
                       rotor, heading);
}

} // namespace velorin::spots::manager
