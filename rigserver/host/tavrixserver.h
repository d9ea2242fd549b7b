#pragma once

#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <memory>

#include "rigserver/cat/cathost.h"
#include "rigserver/cat/tavrixstate.h"
#include "rigserver/host/rigcatalogue.h"
#include "rigserver/host/riglogs.h"

class QDBusConnection;

namespace platform {
class BusEventRelay;
}

namespace tavrix {

class CatEngine;
class StationLinks;
class RigHiddenWindow;
class WaveLoopPlayer;

struct TavrixOptions
{
    // Folder of riglog.txt and rclog.txt; empty = the log-folder rule.
    QString logFolder;
    // Settings file that maps "COMn" names to devices; empty = the user's.
    QString settingsFile;
};

// The radio server's one automation class. Slots, properties and signals
// below are the published interface, in its fixed order; the D-Bus adaptor is
// generated from this header. The CAT engine reaches it as its CatHost.
class clsTavrix : public QObject, public cat::CatHost
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Tavrix")
    // Entries 1-6.
    Q_PROPERTY(qint32 iTimeoutTimer READ iTimeoutTimer WRITE setITimeoutTimer)
    Q_PROPERTY(bool bTimeoutTimerSet READ bTimeoutTimerSet WRITE setBTimeoutTimerSet)
    Q_PROPERTY(bool bTimeoutOn READ bTimeoutOn WRITE setBTimeoutOn)
    // Entries 23, 24 and 109: written by the client; reading gives the
    // stored value.
    Q_PROPERTY(QString PortNo READ portNo WRITE setPortNo)
    Q_PROPERTY(QString PortParams READ portParams WRITE setPortParams)
    Q_PROPERTY(qint32 MainFrequency READ mainFrequency WRITE setMainFrequency)
    // Not on the bus. Declared ahead of the members because the interface
    // generator registers the variant type only once it meets a QVariant.
    Q_PROPERTY(QVariant RefreshFactor READ refreshFactor SCRIPTABLE false)

public:
    static constexpr const char *ServiceName = "org.quorvane.Tavrix";
    static constexpr const char *ObjectPath = "/clsTavrix";

    explicit clsTavrix(const TavrixOptions &options = {}, QObject *parent = nullptr);
    ~clsTavrix() override;

    // False when the start-up logs could not be written: the object is not
    // usable and the host refuses to publish it.
    bool created() const { return m_created; }
    QString startError() const { return m_startError; }
    // Puts the events on `bus` itself, in place of the adaptor's relay (the
    // caller switches that off): those raised while the radio's answers are
    // read reach the clients together at the end of the exchange.
    void relayEventsOn(const QDBusConnection &bus, const QString &objectPath);
    // The relay of relayEventsOn; none before.
    platform::BusEventRelay *eventRelay() const { return m_relay.get(); }

    qint32 iTimeoutTimer() const { return m_state.iTimeoutTimer; }
    void setITimeoutTimer(qint32 value) { m_state.iTimeoutTimer = value; }
    bool bTimeoutTimerSet() const { return m_state.bTimeoutTimerSet; }
    void setBTimeoutTimerSet(bool value) { m_state.bTimeoutTimerSet = value; }
    bool bTimeoutOn() const { return m_state.bTimeoutOn; }
    void setBTimeoutOn(bool value) { m_state.bTimeoutOn = value; }
    QString portNo() const { return m_state.RigPortName; }
    void setPortNo(const QString &value) { m_state.RigPortName = value; }
    QString portParams() const { return m_state.RigPortParams; }
    void setPortParams(const QString &value) { m_state.RigPortParams = value; }
    qint32 mainFrequency() const { return m_state.MainFrequencyValue; }
    void setMainFrequency(qint32 value) { m_state.MainFrequencyValue = value; }
    QVariant refreshFactor() const { return m_state.RefreshFactor; }

    // Shared with the CAT engine and the station links.
    TavrixState &state() override { return m_state; }
    const TavrixState &state() const { return m_state; }
    const RigTable &rigTable() const { return m_rigTable; }
    RigHiddenWindow &hiddenWindow() { return *m_window; }
    CatEngine &catEngine() { return *m_cat; }
    StationLinks &stationLinks() { return *m_links; }
    void WriteRigLog(const QString &text) override { m_trace.write(text); }
    bool traceOn() const override { return m_trace.on(); }
    // The published text of the current catalogue row; its entry.
    QString currentRigCell(int column) const;
    const cat::RigCaps &currentRig() const override;
    // The device path a port name stands for (empty: no device).
    QString devicePathFor(const QString &portName) const;
    QString settingsFile() const override { return m_settingsFile; }

    // Reports through which every learnt value reaches the client.
    void ReportFrequency(qint32 frequency) override;
    void ReportSplitFrequency(qint32 frequency) override;
    void ReportSplitState(qint16 value) override;
    void ReportRigMode(const QString &mode) override;
    void ReportRigFault(qint16 value) override;
    void StartKWM380Entry(qint32 frequency) override;
    // Plays a complete wave file image in a loop without blocking; false
    // when it is empty or refused. StopWaveLoop ends it.
    bool PlayWaveLoop(const QByteArray &image);
    void StopWaveLoop();
    // The empty hook the split code calls after a split change.
    void NotifySplitChange(const QVariant &) override {}

    // The rest of what the CAT engine reaches through its CatHost.
    QSerialPort &rigPort() override;
    QTimer &pollTimer() override;
    QTimer &keypadTimer() override;
    void setFrequency(qint32 frequency) override { SetFreq(frequency); }
    void reportCWPitch() override { GetCWPitch(); }
    void raiseRigStatus(const QString &value) override { Q_EMIT RigStatus(value); }
    void raiseRigStatusAfterInit(bool status) override { Q_EMIT RigStatusAfterInit(status); }
    void raiseRigChanged() override { Q_EMIT RigChanged(); }
    void raiseRigMode(const QString &mode) override { Q_EMIT RigMode(mode); }
    void raiseRigFault(qint16 value) override { Q_EMIT RigFault(value); }
    void raiseRigSignalStrength(qint16 value) override { Q_EMIT RigSignalStrength(value); }
    void raiseCWCharacterSent(const QString &text) override { Q_EMIT CWCharacterSent(text); }
    void raiseNewCWBuffer(qint32 count) override { Q_EMIT NewCWBuffer(count); }
    void raiseCWDone() override { Q_EMIT CWDone(); }
    void holdEvents() override;
    void stopHoldingEvents() override;
    void sendHeldEvents() override;
    bool sendingSoftwareCW() override;
    void askWinKeyerSpeedPot() override;
    bool writeParallelByte(const QString &port, quint8 value) override;

public Q_SLOTS:
    qint16 SetTimeOutMode(bool TimeOutOn);
    qint16 SetBandwidth(const QString &bw);
    qint16 SetBandwidthB(const QString &bw);
    qint16 SetRxDual(const QString &OnOff);
    qint16 SetMode(const QString &Mode);
    qint16 SetRigAntenna(const QString &AorB);
    qint16 CWParallelInit(const QString &port);
    qint16 PTTParallelInit(const QString &port);
    qint16 PTTSerialInit(const QString &port, qint32 line);
    qint16 CWSerialInit(const QString &port, const QString &baud, const QString &Parity,
                        qint16 StopBits);
    qint16 RotorInit(const QString &RotorType);
    qint16 RotorPortInit(const QString &port, const QString &baud, const QString &Parity,
                         qint16 StopBits, const QString &Hand);
    qint16 RotorPortInitOLD(const QString &port, const QString &baud, const QString &Parity,
                            qint16 StopBits, const QString &Hand);
    qint16 OmniInit(qint16 RigNumber);
    qint16 SetCurrentRig(const QString &RigABCD);
    qint16 RigInit(qint16 Manufacturer, const QString &RigType);
    void GetSignalLevel();
    qint16 GetCWPitch();
    qint16 CloseRig();
    qint16 SetFreq(qint32 Frequency);
    qint16 SetFreqOffset(qint32 freqHZ);
    qint16 SetFreqTXOffset(qint32 freqHZ);
    qint16 GetMode();
    qint16 KeyDown();
    qint16 KeyUp();
    qint16 PTTOn();
    qint16 PTTOff();
    qint16 CopyAtoB();
    qint16 SetEDSP(qint16 bandwidth, const QString &Mode);
    qint16 SetPTTCustom(const QString &command);
    qint16 SetPTT(bool transmit);
    QDBusVariant RigComm(bool RigSerialOn);
    qint16 SetSplitFreq(qint32 Frequency, bool OnlyFreq, bool SplitOff);
    qint16 CWSame(bool TrueIfSame);
    qint16 SetSignalMeterOn(bool MeterOn);
    qint16 SetPassiveCWPitch(qint16 Pitch);
    qint16 SetCWLine(const QString &DTRorRTS);
    qint16 EndSplitFreq();
    qint16 GetRigSize();
    qint16 GetRotorSize();
    qint16 SetRotorCW(qint16 Rotor);
    qint16 SetRotorCCW(qint16 Rotor);
    qint32 InitRotor(qint32 lPort, const QString &sIP);
    qint16 SetRotorStop(qint16 Rotor);
    qint16 SetRotorAzimuth(qint16 Rotor, qint16 Azimuth);
    QString GetRigData(qint16 RigNumber, qint16 RigParameter);
    qint16 TavrixOK();
    qint16 GetRigNumber();
    bool GetRigHasDualRx();
    QDBusVariant SetRigTimeoutTimer();
    QDBusVariant SetTrackRotor(bool track);
    QString GetRotorName(qint16 which);
    qint16 SetBWChoices(const QString &CWnCWwSBnSBw);
    qint16 SetNoRigTimeout(bool bypasstimeout);
    qint16 SetBWDefaults(const QString &WhenCWSSB);
    QString GetRigManufacturer(qint16 which);
    qint16 GetNumberOfManufacturers();
    QString GetHRDModel(qint16 which);
    QString GetFlexRadioModel(qint16 which);
    QString GetIcomModel(qint16 which);
    qint16 GetIcomNumberModels();
    qint16 GetCollinsNumberModels();
    QString GetCollinsModel(qint16 which);
    qint16 GetTenTecNumberModels();
    qint16 GetAlincoNumberModels();
    qint16 GetRemoteNumberModels();
    QString GetTenTecModel(qint16 which);
    QString GetAlincoModel(qint16 which);
    QString GetRemoteModel(qint16 which);
    QString GetElecraftModel(qint16 which);
    qint16 GetElecraftNumberModels();
    QString GetAfreetModel(qint16 which);
    QString GetQuorvaneModel(qint16 which);
    QString GetYaesuModel(qint16 which);
    qint16 GetYaesuNumberModels();
    QString GetKenwoodModel(qint16 which);
    qint16 GetKenwoodNumberModels();
    QString GetRigModel(qint16 ManufNo, qint16 ModelNo);
    qint16 GetRigNumberModels(qint16 ManufNo);
    qint16 SetSplit(const QString &VFO);
    qint16 SetRigRefreshFactor(const QString &factor);
    qint16 SetCWSideband(const QString &USBLSBCus);
    qint16 GetRigArrayPos();
    QString GetRigDefaultBaud(qint16 RigArrayPos);
    QString GetRigDefaultStop(qint16 RigArrayPos);
    QString GetRigDefaultParity(qint16 RigArrayPos);
    QString GetRigDefaultBits(qint16 RigArrayPos);
    QString GetRigAddress();
    QString GetRigCWUSB();
    QString SetRigAddress(qint16 RigAddress);
    QString GetRigDefaultAddress(const QString &Model);
    qint16 GetRigArrayPosBeforeInit(qint16 Manufacturer, const QString &Model);
    qint32 GetNumberSerialPorts();
    bool GetIsPortUsed(const QString &which);
    QString GetSerialPortName(qint32 which);
    QString ListSerialPorts(qint16 ComPort);
    QString ListParallelPorts(qint16 port);
    QString GetVersion();
    qint16 SetDevel(bool devel);
    qint16 SetRigHandshaking(const QString &DTRRTS);
    qint16 SendCW(const QString &Character, qint16 Shift);
    qint16 SetMyCall(const QString &Callsign);
    QDBusVariant ShutDownRig();
    QDBusVariant SetSidetoneMode(qint16 sidetone);
    QDBusVariant SetMobile(qint32 enabled, qint32 port, qint32 pwdprot,
                           const QString &registration);
    qint16 SetCWInterval(qint16 CWInterval);
    qint16 SetFastCWInterval(qint16 CWInterval);
    qint16 SetFarnsworthOn(bool IsOn);
    qint16 SetSend0AsT(bool IsOn);
    qint16 SetSerialNumber(const QString &SerialNo);
    qint16 SetDXCall(const QString &DXCall);
    qint16 SetOperatingSystem(qint16 OpSys);
    QString GetRotorBearing(qint16 Rotor, const QString &sData);
    QString GetRotorPosition(qint16 Rotor);
    qint32 MixWAlwaysOnTop(bool ontop);
    qint32 RunMixW(const QString &MixPath);
    bool IsMixWOpen();
    bool IsARSWINOpen();
    qint16 RemoteTelnetConnect(const QString &Where, qint16 port);
    qint16 ServerTelnetConnect(qint32 port);
    qint16 RemoteSend(const QString &what);
    qint16 RemoteRigNumber(qint16 RigNo);
    qint16 SetRemoteOn(bool RemoteOn);
    qint16 TAPISpeak(const QString &sMessage);
    qint16 TAPIPreferences();
    qint16 SetModemOpen(qint32 ModemID);
    qint16 SetTenTecControlPath(const QString &spath);
    qint32 SetRemoteClose();
    qint16 SetMasterSlave(bool Master);
    qint16 SetPassword(const QString &Password);
    qint16 SetTestTelnetCommand(const QString &Data);
    qint16 SetWatchDogHandle(qint32 lHandle);
    qint16 SetRigHold(bool Off);
    qint16 SetRotorPortNumber(qint16 RotorNumber);
    qint16 ControlParallelInit(const QString &port);
    qint16 SetBandRelay(const QString &sBand, qint16 iDevice);
    bool GetOK();
    qint32 SetCWKeyer(qint32 lKeyer);
    qint32 SetCWWinKeyer(const QString &sWinKeyerInit);
    qint32 SetAllowEvents(bool AllowEvents);
    QString xxxGetRotorPosition(qint16 Rotor);
    qint32 LoadTCP();
    qint32 SetCWisCRW(qint32 state);
    qint32 SetSelectedRigNumber(const QDBusVariant &sWhich);
    qint32 SendRadioCommand(const QDBusVariant &sWhich);
    qint32 InitRadioSocket(qint32 lPort, const QString &sIP);
    qint32 SetCloseRigPort(const QString &which);
    qint32 SmartSDRUseTX(bool which);
    bool SmartSDRUsingSliceB();
    QString GetFennorModel(qint16 which);
    // Beyond the published table, so its order stays as it is.
    // The whole rig catalogue in one answer, for configuration windows that
    // would otherwise ask a call per cell. Lines, fields joined by tabs:
    // "M" maker name and its models (makers in order); "R" the 15 cells of a
    // catalogue row (rows 1.. in order); "P" maker number, model and its row
    // before init; "A" model and its default address; "T" a rotor type;
    // "L" a parallel port.
    QStringList GetRigCatalogue();
    // Whether CW sent now reaches a keyer: the WinKeyer, a keying line or
    // the radio's own keyer (so the message keys can say why not).
    bool CanSendCW();

Q_SIGNALS:
    void CWDone();
    void NewCWSpeed(qint32 speed);
    void NewCWBuffer(qint32 charcount);
    void SendMacro(qint32 which);
    void NewRemoteData(const QString &text);
    void NewFrequency(qint32 Frequency);
    void NewSplitFrequency(qint32 Frequency);
    void RigFault(qint16 Value);
    void RigStatus(const QString &Value);
    void RigSplit(qint16 Value);
    void RigSignalStrength(qint16 Value);
    void NewCWPitch(qint16 iPitch);
    void RigMode(const QString &Mode);
    void TavrixOK(bool status);
    void RigCheckEXETimeout();
    void RotorPosition(qint16 Bearing);
    void RotorStatus(bool RotorFault, const QString &RotorMessage);
    void CWCharacterSent(const QString &cw);
    void CWSerialNumberSent(const QString &SerialNumber);
    void CWFarnsworthState(bool FarnOn);
    void CWSending(bool KeyDown);
    void NewLogRecord(const QString &Callsign, const QString &Freq, const QString &Mode,
                      const QString &RSTs, const QString &RSTr, const QString &his_name,
                      const QString &Notes, const QString &Qth, const QString &County,
                      const QString &Domain, const QString &IOTA);
    void NewLogRecordPlus(const QString &Callsign, const QString &Freq, const QString &Mode,
                          const QString &RSTs, const QString &RSTr, const QString &his_name,
                          const QString &Notes, const QString &Qth, const QString &County,
                          const QString &Domain, const QString &IOTA, const QString &Time);
    void NewLogRecordPlusSplit(const QString &Callsign, const QString &Freq,
                               const QString &FreqSplit, const QString &Mode, const QString &RSTs,
                               const QString &RSTr, const QString &his_name, const QString &Notes,
                               const QString &Qth, const QString &County, const QString &Domain,
                               const QString &IOTA, const QString &Time);
    void NewDXFocus(const QString &Callsign);
    void MixWClosed();
    void MixWMode(const QString &Mode);
    void TelnetState(const QString &sState);
    void TAPIMessage(const QString &sMessage);
    void TAPIControl(const QString &sMessage);
    void WinKeyerStatus(qint32 lStatus);
    void RigStatusAfterInit(bool status);
    void RigChanged();

private:
    // The rig's port closes with a key or PTT on its lines lowered first.
    void closeRigPort();
    void classInitialize(const TavrixOptions &options);
    void classTerminate();
    void startUpError(QFile &startLog, const QString &description);
    // Opens the rig's serial port and runs the family's init; false when the
    // port could not be opened.
    bool fInitRigPort(int family, QVariant *result);
    bool portAvailable(const QString &portName) const;
    void setOmniRigMode(const QString &mode);

    TavrixState m_state;
    RigTable m_rigTable;
    RigTrace m_trace;
    QString m_settingsFile;
    std::unique_ptr<RigHiddenWindow> m_window;
    quint64 m_rigPortGeneration = 0; // bumped by every rig start and CloseRig
    std::unique_ptr<CatEngine> m_cat;
    std::unique_ptr<StationLinks> m_links;
    std::unique_ptr<WaveLoopPlayer> m_wave;
    bool m_created = false;
    bool m_terminated = false;
    QString m_startError;
    // Declared last, gone first: what the other members raise while they end
    // reaches no one.
    std::unique_ptr<platform::BusEventRelay> m_relay;
};

// The server's version as "major.minor.revision".
QString tavrixVersion();

} // namespace tavrix
