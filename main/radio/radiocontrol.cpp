/*
 * Keeps the program's record of the current radio in step with the radio itself, talking to it
 * through a server proxy. Reports arrive as proxy signals and update the shared CurrentRadio
 * record, and a change worth showing starts a short timer that ends in externalChange. Requests go
 * the other way: the direct tuning methods send at once, while key presses mostly leave pending
 * fields in the record, which the next full frequency report or ApplyCommandTuning sends.
 * setServer has to be given a proxy before anything reaches a radio; without one the calls are
 * skipped, though much of the record is still updated.
 */
#include "main/radio/radiocontrol.h"

#include "main/core/digitaloffset.h"
#include "main/core/focuscall.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/spotretest.h"
#include "main/core/tracelog.h"
#include "main/core/wholenumber.h"
#include "main/core/widgets/activationwatch.h"
#include "main/radio/assigncurrentrig.h"
#include "main/radio/jobdatabase.h"
#include "main/radio/radiorules.h"
#include "main/radio/serveranswer.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <utility>

namespace velorin::radio {

namespace {

// The position matters, not just the number: entries 0 to 3 line up with the first four rig
// set-ups, and radioCommand pairs all five with its letters by the same index.
constexpr int RadioToolbarIds[] = {1064, 1065, 1066, 1067, 1068};
constexpr int ServerCallTimeoutMs = 5000;
// Faults reported in a row before the not-responding prompt.
constexpr int FaultsBeforePrompt = 5;

} // namespace

// The QObject base is built before the members, so window still holds its object when the frame is
// taken as parent; the move into m_window comes after that.
RadioControl::RadioControl(Globals &g, std::unique_ptr<RadioWindow> window,
                           std::unique_ptr<RadioControlLinks> links)
    : QObject(&window->frame()), m_g(g), m_window(std::move(window)), m_links(std::move(links))
{
    Q_ASSERT(m_links);
    setObjectName(QStringLiteral("cmnTavrix"));
    m_plan = new StoredBandPlan(g, this);
    m_timerForExt = new QTimer(this);
    m_timerForExt->setObjectName(QStringLiteral("TimerForExt"));
    // One millisecond and single shot: starting a running timer restarts it, so several changes
    // made in one go lead to one externalChange, run from the event loop and not from inside the
    // report handler.
    m_timerForExt->setInterval(1);
    m_timerForExt->setSingleShot(true);
    connect(m_timerForExt, &QTimer::timeout, this, &RadioControl::externalChange);
    // Connected after externalChange because slots run in the order of connection. The view kept
    // here therefore includes what externalChange itself altered, and enableTimerForExtOnChange
    // does not take that for a new change.
    connect(m_timerForExt, &QTimer::timeout, this, [this] { m_externalSeen = externalView(); });
    m_w.frame().installEventFilter(this);
    m_ownKeys = new OwnKeyPresses(&m_w.frame());
    // The spectrum window's choice of receiver A asks the next frequency
    // report to switch dual receive on again should the split keys turn the
    // display to receiver B meanwhile.
    connect(g.SpectrumRx.get(), &AnalyzerReceiver::selected, this,
            [this](bool onReceiverA) { bDualRxRecheckOwed = onReceiverA; });
}

RadioControl::~RadioControl() = default;

// Replaces the server, or removes it when given null. The timeout is set and the signals are
// connected for each new proxy, so nothing of the earlier one has to be carried over.
void RadioControl::setServer(std::shared_ptr<TavrixProxy> server)
{
    // The old proxy is shared and may live on elsewhere; without this its reports would still
    // change the record after another server took its place.
    if (m_rig)
        disconnect(m_rig.get(), nullptr, this, nullptr);
    m_rig = std::move(server);
    TavrixProxy *p = m_rig.get();
    if (!p)
        return;
    p->setTimeout(ServerCallTimeoutMs);
    connect(p, &TavrixProxy::NewFrequency, this, &RadioControl::cmnTavrix_NewFrequency);
    connect(p, &TavrixProxy::NewSplitFrequency, this, &RadioControl::cmnTavrix_NewSplitFrequency);
    connect(p, &TavrixProxy::RigFault, this, &RadioControl::cmnTavrix_RigFault);
    connect(p, &TavrixProxy::RigStatus, this, &RadioControl::cmnTavrix_RigStatus);
    connect(p, &TavrixProxy::NewCWSpeed, this, &RadioControl::cmnTavrix_NewCWSpeed);
    connect(p, &TavrixProxy::CWDone, this, &RadioControl::cmnTavrix_CWDone);
    connect(p, &TavrixProxy::NewCWBuffer, this, &RadioControl::cmnTavrix_NewCWBuffer);
    connect(p, &TavrixProxy::NewCWPitch, this, &RadioControl::cmnTavrix_NewCWPitch);
    connect(p, &TavrixProxy::SendMacro, this, &RadioControl::cmnTavrix_SendMacro);
    connect(p, &TavrixProxy::RigSplit, this, &RadioControl::cmnTavrix_RigSplit);
    connect(p, &TavrixProxy::RigSignalStrength, this, &RadioControl::cmnTavrix_RigSignalStrength);
    connect(p, &TavrixProxy::RigMode, this, &RadioControl::cmnTavrix_RigMode);
    // TavrixOK is overloaded, so the bool form has to be named for the connection to compile.
    connect(p, qOverload<bool>(&TavrixProxy::TavrixOK), this, &RadioControl::cmnTavrix_TavrixOK);
    connect(p, &TavrixProxy::RigCheckEXETimeout, this, &RadioControl::cmnTavrix_RigCheckEXETimeout);
    connect(p, &TavrixProxy::RotorPosition, this, &RadioControl::cmnTavrix_RotorPosition);
    connect(p, &TavrixProxy::RotorStatus, this, &RadioControl::cmnTavrix_RotorStatus);
    connect(p, &TavrixProxy::CWCharacterSent, this, &RadioControl::cmnTavrix_CWCharacterSent);
    connect(p, &TavrixProxy::CWSending, this, &RadioControl::cmnTavrix_CWSending);
    // The signal carries twelve separate strings; the lambda packs them, in order, into the single
    // argument the handler takes.
    connect(p, &TavrixProxy::NewLogRecordPlus, this,
            [this](const QString &a, const QString &b, const QString &c, const QString &d,
                   const QString &e, const QString &f, const QString &g, const QString &h,
                   const QString &i, const QString &j, const QString &k, const QString &l) {
                cmnTavrix_NewLogRecordPlus({a, b, c, d, e, f, g, h, i, j, k, l});
            });
    connect(p, &TavrixProxy::NewLogRecordPlusSplit, this,
            [this](const QString &a, const QString &b, const QString &c, const QString &d,
                   const QString &e, const QString &f, const QString &g, const QString &h,
                   const QString &i, const QString &j, const QString &k, const QString &l,
                   const QString &m) {
                cmnTavrix_NewLogRecordPlusSplit({a, b, c, d, e, f, g, h, i, j, k, l, m});
            });
    connect(p, &TavrixProxy::NewDXFocus, this, &RadioControl::cmnTavrix_NewDXFocus);
    connect(p, &TavrixProxy::MixWClosed, this, &RadioControl::cmnTavrix_MixWClosed);
    connect(p, &TavrixProxy::MixWMode, this, &RadioControl::cmnTavrix_MixWMode);
    connect(p, &TavrixProxy::TelnetState, this, &RadioControl::cmnTavrix_TelnetState);
    connect(p, &TavrixProxy::TAPIControl, this, &RadioControl::cmnTavrix_TAPIControl);
    connect(p, &TavrixProxy::WinKeyerStatus, this, &RadioControl::cmnTavrix_WinKeyerStatus);
    connect(p, &TavrixProxy::RigStatusAfterInit, this, &RadioControl::cmnTavrix_RigStatusAfterInit);
}

// The default also serves while no settings store is set.
QString RadioControl::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? StoredSetting(*m_g.Settings, key, def) : def;
}

bool RadioControl::activated() const
{
    return m_w.activated();
}

void RadioControl::enableTimerForExt()
{
    m_timerForExt->start();
}

// The four values whose change counts as news for the other windows. A value added to the view
// also widens what enableTimerForExtOnChange reacts to.
RadioControl::ExternalView RadioControl::externalView() const
{
    const CurrentRadio &r = m_g.Rig();
    return {r.lFrequency, r.lSplitFrequency, r.bSplitOn, r.sMode};
}

// Compares the record with the view kept when the timer last fired, so a caller that may have
// changed nothing can call this without causing a needless externalChange.
void RadioControl::enableTimerForExtOnChange()
{
    if (m_externalSeen != externalView())
        enableTimerForExt();
}

const BandPlanIndex &RadioControl::bandPlan()
{
    return m_plan->index();
}

QString RadioControl::lookupBandPlan(qint32 frequency)
{
    return LookupBandPlan(bandPlan(), frequency);
}

qint32 RadioControl::rttyOffsetSteps() const
{
    return DigitalOffsetSteps(m_g);
}

// Clears what was learned from the previous radio before the new one is assigned.
void RadioControl::AssignCurrentRig(const QString &letter)
{
    m_answeredSinceChosen = false;
    m_refusalsTold.clear();
    // Another radio's pitch is not this one's.
    iCWPitch.reset();
    // The namespace has to be spelled out: inside the class the plain name finds this method and
    // hides the free function.
    radio::AssignCurrentRig(m_g, letter);
}

// --- Frequency and mode reports ---

qint32 RadioControl::ShownFrequency(qint32 reported)
{
    // Turns the radio's own frequency into the one shown. The digital offset applies in the RTTY
    // mode inside an RTTY segment, or anywhere while a modem window is open; SetFrequencyDirect
    // applies the same steps negated on the way back.
    const CurrentRadio &r = WritableRig(m_g);
    if ((r.sMode.compare(m_g.RTTYMode, Qt::CaseInsensitive) == 0 &&
         lookupBandPlan(reported) == QLatin1String("RTTY")) ||
        r.iModemWindow > 0)
        return OffsetFrequency(reported, rttyOffsetSteps());
    return reported;
}

// Handles a frequency report in one of two ways. While a chosen radio is not ready, only the
// record, the timer and the band follow, and no queued request is sent. Otherwise the mode is
// looked up, pending requests go out, and bandwidth and signal level are dealt with.
void RadioControl::cmnTavrix_NewFrequency(qint32 frequency)
{
    CurrentRadio &r = WritableRig(m_g);
    if (!activated() || frequency <= 0)
        return;
    const qint32 f = ShownFrequency(frequency);
    RememberBandFrequency(m_g.LastBandFrequency, f);
    // With no radio chosen there is nothing to wait for, so such reports take the full path
    // whatever bRadioOK says.
    const bool noRadio = r.sRigModel == QLatin1String("none");
    // A frequency the radio reported is its answer: after a fault the
    // window is on line again with the first one.
    if (!noRadio && !r.bRadioOK && r.bServerReady)
        radioAnswers();
    if (!noRadio && (!r.bRadioOK || !r.bServerReady)) {
        if (f != r.lLastReportedFrequency) {
            r.bFreqChanged = true;
            enableTimerForExt();
        }
        r.lFrequency = f;
        // While split is on, the band belongs to the second frequency, so a move of the main one
        // does not change it.
        if (r.bSplitOn)
            return;
        followBand(r.lFrequency, false);
        return;
    }
    // Compared with the last reported value and not with lFrequency, which a request of the
    // program may already have moved. The report that confirms such a request therefore still
    // counts as a change.
    if (f != r.lLastReportedFrequency) {
        r.bFreqChanged = true;
        DebugTrace(QStringLiteral("ext freq start: ") +
                   QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0));
        enableTimerForExt();
    }
    r.lFrequency = f;
    sLiveDXCall = m_g.focus().call();
    r.lLastReportedFrequency = f;
    // The first report is fed in as a pending frequency, so that FindMode looks up the band plan
    // where the radio already stands. ApplyPendingRadioRequests then finds target and current
    // frequency equal and clears the request without retuning.
    if (bFirstReport) {
        bFirstReport = false;
        r.lPendingFrequency = r.lFrequency;
        FindMode();
    }
    // A commanded mode holds off the band plan for one report; the flag is used up here and the
    // next report looks the mode up again.
    if (r.bModeCommanded)
        r.bModeCommanded = false;
    else
        FindMode();
    if (r.lPendingFrequency > 0 || r.lPendingSplit > 0 || r.bEndSplitPending || r.bDualRxPending)
        ApplyPendingRadioRequests();
    // The spectrum window turned to the sub receiver: dual receive back on.
    if (std::exchange(bDualRxRecheckOwed, false)) {
        if (m_g.EnableDualReceiver && !m_g.SpectrumRx->onReceiverA() && !m_g.Rig().bTunedOnMain &&
            m_rig)
            m_rig->SetRxDual(QStringLiteral("on"));
    }
    SetBw();
    GetSignalLevel();
    // SetEDSP returns 0, so storing its result marks the request as done and it is not sent again
    // at the next report.
    if (r.iEDSPBandwidth > 0)
        r.iEDSPBandwidth = SetEDSP(r.iEDSPBandwidth, r.sEDSPMode);
    if (r.bFreqChanged && !r.bSplitOn)
        followBand(r.lFrequency, true);
}

// Antennas, rotor and (from a full report) the band relay of a new band.
void RadioControl::followBand(qint32 frequency, bool switchRelay)
{
    // Does its work once per band change, measured against sLastBand and not sBand. Direct tuning
    // writes sBand without touching sLastBand, so the first report on the new band still sets up
    // antennas and rotor.
    CurrentRadio &r = WritableRig(m_g);
    r.sBand = GetBandFromFrequency(m_g, frequency);
    if (r.sBand == sLastBand)
        return;
    // Taken first: a box the rotor set-up shows runs the event loop, and the
    // radio's next reports on this band must not set it up again behind it.
    sLastBand = r.sBand;
    // The spot manager tuning to a spot sets them itself after its refresh.
    if (!m_g.SpotList->gridRefreshOwed())
        InitRadioRotorAntennas(m_g.Antennas.antennaBand());
    // The relay is switched only on request of the caller: reports from a radio not yet ready, and
    // split reports, pass false.
    if (switchRelay && BandRelayFollowsBand(m_g.LPTControlParms) && m_rig)
        m_rig->SetBandRelay(r.sBand.trimmed(), 1);
}

// Sends everything queued in the record, in a fixed order: mode, main frequency, end of split,
// dual receive, new split and, for some radios, the mode once more.
void RadioControl::ApplyPendingRadioRequests()
{
    CurrentRadio &r = WritableRig(m_g);
    // A report that arrives during one of the calls below leads back here; the flag stops that
    // inner pass from sending requests the outer one is still working through.
    if (m_g.ShuttingDown || m_applyingPending)
        return;
    m_applyingPending = true;
    DebugTrace(QStringLiteral("ModeOld: ") + r.sOldMode + QStringLiteral("; Mode: ") + r.sNewMode);
    bool modeDue = false;
    // sOldMode is the mode SetMode last handled, so this asks whether the wanted mode has changed
    // since. bModeHold keeps the radio's mode whatever the band plan says.
    if (r.sOldMode.toLower() != r.sNewMode.toLower() && !r.bModeHold) {
        if (r.sMode != r.sNewMode)
            SetMode();
        // Set even when the first SetMode was not needed, because the repeat at the end depends on
        // the change of wanted mode and not on whether something was sent here.
        modeDue = true;
    }
    // A request stays queued while the radio's own frequency is unknown.
    if (r.lFrequency > 0 && r.lPendingFrequency > 0) {
        const qint32 target = r.lPendingFrequency;
        // Taken before the call goes out, so the server's echo finds nothing
        // pending.
        r.lPendingFrequency = 0;
        if (target != r.lFrequency && m_rig)
            m_rig->SetFreq(target);
        r.lFrequency = target;
    }
    if (r.bEndSplitPending) {
        r.bEndSplitPending = false;
        if (m_rig) {
            m_rig->EndSplitFreq();
            if (m_g.EnableDualReceiver)
                m_rig->SetRxDual(QStringLiteral("off"));
            // lFrequency already holds the target set above, so the second frequency is brought to
            // the new main one and not to the one just left.
            if (m_g.Synchronize)
                m_rig->SetSplitFreq(r.lFrequency, true, false);
        }
        r.bSplitOn = false;
    }
    // The flag is cleared before the conditions are tested: a request they refuse is dropped, not
    // tried again at the next report.
    if (r.bDualRxPending) {
        r.bDualRxPending = false;
        // A dial click on the main frequency since the request keeps the
        // second receiver off.
        if (m_g.EnableDualReceiver && !r.bDualRxOff && !r.bTunedOnMain && m_rig)
            m_rig->SetRxDual(QStringLiteral("on"));
    }
    // A split the radio already runs is met and forgotten; one ended since
    // is set up again. Left queued, it would show as the split in every
    // window and come back at the next report that moves the second VFO.
    if (r.lPendingSplit > 0) {
        const qint32 split = std::exchange(r.lPendingSplit, 0);
        if ((split != r.lSplitFrequency || !r.bSplitOn) && m_rig) {
            // The copy comes before SetSplitFreq, so that the split frequency is the last value
            // sent for the second VFO.
            if (m_g.ModeTracking)
                m_rig->CopyAtoB();
            m_rig->SetSplitFreq(split, r.bSplitOnlyFreq, false);
            if (m_g.EnableDualReceiver && !r.bDualRxOff && !r.bTunedOnMain)
                m_rig->SetRxDual(QStringLiteral("on"));
        }
        r.lSplitFrequency = split;
        r.bSplitOn = true;
    }
    // Radios in row 11 or of number 15 get the mode again after the frequency and split calls. The
    // two questions are independent: if one goes unanswered, the other can still match.
    if (modeDue && m_rig) {
        const auto row = answer(m_rig->GetRigArrayPos(), "GetRigArrayPos");
        const auto family = answer(m_rig->GetRigNumber(), "GetRigNumber");
        if ((row && *row == 11) || (family && *family == 15))
            SetMode();
    }
    // Each path that sets the flag has to reach this line. An early return added above would leave
    // it set and block every later pass.
    m_applyingPending = false;
}

// Sets sNewMode from the band plan at the pending frequency, and nothing is sent from here.
// Without a pending frequency, or outside every segment, the wanted mode stays as it was.
void RadioControl::FindMode()
{
    CurrentRadio &r = WritableRig(m_g);
    if (r.lPendingFrequency > 0) {
        if (const BandPlanIndex::Segment *segment = bandPlan().segmentAt(r.lPendingFrequency)) {
            // A segment without a mode means USB. The return also skips the modem handling below,
            // so sMode and the pending frequency stay untouched.
            if (segment->mode.isEmpty()) {
                r.sNewMode = QStringLiteral("USB");
                return;
            }
            r.sNewMode = segment->mode;
        }
    }
    // Once the modem window has gone, only a tuning into an RTTY segment
    // takes the RTTY mode; a plain report leaves the mode the radio reported
    // (a radio switched to CW stays in CW).
    const bool rttyTuning =
        r.sNewMode.toLower() == QLatin1String("rtty") && r.lPendingFrequency > 0;
    if ((rttyTuning || r.iModemWindow > 0) && r.bModemTuning) {
        r.sMode = m_g.RTTYMode;
        // The modem window's tuning only takes over the radio's own
        // frequency; a request another window queued still goes out.
        if (r.lPendingFrequency > 0 && r.lPendingFrequency == r.lFrequency) {
            // Frequencies count in steps of 10 Hz, hence the division: an offset of 170 Hz gives
            // 17 steps, and 2125 Hz gives 212.5, which the default rounding takes to the even 212.
            r.lPendingFrequency = OffsetFrequency(
                r.lPendingFrequency, qint64(std::nearbyint(DigitalOffsetHz(m_g) / 10.0)));
            r.lFrequency = r.lPendingFrequency;
            // The offset changes only the frequency shown. Clearing the request keeps the shifted
            // value from being sent to the radio as a new tuning.
            r.lPendingFrequency = 0;
        }
    }
}

// Sends the wanted mode and notes it as handled. During shutdown neither happens.
void RadioControl::SetMode()
{
    CurrentRadio &r = WritableRig(m_g);
    DebugTrace(QStringLiteral("Setmode(): ") + r.sNewMode);
    if (m_g.ShuttingDown)
        return;
    // With no radio chosen no report will bring the mode back, so the change is made known from
    // here.
    if (r.sRigModel == QLatin1String("none"))
        SignalModeChange(r.sNewMode);
    // A mode the band plan does not know is no mode for the radio.
    if (m_rig && !r.sNewMode.isEmpty() && r.sNewMode != QLatin1String("UNK"))
        m_rig->SetMode(r.sNewMode);
    // Noted even when the mode was empty or unknown and nothing was sent; otherwise each following
    // pass would see a difference and come here again.
    r.sOldMode = r.sNewMode;
}

void RadioControl::SignalModeChange(const QString &mode)
{
    CurrentRadio &r = WritableRig(m_g);
    // While a confirmation is awaited, other modes are ignored. With sMode "cw", a late "usb" is
    // dropped, the next "cw" ends the wait, and only a "usb" after that counts as a change.
    if (r.bModeWaitConfirm) {
        if (mode.toLower() == r.sMode.toLower())
            r.bModeWaitConfirm = false;
        return;
    }
    if (mode.toLower() != r.sMode.toLower()) {
        r.sMode = mode.toLower();
        enableTimerForExt();
    }
}

// A bandwidth request is sent once: the field is cleared after the call, and also when there is no
// server to take it.
void RadioControl::SetBw()
{
    CurrentRadio &r = WritableRig(m_g);
    if (m_g.ShuttingDown || r.sPendingBandwidth.isEmpty())
        return;
    if (m_rig)
        m_rig->SetBandwidth(r.sPendingBandwidth);
    r.sPendingBandwidth.clear();
}

// The constant 0 is meant for the caller's bandwidth field, where it stands for nothing left to
// send.
qint16 RadioControl::SetEDSP(qint16 bandwidth, const QString &mode)
{
    if (!m_g.ShuttingDown && m_rig)
        m_rig->SetEDSP(bandwidth, mode);
    return 0;
}

void RadioControl::GetSignalLevel()
{
    // Asked at every frequency report; the reading comes as the S-meter event.
    if (!m_g.ShuttingDown && m_rig)
        askWithoutAnswer(*m_rig, QStringLiteral("GetSignalLevel"));
}

// 0 also covers shutdown, a missing server and an unanswered call, so a caller cannot tell these
// from a mode reported as 0.
qint16 RadioControl::GetMode()
{
    if (m_g.ShuttingDown || !m_rig)
        return 0;
    return answer(m_rig->GetMode(), "GetMode").value_or(0);
}

// Takes two calls: the first finds the current radio's row, the second reads the column from it.
// If either goes unanswered the result is an empty string.
QString RadioControl::CurrentRigData(qint16 column)
{
    if (!m_rig)
        return {};
    const auto row = answer(m_rig->GetRigArrayPos(), "GetRigArrayPos");
    return row ? answer(m_rig->GetRigData(*row, column), "GetRigData").value_or(QString())
               : QString();
}

QString RadioControl::GetRigCWUSB()
{
    return m_rig ? answer(m_rig->GetRigCWUSB(), "GetRigCWUSB").value_or(QString()) : QString();
}

// Read from the record without asking the radio, so it is cheap and works without a server.
qint16 RadioControl::GetCWPitch() const
{
    return m_g.ShuttingDown ? 0 : m_g.Rig().iCWPassivePitch;
}

void RadioControl::cmnTavrix_NewSplitFrequency(qint32 frequency)
{
    CurrentRadio &r = WritableRig(m_g);
    if (!activated() || m_g.ShuttingDown)
        return;
    qint32 f = frequency;
    const QString p = lookupBandPlan(f);
    // The same test as in ShownFrequency, so that both frequencies are shown with the offset or
    // both without it when they lie in the same segment.
    if ((r.sMode.toUpper() == m_g.RTTYMode.toUpper() && p == QLatin1String("RTTY")) ||
        r.iModemWindow > 0)
        f = OffsetFrequency(f, rttyOffsetSteps());
    // Until the radio answers, or unless remote use is enabled, the second frequency in the record
    // is left alone.
    if ((r.bRadioOK || m_g.RemoteEnabled) && f != r.lSplitFrequency) {
        r.lSplitFrequency = f;
        enableTimerForExt();
    }
    if (!r.bSplitOn)
        followBand(r.lSplitFrequency, false);
    enableTimerForExt();
}

// The due time is kept on the window's tick clock: at tick 120 with a delay of 10, the retry falls
// due at 130.
void RadioControl::scheduleRetry()
{
    m_w.tickFlags().retryAt = m_w.tickSeconds() + m_g.RadioRetryDelay;
}

// The one place where a radio is marked as answering, reached from a fault report below 1 and from
// the first frequency report after a fault. It also ends the run of faults that leads to the
// prompt.
void RadioControl::radioAnswers()
{
    WritableRig(m_g).bRadioOK = true;
    m_answeredSinceChosen = true;
    m_faultsInARow = 0;
    // Const, yet written through below: its members refer to the window's own flags, so the
    // assignments change the window and not a copy.
    const RadioTickFlags tick = m_w.tickFlags();
    tick.rigFault = false;
    tick.retryCount = 0;
}

// Values below 1 mean the radio is well. Others put it off line, plan a retry and raise
// m_faultsInARow: the fifth in a row brings the prompt, the sixth does not, and an answer from the
// radio starts the count again.
void RadioControl::cmnTavrix_RigFault(qint16 value)
{
    // The pane says why: 1 a start-up answer that was not the radio chosen,
    // 2 no answer, 3 answers that cannot be read (a wrong baud rate, a noisy
    // line).
    static const char *const reasons[] = {
        "", "The radio's start-up answer was not the radio chosen: check its model and baud rate",
        "The radio does not answer: check that it is on, its port and its cable",
        "The radio's answers cannot be read: check its baud rate and cable"};
    const QString why = value >= 0 && value <= 3 ? QString::fromLatin1(reasons[value]) : QString();
    // Done before the test for a good value, so a recovery also replaces the reason left by an
    // earlier fault. A value above 3 is still a fault, only without a reason.
    m_w.radioPaneTip(why);
    if (value < 1) {
        radioAnswers();
        return;
    }
    if (!why.isEmpty())
        DebugTrace(why);
    m_w.tickFlags().radioIniting = false;
    WritableRig(m_g).bRadioOK = false;
    m_w.radioPaneOff(QStringLiteral("Rig Fault"));
    scheduleRetry();
    // A radio that keeps failing to answer: the operator is asked, once
    // (the prompt stays until answered).
    if (++m_faultsInARow == FaultsBeforePrompt)
        m_w.rigNotResponding();
}

void RadioControl::cmnTavrix_RigStatus(const QString &value)
{
    const auto bits = ParseRigStatus(value);
    if (!bits)
        return;
    WritableRig(m_g).bDualRxOff = bits->dualRxOff;
    // Split is only switched on here; a status without it leaves bSplitOn as it stands, whereas
    // the dual receive flag follows the status both ways. A status that cannot be parsed changes
    // neither.
    if (bits->splitOn)
        WritableRig(m_g).bSplitOn = true;
}

void RadioControl::SetLinkText(const QString &text)
{
    // The text is kept whole, while the number it begins with becomes the main frequency, rounded
    // to a whole one. A number that does not fit the type gives 0.
    m_linkText = text;
    WritableRig(m_g).lFrequency =
        WholeNumberOf<qint32>(std::nearbyint(LeadingNumber(text))).value_or(0);
}

// --- Direct tuning ---

void RadioControl::DropParkedFrequency()
{
    WritableRig(m_g).lParkedFrequency = 0;
}

// Tunes at once, without waiting for a report, and picks the mode that goes with the frequency. It
// takes the frequency as shown, with any digital offset still in it.
void RadioControl::SetFrequencyDirect(qint32 frequency)
{
    CurrentRadio &r = WritableRig(m_g);
    qint32 f = frequency;
    // During a contact the radio stays where it is and the frequency is only parked, unless the
    // band spotters are active. A second request replaces the parked one.
    if (m_g.focus().contactInProgress() && !m_g.BandSpotters.active()) {
        r.lParkedFrequency = f;
        return;
    }
    QString mode;
    // The order decides: a held mode wins over a commanded one, and the band plan is asked only
    // when neither applies.
    if (r.bModeHold) {
        mode = r.sMode;
    } else if (r.bModeCommanded) {
        r.lPendingFrequency = 0;
        mode = r.sNewMode;
    } else {
        mode = lookupBandPlan(f);
        // Outside the band plan the radio keeps its mode.
        if (mode == QLatin1String("UNK"))
            mode = r.sMode;
    }
    if (mode == QLatin1String("RTTY") || r.iModemWindow >= 1) {
        mode = m_g.RTTYMode;
        // Takes the offset off again to get the radio's own frequency: with 17 steps, 1408500
        // becomes 1408483. A result out of range becomes 0, and then only the mode is sent.
        f = TuningTarget(f, -qint64(rttyOffsetSteps())).value_or(0);
    }
    r.sMode = mode;
    r.sNewMode = mode;
    r.bModeCommanded = false;
    if (m_rig && !mode.isEmpty())
        m_rig->SetMode(mode);
    if (f > 0) {
        if (m_rig)
            m_rig->SetFreq(f);
        DebugTrace(QStringLiteral("Direct freq set to ") + QString::number(f));
        // In split operation the band is that of the second frequency, which this tuning does not
        // move.
        if (!r.bSplitOn)
            r.sBand = GetBandFromFrequency(m_g, f);
    }
    // For radios in these rows the mode is sent a second time, now after the frequency.
    if (m_rig && !mode.isEmpty()) {
        const auto row = answer(m_rig->GetRigArrayPos(), "GetRigArrayPos");
        if (row && (*row == 45 || *row == 54 || *row == 56))
            m_rig->SetMode(mode);
    }
}

// Bare tuning: no mode, no digital offset and no parking during a contact. lFrequency is left to
// the radio's next report.
void RadioControl::SetFrequencyOnly(qint32 frequency)
{
    if (frequency <= 0)
        return;
    if (m_rig)
        m_rig->SetFreq(frequency);
    DebugTrace(QStringLiteral("Direct freq set to ") + QString::number(frequency));
    if (!m_g.Rig().bSplitOn)
        WritableRig(m_g).sBand = GetBandFromFrequency(m_g, frequency);
}

// Dual receive follows the operator's setting here; the variant below switches it off whatever the
// setting.
void RadioControl::SetSplitFrequencyDirect(qint32 frequency)
{
    splitFrequencyDirect(frequency, m_g.EnableDualReceiver);
}

void RadioControl::SetSplitFrequencyOneReceiver(qint32 frequency)
{
    splitFrequencyDirect(frequency, false);
}

void RadioControl::splitFrequencyDirect(qint32 frequency, bool dualReceiver)
{
    CurrentRadio &r = WritableRig(m_g);
    // Tuning the second frequency withdraws the mark of a main frequency click, which would
    // otherwise hold back dual receive in ApplyPendingRadioRequests.
    r.bTunedOnMain = false;
    qint32 f = frequency;
    if (r.bModeCommanded && !r.bModeHold)
        r.lPendingFrequency = 0;
    if (m_g.ModeTracking && m_rig)
        m_rig->CopyAtoB();
    const QString newMode = r.sNewMode.toUpper();
    // Tested on the wanted mode, since the radio may not have reported it yet. A split without a
    // frequency is left out, as there is nothing to take the offset from.
    if ((newMode == m_g.RTTYMode.toUpper() || newMode == QLatin1String("RTTY") ||
         r.iModemWindow > 0) &&
        f > 0)
        f = TuningTarget(f, -qint64(rttyOffsetSteps())).value_or(0);
    // A split without a frequency switches split on where the second VFO
    // stands; the band stays the one last known.
    if (m_rig) {
        m_rig->SetSplitFreq(qMax(f, 0), false, false);
        m_rig->SetRxDual(dualReceiver ? QStringLiteral("On") : QStringLiteral("Off"));
    }
    r.bSplitOn = true;
    if (f > 0)
        r.sBand = GetBandFromFrequency(m_g, f);
}

// Sends the second frequency without turning bSplitOn on, so the band changes only if split was
// already running. Zero and negative values are ignored.
void RadioControl::SetSplitFrequencyOnly(qint32 frequency)
{
    if (frequency <= 0)
        return;
    if (m_rig) {
        m_rig->SetSplitFreq(frequency, true, false);
        m_rig->SetRxDual(m_g.EnableDualReceiver ? QStringLiteral("On") : QStringLiteral("Off"));
    }
    if (m_g.Rig().bSplitOn)
        WritableRig(m_g).sBand = GetBandFromFrequency(m_g, frequency);
}

// Returns -1 for yes and 0 for no, and callers compare with exactly these. Dual receive switched
// off in the settings, a missing server or no answer all count as no.
qint16 RadioControl::CheckForDualRX()
{
    if (!m_g.EnableDualReceiver || !m_rig)
        return 0;
    return answer(m_rig->GetRigHasDualRx(), "GetRigHasDualRx").value_or(false) ? -1 : 0;
}

KeyHandlers KeyHandlersOf(RadioControl *control)
{
    // The handlers may be kept longer than the control lives. The guarded pointer turns null with
    // it, and each handler then returns 1, which leaves the key to others.
    const QPointer<RadioControl> rc(control);
    KeyHandlers k;
    k.split = [rc](qint16 key, qint16 shift) -> qint16 {
        return rc ? rc->HandleSplitKey(key, shift) : qint16(1);
    };
    k.function = [rc](qint16 &key, qint16 shift) -> qint16 {
        return rc ? rc->HandleFunctionKey(key, shift) : qint16(1);
    };
    k.global = [rc](qint16 &key, qint16 shift) -> qint16 {
        return rc ? rc->HandleGlobalKey(key, shift) : qint16(1);
    };
    CheckHooksSet(k);
    return k;
}

// Returns 0 for a key it took and 1 for one it did not. With Ctrl the keys work on the second
// frequency; without it they step the main one, which is only queued.
qint16 RadioControl::HandleSplitKey(qint16 keyCode, qint16 shift)
{
    CurrentRadio &r = WritableRig(m_g);
    r.lKeyTuneBase = r.lFrequency;
    qint16 result = 1;
    if (shift & ShiftMask::Ctrl) {
        const bool exactlyCtrl = shift == ShiftMask::Ctrl;
        const bool tunedOnMain = r.bTunedOnMain;
        r.bTunedOnMain = false; // the split keys tune the second frequency
        qint32 step = 0;
        switch (keyCode) {
        case VK::PageDown:
        case VK::PageUp: {
            const bool b = keyCode == VK::PageUp;
            m_g.SpectrumRx->setOnReceiverA(!b);
            if (CheckForDualRX() == -1)
                r.bSplitOnlyFreq = true;
            if (m_rig)
                m_rig->SetSplit(b ? QStringLiteral("B") : QStringLiteral("A"));
            // With no second frequency known, it starts from the main one, and the radio is tuned
            // there afresh.
            if (r.lSplitFrequency == 0) {
                r.lSplitFrequency = r.lFrequency;
                SetFrequencyDirect(r.lFrequency);
            }
            // Both keys queue the request, but the next line decides its fate: Page Up clears
            // bDualRxOff, so dual receive can come on at the next pass, while Page Down sets it
            // and the request lapses.
            r.bDualRxPending = true;
            r.bDualRxOff = !b;
            if (m_rig) {
                const auto family = answer(m_rig->GetRigNumber(), "GetRigNumber");
                // For radios with these numbers the split is also queued to end.
                if (family && (*family == 7 || *family == 10))
                    r.bEndSplitPending = true;
            }
            result = 0;
            break;
        }
        case VK::End:
            r.bEndSplitPending = true;
            result = 0;
            break;
        case VK::Home:
            m_g.SpectrumRx->setOnReceiverA(true);
            // Queues a split that starts on the main frequency, from where the Ctrl step keys can
            // move it.
            r.lPendingSplit = r.lFrequency;
            r.bSplitOnlyFreq = false;
            result = 0;
            if (m_g.EnableDualReceiver && CheckForDualRX() == 0) {
                if (m_rig)
                    m_rig->SetRxDual(QStringLiteral("off"));
                r.bDualRxOff = true;
            }
            break;
        default:
            step = KeyTuneStep(keyCode, exactlyCtrl, false).value_or(0);
            break;
        }
        if (step != 0) {
            // A step beyond the top of the frequency range is taken and goes nowhere.
            if (const auto split = TuningTarget(r.lSplitFrequency, step)) {
                // With dual receive the new split waits in the record for the next pass; without
                // it the radio is tuned at once.
                if (CheckForDualRX() == -1)
                    r.lPendingSplit = *split;
                else
                    SetSplitFrequencyDirect(*split);
            }
            result = 0;
        }
        // The mark was cleared on the assumption that the key was one of these; a key not taken
        // must leave no trace, so it is put back.
        if (result != 0)
            r.bTunedOnMain = tunedOnMain;
        if (r.lPendingSplit > 0 && CheckForDualRX() != -1 && m_rig) {
            if (m_g.EnableDualReceiver)
                m_rig->SetRxDual(QStringLiteral("on"));
            m_rig->SetFreq(r.lPendingSplit);
        }
        return result;
    }
    // The step goes out later as a pending frequency: from 1402500, a step of 10 queues 1402510.
    // The key counts as taken even when there is no frequency to step from.
    const auto step = KeyTuneStep(keyCode, shift == 0, true);
    if (!step)
        return result;
    // Nothing to step from while no frequency is known.
    if (r.lKeyTuneBase + *step > 0)
        r.lPendingFrequency = r.lKeyTuneBase + *step;
    return 0;
}

// Sends what a command queued without waiting for a report. Ending the split comes first, so the
// tuning that follows sees split off and may set the band.
void RadioControl::ApplyCommandTuning()
{
    CurrentRadio &r = WritableRig(m_g);
    if (r.bEndSplitPending) {
        r.bEndSplitPending = false;
        // Ending the split also drops a queued one, which would otherwise open split again further
        // down.
        r.lPendingSplit = 0;
        if (m_rig) {
            m_rig->EndSplitFreq();
            if (m_g.EnableDualReceiver)
                m_rig->SetRxDual(QStringLiteral("Off"));
        }
        r.bSplitOn = false;
    }
    if (bRetuneRequested || r.bRetunePending) {
        bRetuneRequested = false;
        r.bRetunePending = false;
        SetFrequencyDirect(r.lFrequency);
    }
    if (r.lPendingFrequency > 0) {
        DebugTrace(QStringLiteral("Menu click, freq = ") + QString::number(r.lPendingFrequency) +
                   QStringLiteral(", set mode = ") + r.sNewMode);
        const qint32 f = r.lPendingFrequency;
        // Cleared before the call, so that a report arriving meanwhile does not send the same
        // request again.
        r.lPendingFrequency = 0;
        SetFrequencyDirect(f);
    }
    if (r.lPendingSplit > 0) {
        // 1 stands for a split without a frequency: it becomes 0 here, and splitFrequencyDirect
        // then sends SetSplitFreq with 0 and turns split on where the second VFO stands.
        const qint32 split = r.lPendingSplit == 1 ? 0 : r.lPendingSplit;
        r.lPendingSplit = 0;
        SetSplitFrequencyDirect(split);
    }
}

// --- Radio selection ---

void RadioControl::RadioSelect(const QString &radio)
{
    // Checks first, then closes the radio in use, assigns the new one and resets the window to
    // waiting. The early returns come before CloseRig, so a refused request leaves the current
    // radio running.
    CurrentRadio &r = WritableRig(m_g);
    // While MixW is open and automatic switching is on, a change of radio is refused with a beep;
    // choosing "Z" is still allowed.
    if (m_rig && radio != QLatin1String("Z") && m_g.CATAutoSwitch &&
        answer(m_rig->IsMixWOpen(), "IsMixWOpen").value_or(false)) {
        QApplication::beep();
        return;
    }
    // A letter that names no set-up (a phone or outside program's request)
    // changes nothing: the radio in use stays open and chosen.
    if (radio.toUpper() != QLatin1String("Z") && RigSetupIndex(radio.toUpper()) < 0) {
        DebugTrace(QStringLiteral("RadioSelect: no radio ") + radio);
        return;
    }
    if (m_rig)
        m_rig->CloseRig();
    const int x = RigSetupIndex(radio);
    bool remote = false;
    if (x >= 0) {
        remote = m_g.Rigs[size_t(x)].CurrentRig == QLatin1String("Velorin VP");
        r.sRigPort = m_g.Rigs[size_t(x)].RigPort;
    }
    scheduleRetry();
    if (radio != QLatin1String("Z") && remote) {
        if (m_rig)
            m_rig->SetCurrentRig(radio);
        AssignCurrentRig(radio);
        r.sRadioLetter = radio;
        r.iPTTControl = 1;
        // A 2 as the fourth character of the extension keeps the voice line from being connected;
        // a shorter extension does not.
        if (sVoIPExtension.mid(3, 1) != QLatin1String("2"))
            m_links->connectVoIP();
    } else {
        // The line is hung up only if some set-up is a remote one, so a busy line is not touched
        // when no remote radio is configured.
        bool anyRemote = false;
        for (const RigSetup &s : m_g.Rigs)
            anyRemote = anyRemote || s.CurrentRig == QLatin1String("Velorin VP");
        if (anyRemote && m_links->voipLineBusy())
            m_links->hangUpVoIP();
        if (radio != QLatin1String("Z"))
            m_g.Link.setRemote(false);
        AssignCurrentRig(radio);
    }
    const RadioTickFlags tick = m_w.tickFlags();
    tick.rigFault = false;
    // A radio the waiting dialog put offline does not keep the new one from
    // being set up.
    m_g.RigRetryStopped = false;
    // Has to follow the assignment: the toolbar reads the model and letter of the radio now
    // current.
    UpdateRigToolbar(r.sRadioLetter.toUpper());
    m_w.radioPaneOff(QStringLiteral("Rig ") + r.sRadioLetter + QStringLiteral(" Waiting..."));
    // The frequency shown was the radio's just left; the new one's first
    // report replaces the waiting text.
    m_w.restartFrequencyPane();
    // The new radio counts as silent until it answers; with the server ready, its first frequency
    // report marks it as answering.
    r.bRadioOK = false;
    tick.radioIniting = false;
}

void RadioControl::UpdateRigToolbar(const QString &letter)
{
    // One command can have several actions, such as a menu entry and a button, and all of them
    // have to show the same state.
    const auto mark = [this](int id, const auto &set) {
        for (QAction *a : m_w.commands(id))
            set(a);
    };
    // All marks are cleared before the right one is set, so the radio left does not stay checked.
    for (int id : RadioToolbarIds)
        mark(id, [](QAction *a) { a->setChecked(false); });
    // Stops at four because the fifth command has no set-up of its own to look at and stays as it
    // is. A remote link enables all four, even those set to "none".
    for (size_t x = 0; x < 4; ++x) {
        const bool on = m_g.Rigs[x].CurrentRig != QLatin1String("none") || m_g.Link.remote();
        mark(RadioToolbarIds[x], [on](QAction *a) { a->setEnabled(on); });
    }
    if (m_g.Rig().sRigModel == QLatin1String("none"))
        mark(1068, [](QAction *a) { a->setChecked(true); });
    const int x = RigSetupIndex(letter);
    if (x >= 0)
        mark(RadioToolbarIds[x], [](QAction *a) { a->setChecked(true); });
}

// Matches by position: 1065 is entry 1 and selects "B", 1068 is entry 4 and selects "Z". False
// tells the caller that the command is not one of these; true does not mean that the radio was
// changed, as RadioSelect may refuse.
bool RadioControl::radioCommand(int commandId)
{
    static const char *const letters[] = {"A", "B", "C", "D", "Z"};
    for (int i = 0; i < 5; ++i) {
        if (RadioToolbarIds[i] == commandId) {
            RadioSelect(QLatin1String(letters[i]));
            return true;
        }
    }
    return false;
}

// Goes straight to the server; the record keeps no copy, so an offset given while there is no
// server is lost.
void RadioControl::SetRXFreqOffset(qint32 hz)
{
    if (m_rig)
        m_rig->SetFreqOffset(hz);
}

void RadioControl::setTXFreqOffset(qint32 hz)
{
    if (m_rig)
        m_rig->SetFreqTXOffset(hz);
}

} // namespace velorin::radio
