/*
 * Turns a client's request into commands for the radio. The context gives the rig as it stands, a
 * helper or the protocol builds the writes, and the traits decide how they leave: at once, one per
 * poll tick, or step by step as the radio answers. Where an answer is awaited, the job flag and
 * reply length are set before the bytes go out, so the reply finds its reader. On a CI-V bus
 * civPending also records that an answer is due. Radios reached by files or by a stored value
 * branch off before a CAT command is written.
 */
#include <QRegularExpression>

#include <algorithm>

#include "rigserver/cat/catcw.h"
#include "rigserver/cat/pegasusfiles.h"
#include "rigserver/cat/rigcatengine.h"
#include "rigserver/cat/tracetext.h"

// The client's requests of the CAT engine: frequency, mode, split, PTT,
// filters, CW sent by the radio and the settings of the poll.
namespace tavrix::cat {

// CW sent by the radio itself.

bool RigCatEngine::queueCATCW(const QString &text)
{
    // Text is appended, so calls made before the radio catches up join into one run. The result
    // says whether anything waits, so an empty text still returns true while earlier text is
    // queued.
    m_catCWQueue += text;
    m_catCWPending = !m_catCWQueue.isEmpty();
    return m_catCWPending;
}

void RigCatEngine::stopCATCW(bool clearRadio)
{
    // Text still waiting here is dropped in either case; clearRadio decides whether the radio is
    // told to empty its own buffer too.
    m_catCWQueue.clear();
    m_catCWPending = false;
    if (!clearRadio)
        return;
    // This has to go out before the timer starts, because writes wait while the timer runs and the
    // clear would be held back with them.
    writeBytes("RX;", QStringLiteral("Clear CW & Data Buffer"));
    // The radio needs a moment before it takes anything again.
    m_holdTimer.start();
}

void RigCatEngine::takeBackCATCW()
{
    // Drops the last queued character, so "CQ T" becomes "CQ ". Characters already handed to the
    // radio are out of reach, and an empty queue stays as it is.
    if (!m_catCWQueue.isEmpty())
        m_catCWQueue.chop(1);
    m_catCWPending = !m_catCWQueue.isEmpty();
}

bool RigCatEngine::keysCWByCommand()
{
    const RigContext rig = context();
    return rig.caps().cwByCommand != CatCWStyle::None;
}

void RigCatEngine::SendQueuedCATCW()
{
    // Two ways of sending meet here. A buffered radio gets a chunk and is then asked how full its
    // buffer is, so the answer can pace the next chunk; the other styles get one command per call
    // and are asked nothing.
    const RigContext rig = context();
    const CatCWStyle style = rig.caps().cwByCommand;
    if (style == CatCWStyle::KeyTextBuffered) {
        SendK3CWChunk();
        // Sending until the radio's buffer reads empty, even when the text
        // has gone out before the first look.
        m_cwBusy = true;
        setJob(Job::JobCATCWBuffer);
        writeBytes("TB;", QStringLiteral("Check CW buffer"));
        return;
    }
    if (style == CatCWStyle::None)
        return;
    bool more = false;
    // The flag "more" comes back from the helper and becomes the pending flag, which tells the
    // next caller whether text is left to send.
    const QByteArray command = nextKenwoodCWCommand(m_catCWQueue, state().RemoteOn,
                                                    style == CatCWStyle::PaddedKeyText, more);
    m_catCWPending = more;
    if (!command.isEmpty())
        writeBytes(command, QStringLiteral("Send CW: ") + latin(command));
}

void RigCatEngine::SendK3CWChunk()
{
    // The style and the queue are checked again here, so a call with nothing queued sends nothing
    // and leaves the pending flag alone. SendQueuedCATCW still asks for the buffer count after
    // such a call.
    const RigContext rig = context();
    if (rig.caps().cwByCommand != CatCWStyle::KeyTextBuffered || m_catCWQueue.isEmpty())
        return;
    bool more = false;
    const QByteArray command =
        nextK3CWCommand(m_catCWQueue, state().RemoteOn, catKeyingInterval(state()), more);
    m_catCWPending = more;
    writeBytes(command, QStringLiteral("Send CW: ") + latin(command));
}

// A radio without split by CAT gets nothing; the trace says why.
bool RigCatEngine::splitUnavailable(const RigContext &rig)
{
    if (splitAvailable(rig))
        return false;
    trace(QStringLiteral("Split is not available by CAT on the ") + rig.model());
    return true;
}

// Commands.

qint16 RigCatEngine::fSetFreq(qint32 frequency)
{
    TavrixState &s = state();
    // Noted before the link is looked at, so it is kept even when no command results. sendMode
    // later hands it to the mode rule as the frequency the rig is heading for.
    s.PendingFrequency = frequency;
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    switch (t.link) {
    case RadioLink::LastWritten:
        // The frequency is handed to the server's entry routine and reported as the rig's own
        // straight away; no reply is waited for on this link.
        server().StartKWM380Entry(frequency);
        m_lastSetFrequencyText = QString::number(frequency);
        server().ReportFrequency(frequency);
        return 0;
    case RadioLink::ExchangeFiles:
        // Without the exchange folder the request is dropped, and the caller still gets 0.
        if (pegasusFolderExists(s.TenTecControlPath))
            writePegasus(frequency, {}, 0);
        return 0;
    case RadioLink::ProgramLink:
        return 1;
    case RadioLink::Cat:
        break;
    }
    // An empty command means there is nothing to send for this frequency. Returning here keeps a
    // job flag from being set for an answer that would not come.
    const QByteArray command = setFrequencyCommand(rig, frequency);
    if (command.isEmpty())
        return 0;
    if (t.setFrequencyAnswer.awaited)
        setJob(Job::JobSetFreqAck);
    if (t.setFrequencyAnswer.replyLength > 0)
        setReplyLength(t.setFrequencyAnswer.replyLength);
    const qint32 n = writeBytes(command, QString::fromLatin1(t.setFrequencyLabel));
    if (t.framing == ReplyFraming::Civ)
        civPending(n, true, QStringLiteral("fSetFreq"));
    return t.setFrequencyReturnsOne ? 1 : qint16(n);
}

qint16 RigCatEngine::setFreq(qint32 frequency)
{
    return fSetFreq(frequency);
}

// A mode asked for by the client clears the flag that resendCommandedMode sets. sendMode then
// reports the name as requested; with the flag set it reports what the family's rule made of it.
void RigCatEngine::fSetMode(const QString &requested)
{
    m_mode.againAsCommanded = false;
    sendMode(requested);
}

void RigCatEngine::resendCommandedMode()
{
    m_mode.againAsCommanded = true;
    // A copy is passed because sendMode assigns m_commandedMode while it still holds its argument
    // by reference.
    sendMode(QString(m_commandedMode));
}

void RigCatEngine::sendMode(const QString &requested)
{
    TavrixState &s = state();
    const RigContext rig = context();
    const RadioLink link = rig.protocol().traits().link;
    const QString name = requested.toLower();
    // The mode asked for, whatever is sent for it below (the family's rule
    // may still change it): the split set-up sends it again.
    m_commandedMode = name;
    // The radio is there already, whatever link reaches it.
    if (name == m_lastRigMode)
        return;
    trace(QStringLiteral("Setting mode: ") + name);
    if (link == RadioLink::LastWritten) {
        // No bytes are sent on this link, so the requested mode is reported as the rig's mode at
        // once.
        server().raiseRigMode(name);
        return;
    }
    if (link == RadioLink::ExchangeFiles) {
        if (pegasusFolderExists(state().TenTecControlPath))
            writePegasus(0, name, 0);
        server().raiseRigMode(name);
        return;
    }
    // The sideband is lent to the rule and copied back after the call, so a change the rule makes
    // to it lands in the shared state and holds for the next mode request.
    m_mode.cwSideband = s.CWSideband;
    m_mode.pendingFrequency = s.PendingFrequency;
    const ModeCommand c = modeCommand(rig, name, m_mode);
    s.CWSideband = m_mode.cwSideband;
    m_commandedMode = c.commandedMode;
    for (const QString &note : c.notes)
        trace(note);
    // With nothing to send, the mode is reported only where the rule sets modeError; otherwise the
    // rig's known mode stays untouched.
    if (c.writes.isEmpty()) {
        if (c.modeError)
            server().raiseRigMode(name);
        return;
    }
    if (c.acknowledged)
        setJob(Job::JobDataMode1);
    if (c.replyLength > 0)
        setReplyLength(c.replyLength);
    const bool civ = onCivBus();
    for (const CatWrite &w : c.writes) {
        // Kept because fCopyAtoB passes the last sub-receiver mode command on to the copy command.
        if (w.bytes.startsWith("MD$"))
            m_subRxModeCommand = w.bytes;
        const qint32 n = writeBytes(w.bytes, w.label);
        if (civ)
            civPending(n, true, c.statusSource);
    }
    // The mode sent is the rig's mode until the poll reads it back; sent
    // again, the mode is what the rule made of it.
    server().raiseRigMode(m_mode.againAsCommanded ? m_commandedMode : name);
}

QVariant RigCatEngine::setSplitFreq(qint32 frequency, bool onlyFrequency)
{
    TavrixState &s = state();
    // The empty QVariant sets a closed rig port apart from the 0 returned for a request that was
    // dealt with.
    if (!s.RigSerialOn)
        return {};
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    if (t.link == RadioLink::LastWritten) {
        m_lastSetSplitFrequencyText = QString::number(frequency);
        return 0;
    }
    if (t.link == RadioLink::ExchangeFiles) {
        if (pegasusFolderExists(s.TenTecControlPath)) {
            s.SplitActive = true;
            writePegasus(0, {}, frequency);
        }
        return 0;
    }
    const QList<CatWrite> writes =
        splitFrequencyCommands(rig, frequency, onlyFrequency, s.SplitOffRequested, s.DualRxOn);
    // The mode is repeated only if one was commanded before. For a request that moves the
    // frequency alone, the family must also have splitModeWithFrequencyOnly set.
    const bool modeAgain = t.splitResendsMode && !m_commandedMode.isEmpty() &&
                           (!onlyFrequency || t.splitModeWithFrequencyOnly);
    // Where the writes name a step for the mode, it goes there instead of first.
    const auto modeStep = std::find_if(writes.cbegin(), writes.cend(),
                                       [](const CatWrite &w) { return w.modeBefore; });
    // Index of the write that the mode must precede. With three writes and the second one marked
    // it is 1: one write goes out, then the mode, then the other two. At -1 the mode, if due, goes
    // ahead of all writes.
    const qsizetype modeAt =
        modeAgain && t.splitDelivery == SplitDelivery::Direct && modeStep != writes.cend()
            ? modeStep - writes.cbegin()
            : -1;
    if (modeAgain && modeAt < 0)
        resendCommandedMode();
    if (splitUnavailable(rig))
        return 0;
    if (const QString note = rig.protocol().splitTrace(rig, onlyFrequency, s.DualRxOn);
        !note.isEmpty())
        trace(note);
    // A frequency-only request, or one made while split off is requested, sets the frequency
    // without claiming that split is on.
    const bool turnsSplitOn = !onlyFrequency && !s.SplitOffRequested;
    switch (t.splitDelivery) {
    case SplitDelivery::Acknowledged:
        server().ReportSplitFrequency(frequency);
        // Split is on once the radio has taken the last step.
        m_sequenceTurnsSplitOn = turnsSplitOn;
        runAcknowledgedSequence(writes, Job::JobSplitStep1);
        break;
    case SplitDelivery::AnsweredThenSwitch:
        m_switchAfterSplitFrequency = turnsSplitOn;
        if (writes.isEmpty()) {
            // No frequency to confirm: the switch follows only a split asked for.
            if (std::exchange(m_switchAfterSplitFrequency, false))
                splitSwitchOnNextTick();
            break;
        }
        // Only the first write goes out here. The switch waits for splitFrequencyAnswered, which
        // requests it once the radio says OK.
        setJob(Job::JobSplitStep1);
        setReplyLength(t.splitFrequencyAnswerLength);
        writeBytes(writes.first().bytes, writes.first().label);
        break;
    case SplitDelivery::PerTick:
        // Appended, not assigned: writes of an earlier request that still wait for their tick keep
        // their place in front.
        m_tickQueue += writes;
        break;
    case SplitDelivery::PerTickRepeated:
        m_tickQueue += writes;
        s.SplitRepeatCount = -1;
        break;
    case SplitDelivery::Direct:
        if (modeAt < 0) {
            writeAll(writes);
            break;
        }
        writeAll(writes.first(modeAt));
        resendCommandedMode();
        writeAll(writes.sliced(modeAt));
        break;
    }
    m_splitFrequency = frequency;
    const bool confirmed = t.splitDelivery == SplitDelivery::Acknowledged ||
                           t.splitDelivery == SplitDelivery::AnsweredThenSwitch;
    // Deliveries that wait for the radio's OK are left out, since their split state is set when
    // the answer arrives. The others get no such confirmation and are reported now.
    if (turnsSplitOn && !confirmed) {
        s.SplitActive = true;
        server().ReportSplitState(1);
    }
    return 0;
}

void RigCatEngine::splitSwitchOnNextTick()
{
    // The poll's next idle tick turns split on (fSetSplit "B").
    state().SplitVFO = QStringLiteral("B");
    state().SplitVFOPending = true;
}

void RigCatEngine::splitFrequencyAnswered(const QByteArray &r)
{
    // Split counts as off between the two answers. A good frequency reply alone does not turn it
    // on; that is left to splitSwitchAnswered.
    state().SplitActive = false;
    if (!r.contains("OK")) {
        trace(QStringLiteral("Alinco bad data after set split freq: ") + latin(r));
        return;
    }
    trace(QStringLiteral("Alinco got OK on set split freq, now set split after timer."));
    if (std::exchange(m_switchAfterSplitFrequency, false))
        splitSwitchOnNextTick();
}

void RigCatEngine::splitSwitchAnswered(const QByteArray &r)
{
    // Tells which switch this reply belongs to, and clears the note so that a later reply is not
    // taken for a split-on. For split off the reply is only traced, because the state was reported
    // when the command was sent.
    const bool on = std::exchange(m_switchTurnsSplitOn, false);
    if (r.contains("OK")) {
        trace(QStringLiteral("Alinco confirmed set split OK: ") + latin(r));
        if (on) {
            state().SplitActive = true;
            server().ReportSplitState(1);
        }
        return;
    }
    trace(QStringLiteral("Alinco bad data after set split: ") + latin(r));
    if (on) {
        state().SplitActive = false;
        server().ReportSplitState(0);
    }
}

void RigCatEngine::writeSplitSwitch(const QList<CatWrite> &writes, bool on)
{
    if (writes.isEmpty())
        return;
    // Recorded before the write, since the reply reads only OK or not and does not tell which way
    // the switch went.
    m_switchTurnsSplitOn = on;
    setJob(Job::JobSplitSwitch1);
    setReplyLength(protocol().traits().splitSwitchAnswerLength);
    writeBytes(writes.first().bytes, writes.first().label);
}

QVariant RigCatEngine::endSplitFreq()
{
    TavrixState &s = state();
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    // A radio without split by CAT hears nothing of its end either.
    if (!splitAvailable(rig))
        return 0;
    const QList<CatWrite> writes = endSplitCommands(rig, s.DualRxOn);
    qint32 written = 0;
    if (t.link == RadioLink::ExchangeFiles) {
        // The request file then holds the split-off lines; split off is
        // told once, here.
        s.SplitActive = false;
        server().ReportSplitState(0);
        writePegasus(0, {}, 0);
        return 0;
    }
    if (t.splitDelivery == SplitDelivery::Acknowledged) {
        m_sequenceTurnsSplitOn = false;
        runAcknowledgedSequence(writes, Job::JobEndSplit1);
        // Later steps go out as answers arrive, so the count returned covers the first step alone.
        // Per-tick delivery returns 0, as nothing has been written yet.
        written = writes.isEmpty() ? 0 : int(writes.first().bytes.size());
    } else if (t.splitDelivery == SplitDelivery::AnsweredThenSwitch) {
        writeSplitSwitch(writes, false);
        written = writes.isEmpty() ? 0 : int(writes.first().bytes.size());
    } else if (t.splitDelivery == SplitDelivery::PerTick) {
        m_tickQueue += writes; // one command per tick, as the rig is paced
    } else {
        for (const CatWrite &w : writes)
            written += writeBytes(w.bytes, w.label);
    }
    s.SplitActive = false;
    server().ReportSplitState(0);
    return written;
}

void RigCatEngine::fSetSplit(const QString &vfo)
{
    const RigContext rig = context();
    if (splitUnavailable(rig))
        return;
    const QList<CatWrite> writes = setSplitCommands(rig, vfo);
    const SplitDelivery delivery = rig.protocol().traits().splitDelivery;
    // Only the exact text "B" turns split on; any other value turns it off.
    const bool on = vfo == QLatin1String("B");
    // Split on is reported once the radio has taken it; split off at once.
    const bool confirmed = on && (delivery == SplitDelivery::Acknowledged ||
                                  delivery == SplitDelivery::AnsweredThenSwitch);
    if (delivery == SplitDelivery::Acknowledged) {
        m_sequenceTurnsSplitOn = on;
        runAcknowledgedSequence(writes, Job::JobSplitVfo1);
    } else if (delivery == SplitDelivery::AnsweredThenSwitch) {
        writeSplitSwitch(writes, on);
    } else if (delivery == SplitDelivery::PerTick) {
        m_tickQueue += writes;
    } else {
        writeAll(writes);
    }
    // With no writes the reported state stays as it was, because the radio was told nothing.
    if (!writes.isEmpty() && !confirmed) {
        state().SplitActive = on;
        server().ReportSplitState(on ? 1 : 0);
    }
}

void RigCatEngine::fSetDual(const QString &onOff)
{
    const RigContext rig = context();
    // Anything but "off", in upper or lower case, turns dual receive on. The state is set even
    // when the model has no command for it, and endSplitFreq and setSplitFreq build their commands
    // from it.
    const bool on = onOff.toLower() != QLatin1String("off");
    state().DualRxOn = on;
    const QList<CatWrite> writes = dualReceiveCommands(rig, on);
    // On a CI-V bus the answer is awaited like a PTT's.
    const bool civ = onCivBus();
    if (civ && !writes.isEmpty())
        setJob(Job::JobPTTAck);
    for (const CatWrite &w : writes) {
        const qint32 n = writeBytes(w.bytes, w.label);
        if (civ)
            civPending(n, true, QStringLiteral("Set PTT"));
        if (rig.protocol().traits().tracesDualCount)
            trace((on ? QStringLiteral("Set Dual on returned ")
                      : QStringLiteral("Set Dual off returned ")) +
                  QString::number(n));
    }
}

void RigCatEngine::fCopyAtoB()
{
    // Cleared first, so the request is used up even when the model turns out to have no copy
    // command.
    state().CopyAtoBPending = 0;
    const CatWrite w = copyAtoBCommand(context(), m_subRxModeCommand);
    // A model without a copy command (a K3 without the sub receiver) is
    // sent and traced nothing; the sub receiver's command may still be
    // empty, which is traced.
    if (w.bytes.isEmpty() && w.label.isEmpty())
        return;
    writeBytes(w.bytes, w.label);
}

qint16 RigCatEngine::setPTT(bool transmit)
{
    const RigContext rig = context();
    const CatTraits &t = rig.protocol().traits();
    trace(QStringLiteral("Setting PTT: ") + boolText(transmit));
    const CatWrite w = pttCommand(rig, transmit, state().CustomPTTCommand.toLatin1());
    if (w.bytes.isEmpty())
        return 1;
    const AnswerPlan &answer = t.pttAnswer;
    if (answer.onlyWhenIdle) {
        // The short answer would break a longer reply still awaited; the
        // poll's repeat sends the command once the exchange is over.
        if (state().bRigBusy)
            return 1;
        // The PTT answer now occupies the exchange, so another PTT command is turned away with 1
        // until the flag is cleared.
        state().bRigBusy = true;
    }
    if (answer.awaited)
        setJob(Job::JobPTTAck);
    if (answer.replyLength > 0)
        setReplyLength(answer.replyLength);
    const qint32 n = writeBytes(w.bytes, w.label);
    if (t.framing == ReplyFraming::Civ)
        civPending(n, true, QStringLiteral("Set PTT"));
    return n == 5 ? 0 : 1;
}

qint16 RigCatEngine::setEDSP(qint16 bandwidth, const QString &mode)
{
    qint32 n = 0;
    // The commands go out in order and the result is the count of the last one, or 0 if the
    // protocol gives none.
    for (const QByteArray &c : protocol().edspCommands(bandwidth, mode, state().CWPitchCode))
        n = writeBytes(c, QStringLiteral("Set EDSP"));
    return qint16(n);
}

qint16 RigCatEngine::SetBandwidth(const QString &bw)
{
    const RigContext rig = context();
    const QString word = bw.toLower();
    if (rig.protocol().refusesBandwidth(rig))
        return 1;
    const QList<CatWrite> writes = bandwidthCommands(rig, word, m_rigModeCode, m_bwChoices);
    qint32 n = 0;
    for (const CatWrite &w : writes)
        n = writeBytes(w.bytes, w.label);
    // One answer check is set up after the last write, with its count and label, and not one for
    // each write as in sendMode.
    if (!writes.isEmpty() && onCivBus()) {
        setJob(Job::JobBandwidthAck);
        civPending(n, true, writes.last().label);
    }
    return qint16(n);
}

qint16 RigCatEngine::SetBandwidthB(const QString &bw)
{
    qint32 n = 0;
    for (const CatWrite &w : bandwidthBCommands(context(), bw, m_rigModeCode))
        n = writeBytes(w.bytes, w.label);
    return qint16(n);
}

void RigCatEngine::GetSignalLevel()
{
    // Sends nothing itself but leaves a request flag. Each call sets the flag anew, so a call
    // while the meter is switched off withdraws a request still waiting.
    m_sMeterRequest = server().currentRig().signalMeter == true && m_sMeterOn;
}

qint16 RigCatEngine::SetSignalMeterOn(bool meterOn)
{
    trace(meterOn ? QStringLiteral("S-meter has been asked to turn on.")
                  : QStringLiteral("S-meter has been asked to turn off."));
    m_sMeterOn = meterOn;
    return 0;
}

qint16 RigCatEngine::SetBWChoices(const QString &choices)
{
    m_bwChoices = choices;
    trace(QStringLiteral("Set CWnCWwSSBnSSBw preferences to: ") + choices);
    return 0;
}

qint16 RigCatEngine::SetNoRigTimeout(bool bypass)
{
    m_noRigTimeout = bypass;
    trace(QStringLiteral("NoRigTimeout set to: ") + boolText(bypass));
    return 0;
}

qint16 RigCatEngine::SetBWDefaults(const QString &defaults)
{
    // Stored in the mode settings, so it takes effect with the next mode command and does not
    // touch the present filter.
    m_mode.bwDefaults = defaults;
    trace(QStringLiteral("Set Filter Defaults to: ") + defaults);
    return 0;
}

qint16 RigCatEngine::SetRigRefreshFactor(const QString &factor)
{
    // The number at the start of the text, with a point as separator.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto match = number.match(factor);
    double value = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
    // Values outside 0.3 to 10, and text without a leading number, become 1. So "2.5x" gives 2.5,
    // "1,5" gives 1 because reading stops at the comma, and "12" gives 1. The trace shows the text
    // as received, not the value used.
    if (!match.hasMatch() || value < 0.3 || value > 10)
        value = 1;
    state().RefreshFactor = value;
    trace(QStringLiteral("Rig refresh factor: ") + factor);
    return 0;
}

qint16 RigCatEngine::SetRigHold(bool)
{
    m_rigHold = false;
    return 0;
}

qint32 RigCatEngine::SendRadioCommand(const QString &command)
{
    // Decoded before anything is stored, so a command that is not understood leaves one already
    // queued in place.
    const auto decoded = decodeRadioCommand(command);
    if (!decoded) {
        trace(QStringLiteral("Radio command not understood: ") + command);
        return 1;
    }
    // There is room for one command: a second one accepted before the first has gone out replaces
    // it.
    m_queuedRadioCommand = *decoded;
    m_radioCommandQueued = true;
    trace(QStringLiteral("Radio command queued: ") + hex(*decoded));
    return 0;
}

} // namespace tavrix::cat
