#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace tavrix {

class clsTavrix;

// The CAT engine behind the members: transports' init sequences, the poll,
// the reply parsers and the command builders of every family. The server
// object calls it; the base class answers as a rig that takes no commands.
class CatEngine
{
public:
    explicit CatEngine(clsTavrix &server) : m_server(server) {}
    virtual ~CatEngine() = default;

    // Family start-up commands after the port opened; the result of fInitRig.
    virtual qint32 initRig(int family) { return 0; }
    // Command builders.
    virtual qint16 setFreq(qint32 frequency) { return 0; }
    virtual void getFreq() {}
    virtual void setMode(const QString &mode) {}
    virtual QVariant setSplitFreq(qint32 frequency, bool onlyFrequency) { return {}; }
    virtual QVariant endSplitFreq() { return 0; }
    virtual qint16 setPTT(bool transmit) { return 1; }
    virtual qint16 setEDSP(qint16 bandwidth, const QString &mode) { return 0; }
    // Writes bytes (one character per byte) to the rig; the count written.
    virtual qint32 writeRigCommand(const QString &command, const QString &label) { return 0; }
    // Drops the pending job and the reply buffers.
    virtual void resetRigJob() {}
    // The poll and meter ticks of the hidden window's timers.
    virtual void pollTick() {}
    virtual void meterTick() {}

    // Members of the interface whose work lies in the engine.
    virtual qint16 SetBandwidth(const QString &bw) { return 0; }
    virtual qint16 SetBandwidthB(const QString &bw) { return 0; }
    virtual void GetSignalLevel() {}
    virtual qint16 SetSignalMeterOn(bool meterOn) { return 0; }
    virtual qint16 SetBWChoices(const QString &choices) { return 0; }
    virtual qint16 SetNoRigTimeout(bool bypass) { return 0; }
    virtual qint16 SetBWDefaults(const QString &defaults) { return 0; }
    virtual qint16 SetRigRefreshFactor(const QString &factor) { return 0; }
    virtual qint16 SetRigHold(bool off) { return 0; }
    virtual qint32 InitRadioSocket(qint32 port, const QString &address) { return 0; }
    virtual qint32 SendRadioCommand(const QString &command) { return 0; }

    // CW text the radio sends itself ("KY" commands).
    virtual void queueCATCW(const QString &text) {}
    // Drops the queued CW text; with `clearRadio` the radio's own buffer is
    // emptied too and nothing else reaches the radio for a second.
    virtual void stopCATCW(bool clearRadio) {}
    // Drops the last character of the queued CW text not yet sent.
    virtual void takeBackCATCW() {}
    // The current radio keys CW from text sent to it (its own keyer).
    virtual bool keysCWByCommand() { return false; }

protected:
    clsTavrix &server() { return m_server; }

private:
    clsTavrix &m_server;
};

// Rotators, keying, the WinKeyer and the links to outside programs. The base
// class has no rotator, keyer or outside program: ports do not open and the
// links report that the program is not there.
class StationLinks
{
public:
    explicit StationLinks(clsTavrix &server) : m_server(server) {}
    virtual ~StationLinks() = default;

    // Tables built at start-up; the rotor catalogue's row count.
    virtual int loadRotorTable() { return 12; }
    virtual void buildMorseTable() {}
    virtual void prepareSidetone() {}
    // Closing of keyer and rotor ports at shutdown and at release.
    virtual void shutDown() {}
    // Closes the PTT port when it is the port the rig is about to open.
    virtual void releasePortForRig(const QString &rigPortName) {}
    virtual void terminate() {}

    // Key and PTT lines; results as the keying routines give them.
    virtual qint16 keyDown() { return 0; }
    virtual qint16 keyUp() { return 0; }
    virtual qint16 pttOn() { return 0; }
    virtual qint16 pttOff() { return 0; }
    virtual void startCWElementTimer(qint16 interval) {}
    virtual void setCWElementInterval(qint16 interval) {}
    virtual qint32 writeKeyerCommand(const QByteArray &bytes, const QString &label, bool noWait)
    {
        return 0;
    }
    // A whole byte to a parallel port's data register ("LPT1", /dev/parport0).
    virtual bool writeParallelByte(const QString &port, quint8 value) { return false; }
    // The software keyer is keying: the poll and the rotor queries wait.
    virtual bool sendingSoftwareCW() const { return false; }

    // OmniRig's rig object; each write is skipped when no engine exists.
    virtual void releaseOmniRig() {}
    virtual void omniSetFrequencyA(qint32 hz) {}
    virtual qint32 omniFrequencyA() { return 0; }
    virtual void omniSetFrequencyB(qint32 hz) {}
    virtual void omniSetSplit(qint32 value) {}
    virtual void omniSetVfo(qint32 value) {}
    virtual void omniSetTx(qint32 value) {}
    virtual void omniSetMode(qint32 value) {}

    // The network rotator program (PstRotator) and the Orlimb window.
    virtual bool rotatorLinkConnected() { return false; }
    virtual void rotatorLinkSend(const QString &text) {}
    virtual bool findOrlimbWindow() { return false; }
    virtual void orlimbSend(const QString &text) {}
    virtual bool mixWOn() { return false; }
    // Opens the links to Ham Radio Deluxe; false when the program is not there.
    virtual bool openHamRadioDeluxe() { return false; }

    // Members of the interface whose work lies here.
    virtual qint16 CWParallelInit(const QString &port) { return 0; }
    virtual qint16 PTTParallelInit(const QString &port) { return 0; }
    virtual qint16 PTTSerialInit(const QString &port, qint32 line) { return 0; }
    virtual qint16 CWSerialInit(const QString &port, const QString &baud, const QString &parity,
                                qint16 stopBits)
    {
        return 0;
    }
    virtual qint16 RotorInit(const QString &rotorType) { return 0; }
    virtual qint16 RotorPortInit(const QString &port, const QString &baud, const QString &parity,
                                 qint16 stopBits, const QString &hand)
    {
        return 0;
    }
    virtual qint16 RotorPortInitOLD(const QString &port, const QString &baud, const QString &parity,
                                    qint16 stopBits, const QString &hand)
    {
        return 0;
    }
    virtual qint16 OmniInit(qint16 rigNumber) { return 0; }
    virtual qint16 SetRotorCW(qint16 rotor) { return 0; }
    virtual qint16 SetRotorCCW(qint16 rotor) { return 0; }
    virtual qint32 InitRotor(qint32 port, const QString &address) { return 0; }
    virtual qint16 SetRotorStop(qint16 rotor) { return 0; }
    virtual qint16 SetRotorAzimuth(qint16 rotor, qint16 azimuth) { return 0; }
    virtual QVariant SetTrackRotor(bool track) { return 0; }
    virtual QString GetRotorName(qint16 which) { return {}; }
    virtual QString GetRotorBearing(qint16 rotor, const QString &data) { return {}; }
    virtual QString GetRotorPosition(qint16 rotor) { return {}; }
    virtual qint32 MixWAlwaysOnTop(bool onTop) { return 0; }
    virtual qint32 RunMixW(const QString &path) { return 0; }
    virtual bool IsMixWOpen() { return false; }
    virtual bool IsARSWINOpen() { return false; }
    virtual qint16 ControlParallelInit(const QString &port) { return 0; }
    virtual qint16 SetBandRelay(const QString &band, qint16 device) { return 0; }
    virtual qint32 SetCWKeyer(qint32 keyer) { return 0; }
    virtual qint32 SetCWWinKeyer(const QString &init) { return 0; }
    virtual qint16 SendCW(const QString &text, qint16 shift) { return 0; }
    virtual bool CanSendCW() { return false; }

protected:
    clsTavrix &server() { return m_server; }

private:
    clsTavrix &m_server;
};

// The engines the server object runs with; each subsystem's folder makes its
// own.
std::unique_ptr<CatEngine> makeCatEngine(clsTavrix &server);
std::unique_ptr<StationLinks> makeStationLinks(clsTavrix &server);

} // namespace tavrix
