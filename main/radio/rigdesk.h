/*
 * Implements the RigRequests interface on top of the program's shared state. The object has no
 * state of its own beyond a reference to the Globals, so two desks made on the same Globals write
 * the same record and the later write wins. Callers that hold only the interface need to know
 * neither the record nor the Globals.
 */
#pragma once

#include "main/core/rigrequests.h"

namespace velorin {
// Only a reference is held here, so the full definition is not needed.
struct Globals;
} // namespace velorin

namespace velorin::radio {

// The radio's side of the windows' requests: each becomes the record's
// request or state that the radio control carries out at the next report.
class RigDesk final : public RigRequests
{
public:
    // Keeps a reference, not a copy: `g` must outlive the desk.
    explicit RigDesk(Globals &g) : m_g(g) {}

    void tune(qint32 frequency) override;
    void tuneSplit(qint32 frequency) override;
    void endSplit() override;
    void keepSplit() override;
    void splitOnlyFrequency(bool only) override;
    void dualReceive(bool on) override;
    void dualReceiveNextReport() override;
    void newMode(const QString &mode) override;
    void commandMode(const QString &mode) override;
    void markModeCommanded() override;
    void retune() override;
    void holdMode(bool hold) override;
    void awaitModeConfirm() override;
    void bandwidth(const QString &width) override;
    void edsp(qint16 bandwidth, const QString &mode) override;
    void frequencyChangeSeen() override;
    void frequencyKnown(qint32 frequency) override;
    void splitKnown(qint32 frequency) override;
    void splitOn(bool on) override;
    void modeKnown(const QString &mode) override;
    void bandKnown(const QString &band) override;
    void rigPower(const QString &power) override;
    void radioAnswers(bool ok) override;
    void serverReady(bool ready) override;
    void modemWindow(qint32 window) override;
    void modemMode(const QString &mode) override;
    void modemTuning(bool tuning) override;
    void parkFrequency(qint32 frequency) override;

private:
    Globals &m_g;
};

} // namespace velorin::radio
