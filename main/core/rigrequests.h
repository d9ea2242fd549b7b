#pragma once

#include <QString>

namespace velorin {

// What the windows ask of the current radio. The radio's own code carries
// each request out, most at the radio's next frequency report; the state
// they change is read in Globals::Rig().
class RigRequests
{
public:
    virtual ~RigRequests() = default;

    // Tuning at the next frequency report; 0 drops a waiting request.
    virtual void tune(qint32 frequency) = 0;
    virtual void tuneSplit(qint32 frequency) = 0;
    // The split ends at the next report; keepSplit drops that request.
    virtual void endSplit() = 0;
    virtual void keepSplit() = 0;
    // The next split is set on the second receiver's frequency only.
    virtual void splitOnlyFrequency(bool only) = 0;
    // Whether a split set from a request turns the second receiver on, and
    // a request that it is switched (as that says) at the next report.
    virtual void dualReceive(bool on) = 0;
    virtual void dualReceiveNextReport() = 0;

    // A mode the next tuning sets; commandMode also makes it override the
    // band plan's mode, as markModeCommanded does for the mode already asked.
    virtual void newMode(const QString &mode) = 0;
    virtual void commandMode(const QString &mode) = 0;
    virtual void markModeCommanded() = 0;
    // The next apply sets the frequency again, so a mode asked takes effect.
    virtual void retune() = 0;
    // Mode tracking: the band plan's mode is not set while it holds.
    virtual void holdMode(bool hold) = 0;
    // Closing: the mode change asked waits for the radio's answer.
    virtual void awaitModeConfirm() = 0;

    // Filters for the next report.
    virtual void bandwidth(const QString &width) = 0;
    virtual void edsp(qint16 bandwidth, const QString &mode) = 0;
    // The frequency change of the last report is taken in.
    virtual void frequencyChangeSeen() = 0;

    // What a window knows of the radio where no radio reports it: a
    // frequency typed or told by a linked program, the mode set elsewhere,
    // the split and band shown, the power typed in the log window.
    virtual void frequencyKnown(qint32 frequency) = 0;
    virtual void splitKnown(qint32 frequency) = 0;
    virtual void splitOn(bool on) = 0;
    virtual void modeKnown(const QString &mode) = 0;
    virtual void bandKnown(const QString &band) = 0;
    virtual void rigPower(const QString &power) = 0;

    // Whether the radio, or the program standing in for it, answers; and
    // whether the radio server is ready for calls (not while the program
    // starts or a long job holds the window).
    virtual void radioAnswers(bool ok) = 0;
    virtual void serverReady(bool ready) = 0;

    // The modem windows' tuning context: which window is open (1 RTTY,
    // 2 PSK; 0 none) and the mode it logs, and whether the operator has
    // tuned elsewhere since one was activated.
    virtual void modemWindow(qint32 window) = 0;
    virtual void modemMode(const QString &mode) = 0;
    virtual void modemTuning(bool tuning) = 0;
    // A frequency clicked on the held band spotter, tuned once it lets go.
    virtual void parkFrequency(qint32 frequency) = 0;
};

} // namespace velorin
