/*
 * Each method stores a request or a known value in the record that WritableRig gives for the
 * shared Globals, and returns at once. No server is called from here and no argument is checked,
 * so the record holds whatever a window passed. Nothing is queued either: a second tune before the
 * first is read replaces it. Order matters only between methods that write the same field, such as
 * endSplit and keepSplit, or newMode and commandMode.
 */
#include "main/radio/rigdesk.h"

#include "main/core/globals.h"
#include "main/core/rigwrite.h"

namespace velorin::radio {

void RigDesk::tune(qint32 frequency)
{
    WritableRig(m_g).lPendingFrequency = frequency;
}

void RigDesk::tuneSplit(qint32 frequency)
{
    WritableRig(m_g).lPendingSplit = frequency;
}

void RigDesk::endSplit()
{
    WritableRig(m_g).bEndSplitPending = true;
}

void RigDesk::keepSplit()
{
    // Takes back an endSplit that has not been acted on yet; a pending split frequency stays as it
    // is.
    WritableRig(m_g).bEndSplitPending = false;
}

void RigDesk::splitOnlyFrequency(bool only)
{
    WritableRig(m_g).bSplitOnlyFreq = only;
}

void RigDesk::dualReceive(bool on)
{
    // The record holds the opposite sense: dualReceive(true) stores false.
    WritableRig(m_g).bDualRxOff = !on;
}

void RigDesk::dualReceiveNextReport()
{
    WritableRig(m_g).bDualRxPending = true;
}

void RigDesk::newMode(const QString &mode)
{
    WritableRig(m_g).sNewMode = mode;
}

void RigDesk::commandMode(const QString &mode)
{
    // Unlike newMode, this also raises the flag; newMode leaves a flag raised earlier standing.
    CurrentRadio &r = WritableRig(m_g);
    r.sNewMode = mode;
    r.bModeCommanded = true;
}

void RigDesk::markModeCommanded()
{
    WritableRig(m_g).bModeCommanded = true;
}

void RigDesk::retune()
{
    WritableRig(m_g).bRetunePending = true;
}

void RigDesk::holdMode(bool hold)
{
    WritableRig(m_g).bModeHold = hold;
}

void RigDesk::awaitModeConfirm()
{
    WritableRig(m_g).bModeWaitConfirm = true;
}

void RigDesk::bandwidth(const QString &width)
{
    WritableRig(m_g).sPendingBandwidth = width;
}

void RigDesk::edsp(qint16 bandwidth, const QString &mode)
{
    CurrentRadio &r = WritableRig(m_g);
    r.sEDSPMode = mode;
    r.iEDSPBandwidth = bandwidth;
}

void RigDesk::frequencyChangeSeen()
{
    WritableRig(m_g).bFreqChanged = false;
}

void RigDesk::frequencyKnown(qint32 frequency)
{
    // Leaves lPendingFrequency alone, so noting a frequency here does not replace a tune still
    // pending.
    WritableRig(m_g).lFrequency = frequency;
}

void RigDesk::splitKnown(qint32 frequency)
{
    WritableRig(m_g).lSplitFrequency = frequency;
}

void RigDesk::splitOn(bool on)
{
    WritableRig(m_g).bSplitOn = on;
}

void RigDesk::modeKnown(const QString &mode)
{
    WritableRig(m_g).sMode = mode;
}

void RigDesk::bandKnown(const QString &band)
{
    WritableRig(m_g).sBand = band;
}

void RigDesk::rigPower(const QString &power)
{
    WritableRig(m_g).sRigPower = power;
}

void RigDesk::radioAnswers(bool ok)
{
    WritableRig(m_g).bRadioOK = ok;
}

void RigDesk::serverReady(bool ready)
{
    WritableRig(m_g).bServerReady = ready;
}

void RigDesk::modemWindow(qint32 window)
{
    WritableRig(m_g).iModemWindow = window;
}

void RigDesk::modemMode(const QString &mode)
{
    WritableRig(m_g).sModemMode = mode;
}

void RigDesk::modemTuning(bool tuning)
{
    WritableRig(m_g).bModemTuning = tuning;
}

void RigDesk::parkFrequency(qint32 frequency)
{
    WritableRig(m_g).lParkedFrequency = frequency;
}

} // namespace velorin::radio
