/*
 * Turns the client's requests for frequency, mode, split, PTT and CW into radio actions, and turns
 * what the radio reports into events. A request takes one of three routes: straight to OmniRig
 * when OmniRigOn is set, straight to the CAT engine for some links, or into fields of the shared
 * m_state as a pending value or flag. The protocol traits of RigFamily choose between the last
 * two. Reports from the engine pass through the Report methods, which filter them before raising
 * events and feeding the station links. Frequencies are carried in 10 Hz units, offsets in Hz.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "rigserver/cat/catengine.h"
#include "rigserver/cat/catprotocol.h"
#include "rigserver/cat/tracetext.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixparts.h"
#include "rigserver/host/tavrixserver.h"
#include "rigserver/host/tavrixservermembers.h"
#include "rigserver/keying/morsecode.h"

namespace tavrix {

namespace {

// An offset in Hz as 10 Hz units, rounded towards minus infinity.
qint32 offsetUnits(qint32 hz)
{
    // Plain integer division would round towards zero: -15 Hz would give -1, where floor gives -2.
    // 15 Hz gives 1.
    return qint32(std::floor(hz / 10.0));
}

// A frequency moved by an offset, held inside the 32-bit range the
// frequency is carried in rather than wrapped below zero.
qint32 withOffset(qint32 frequency, qint32 offsetHz)
{
    // The sum is made in 64 bits so that it cannot overflow before it is clamped. For example,
    // 1402500 with an offset of -15 Hz becomes 1402498.
    return qint32(std::clamp<qint64>(qint64(frequency) + offsetUnits(offsetHz),
                                     std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

// After a frequency was commanded, the one report that differs from it is
// the radio's old frequency still on its way and is dropped; either way the
// command is then answered.
bool takesReport(qint32 &commanded, qint32 frequency)
{
    // Zero in commanded means that no command is waiting, so the report is taken. With 1402500
    // commanded, a report of 1400000 is refused.
    const bool stale = commanded > 0 && commanded != frequency;
    // Cleared through the reference whether or not the report matched, so at most one report is
    // refused per command and a radio that stays on another frequency is believed the second time.
    commanded = 0;
    return !stale;
}

// Requests to a radio reached through another program's link go there at
// once.
bool linkTakesRequestsAtOnce(cat::RadioLink link)
{
    return link == cat::RadioLink::LastWritten || link == cat::RadioLink::ProgramLink;
}

} // namespace

// Frequency members and reports.

qint16 clsTavrix::SetFreq(qint32 Frequency)
{
    TavrixState &s = m_state;
    if (Frequency < 0) {
        // Never sent to a radio; the caller gets 0 as for no frequency.
        WriteRigLog(QStringLiteral("Frequency out of range: ") + QString::number(Frequency));
        // Leaves before PendingFrequency is touched, so a target parked earlier stays. A frequency
        // of 0, by contrast, cancels it further down.
        return 0;
    }
    // In this setting the main frequency is moved by SetSplitFreq instead, so the request counts
    // as done without any change.
    if (currentRig().followsTransmitSlice && s.bSetFreqFromTXOnly)
        return 1;
    if (s.OmniRigOn) {
        // OmniRig takes Hz in a 32-bit value: 214748364 * 10 = 2147483640 still fits, one more
        // would not. A larger value is not sent, though the steps below still run.
        if (std::abs(qint64(Frequency)) <= 214748364)
            m_links->omniSetFrequencyA(Frequency * 10);
        WriteRigLog(QStringLiteral("Omni set freq to ") + QString::number(Frequency));
        Q_EMIT NewFrequency(s.MainFrequencyValue);
        SetMode(s.CurrentModeText);
        return 1;
    }
    // The client hears the new frequency before the radio is asked. The report equals the command,
    // so takesReport lets it through and clears CommandedFrequency.
    s.CommandedFrequency = Frequency;
    ReportFrequency(Frequency);
    // Drops an older parked target, so it cannot be sent after this request, including when this
    // one is 0 or goes out directly.
    s.PendingFrequency = 0;
    if (Frequency == 0)
        return 0;
    const cat::CatTraits &traits = cat::protocolOfFamily(s.RigFamily).traits();
    // These families get the bare frequency parked; the transmit offset is not added here, nor on
    // the two direct paths below.
    if (traits.parksFrequency) {
        s.PendingFrequency = Frequency;
        return 1;
    }
    if (linkTakesRequestsAtOnce(traits.link))
        return m_cat->setFreq(Frequency);
    if (m_links->mixWOn()) {
        m_cat->setFreq(Frequency);
        return 0;
    }
    // A target beyond the 32-bit range is parked as none: no radio is sent
    // the top of the range in its place.
    const qint64 target = qint64(Frequency) + offsetUnits(s.TxFrequencyOffset);
    // The clamped sum equals the 64-bit target only when nothing was cut off. 1402500 with -15 Hz
    // parks 1402498; 2147483647 with +100 Hz would need 2147483657, so 0 is parked.
    s.PendingFrequency = withOffset(Frequency, s.TxFrequencyOffset) == target ? qint32(target) : 0;
    return 1;
}

qint16 clsTavrix::SetFreqOffset(qint32 freqHZ)
{
    // Used by ReportFrequency on the way to the client; it does not change what the radio is sent.
    m_state.RxFrequencyOffset = freqHZ;
    return freqHZ != 0 ? 1 : 0;
}

qint16 clsTavrix::SetFreqTXOffset(qint32 freqHZ)
{
    // Used by SetFreq when it parks a target, so a change takes effect with the next SetFreq and
    // not on a target already parked.
    m_state.TxFrequencyOffset = freqHZ;
    return freqHZ != 0 ? 1 : 0;
}

void clsTavrix::ReportFrequency(qint32 frequency)
{
    TavrixState &s = m_state;
    // Zero is tested first, so an empty report does not use up the waiting command.
    if (frequency == 0 || !takesReport(s.CommandedFrequency, frequency))
        return;
    const qint32 f = withOffset(frequency, s.RxFrequencyOffset);
    Q_EMIT NewFrequency(f);
    s.ReportedFrequency = f;
    m_links->orlimbSend(QStringLiteral("freqb ") + QString::number(s.VfoBFrequency));
    // The receive offset can bring a real frequency to 0: 100 units with -1000 Hz does. Except on
    // the exchange-file link, the rest is then skipped and LastSentFrequency keeps its value.
    if (f == 0 && cat::protocolOfFamily(s.RigFamily).traits().link != cat::RadioLink::ExchangeFiles)
        return;
    if (f != s.LastSentFrequency && s.OrlimbLinkOpen)
        m_links->orlimbSend(QStringLiteral("freqa ") + QString::number(f));
    // The change test uses the shifted frequency, but the message carries the one from before the
    // receive offset.
    if (f != s.LastSentFrequency && m_links->rotatorLinkConnected()) {
        const QString message =
            QStringLiteral("<PST><FREQUENCY>%1</FREQUENCY><RADIO>%2</RADIO></PST>")
                .arg(frequency)
                .arg(s.SelectedRadioNumber);
        m_links->rotatorLinkSend(message);
        WriteRigLog(message);
    }
    // Must stay after both tests above, which compare against the previous value. It is updated
    // even with no link open, so a link opened later hears of the frequency only at the next
    // change.
    s.LastSentFrequency = f;
}

void clsTavrix::ReportSplitFrequency(qint32 frequency)
{
    // A zero report is neither raised nor allowed to clear the waiting command. No offset is
    // applied to split frequencies.
    if (frequency != 0 && takesReport(m_state.CommandedSplitFrequency, frequency))
        Q_EMIT NewSplitFrequency(frequency);
}

void clsTavrix::ReportSplitState(qint16 value)
{
    // Raised on each call, repeated values included; unlike mode reports, there is no comparison
    // with the last one.
    Q_EMIT RigSplit(value);
    m_links->orlimbSend(QStringLiteral("split ") + QString::number(value));
}

void clsTavrix::ReportRigMode(const QString &mode)
{
    TavrixState &s = m_state;
    WriteRigLog(QStringLiteral("Got mode:") + mode);
    // Set ahead of the repeat test, so the current mode is right even when no event follows.
    s.CurrentModeText = mode;
    if (mode == s.LastReportedMode)
        return;
    if (s.OrlimbLinkOpen)
        m_links->orlimbSend(QStringLiteral("mode ") + mode.toUpper());
    // For the other families RigMode carries what ReportedMode already holds, not the mode passed
    // in.
    if (cat::protocolOfFamily(s.RigFamily).traits().reportsModeAsGiven)
        s.ReportedMode = mode;
    Q_EMIT RigMode(s.ReportedMode);
    s.LastReportedMode = s.ReportedMode;
    s.CurrentModeText = mode;
}

void clsTavrix::StartKWM380Entry(qint32 frequency)
{
    TavrixState &s = m_state;
    // The decimal point is placed so that the text reads in MHz: 1402500 becomes 14.02500, 700500
    // becomes 7.00500 and 94500 becomes .94500.
    const QString t = QString::number(frequency);
    if (t.size() == 5)
        s.KeypadText = QLatin1Char('.') + t;
    else if (t.size() == 6)
        s.KeypadText = t.left(1) + QLatin1Char('.') + t.mid(1);
    else if (t.size() == 7)
        s.KeypadText = t.left(2) + QLatin1Char('.') + t.mid(2);
    // The position and key state are reset before the timer starts, so its first tick finds a
    // fresh entry and not the remains of an earlier one.
    s.KeypadIndex = 1;
    s.KeypadKeyDown = false;
    m_window->kwm380Timer.start();
}

// Mode, split and receiver members.

void clsTavrix::setOmniRigMode(const QString &mode)
{
    static const struct
    {
        const char *name;
        qint32 value;
    } modes[] = {{"CW", 0x00800000},   {"CWR", 0x01000000},  {"USB", 0x02000000},
                 {"LSB", 0x04000000},  {"AM", 0x20000000},   {"FM", 0x40000000},
                 {"RTTY", 0x10000000}, {"RTTYU", 0x08000000}};
    // The whole name must match, in either case. A mode missing from the table sends nothing to
    // OmniRig.
    const QString upper = mode.toUpper();
    for (const auto &m : modes) {
        if (upper == QLatin1String(m.name)) {
            m_links->omniSetMode(m.value);
            return;
        }
    }
}

qint16 clsTavrix::SetMode(const QString &Mode)
{
    TavrixState &s = m_state;
    // This path returns before the CW to CWR swap below, so OmniRig gets the mode as the client
    // named it.
    if (s.OmniRigOn) {
        setOmniRigMode(Mode);
        WriteRigLog(QStringLiteral("Omni sets mode to ") + Mode);
        s.CurrentModeText = Mode;
        return 1;
    }
    QString mode = Mode;
    // Only the exact name is swapped, in either case; CWR itself passes unchanged.
    if (s.CWisCRW == 1 && mode.toLower() == QLatin1String("cw"))
        mode = QStringLiteral("CWR");
    // Raises NewCWPitch for each mode with cw in its name, so the client has the pitch along with
    // the mode.
    if (mode.toLower().contains(QLatin1String("cw")))
        GetCWPitch();
    // Kept in lower case for all deliveries, while CurrentModeText and the engine call keep the
    // caller's spelling.
    s.ModeToSend = mode.toLower();
    const cat::ModeDelivery delivery = cat::protocolOfFamily(s.RigFamily).traits().modeDelivery;
    // Decides who acts on the request: AtOnce calls the engine now, Pending sets a flag, Reported
    // tells the client as if the radio had answered, and Kept only stores the mode. Paced and
    // AtOnce leave CurrentModeText alone here.
    switch (delivery) {
    case cat::ModeDelivery::Paced:
        WriteRigLog(QStringLiteral("Yaesu 757 request mode ") + s.ModeToSend);
        break;
    case cat::ModeDelivery::Reported:
        s.CurrentModeText = mode;
        ReportRigMode(mode);
        break;
    case cat::ModeDelivery::Kept:
        s.CurrentModeText = mode;
        break;
    case cat::ModeDelivery::AtOnce:
        m_cat->setMode(mode);
        break;
    case cat::ModeDelivery::Pending:
        s.CurrentModeText = mode;
        s.ModePending = true;
        WriteRigLog(QStringLiteral("Velorin requests mode ") + s.ModeToSend);
        break;
    }
    return 1;
}

qint16 clsTavrix::SetRigAntenna(const QString &)
{
    return 0;
}

qint16 clsTavrix::GetMode()
{
    // The mode is delivered by the event and not by the result, which is 0 either way. Other links
    // raise nothing here.
    if (cat::protocolOfFamily(m_state.RigFamily).traits().link == cat::RadioLink::LastWritten)
        Q_EMIT RigMode(m_state.CurrentModeText);
    return 0;
}

qint16 clsTavrix::SetRxDual(const QString &OnOff)
{
    // 2 stands for on and 1 for off; a text other than "on", in either case, counts as off.
    m_state.DualRxRequest = OnOff.toLower() == QLatin1String("on") ? 2 : 1;
    return 0;
}

qint16 clsTavrix::CopyAtoB()
{
    if (m_state.OmniRigOn) {
        // Both values are OmniRig's own, so there is no conversion from 10 Hz units.
        m_links->omniSetFrequencyB(m_links->omniFrequencyA());
        return 1;
    }
    // A family that cannot copy ignores the request, and the result is 0 in both cases.
    if (cat::protocolOfFamily(m_state.RigFamily).traits().copiesAtoB)
        m_state.CopyAtoBPending = 1;
    return 0;
}

QDBusVariant clsTavrix::RigComm(bool RigSerialOn)
{
    m_state.RigSerialOn = RigSerialOn;
    return QDBusVariant(m_state.RigSerialOn);
}

qint16 clsTavrix::SetSplitFreq(qint32 Frequency, bool OnlyFreq, bool SplitOff)
{
    TavrixState &s = m_state;
    if (Frequency < 0) {
        WriteRigLog(QStringLiteral("Split frequency out of range: ") + QString::number(Frequency));
        return 0;
    }
    if (s.OmniRigOn) {
        m_links->omniSetFrequencyB(Frequency * 10);
        // With OnlyFreq set, the split state and VFO choice stay as they are. The pair of codes
        // for SplitOff is the one EndSplitFreq sends.
        if (!OnlyFreq) {
            m_links->omniSetSplit(SplitOff ? 0x00010000 : 0x00008000);
            m_links->omniSetVfo(SplitOff ? 0x00000080 : 0x00000100);
        }
        setOmniRigMode(s.CurrentModeText);
        WriteRigLog(QStringLiteral("Omni set split freq to: ") + QString::number(Frequency));
        Q_EMIT NewSplitFrequency(Frequency);
        return 1;
    }
    s.CommandedSplitFrequency = Frequency;
    // Zero is not reported to the client, but it is still passed on below as a request.
    if (Frequency > 0)
        ReportSplitFrequency(Frequency);
    if (cat::protocolOfFamily(s.RigFamily).traits().link == cat::RadioLink::ProgramLink) {
        m_cat->setSplitFreq(Frequency, false);
    } else {
        // Other links get the request as a group of fields in the shared state. The repeat count
        // starts again from 0 for each new request.
        s.SplitOnlyFreq = OnlyFreq;
        s.SplitOffRequested = SplitOff;
        ++s.SplitSetCount;
        s.SplitFrequencyToSet = Frequency;
        s.SplitRepeatCount = 0;
        WriteRigLog(QStringLiteral("Setting split to: ") + QString::number(Frequency));
    }
    // The counterpart of the early return in SetFreq: here the split frequency is also reported as
    // the main one, and a parked main target is dropped.
    if (currentRig().followsTransmitSlice && s.bSetFreqFromTXOnly) {
        s.CommandedFrequency = Frequency;
        ReportFrequency(Frequency);
        s.PendingFrequency = 0;
    }
    return 0;
}

qint16 clsTavrix::EndSplitFreq()
{
    if (m_state.OmniRigOn) {
        m_links->omniSetSplit(0x00010000);
        m_links->omniSetVfo(0x00000080);
        WriteRigLog(QStringLiteral("Omni sets split OFF"));
        return 1;
    }
    if (cat::protocolOfFamily(m_state.RigFamily).traits().link == cat::RadioLink::ProgramLink) {
        // The engine acts at once and its answer becomes the result; a value that is not a number
        // converts to 0. Other links only get a flag set below.
        const QVariant written = m_cat->endSplitFreq();
        m_state.SplitActive = false;
        return qint16(written.toInt());
    }
    m_state.EndSplitPending = true;
    return 1;
}

qint16 clsTavrix::SetSplit(const QString &VFO)
{
    m_state.SplitVFOPending = true;
    m_state.SplitVFO = VFO;
    return 0;
}

// Transmit and keying members.

qint16 clsTavrix::KeyDown()
{
    return m_links->keyDown();
}

qint16 clsTavrix::KeyUp()
{
    return m_links->keyUp();
}

qint16 clsTavrix::PTTOn()
{
    if (m_state.PTTParallelOn || m_state.PTTSerialOn)
        return m_links->pttOn();
    return m_links->pttOff();
}

qint16 clsTavrix::PTTOff()
{
    if (m_state.PTTParallelOn || m_state.PTTSerialOn)
        return m_links->pttOff();
    return 0;
}

TAVRIX_KEEP(qint16, SetPTTCustom, const QString &, CustomPTTCommand, 0)

qint16 clsTavrix::SetPTT(bool transmit)
{
    TavrixState &s = m_state;
    if (s.OmniRigOn) {
        // OmniRig is tried first, so the PTT lines are not used while it is on.
        m_links->omniSetTx(transmit ? 0x00400000 : 0x00200000);
        WriteRigLog(QStringLiteral("Omni set PTT to ") +
                    (transmit ? QStringLiteral("ON") : QStringLiteral("OFF")));
        return 1;
    }
    // Clearing both flags sends the request on to CAT below. They stay cleared after this call, so
    // PTTOn and PTTOff no longer see a PTT line either.
    if (cat::protocolOfFamily(s.RigFamily).traits().link == cat::RadioLink::ProgramLink) {
        s.PTTParallelOn = false;
        s.PTTSerialOn = false;
    }
    if (s.PTTParallelOn || s.PTTSerialOn) {
        const qint16 result = transmit ? m_links->pttOn() : m_links->pttOff();
        WriteRigLog(QStringLiteral("PTT set to ") + cat::boolText(transmit) +
                    QStringLiteral(" via Port"));
        return result;
    }
    // 2 asks for transmit and 1 for receive. Both fields are set before the engine is called,
    // because it shares this state and may read them during setPTT.
    s.PTTRequest = transmit ? 2 : 1;
    s.PTTPending = 1;
    const qint16 result = m_cat->setPTT(transmit);
    WriteRigLog(QStringLiteral("PTT set to ") + cat::boolText(transmit) +
                QStringLiteral(" via CAT"));
    return result;
}

TAVRIX_KEEP(qint16, SetCWLine, const QString &, CWLine, 0)

// CW and station settings members.

qint16 clsTavrix::GetCWPitch()
{
    // The code is worked out afresh from CWPitch on each call and reaches the client through the
    // event; the result is 0 regardless.
    m_state.CWPitchCode = cwPitchCode(m_state.CWPitch);
    Q_EMIT NewCWPitch(m_state.CWPitchCode);
    return 0;
}

TAVRIX_KEEP(qint16, SetPassiveCWPitch, qint16, CWPitch, 0)

qint16 clsTavrix::CWSame(bool TrueIfSame)
{
    // The order matters: the key is released while the flags still describe the old keying line,
    // and keyUp then runs with the new choice in force.
    m_links->releaseKey();
    m_state.CWOnParallelPort = false;
    m_state.CWOnRigPort = TrueIfSame;
    m_links->keyUp();
    return 0;
}

qint16 clsTavrix::SetCWSideband(const QString &USBLSBCus)
{
    m_state.CWSideband = USBLSBCus.toLower();
    return 0;
}

QDBusVariant clsTavrix::SetSidetoneMode(qint16 sidetone)
{
    m_state.SidetoneMode = sidetone;
    return QDBusVariant(QVariant::fromValue<qint16>(0));
}

qint16 clsTavrix::SetCWInterval(qint16 CWInterval)
{
    TavrixState &s = m_state;
    // Overrides whatever keyer was chosen, and the change to KeyerKind outlasts this call.
    if (currentRig().cwOnlyByCat)
        s.KeyerKind = 2;
    switch (s.KeyerKind) {
    case 0:
        // Intervals of 3 or less are ignored and the previous speed stays; the caller still gets
        // 0.
        if (CWInterval <= 3)
            break;
        s.CWInterval = CWInterval;
        // A running timer is changed directly. Otherwise the value is left as pending, since there
        // is no timer yet to take it.
        if (s.CWTimerStarted) {
            m_links->setCWElementInterval(CWInterval);
        } else {
            s.CWIntervalPending = true;
            s.NewCWInterval = CWInterval;
        }
        break;
    case 1:
        if (!s.WinKeyerOpen || CWInterval <= 0)
            break;
        s.NewCWInterval = CWInterval;
        s.ActiveCWInterval = CWInterval;
        // The speed command is two bytes, the code 2 and then the speed in words per minute, so
        // these writes must stay together and in this order.
        m_links->writeKeyerCommand(QByteArray(1, '\x02'), QStringLiteral("WinKey speed"), true);
        m_links->writeKeyerCommand(QByteArray(1, char(keying::wpmForInterval(CWInterval))),
                                   QStringLiteral("WinKey speed"), true);
        break;
    // Nothing is sent from here; the interval is only stored.
    case 2:
        s.NewCWInterval = CWInterval;
        break;
    default:
        break;
    }
    return 0;
}

TAVRIX_KEEP(qint16, SetFastCWInterval, qint16, FastCWInterval, 0)
TAVRIX_KEEP(qint16, SetFarnsworthOn, bool, FarnsworthOn, 0)
TAVRIX_KEEP(qint16, SetSend0AsT, bool, Send0AsT, 0)
TAVRIX_KEEP(qint16, SetSerialNumber, const QString &, CWSerialNumber, 0)

qint16 clsTavrix::SetDXCall(const QString &DXCall)
{
    // Stored whether or not the rotator link is connected; a link that connects later is not told
    // from here until the next call.
    m_state.DXCall = DXCall;
    if (m_links->rotatorLinkConnected()) {
        const QString message =
            QStringLiteral("<PST><CALL>") + DXCall + QStringLiteral("</CALL></PST>");
        m_links->rotatorLinkSend(message);
        WriteRigLog(message);
    }
    return 0;
}

TAVRIX_KEEP(qint32, SetCWisCRW, qint32, CWisCRW, 1)

#undef TAVRIX_KEEP

} // namespace tavrix
