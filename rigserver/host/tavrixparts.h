#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace tavrix {

class clsTavrix;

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
    // Lowers a key or PTT on the rig's lines before its port closes.
    virtual void rigPortClosing() {}
    // The key up where the last set-up keyed it, before a set-up moves it.
    virtual void releaseKey() {}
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
    // Each poll tick asks an open WinKeyer where its speed knob stands.
    virtual void askWinKeyerSpeedPot() {}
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
    virtual QVariant SetTrackRotor(bool track) { return QVariant::fromValue<qint16>(0); }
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

// The station links the server object runs with; links/ makes them.
std::unique_ptr<StationLinks> makeStationLinks(clsTavrix &server);

} // namespace tavrix
