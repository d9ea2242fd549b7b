/*
 * Turns each request into a direct write to a field of the radio's record, so a test can call the
 * interface and then read the outcome. The recorder holds a reference into the record of the
 * Globals it was given, not a copy. Nothing here carries a request out, so a pending flag stays as
 * written until another write changes it.
 */
#pragma once

#include "main/core/rigrequests.h"
#include "main/core/rigwrite.h"

namespace velorin::testing {

// The requests of the windows below the radio's own code, as the radio
// takes them into its record; for the tests of those windows, which run
// without the radio's libraries.
class RecordedRigRequests final : public RigRequests
{
public:
    // Later requests write through the reference taken here, so g has to outlive this object.
    explicit RecordedRigRequests(Globals &g) : r(WritableRig(g)) {}

    void tune(qint32 f) override { r.lPendingFrequency = f; }
    void tuneSplit(qint32 f) override { r.lPendingSplit = f; }
    void endSplit() override { r.bEndSplitPending = true; }
    // Withdraws endSplit(): both write the same flag, so the later call wins.
    void keepSplit() override { r.bEndSplitPending = false; }
    void splitOnlyFrequency(bool only) override { r.bSplitOnlyFreq = only; }
    // The record keeps the opposite sense: dualReceive(true) leaves bDualRxOff false.
    void dualReceive(bool on) override { r.bDualRxOff = !on; }
    void dualReceiveNextReport() override { r.bDualRxPending = true; }
    void newMode(const QString &mode) override { r.sNewMode = mode; }
    void commandMode(const QString &mode) override
    {
        // The same field as newMode() writes; the flag set with it tells a commanded mode apart.
        r.sNewMode = mode;
        r.bModeCommanded = true;
    }
    void markModeCommanded() override { r.bModeCommanded = true; }
    void retune() override { r.bRetunePending = true; }
    void holdMode(bool hold) override { r.bModeHold = hold; }
    void awaitModeConfirm() override { r.bModeWaitConfirm = true; }
    void bandwidth(const QString &width) override { r.sPendingBandwidth = width; }
    void edsp(qint16 width, const QString &mode) override
    {
        r.iEDSPBandwidth = width;
        r.sEDSPMode = mode;
    }
    void frequencyChangeSeen() override { r.bFreqChanged = false; }
    void frequencyKnown(qint32 f) override { r.lFrequency = f; }
    void splitKnown(qint32 f) override { r.lSplitFrequency = f; }
    void splitOn(bool on) override { r.bSplitOn = on; }
    void modeKnown(const QString &mode) override { r.sMode = mode; }
    void bandKnown(const QString &band) override { r.sBand = band; }
    void rigPower(const QString &power) override { r.sRigPower = power; }
    void radioAnswers(bool ok) override { r.bRadioOK = ok; }
    void serverReady(bool ready) override { r.bServerReady = ready; }
    void modemWindow(qint32 window) override { r.iModemWindow = window; }
    void modemMode(const QString &mode) override { r.sModemMode = mode; }
    void modemTuning(bool tuning) override { r.bModemTuning = tuning; }
    void parkFrequency(qint32 f) override { r.lParkedFrequency = f; }

private:
    CurrentRadio &r;
};

// A fake's requests that no test reads: taken into a record of their own.
struct UnreadRigRequests
{
    Globals record;
    // Has to stay below record: members are built in declaration order, and this one binds to
    // record.
    RecordedRigRequests requests{record};
};

} // namespace velorin::testing
