#pragma once

#include <QString>

namespace tavrix {

// The private state of the one server object, shared by the host, the CAT
// engine and the station links. Start values are those after start-up.
struct TavrixState
{
    // Time-out supervision (public properties).
    qint32 iTimeoutTimer = 0;
    bool bTimeoutTimerSet = true;
    bool bTimeoutOn = false;

    // Current rig.
    qint16 CurrentRigPos = 0;
    quint8 RigFamily = 0;
    QString RigPortName;
    QString RigPortParams;
    bool RigDTRHigh = false;
    bool RigRTSHigh = false;
    bool RigSerialOn = false;
    bool ReceiveEnabled = false;
    bool RigInitDone = false;
    bool bRigBusy = false;
    QString PendingJob;
    QString RxBuffer;
    QString ReplyBuffer;
    qint16 ExpectedReplyLength = 0;
    QString ReplyTerminator;
    qint16 LastSplitState = 3;
    double RefreshFactor = 1;
    qint32 SelectedRadioNumber = 0;
    bool bSetFreqFromTXOnly = false;
    bool SliceBInUse = false;
    bool SmartSDROff = false;

    // CI-V address and frames.
    qint16 CIVAddress = 0;
    QString CIVPreamble;
    QString CIVReplyOK;
    QString CIVReplyNG;

    // Outside programs.
    bool OmniRigOn = false;
    bool OrlimbLinkOpen = false;
    bool EventsAllowed = false;

    // Frequencies (10 Hz units) and offsets (Hz).
    qint32 CommandedFrequency = 0;
    qint32 CommandedSplitFrequency = 0;
    qint32 RxFrequencyOffset = 0;
    qint32 TxFrequencyOffset = 0;
    qint32 ReportedFrequency = 0;
    qint32 VfoBFrequency = 0;
    qint32 LastSentFrequency = 0;
    qint32 MainFrequencyValue = 0;
    qint32 PendingFrequency = 0;
    QString KeypadText;
    qint16 KeypadIndex = 0;
    bool KeypadKeyDown = false;

    // Mode, split and receivers.
    QString CurrentModeText;
    QString ReportedMode;
    QString LastReportedMode;
    QString ModeToSend;
    bool ModePending = false;
    qint16 DualRxRequest = 0;
    bool DualRxOn = false;
    qint32 CopyAtoBPending = 0;
    bool SplitVFOPending = false;
    QString SplitVFO;
    qint16 SplitSetCount = 0;
    qint32 SplitFrequencyToSet = 0;
    bool SplitOnlyFreq = false;
    bool SplitOffRequested = false;
    qint16 SplitRepeatCount = 0;
    bool EndSplitPending = false;
    bool SplitActive = false;

    // Transmit.
    bool PTTParallelOn = false;
    bool PTTSerialOn = false;
    qint16 PTTRequest = 0;
    qint16 PTTPending = 0;
    QString CustomPTTCommand;

    // CW and station settings.
    QString MyCall;
    QString CWLine = QStringLiteral("rts");
    bool CWOnRigPort = true;
    bool CWOnParallelPort = false;
    bool FarnsworthOn = true;
    qint16 CWPitch = 600;
    qint16 CWPitchCode = 0;
    qint32 CWElementMs = 67;
    QString CWSerialNumber = QStringLiteral("001");
    qint32 KeyerKind = 0;
    bool WinKeyerOpen = false;
    qint16 CWInterval = 0;
    qint16 FastCWInterval = 0;
    bool CWIntervalPending = false;
    qint16 NewCWInterval = 0;
    qint16 ActiveCWInterval = 0;
    bool CWTimerStarted = false;
    bool Send0AsT = false;
    QString DXCall;
    QString CWSideband;
    qint32 CWisCRW = 0;
    qint16 SidetoneMode = 0;
    bool KeyIsDown = false;
    bool PTTIsOn = false;
    bool ElementSidetone = false;

    // Values only stored.
    qint16 RemoteRigNo = 0;
    bool RemoteOn = false;
    QString TenTecControlPath;
    // The parallel port that the keypad radio and start-up writes reach;
    // empty until one is configured.
    QString ControlParallelPort;
    qint16 RotorPortNumber = 0;
    bool IsMaster = false;
    QString RemotePassword;
    qint32 WatchDogHandle = 0;
    qint16 OperatingSystem = 0;
    qint16 RotorSize = 0;
};

// The element time a radio keying CW from text is given. With the software
// sender chosen, a speed change after its first element only retunes that
// sender's timer and leaves NewCWInterval behind.
inline qint16 catKeyingInterval(const TavrixState &s)
{
    return s.KeyerKind == 0 && s.CWTimerStarted ? s.CWInterval : s.NewCWInterval;
}

} // namespace tavrix
