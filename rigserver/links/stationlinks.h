#pragma once

#include <QObject>
#include <QSerialPort>
#include <QTimer>
#include <memory>

#include "platform/parallelport.h"
#include "rigserver/host/tavrixparts.h"
#include "rigserver/keying/keylines.h"
#include "rigserver/keying/morseengine.h"
#include "rigserver/keying/morseticker.h"
#include "rigserver/keying/sidetone.h"
#include "rigserver/keying/sidetoneplayer.h"
#include "rigserver/keying/winkeyer.h"
#include "rigserver/rotor/rotorcontroller.h"

namespace tavrix::links {

// The server's rotators, key and PTT lines, keyers, band relays, sidetone
// and outside-program links.
class RigStationLinks : public QObject,
                        public StationLinks,
                        private keying::KeyingHardware,
                        private keying::MorseOutput
{
    Q_OBJECT
public:
    explicit RigStationLinks(clsTavrix &server);
    ~RigStationLinks() override;

    // Tests put a recording driver in place of ppdev.
    void setParallelDriver(std::unique_ptr<velorin::platform::ParallelDriver> driver)
    {
        m_parallel.setDriver(std::move(driver));
    }
    // Tests drive the keyer's ticks themselves.
    keying::MorseEngine &morse() { return m_morse; }
    keying::MorseTicker &elementTimer() { return m_element; }
    keying::WinKeyer &winKeyer() { return m_winKeyer; }
    rotor::RotorController &rotors() { return m_rotors; }
    QSerialPort &cwPort() { return m_cwPort; }
    QSerialPort &pttPort() { return m_pttPort; }
    quint8 relayOutput() const { return m_relayOutput; }

    int loadRotorTable() override;
    void buildMorseTable() override;
    void prepareSidetone() override;
    void shutDown() override;
    void releasePortForRig(const QString &rigPortName) override;
    void rigPortClosing() override;
    // Up where the last set-up keyed it (the CW port, the rig's line, LPT).
    void releaseKey() override { m_lines.keyUp(); }
    void terminate() override;

    qint16 keyDown() override;
    qint16 keyUp() override;
    qint16 pttOn() override;
    qint16 pttOff() override;
    void startCWElementTimer(qint16 interval) override;
    void setCWElementInterval(qint16 interval) override;
    qint32 writeKeyerCommand(const QByteArray &bytes, const QString &label, bool noWait) override;
    bool writeParallelByte(const QString &port, quint8 value) override;
    bool sendingSoftwareCW() const override { return m_morse.running(); }
    void askWinKeyerSpeedPot() override;

    bool rotatorLinkConnected() override { return m_rotors.linkConnected(); }
    void rotatorLinkSend(const QString &text) override { m_rotors.linkSend(text.toLatin1()); }

    qint16 CWParallelInit(const QString &port) override;
    qint16 PTTParallelInit(const QString &port) override;
    qint16 PTTSerialInit(const QString &port, qint32 line) override;
    qint16 CWSerialInit(const QString &port, const QString &baud, const QString &parity,
                        qint16 stopBits) override;
    qint16 RotorInit(const QString &rotorType) override { return m_rotors.RotorInit(rotorType); }
    qint16 RotorPortInit(const QString &port, const QString &baud, const QString &parity,
                         qint16 stopBits, const QString &hand) override
    {
        return m_rotors.RotorPortInit(port, baud, parity, stopBits, hand);
    }
    qint16 RotorPortInitOLD(const QString &port, const QString &baud, const QString &parity,
                            qint16 stopBits, const QString &hand) override
    {
        return m_rotors.RotorPortInitOLD(port, baud, parity, stopBits, hand);
    }
    qint16 OmniInit(qint16 rigNumber) override;
    qint16 SetRotorCW(qint16 rotor) override { return m_rotors.SetRotorTurn(rotor, true); }
    qint16 SetRotorCCW(qint16 rotor) override { return m_rotors.SetRotorTurn(rotor, false); }
    qint32 InitRotor(qint32 port, const QString &address) override
    {
        return m_rotors.InitRotor(port, address);
    }
    qint16 SetRotorStop(qint16 rotor) override { return m_rotors.SetRotorStop(rotor); }
    qint16 SetRotorAzimuth(qint16 rotor, qint16 azimuth) override
    {
        return m_rotors.SetRotorAzimuth(rotor, azimuth);
    }
    QVariant SetTrackRotor(bool track) override;
    QString GetRotorName(qint16 which) override;
    QString GetRotorBearing(qint16 rotor, const QString &data) override
    {
        return m_rotors.GetRotorBearing(rotor, data);
    }
    QString GetRotorPosition(qint16 rotor) override { return m_rotors.GetRotorPosition(rotor); }
    qint32 MixWAlwaysOnTop(bool onTop) override { return 0; }
    qint32 RunMixW(const QString &path) override;
    bool IsMixWOpen() override;
    bool IsARSWINOpen() override;
    qint16 ControlParallelInit(const QString &port) override;
    qint16 SetBandRelay(const QString &band, qint16 device) override;
    qint32 SetCWKeyer(qint32 keyer) override;
    qint32 SetCWWinKeyer(const QString &init) override;
    qint16 SendCW(const QString &text, qint16 shift) override;
    bool CanSendCW() override;

    // The sidetone switches.
    void sidetoneOn() override;
    void sidetoneOff() override;

private:
    // KeyingHardware.
    bool writeParallel(const QString &port, quint8 mask, quint8 bits) override;
    bool setLine(keying::LinePort port, keying::Line line, bool high) override;
    qint32 writeKeyer(const QByteArray &bytes, const QString &label) override;
    void trace(const QString &text) override;
    // MorseOutput.
    void closeKey() override { keyDown(); }
    void openKey() override { keyUp(); }
    void setPTT(bool on) override;
    void characterSent(const QString &c) override;
    void serialNumberSent(const QString &serial) override;
    void farnsworthState(bool on) override;
    void sending(bool keyDown) override;
    void done() override;
    void runFinished() override;
    void readSettings(keying::MorseTiming &timing, keying::MorseMacros &macros) override;

    void openTone();
    void closeTone();
    // Ends a software run at once, without its last tick: the element timer,
    // the key, the process priority and the sound output go back as a run's
    // own end leaves them.
    void stopRunNow(keying::MorseEngine::Unsent unsent);
    void syncConfig();
    void syncMorse();
    void keyerQueueTick();
    void sendWinKeyer(const QString &text);
    void sendCatCW(const QString &text);
    bool isVirtualRig() const;
    bool hasKeyLine() const;
    bool radioKeysInsteadOfLine();
    // PTT off where it was last switched; the separate PTT port, both
    // lines lowered, closed.
    void releasePttPort();
    // The key up where it was last keyed; the CW port, its lines lowered or
    // its WinKeyer out of host mode, closed.
    void releaseCwPort();
    // The same, when the separate PTT port is the port named.
    void releasePttPortNamed(const QString &portName);
    bool openSerial(QSerialPort &port, const QString &name, const QString &baud,
                    const QString &parity, int stopBits);

    velorin::platform::ParallelPorts m_parallel;
    QSerialPort m_cwPort;
    QSerialPort m_pttPort;
    keying::KeyLines m_lines;
    keying::MorseEngine m_morse;
    keying::MorseTicker m_element;
    keying::WinKeyer m_winKeyer;
    rotor::RotorController m_rotors;
    QString m_pttPortName;
    QString m_cwPortName;
    QString m_relayPort;
    qint16 m_relayDevice = 0;
    quint8 m_relayOutput = 0;
    QByteArray m_sidetoneImage;
    std::unique_ptr<keying::PcSpeaker> m_speaker;
    bool m_speakerChecked = false;
    keying::GatedTonePlayer m_tone;
    bool m_toneFailed = false;
    qint16 m_lastSentInterval = 0;
    bool m_catCWActive = false;
};

} // namespace tavrix::links
