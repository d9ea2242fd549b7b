#pragma once

#include <QString>
#include <array>

namespace velorin {

// The one record of the radio the program works with: a copy of the chosen
// set-up's configuration, what the radio last reported or was last told,
// and the requests that wait for the next frequency report.
struct CurrentRadio
{
    // Configuration copied from set-up A..D (AssignCurrentRig).
    QString sRadioLetter; // "A".."D", "Z" for none; kept as the setting "RigNowOn"
    QString sRigName;
    QString sAmplifier;
    QString sRigModel; // "none" means no radio
    qint16 iRigManufacturer = 0;
    QString sRigPower;
    QString sRigPort = QStringLiteral("2");
    QString sRigBaud;
    QString sRigParity = QStringLiteral("N");
    QString sRigData = QStringLiteral("8");
    QString sRigStop = QStringLiteral("2");
    QString sRigHandshaking;
    QString sRigAddress;
    bool bSignalMeterOn = false;
    QString sBWFilterChoices;
    QString sBWFilterDefaults;
    QString sCWSideband;
    QString sCWLine;
    bool bCWSame = false;
    QString sCWPort;
    qint16 iCWPassivePitch = 0;
    qint16 iPTTControl = 0;
    QString sPTTPort;
    QString sPTTDTRPort;
    qint16 iPTTDelay = 0;
    bool bNoCWOnExit = false;
    QString sRadioIP;
    QString sRadioPort;
    QString sWinKeyer;

    // Live state.
    qint32 lFrequency = 1402500;
    qint32 lSplitFrequency = 0;
    bool bSplitOn = false;
    QString sMode;
    QString sNewMode;
    QString sOldMode;
    QString sBand;
    bool bRadioOK = false;
    bool bServerReady = true;
    qint32 lLastReportedFrequency = 0;
    bool bFreqChanged = false;

    // Requests carried out at the next frequency report.
    qint32 lPendingFrequency = 0;
    qint32 lPendingSplit = 0;
    bool bEndSplitPending = false;
    bool bDualRxPending = false;
    bool bDualRxOff = true;
    bool bSplitOnlyFreq = false;
    bool bModeCommanded = false;
    bool bRetunePending = false; // the frequency is set again so a new mode takes effect
    QString sPendingBandwidth;
    qint16 iEDSPBandwidth = 0;
    QString sEDSPMode;
    bool bModeWaitConfirm = false;
    qint32 lParkedFrequency = 0;
    qint32 lKeyTuneBase = 0;

    // Tuning context written by other windows.
    bool bModeHold = false;
    qint32 iModemWindow = 0; // 1 RTTY window open, 2 PSK window open
    QString sModemMode;      // that window's mode as it logs it ("PSK63", "RTTY")
    // A modem window was activated and the operator has not tuned from the
    // tuning dial, band spotter or spot grid since.
    bool bModemTuning = false;
    // The operator last tuned the main frequency (a dial click); while it
    // holds, a waiting dual-receive request does not switch the second
    // receiver back on.
    bool bTunedOnMain = true;
};

// Whether a radio is chosen for the commands that act on one (bands, modes,
// split, PTT, CW): a model other than "none".
inline bool RadioChosen(const CurrentRadio &r)
{
    return !r.sRigModel.isEmpty() &&
           r.sRigModel.compare(QLatin1String("none"), Qt::CaseInsensitive) != 0;
}

// Whether the radio server answers a request for the mode: only for the
// radios whose mode it keeps as last written (the KWM380 keypad and
// fldigi). Every other radio's mode comes with the poll, so a request would
// cross the bus and do nothing.
inline bool ModeComesOnRequest(const CurrentRadio &r)
{
    return r.sRigModel == QLatin1String("KWM380") || r.sRigModel == QLatin1String("fldigi");
}

} // namespace velorin
