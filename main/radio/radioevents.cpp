// The radio control's answers to the radio server's events.
#include "main/radio/radiocontrol.h"

#include "main/core/focuscall.h"
#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/spotretest.h"
#include "main/core/tracelog.h"
#include "main/radio/assigncurrentrig.h"
#include "main/radio/radiorules.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace velorin::radio {

// --- Radio server events ---

void RadioControl::cmnTavrix_CWCharacterSent(const QString &cw)
{
    // The text's length follows it between bars, so "K" reaches the phone as "^C=K|1|".
    m_links->pushToPhone(QStringLiteral("^C=") + cw + QLatin1Char('|') +
                         QString::number(cw.size()) + QLatin1Char('|'));
}

void RadioControl::cmnTavrix_CWDone()
{
    m_links->pushToPhone(QStringLiteral("^B=0"));
}

// Key down purges voice and puts the hold on the spots and, if there is one, the radio. Key up
// only clears the flag: the holds stay until the tick's CwHoldStart step sees that sending has
// ended and releaseCwHold lets them go.
void RadioControl::cmnTavrix_CWSending(bool keyDown)
{
    bCWSending = keyDown;
    if (!keyDown)
        return;
    m_links->voicePurge();
    m_g.SpotList->setHold(true);
    if (m_rig)
        m_rig->SetRigHold(true);
}

void RadioControl::cmnTavrix_NewCWBuffer(qint32 count)
{
    lCWBufferCount = count;
}

void RadioControl::cmnTavrix_NewCWPitch(qint16 pitch)
{
    iCWPitch = pitch;
}

void RadioControl::cmnTavrix_SendMacro(qint32 which)
{
    m_w.sendStoredMessage(which);
}

void RadioControl::cmnTavrix_MixWMode(const QString &mode)
{
    WritableRig(m_g).sMode = mode;
}

// The main window comes to the front in either case, but the radio changes back only with
// CATAutoSwitch on. The set-up must be assigned before SetUpRig runs, and the toolbar comes last
// because it shows the letter of the radio then current.
void RadioControl::cmnTavrix_MixWClosed()
{
    m_w.frame().activateWindow();
    if (!m_g.CATAutoSwitch)
        return;
    if (sRadioBeforeMixW.isEmpty())
        sRadioBeforeMixW = QStringLiteral("A");
    AssignCurrentRig(sRadioBeforeMixW);
    DebugTrace(QStringLiteral("Setuprig as MixW closing."));
    SetUpRig();
    UpdateRigToolbar(m_g.Rig().sRadioLetter.toUpper());
}

// The call is only stored here; the tick's NewDXFocus step applies it. Two events between ticks
// leave just the later call.
void RadioControl::cmnTavrix_NewDXFocus(const QString &call)
{
    bGotNewDXFocus = true;
    sNewDXFocusCall = call;
}

// An empty call leaves the focus call as it is, but the hand-over to the window below still takes
// place when the log window is open.
void RadioControl::ApplyNewDXFocus(const QString &call)
{
    if (!call.isEmpty())
        SetFocusCallSign(m_g, call);
    if (!m_links->logWindowOpen())
        return;
    m_g.focus().handOver(FocusHandOver::Window);
    if (m_g.SetLogTime)
        m_links->holdLogStart();
}

void RadioControl::logRecord(const QStringList &fields, bool split)
{
    // Callsign, Freq, [FreqSplit,] Mode, RSTs, RSTr, his_name, Notes, Qth,
    // County, Domain, IOTA, Time.
    const int o = split ? 1 : 0;
    // The last index read is 11 + o, so a shorter list is dropped whole before any field is
    // touched.
    if (fields.size() < 12 + o)
        return;
    const QString call = fields[0];
    DebugTrace(QStringLiteral("New external log record: ") + call + QLatin1Char(' ') + fields[1]);
    LinkedLogRecord rec;
    rec.call = call;
    // The zero is appended as text, which makes a whole number ten times larger: "1402500" becomes
    // "14025000".
    rec.rxFrequencyHz = fields[1] + QLatin1Char('0');
    // A split contact keeps its transmit frequency.
    if (split && LeadingNumber(fields[2]) > 0)
        rec.txFrequencyHz = fields[2] + QLatin1Char('0');
    rec.mode = fields[2 + o];
    rec.rstSent = fields[3 + o];
    rec.rstReceived = fields[4 + o];
    rec.name = fields[5 + o];
    rec.comment = fields[6 + o];
    rec.qth = fields[7 + o];
    rec.county = fields[8 + o];
    // Field 9 + o, the domain, is skipped, which is why the index jumps by two here.
    rec.iota = fields[10 + o];
    rec.time = fields[11 + o];
    // The start held since the call became the focus is the contact's time.
    const QString held = m_links->logWindowOpen() ? m_links->takeLogStart() : QString();
    // The held start has no colon, so "1234" becomes "12:34". When nothing is held, the time from
    // the fields stands.
    if (!held.isEmpty()) {
        rec.time = held.left(2) + QLatin1Char(':') + held.mid(2);
        if (split)
            rec.bandSource = fields[2] + QLatin1Char('0');
    }
    rec.date = m_g.UtcDateText;
    if (const std::optional<qint32> result = m_links->createLogRecord(rec)) {
        DebugTrace(QStringLiteral("New external log record returned: ") + QString::number(*result));
    } else {
        DebugTrace(QStringLiteral("New external log record not logged: no log window yet"));
    }
    // These last steps run whether or not a record was created, so the call becomes the focus and
    // its spots are reset even without a log window.
    m_g.Log.tellContactsChanged();
    SetFocusCallSign(m_g, call);
    ResetSpotTested(call);
}

void RadioControl::cmnTavrix_NewLogRecordPlus(const QStringList &fields)
{
    logRecord(fields, false);
}

void RadioControl::cmnTavrix_NewLogRecordPlusSplit(const QStringList &fields)
{
    logRecord(fields, true);
}

// The namespace must be written out: inside the class the bare name finds this one-argument method
// and hides the free function. An empty spotListPath means the list at SpotListDb.
void RadioControl::ResetSpotTested(const QString &call)
{
    velorin::ResetSpotTested(m_g, spotListPath.isEmpty() ? m_g.SpotListDb : spotListPath, call);
}

// One status drives the tick flags, the server's polling and the radio's ready mark, so they
// change together. The tick is asked for last, when all of them hold the new state.
void RadioControl::cmnTavrix_TavrixOK(bool status)
{
    const RadioTickFlags tick = m_w.tickFlags();
    tick.rigOK = status;
    tick.rigOKPending = status;
    tick.radioIniting = false;
    m_g.RadioServer->setPollingOn(status);
    WritableRig(m_g).bServerReady = status;
    if (status && m_rig)
        m_rig->SetDevel(m_g.Devel || m_g.LogTavrix);
    m_w.tickSoon();
}

void RadioControl::cmnTavrix_RigCheckEXETimeout()
{
    if (m_rig)
        m_rig->SetRigTimeoutTimer();
}

void RadioControl::cmnTavrix_RigStatusAfterInit(bool status)
{
    // Success needs no action, and a failure while the express setup is open leaves the chosen
    // radio alone.
    if (status || m_g.bExpressSetupOpen)
        return;
    // A radio that worked and whose port went away (a USB cable pulled, the
    // radio switched off) stays chosen: the retry finds it when it is back,
    // and the tick asks the operator after a few failed retries.
    if (m_answeredSinceChosen) {
        cmnTavrix_RigFault(1);
        return;
    }
    // The notice has to be built first, because it names the port and model that the lines after
    // it overwrite with "none".
    CurrentRadio &r = WritableRig(m_g);
    m_w.notice(QStringLiteral("Velorin can't initialize ") + r.sRigPort + QStringLiteral(" (") +
                   r.sRigModel + QStringLiteral("), radio will be set to 'None.'"),
               QMessageBox::Warning);
    AssignCurrentRig(QStringLiteral("Z"));
    r.sRigPort = QStringLiteral("none");
    r.sRigModel = QStringLiteral("none");
    m_g.RigRetryStopped = false;
    UpdateRigToolbar(r.sRadioLetter.toUpper());
}

void RadioControl::cmnTavrix_WinKeyerStatus(qint32 status)
{
    // Only zero counts as a failure; other values are ignored.
    if (status != 0)
        return;
    m_w.closeSplash();
    m_w.notice(QStringLiteral("WinKeyer initialization Failed."), QMessageBox::NoIcon);
}

void RadioControl::cmnTavrix_TelnetState(const QString &state)
{
    m_links->popStateMessage(state);
}

void RadioControl::cmnTavrix_RigMode(const QString &mode)
{
    SignalModeChange(mode);
    // The same mode may be reported repeatedly. The trace and the speech happen only on a change,
    // while SignalModeChange and the timer run for each report.
    if (mode != sLastRigMode) {
        DebugTrace(QStringLiteral("Rig mode now ") + mode);
        bModeToSpeak = true;
        sLastRigMode = mode;
        m_links->speakRigMode(mode);
    }
    WritableRig(m_g).sOldMode = m_g.Rig().sMode;
    enableTimerForExtOnChange();
}

void RadioControl::cmnTavrix_RigSplit(qint16 value)
{
    WritableRig(m_g).bSplitOn = value == 1;
    const QString t =
        value == 1 ? QStringLiteral("split is now on ") : QStringLiteral("split is now off ");
    // The sentence is remembered only when it is really spoken. If speech was off at a change, a
    // later report of the same state can still announce it once speech is on.
    if (t != sSplitAnnounced && !m_g.Sound.noAudio() && m_g.Sound.speechAvailable() &&
        m_g.SpeakControl.contains(QLatin1String("|rs|"))) {
        sSplitAnnounced = t;
        m_w.speakQueued(t);
    }
    enableTimerForExtOnChange();
}

void RadioControl::cmnTavrix_RotorPosition(qint16 bearing)
{
    m_links->speakBearing(bearing);
    iRotorBearing = bearing;
}

void RadioControl::cmnTavrix_RotorStatus(bool fault, const QString &message)
{
    // A status without a fault does not clear the flag; rotorTickStep does that when it reports
    // the error.
    if (fault)
        bRotorError = true;
    sRotorMessage = message;
}

void RadioControl::cmnTavrix_RigSignalStrength(qint16 value)
{
    const bool phone = m_links->phoneMeterWanted();
    if (phone) {
        // Program Settings' phone S-meter calibration reads the latest reading.
        m_g.RadioServer->setPhoneMeter(value);
        sMeterRaw = QString::number(value);
        const QString calibration = m_g.SMeterCalibrationMobile.isEmpty()
                                        ? QStringLiteral("128|212")
                                        : m_g.SMeterCalibrationMobile;
        // A calibration that cannot scale (a zero or two equal points)
        // falls back to the default one.
        auto scaled = ScaledSMeter(value, calibration);
        if (!scaled)
            scaled = ScaledSMeter(value, QStringLiteral("128|212"));
        if (scaled) {
            sMeterScaled = QString::number(*scaled);
            m_links->pushToPhone(QStringLiteral("^S=") + sMeterScaled);
        } else {
            DebugTrace(QStringLiteral("S-meter calibration cannot scale: ") + calibration);
        }
    }
    m_g.RadioServer->setExternalMeter(value);
    if (m_g.SMeter.included()) {
        // An empty minimum marks the start of a run, when the radio's signal meter is also
        // switched on. Starting from 255 and 0 lets the first reading set both ends: 90 lowers the
        // minimum to 90 and raises the maximum to 90.
        if (sMeterMin.isEmpty()) {
            sMeterMin = QStringLiteral("255");
            if (m_rig)
                m_rig->SetSignalMeterOn(true);
        }
        if (sMeterMax.isEmpty())
            sMeterMax = QStringLiteral("0");
        if (sMeterMin.toInt() > value)
            sMeterMin = QString::number(value);
        if (sMeterMax.toInt() < value)
            sMeterMax = QString::number(value);
        // The count goes up before the division, so it cannot be zero there. Readings of 90 and
        // 110 give 200 / 2 = 100.
        ++lMeterCount;
        iMeterSum += value;
        sMeterAverage = QString::number(iMeterSum / lMeterCount);
        m_g.RadioServer->setWebMeter(value);
    } else {
        lMeterCount = 0;
        iMeterSum = 0;
    }
}

void RadioControl::cmnTavrix_TAPIControl(const QString &message)
{
    if (!m_links->spotManagerOpen())
        return;
    // The star arms or disarms CW for the next digit. After "*", a "2" sends macro 2 and clears
    // the flag, so another "2" goes to the spot grid.
    if (message == QLatin1String("*")) {
        bTelephoneCW = !bTelephoneCW;
        return;
    }
    // Only the telephone's own keys 1 to 4: no other script's digits.
    const char16_t key = message.size() == 1 ? message.at(0).unicode() : u'\0';
    if (key < u'1' || key > u'4')
        return;
    const int digit = key - u'0';
    if (bTelephoneCW) {
        bTelephoneCW = false;
        SendCWMacro(qint16(digit), 0);
    } else {
        m_links->moveSpotGrid(digit);
    }
}

void RadioControl::mainTickStep(RadioTickStep step)
{
    if (m_g.ShuttingDown)
        return;
    switch (step) {
    case RadioTickStep::NewDXFocus:
        if (bGotNewDXFocus ||
            (!sNewDXFocusCall.isEmpty() && sNewDXFocusCall != m_g.focus().call())) {
            // Flag and call are cleared before the call is applied, so that a new event arriving
            // meanwhile is not wiped out afterwards. The local copy is needed for the same reason.
            bGotNewDXFocus = false;
            const QString call = sNewDXFocusCall;
            sNewDXFocusCall.clear();
            ApplyNewDXFocus(call);
        }
        break;
    case RadioTickStep::CwHoldStart:
        // This arms the release for any hold found while no CW is being sent, also one that
        // cmnTavrix_CWSending did not set.
        if (!bCWOffWaiting && !bCWSending && m_g.SpotList->hold())
            bCWOffWaiting = true;
        break;
    case RadioTickStep::CwHoldRelease:
        releaseCwHold();
        break;
    case RadioTickStep::Rotor:
        rotorTickStep();
        break;
    }
}

// Every hold of the spots ends here once CW is not being sent, whoever set
// it, unless a window keeps it (Notify Rules, the Telnet window's Hold).
void RadioControl::releaseCwHold()
{
    if (!bCWOffWaiting)
        return;
    const QString active = m_w.activeFormName();
    const QDateTime now = QDateTime::currentDateTime();
    CwHoldCheck check;
    check.morseActive = active == QLatin1String("Form2") || active == QLatin1String("Form82");
    check.windowHold = m_g.SpotList->windowHold() || m_g.SpotList->manualHold();
    check.delay = m_g.CWTimeoutDelay;
    // Without a valid timer sinceActivity stays empty, which CwHoldAfterKeying treats as a hang
    // time already over.
    if (vCWTimer.isValid())
        check.sinceActivity = vCWTimer.secsTo(now);
    const CwHoldEnd end = CwHoldAfterKeying(check);
    // bCWOffWaiting stays set here, so the next CwHoldRelease step checks again.
    if (end == CwHoldEnd::Keep)
        return;
    m_g.SpotList->setHold(false);
    bCWOffWaiting = false;
    if (m_rig)
        m_rig->SetRigHold(false);
    if (end == CwHoldEnd::ReleaseAfterHang)
        vCWTimer = now;
}

void RadioControl::rotorTickStep()
{
    if (!bRotorError)
        return;
    // While the prompt call returns true the flag is kept, and the error is tried again at the
    // next rotor step.
    if (m_links->rotorErrorPrompt())
        return;
    bRotorError = false;
    const QString text = QStringLiteral("Rotor error: ") + sRotorMessage;
    DebugTrace(text);
    // The status bar is the fallback when no state message could be popped up; the text stays
    // there for ten seconds.
    if (!m_links->popStateMessage(text))
        m_w.frame().statusBar()->showMessage(text, 10000);
}

} // namespace velorin::radio
