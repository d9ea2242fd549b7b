// The radio control's set-up of the radio and of its keying, PTT and rotor
// ports.
#include "main/radio/radiocontrol.h"

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/wholenumber.h"
#include "main/radio/assigncurrentrig.h"
#include "main/radio/jobdatabase.h"
#include "main/radio/radiorules.h"
#include "main/radio/serveranswer.h"
#include "main/radio/virtualkeys.h"
#include "tavrixproxy.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSqlQuery>

namespace velorin::radio {

// --- Radio set-up ---

void RadioControl::warn(const QString &text)
{
    m_w.notice(text, QMessageBox::Warning);
}

// Only reports the conflict, by voice and then in a box that doesn't wait for an OK. The caller
// must itself release the port or switch the rotor off, before or after.
void RadioControl::portConflict(const QString &text)
{
    m_w.closeSplash();
    m_w.speakDialog(text, true, false);
    warn(text);
}

// The fallback for a port that the server's own list doesn't show. A device path is looked up in
// the file system and needs no server. A COM name needs one and counts as absent without it.
bool RadioControl::unlistedSerialPortThere(const QString &port)
{
    // A device path (a USB adapter's stable link, a pseudo-terminal) is there
    // when the path exists.
    if (port.startsWith(QLatin1Char('/')))
        return QFileInfo::exists(port);
    // A COM name the settings map to a device: the server knows it.
    const int com = ComPortNumber(port);
    // The number test comes first, so a name such as "none", which gives 0, never reaches the
    // server. "COM5" asks with 5, and an empty or failed answer means the port isn't there.
    return com > 0 && m_rig &&
           !answer(m_rig->ListSerialPorts(qint16(com)), "ListSerialPorts")
                .value_or(QString())
                .isEmpty();
}

void RadioControl::PassCwSettings()
{
    // Taken before the server test, so the interval gets fixed even when there is no server to
    // send it to or the program is shutting down.
    const qint16 interval = m_g.Keying.fixSetUpCWInterval();
    if (TavrixProxy *rig = m_rig.get(); rig && !m_g.ShuttingDown) {
        rig->SetMyCall(m_g.MyCall);
        rig->SetSidetoneMode(m_g.Sidetone);
        rig->SetCWInterval(interval);
        rig->SetFastCWInterval(m_g.Keying.fKeyCodeFastInterval());
        rig->SetFarnsworthOn(m_g.FahrnsworthOn);
    }
}

void RadioControl::SendPassiveCwPitch()
{
    if (m_rig && !m_g.ShuttingDown)
        m_rig->SetPassiveCWPitch(m_g.Rig().iCWPassivePitch);
}

// SetUpRig sets the PTT port only when the radio's init returned 1, so it is set here too once the
// radio is confirmed. Both calls do their own check for a server.
void RadioControl::RadioConfirmed()
{
    SendPassiveCwPitch();
    SetPTTPort();
}

void RadioControl::RequestMode()
{
    // Its answer is the server's mode event; nothing waits for it here.
    if (m_rig && !m_g.ShuttingDown && ModeComesOnRequest(m_g.Rig()))
        askWithoutAnswer(*m_rig, QStringLiteral("GetMode"));
}

// Closes the old radio, sends the general settings, settles the port, sets up keying, starts the
// radio and then sends what needs a started radio. Returns 1 only when the init succeeded. A 0
// covers a failed init, but also no radio chosen, no server, a port that has gone, and fldigi,
// which is marked OK all the same.
qint16 RadioControl::SetUpRig()
{
    // A reference to the shared state, not a copy: the trimmed port name and the looked-up port
    // parameters written below stay with the current radio after this call.
    CurrentRadio &r = WritableRig(m_g);
    DebugTrace(QStringLiteral("Setuprig executed."));
    // Fixed by the first set-up, even one that selects no radio.
    m_g.Keying.fixSetUpCWInterval();
    // A set-up starts the server polling the radio of its own accord.
    m_lastRigComm.reset();
    TavrixProxy *rig = m_rig.get();
    // Closed before the choice is looked at, so the old radio is let go even when no new one is
    // selected.
    if (r.bServerReady && rig)
        rig->CloseRig();
    if (r.iRigManufacturer == 0) {
        AssignCurrentRig(QStringLiteral("Z"));
        UpdateRigToolbar(r.sRadioLetter.toUpper());
        return 0;
    }
    // Returns before the server is needed: this model gets no port, keying or init here, and
    // bRadioOK is the sign of success, not the return value.
    if (r.sRigModel == QLatin1String("fldigi")) {
        r.bRadioOK = true;
        return 0;
    }
    sLastBand.clear();
    if (!rig) {
        DebugTrace(QStringLiteral("SetUpRig: no radio server"));
        return 0;
    }
    PassCwSettings();
    rig->SetSend0AsT(m_g.Send0AsT);
    rig->SetNoRigTimeout(m_g.NoRigTimeout);
    rig->SetRigRefreshFactor(m_g.RigRefreshFactor);
    rig->SetAllowEvents(m_g.RigEventsOK);
    rig->SetRemoteOn(m_g.Link.remote());
    // The counter goes as padded text: serial 7 with a length of 3 is sent as "007".
    rig->SetSerialNumber(SerialNumberText(m_g.contestSerial().value(), m_g.SerialLength));
    rig->SetOperatingSystem(m_g.OSPlatformNumber);
    rig->SetCWSideband(r.sCWSideband);
    // Written back before any comparison, so that a stored "COM3:" matches "COM3" in the port list
    // and in the TNC and rotor checks below.
    r.sRigPort = CleanRigPort(r.sRigPort);

    // Models that are set up without a serial port: the port search can't fail them, and no port
    // name, parameters or bus address are sent for them.
    const bool special =
        r.sRigModel == QLatin1String("KWM380") || r.sRigModel == QLatin1String("Pegasus") ||
        r.sRigModel == QLatin1String("Ham Radio Deluxe") || r.sRigModel == QLatin1String("fldigi");
    // Either the model or the port text is enough to make the radio a remote one. This branch
    // skips the port search and the conflict checks, but the keying set-up and the init further
    // down still run.
    if (r.sRigModel.compare(QLatin1String("velorin vp"), Qt::CaseInsensitive) == 0 ||
        r.sRigPort.compare(QLatin1String("remote ip"), Qt::CaseInsensitive) == 0) {
        m_g.Link.setRemote(true);
        // The network port is text, read by its leading number and rounded; a text without a
        // number gives 0.
        rig->InitRadioSocket(
            WholeNumberOf<qint32>(std::nearbyint(LeadingNumber(r.sRadioPort))).value_or(0),
            r.sRadioIP);
        rig->SetSelectedRigNumber(QDBusVariant(r.sRadioLetter));
        r.bRadioOK = false;
        m_w.tickFlags().radioIniting = false;
    } else {
        m_g.Link.setRemote(false);
        bool bGotPort = false;
        const qint32 count =
            answer(rig->GetNumberSerialPorts(), "GetNumberSerialPorts").value_or(0);
        // Stops at the first match. The server may list a bare name, so "ttyUSB0" also matches a
        // configured "/dev/ttyUSB0". If the count can't be read it is 0, and only the fallback
        // below can find the port.
        for (qint32 i = 0; i < count && !bGotPort; ++i) {
            const QString name =
                answer(rig->GetSerialPortName(i), "GetSerialPortName").value_or(QString());
            bGotPort =
                !name.isEmpty() &&
                (name.compare(r.sRigPort, Qt::CaseInsensitive) == 0 ||
                 (QStringLiteral("/dev/") + name).compare(r.sRigPort, Qt::CaseInsensitive) == 0);
        }
        if (!bGotPort)
            bGotPort = unlistedSerialPortThere(r.sRigPort);
        rig->SetSelectedRigNumber(QDBusVariant(r.sRadioLetter));
        // Overrides the search result, so a radio without a port goes on to its init instead of
        // being dropped as missing.
        if (r.sRigPort == QLatin1String("none") || special)
            bGotPort = true;
        DebugTrace(QStringLiteral("Setup rig ") + r.sRadioLetter + QLatin1Char(' ') + r.sRigModel +
                   QStringLiteral(" on port: ") + r.sRigPort + QStringLiteral(" bGotPort: ") +
                   (bGotPort ? QStringLiteral("True") : QStringLiteral("False")));
        if (bGotPort) {
            if (!special && r.sRigPort != QLatin1String("none")) {
                // The radio wins over a TNC or rotor on the same port. Each is told to the
                // operator and let go before the port name is sent to the server.
                if (r.sRigPort == m_g.TNCPort.port()) {
                    portConflict(QStringLiteral("TNC on port ") + r.sRigPort +
                                 QStringLiteral(" disconnected due to port conflict with radio."));
                    m_g.TNCPort.release();
                }
                if (r.sRigPort == m_g.Antennas.rotorPort()) {
                    portConflict(QStringLiteral("Rotor on port ") + r.sRigPort +
                                 QStringLiteral(" disconnected due to port conflict with radio."));
                    m_g.Antennas.enableRotor(false);
                }
                rig->setPortNo(r.sRigPort);
                // An empty baud rate stands for "nothing stored": all four parameters are then
                // replaced by the model's defaults, even if parity, data or stop bits held a
                // value. A stored baud rate keeps all four as they are.
                if (r.sRigBaud.isEmpty()) {
                    const qint16 row =
                        answer(rig->GetRigArrayPosBeforeInit(r.iRigManufacturer, r.sRigModel),
                               "GetRigArrayPosBeforeInit")
                            .value_or(0);
                    r.sRigBaud = answer(rig->GetRigDefaultBaud(row), "GetRigDefaultBaud")
                                     .value_or(QString());
                    r.sRigParity = answer(rig->GetRigDefaultParity(row), "GetRigDefaultParity")
                                       .value_or(QString());
                    r.sRigData = answer(rig->GetRigDefaultBits(row), "GetRigDefaultBits")
                                     .value_or(QString());
                    r.sRigStop = answer(rig->GetRigDefaultStop(row), "GetRigDefaultStop")
                                     .value_or(QString());
                }
                // The order is fixed as baud, parity, data bits, stop bits, for example
                // "9600,N,8,1".
                const QString params = r.sRigBaud + QLatin1Char(',') + r.sRigParity +
                                       QLatin1Char(',') + r.sRigData + QLatin1Char(',') +
                                       r.sRigStop;
                rig->setPortParams(params);
                DebugTrace(QStringLiteral("Rig com port ") + r.sRigPort +
                           QStringLiteral(" set to ") + params);
                // The text is hexadecimal: "94" is sent as 148. An empty text or "00" gives no
                // value, and no address is sent.
                if (const auto address = RigAddressValue(r.sRigAddress)) {
                    rig->SetRigAddress(*address);
                    DebugTrace(QStringLiteral("Rig address set to &H") + r.sRigAddress);
                }
            }
        } else if (m_answeredSinceChosen) {
            // The port of a radio that worked has gone (a USB adapter
            // unplugged): the radio stays chosen and the retry finds it back.
            DebugTrace(QStringLiteral("Rig port gone, retrying later: ") + r.sRigPort);
            // Leaves before the keying set-up and the init, and without assigning "Z", so the
            // choice of radio survives for the retry.
            return 0;
        } else {
            // A radio that hasn't answered since it was chosen is given up for "Z". There is no
            // return here, so the keying port and the band relay are still set up.
            AssignCurrentRig(QStringLiteral("Z"));
            UpdateRigToolbar(QStringLiteral("Z"));
        }
    }
    if (r.sRigModel == QLatin1String("Pegasus")) {
        if (m_g.TenTecPath.endsWith(QLatin1Char('/')))
            m_g.TenTecPath.chop(1);
        rig->SetTenTecControlPath(m_g.TenTecPath);
    }
    SetCWPort();
    rig->SetRigHandshaking(r.sRigHandshaking);
    // With the K3 keyer no control line keys the CW, so none is sent.
    if (!r.sWinKeyer.contains(QLatin1String("K3"))) {
        if (r.sCWPort.contains(QLatin1String("radio port"), Qt::CaseInsensitive)) {
            rig->SetCWLine(RadioPortCwLine(r.sRigHandshaking, r.sCWLine));
        } else if ((r.sCWLine == QLatin1String("dtr") || r.sCWLine == QLatin1String("rts")) &&
                   NamesSerialPort(r.sCWPort)) {
            // A separate keying port gets the chosen line as it stands. For a line other than
            // "dtr" or "rts" nothing is sent.
            rig->SetCWLine(r.sCWLine);
            DebugTrace(QStringLiteral("CW line set to ") + r.sCWLine);
        }
    }
    qint16 result = 0;
    // Manufacturer 10 starts through OmniInit with 1 or 2, taken from the last digit of the model
    // name. Any other model name under it is not started, and the result stays 0.
    if (r.iRigManufacturer == 10) {
        const QString model = r.sRigModel.toLower();
        if (model == QLatin1String("omni-rig 1") || model == QLatin1String("omni-rig 2"))
            result = answer(rig->OmniInit(model.endsWith(QLatin1Char('1')) ? 1 : 2), "OmniInit")
                         .value_or(0);
    } else if (r.iRigManufacturer != 0) {
        result = answer(rig->RigInit(r.iRigManufacturer, r.sRigModel), "RigInit").value_or(0);
    }
    DebugTrace(QStringLiteral("Rig init returned ") + QString::number(result) +
               QStringLiteral(": 0 = fail, 1 = succeed"));
    if (r.iRigManufacturer == 0)
        result = 0;
    // These settings go only to a radio that has started; an init that failed or gave no answer
    // left the result at 0.
    if (result == 1) {
        SetPTTPort();
        rig->SetBWChoices(r.sBWFilterChoices);
        rig->SetBWDefaults(r.sBWFilterDefaults);
        rig->SetSignalMeterOn(r.bSignalMeterOn);
        DebugTrace(QStringLiteral("S-meter turned on from SetUpRig"));
        rig->SetCWisCRW(WholeNumberOf<qint32>(
                            LeadingNumber(setting(QStringLiteral("CWisCWR"), QStringLiteral("0"))))
                            .value_or(0));
    }
    // Done whether or not the init succeeded. "ON|3|LPT1" opens LPT1 and selects relay 3; when the
    // relay is off, an explicit 0 is sent so that an earlier choice doesn't stay in force.
    const BandRelayChoice relay = ParseBandRelay(m_g.LPTControlParms);
    if (relay.on) {
        rig->ControlParallelInit(relay.device);
        rig->SetBandRelay(QString(), relay.relay);
    } else {
        rig->SetBandRelay(QString(), 0);
    }
    return result;
}

// --- Keying, PTT and rotor ports ---

void RadioControl::SetCWPort()
{
    // The order of the tests decides who keys: a WinKeyer text with "ON=1;" first, then a serial
    // port, the K3 keyer, the radio's own port, a parallel port, and last no port at all. Each
    // branch returns, so just one of them sets the port.
    CurrentRadio &r = WritableRig(m_g);
    TavrixProxy *rig = m_rig.get();
    if (!rig)
        return;
    if (r.sWinKeyer.contains(QLatin1String("ON=1;"))) {
        SetWinKeyerPort();
        return;
    }
    DebugTrace(QStringLiteral("CW port initialized to ") + r.sCWPort);
    // The port-line keyings: a WinKeyer or the radio's own keyer chosen for
    // the radio set up before must not stay in charge.
    const bool ownKeyer =
        r.sWinKeyer.contains(QLatin1String("ON=1")) || r.sWinKeyer.contains(QLatin1String("K3"));
    if (!ownKeyer)
        rig->SetCWKeyer(0);
    // A serial port name alone doesn't mean line keying: if the WinKeyer text names a keyer, that
    // keyer's set-up takes over.
    if (NamesSerialPort(r.sCWPort, Qt::CaseInsensitive)) {
        if (ownKeyer) {
            SetWinKeyerPort();
        } else {
            rig->CWSame(false);
            rig->CWSerialInit(r.sCWPort, QStringLiteral("1200"), QStringLiteral("N"), 2);
        }
        return;
    }
    if (r.sWinKeyer.contains(QLatin1String("K3"))) {
        SetWinKeyerPort();
        return;
    }
    if (r.sCWPort.contains(QLatin1String("radio port"), Qt::CaseInsensitive)) {
        // The one case where CW shares the radio's port. The other branches send false, so that a
        // change away from it reaches the server.
        rig->CWSame(true);
        return;
    }
    if (r.sCWPort.contains(QLatin1String("LPT"))) {
        rig->CWSame(false);
        rig->CWParallelInit(r.sCWPort);
        return;
    }
    // Anything else, an empty choice included, is sent as the port "none" rather than skipped, so
    // the server learns that the earlier port is no longer chosen.
    rig->CWSame(false);
    rig->CWSerialInit(QStringLiteral("none"), QStringLiteral("1200"), QStringLiteral("N"), 2);
}

// Reached from SetCWPort. "ON=1" is tested before "K3", so it wins if the text holds both. The
// WinKeyer is set up only on a port that is found, while the K3 keyer needs no port search.
void RadioControl::SetWinKeyerPort()
{
    CurrentRadio &r = WritableRig(m_g);
    TavrixProxy *rig = m_rig.get();
    if (!rig)
        return;
    // Two forms are kept: the lower-case one for comparing with the listed names, and the one in
    // its own letter case for the fallback, because device paths can be case-sensitive.
    const QString named = QString(r.sCWPort).remove(QLatin1Char(':'));
    const QString port = named.toLower();
    DebugTrace(QStringLiteral("Winkey on MDIForm Init: ") + r.sWinKeyer +
               QStringLiteral(" on port ") + port);
    if (r.sWinKeyer.contains(QLatin1String("ON=1"))) {
        QString list;
        bool found = false;
        // Asks for 32 positions without fetching the count first. Positions that answer with
        // nothing are passed over, and each name asked for goes into the trace.
        for (qint32 i = 0; i < 32 && !found; ++i) {
            const QString name = answer(rig->GetSerialPortName(i), "GetSerialPortName")
                                     .value_or(QString())
                                     .toLower();
            list += name + QStringLiteral("[%1]").arg(i);
            found = !name.isEmpty() && (name == port || QStringLiteral("/dev/") + name == port);
        }
        DebugTrace(QStringLiteral("Port check for winkey: ") + list);
        // The port lists offer these too: the radio's port is found so as well.
        if (!found)
            found = unlistedSerialPortThere(named);
        // The keyer type is chosen before its port is opened, and the WinKeyer's own settings
        // follow once the port has been set.
        if (found) {
            DebugTrace(QStringLiteral("Winkeyer got port: ") + r.sCWPort);
            rig->CWSame(false);
            rig->SetCWKeyer(1);
            rig->CWSerialInit(r.sCWPort, QStringLiteral("1200"), QStringLiteral("N"), 1);
            rig->SetCWWinKeyer(r.sWinKeyer);
        }
    } else if (r.sWinKeyer.contains(QLatin1String("K3"))) {
        rig->CWSame(false);
        rig->SetCWKeyer(2);
        rig->CWSerialInit(QStringLiteral("x"), QStringLiteral("1200"), QStringLiteral("N"), 2);
    }
}

void RadioControl::SetPTTPort()
{
    CurrentRadio &r = WritableRig(m_g);
    TavrixProxy *rig = m_rig.get();
    // Set before the server test, so that SetPTT finds a control value above 0 on a remote link
    // even when no server is there yet.
    if (m_g.Link.remote())
        r.iPTTControl = 1;
    if (!rig)
        return;
    // Each case sets both the parallel and the serial port and empties the one not in use, so a
    // port from an earlier choice doesn't go on keying. Values 3 and 4 share the serial port name
    // and differ in the 1 or 2 sent with it.
    switch (r.iPTTControl) {
    case 2:
        rig->PTTParallelInit(r.sPTTPort);
        rig->PTTSerialInit(QString(), 0);
        DebugTrace(QStringLiteral("PTT is parallel port: ") + r.sPTTPort);
        break;
    case 3:
    case 4:
        rig->PTTParallelInit(QString());
        rig->PTTSerialInit(r.sPTTDTRPort, r.iPTTControl == 3 ? 1 : 2);
        DebugTrace(QStringLiteral("PTT is serial port: ") + r.sPTTDTRPort);
        break;
    default:
        // Also reached by 5, whose custom command is sent in SetPTT. The port names are cleared in
        // the current radio's state, not just left unsent.
        r.sPTTPort.clear();
        r.sPTTDTRPort.clear();
        rig->PTTParallelInit(QString());
        rig->PTTSerialInit(QString(), 0);
        DebugTrace(QStringLiteral("PTT is CAT"));
        break;
    }
}

// Returns whether the rotor is enabled afterwards. A rotor without a database row, without a
// usable port or with a port that a radio holds is switched off. PstRotator and ARSWIN types need
// no port and leave before the conflict check.
bool RadioControl::SetRotorPort(qint16 rotor)
{
    AntennaRotorState &a = m_g.Antennas;
    DatabaseConnection antennas(m_g.AntennasDb);
    if (!antennas.ok()) {
        a.enableRotor(false);
        return false;
    }
    // Declared after the connection, so it is destroyed first; Qt wants no query left when its
    // connection is closed.
    QSqlQuery q(antennas.db());
    if (!firstRow(q,
                  QStringLiteral("SELECT Port, Description, Baud, Parity, Stop FROM rotors "
                                 "WHERE Number = ?"),
                  rotor)) {
        DebugTrace(QStringLiteral("SetRotorPort: rotor %1 not found").arg(rotor));
        a.enableRotor(false);
        return false;
    }
    const QString port = q.value(0).toString();
    const QString description = q.value(1).toString();
    const QString type = description.toUpper();
    if ((port.isEmpty() || port.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) &&
        type != QLatin1String("ARSWIN") && !type.contains(QLatin1String("PSTROTATOR"))) {
        a.enableRotor(false);
        a.setRotorPort(QStringLiteral("none"));
        return false;
    }
    if (type.contains(QLatin1String("PSTROTATOR"))) {
        QString portKey = QStringLiteral("RotorPstRotatorPort"),
                ipKey = QStringLiteral("RotorPstRotatorIP");
        QString defaultPort = QStringLiteral("12040");
        QString defaultAddress = m_g.RotorPstRotatorIP;
        // The longer names are tested first and the plain one is what remains, since "PSTROTATOR3"
        // also contains "PSTROTATOR". The key suffix is one less than the instance's number: the
        // third reads "RotorPstRotatorPort2" and defaults to 12042.
        if (type.contains(QLatin1String("PSTROTATOR3"))) {
            portKey += QLatin1Char('2');
            ipKey += QLatin1Char('2');
            defaultPort = QStringLiteral("12042");
        } else if (type.contains(QLatin1String("PSTROTATOR2"))) {
            portKey += QLatin1Char('1');
            ipKey += QLatin1Char('1');
            defaultPort = QStringLiteral("12041");
        }
        // The second and third instance, never stored: this computer, as
        // the settings window shows them.
        if (ipKey != QLatin1String("RotorPstRotatorIP"))
            defaultAddress =
                PstRotatorDefaultAddress(setting(QStringLiteral("MobileIP"), QString()));
        // The instance's own address and port; the program-wide pair stays
        // the first instance's, which the settings save writes back.
        const qint32 pstPort =
            WholeNumberOf<qint32>(LeadingNumber(setting(portKey, defaultPort))).value_or(0);
        const QString pstAddress = setting(ipKey, defaultAddress);
        // No server and no answer are treated alike: the rotor is switched off.
        if (!m_rig || !answer(m_rig->InitRotor(pstPort, pstAddress), "InitRotor")) {
            a.enableRotor(false);
            return false;
        }
        // A successful start doesn't enable the rotor; it returns the state the rotor already had.
        return a.rotorEnabled();
    }
    if (type == QLatin1String("ARSWIN"))
        return a.rotorEnabled();
    // Stored before the conflict check, which puts "none" back if a radio has the port.
    a.setRotorPort(port);
    // Every radio's port counts, radio D's too, and each radio on it is named.
    bool conflict = false;
    for (size_t x = 0; x < m_g.Rigs.size(); ++x) {
        // Both sides are cleaned, so "COM4:" and "COM4" count as the same port.
        if (CleanRigPort(m_g.Rigs[x].RigPort) != CleanRigPort(port))
            continue;
        // The letter comes from the position in the list: 0 is A and 3 is D. The loop goes on
        // after a hit, so that each radio on the port is reported.
        portConflict(QStringLiteral("Rotor on port ") + port +
                     QStringLiteral(" disconnected due to port conflict with radio ") +
                     QChar(u'A' + int(x)) + QLatin1Char('.'));
        conflict = true;
    }
    if (conflict) {
        a.enableRotor(false);
        a.setRotorPort(QStringLiteral("none"));
        a.dropRotor();
        return false;
    }
    // A rotor the server did not take (or no server) is not enabled.
    const QString hand = description == QLatin1String("M2") ? QStringLiteral("RTS") : QString();
    // The tests run from left to right and stop early. The server must first take the rotor
    // number. The range test then guards the index, where rotor 1 is position 0. A rotor that is
    // ready is not opened again, and a number outside 1 to 4 counts as opened without a port init.
    const bool opened =
        m_rig && answer(m_rig->SetRotorPortNumber(rotor), "SetRotorPortNumber") &&
        (rotor < 1 || rotor > 4 || a.rotorReady(size_t(rotor - 1)) ||
         answer(m_rig->RotorPortInit(port, q.value(2).toString(), q.value(3).toString(),
                                     qint16(q.value(4).toInt()), hand),
                "RotorPortInit"));
    a.enableRotor(opened);
    return opened;
}

// Sends only changes: a repeat of the last value returns false at once. SetUpRig empties the
// remembered value, so the first call after a set-up goes out whatever it asks for.
bool RadioControl::SetRigComm(bool on)
{
    if (m_g.ShuttingDown || m_lastRigComm == on)
        return false;
    // Remembered before the server is asked, so a call that fails or finds no server is not sent
    // again for the same value. False therefore doesn't tell a refusal from a call that was not
    // made.
    m_lastRigComm = on;
    if (!m_rig)
        return false;
    const auto reply = answer(m_rig->RigComm(on), "RigComm");
    return reply && reply->variant().toBool();
}

void RadioControl::RigKeyDown()
{
    if (m_rig)
        m_rig->KeyDown();
}

void RadioControl::RigKeyUp()
{
    if (m_rig)
        m_rig->KeyUp();
}

void RadioControl::SetPTT(bool transmit)
{
    const CurrentRadio &r = WritableRig(m_g);
    // With a control value of 0 nothing is keyed and bPTT keeps its value; only the trace line is
    // written.
    if (r.iPTTControl > 0) {
        if (m_rig) {
            // Sent before each switch, and empty for control values other than 5, so a custom
            // command set earlier isn't used with another kind of PTT.
            m_rig->SetPTTCustom(r.iPTTControl == 5 ? m_g.CustomPTTCATA : QString());
            m_rig->SetPTT(transmit);
        }
        bPTT = transmit;
    }
    DebugTrace(QStringLiteral("PTT sent to rig from MDIForm1: ") +
               (transmit ? QStringLiteral("TRANSMIT") : QStringLiteral("RECEIVE")));
}

void RadioControl::ToneOff()
{
    // The sidetone is the radio server's own sound; nothing plays here.
}

// Takes over a speed reported in words per minute: 25 gives a dot interval of 48 ms. A speed of 0
// or less changes nothing.
void RadioControl::cmnTavrix_NewCWSpeed(qint32 speed)
{
    const auto interval = CwIntervalForSpeed(speed);
    if (!interval) {
        DebugTrace(QStringLiteral("NewCWSpeed: speed %1 ignored").arg(speed));
        return;
    }
    // Interval and speed are stored together so that they keep describing the same rate, and this
    // happens even without a server to pass the interval on to.
    m_g.Keying.setCwElementMs(*interval);
    m_g.Keying.setCodeSpeed(qint16(speed));
    if (m_rig)
        m_rig->SetCWInterval(*interval);
}

} // namespace velorin::radio
