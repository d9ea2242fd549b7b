/*
 * Fills the current radio's record from one of four set-ups, or empties it for "Z". The letter is
 * upper-cased and turned into an index into g.Rigs; the set-up's fields are then copied one by one
 * into the record from WritableRig, and the network details are passed on to g.Link. For any other
 * text only the letter changes. A trace line with the letter, model and port is written in every
 * case.
 */
#include "main/radio/assigncurrentrig.h"

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/tracelog.h"

namespace velorin::radio {

int RigSetupIndex(const QString &letter)
{
    static const QString letters = QStringLiteral("ABCD");
    // The length is checked first because at(0) needs a character, and because "AB" must not pass
    // as "A". Lower case gives -1, so callers upper-case the letter beforehand.
    return letter.size() == 1 ? int(letters.indexOf(letter.at(0))) : -1;
}

void AssignCurrentRig(Globals &g, const QString &letter)
{
    CurrentRadio &r = WritableRig(g);
    r.sRadioLetter = letter.toUpper();
    const int x = RigSetupIndex(r.sRadioLetter);
    if (x >= 0) {
        const RigSetup &s = g.Rigs[size_t(x)];
        r.sRigName = s.RigName;
        r.sAmplifier = s.CurrentAmplifier;
        r.sRigModel = s.CurrentRig;
        r.iRigManufacturer = s.CurrentRigManufacturer;
        r.sRigPower = s.RigPower;
        r.sRigPort = s.RigPort;
        r.sRigBaud = s.RigBaud;
        r.sRigParity = s.RigParity;
        r.sRigData = s.RigData;
        r.sRigStop = s.RigStop;
        r.sRigHandshaking = s.RigHandshaking;
        r.sRigAddress = s.RigAddress;
        r.bSignalMeterOn = s.SignalLevelMeterOn;
        r.sBWFilterChoices = s.BWFilterChoices;
        r.sBWFilterDefaults = s.BWFilterDefaults;
        r.sCWSideband = s.CWSideband;
        r.sCWLine = s.CWLine;
        r.bCWSame = s.CWSame;
        r.sCWPort = s.CWPort;
        r.iCWPassivePitch = s.CWPassivePitch;
        r.iPTTControl = s.PTTControl;
        r.sPTTPort = s.PTTPort;
        r.sPTTDTRPort = s.PTTDTRPort;
        r.iPTTDelay = s.PTTDelay;
        r.bNoCWOnExit = s.NoCWOnExit;
        // These three are kept per set-up index in the globals, not in the RigSetup record.
        r.sRadioIP = g.radioIp(x);
        r.sRadioPort = g.radioPort(x);
        r.sWinKeyer = g.cwWinKeyer(x);
        // The current radio's address, port and keyer are also the
        // program-wide ones that other windows read and the settings keep.
        g.Link.adopt(r.sRadioIP, r.sRadioPort, r.sWinKeyer);
    } else if (r.sRadioLetter == QLatin1String("Z")) {
        // Amplifier, model and port are marked with the word "none"; the other texts become empty.
        // The frequency is reset only here, while choosing A to D leaves it as it is.
        const QString none = QStringLiteral("none");
        r.lFrequency = 0;
        r.sRigName.clear();
        r.sAmplifier = none;
        r.sRigModel = none;
        r.iRigManufacturer = 0;
        r.sRigPower.clear();
        r.sRigPort = none;
        r.sRigBaud.clear();
        r.sRigParity.clear();
        r.sRigData.clear();
        r.sRigStop.clear();
        r.sRigHandshaking.clear();
        r.sRigAddress.clear();
        r.bSignalMeterOn = false;
        r.sBWFilterChoices.clear();
        r.sBWFilterDefaults.clear();
        r.sCWSideband.clear();
        r.sCWLine.clear();
        r.bCWSame = false;
        r.sCWPort.clear();
        r.iCWPassivePitch = 0;
        r.iPTTControl = 0;
        r.sPTTPort.clear();
        r.sPTTDTRPort.clear();
        r.iPTTDelay = 0;
        r.bNoCWOnExit = false;
    }
    DebugTrace(QStringLiteral("Assigned rig ") + r.sRadioLetter + QLatin1Char(' ') + r.sRigModel +
               QStringLiteral(" to port: ") + r.sRigPort);
}

} // namespace velorin::radio
