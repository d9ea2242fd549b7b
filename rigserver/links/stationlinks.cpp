/*
 * Runs the station's CW key, PTT, sidetone and band relay lines for the server. SendCW routes a
 * text by KeyerKind: 1 to the WinKeyer's byte queue, 2 to the radio as CAT text, 0 to the software
 * Morse engine and its element timer, or to the radio when there is no key line. The set-up
 * methods release the old port before they store the new one, and syncConfig copies the server's
 * state into m_lines ahead of a key or PTT switch. Events from the keyer and the CW port end up as
 * signals of the server. The OmniRig, MixW and ARSWIN calls report that there is no link.
 */
#include "rigserver/links/stationlinks.h"

#include "rigserver/cat/catengine.h"
#include "rigserver/cat/rigport.h"
#include "rigserver/host/processpriority.h"
#include "rigserver/host/rigcatalogue.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixserver.h"
#include "rigserver/keying/bandrelay.h"
#include "rigserver/rotor/rotorprotocol.h"

namespace tavrix {

// The caller owns the result, which keeps using `server` and so must not outlive it.
std::unique_ptr<StationLinks> makeStationLinks(clsTavrix &server)
{
    return std::make_unique<links::RigStationLinks>(server);
}

namespace links {

using keying::Line;
using keying::LinePort;

namespace {

// Has two uses: as a whole text it is the order to abort, and inside a text it stands before two
// letters that are to be sent as one merged sign.
const QChar Escape(0x1B);

} // namespace

// The keyer holds a reference to m_cwPort, so both work on one port object, and opening that port
// under another name needs no new keyer.
RigStationLinks::RigStationLinks(clsTavrix &server)
    : StationLinks(server), m_lines(*this), m_morse(*this), m_element(m_morse),
      m_winKeyer(m_cwPort), m_rotors(server)
{
    m_cwPort.setObjectName(QStringLiteral("CWPort"));
    m_pttPort.setObjectName(QStringLiteral("PTT"));
    m_lines.clearQueue = [this] { m_winKeyer.queue.clear(); };

    connect(&m_winKeyer, &keying::WinKeyer::trace, this, [this](const QString &t) { trace(t); });
    connect(&m_winKeyer, &keying::WinKeyer::status, &server, &clsTavrix::WinKeyerStatus);
    connect(&m_winKeyer, &keying::WinKeyer::idle, this,
            [this] { Q_EMIT this->server().CWSending(false); });
    connect(&m_winKeyer, &keying::WinKeyer::speed, &server, &clsTavrix::NewCWSpeed);
    connect(&m_winKeyer, &keying::WinKeyer::echoed, &server, &clsTavrix::CWCharacterSent);
    connect(&m_winKeyer, &keying::WinKeyer::versionReceived, this, [this](int v) {
        const TavrixState &s = this->server().state();
        m_winKeyer.sendSettings(v, s.KeyerKind, s.WinKeyerOpen);
        // Load Defaults set the keyer to 18 WPM, and a speed given during
        // host open was lost: the next text carries the operator's speed.
        m_lastSentInterval = 0;
    });
    // With KeyerKind 0 the port is used for its lines, and bytes that arrive stay unread in its
    // buffer.
    connect(&m_cwPort, &QSerialPort::readyRead, this, [this] {
        if (this->server().state().KeyerKind != 0)
            m_winKeyer.received();
    });
    connect(&m_cwPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        if (!portDeviceGone(m_cwPort, e) || !m_cwPort.isOpen())
            return;
        // Unplugged: release what it held and say so.
        m_cwPort.close();
        m_winKeyer.stopWaiting();
        this->server().state().WinKeyerOpen = false;
        trace(QStringLiteral("CW port lost: ") + m_cwPortName);
        // No element tick will finish this run, so its end is reported here, and its unsent text
        // is dropped with the port.
        if (m_morse.running()) {
            stopRunNow(keying::MorseEngine::Unsent::Drop);
            Q_EMIT this->server().CWSending(false);
        }
        Q_EMIT this->server().WinKeyerStatus(0);
    });
    // The radio reports its CW buffer empty: an Escape has nothing left to clear.
    connect(&server, &clsTavrix::CWDone, this, [this] {
        if (!this->server().catEngine().catCWWaiting())
            m_catCWActive = false;
    });
    // The timer belongs to the hidden window; CWSerialInit starts and stops it, and each tick
    // hands on at most one byte.
    connect(&server.hiddenWindow().winKeyTimer, &QTimer::timeout, this,
            &RigStationLinks::keyerQueueTick);
}

RigStationLinks::~RigStationLinks() = default;

void RigStationLinks::trace(const QString &text)
{
    server().WriteRigLog(text);
}

bool RigStationLinks::isVirtualRig() const
{
    // The cast is there because server() cannot be called on a const object; the flag is just
    // read.
    return const_cast<RigStationLinks *>(this)->server().currentRig().cwOnlyByCat;
}

// Tables and life.

int RigStationLinks::loadRotorTable()
{
    return int(rotor::rotorCatalogue().size());
}

void RigStationLinks::buildMorseTable()
{
    keying::morseTable();
}

void RigStationLinks::prepareSidetone()
{
    // The wave is made ahead of time because openTone hands it to the sound output when a run
    // begins.
    server().StopWaveLoop();
    m_sidetoneImage = keying::sidetoneWave();
}

void RigStationLinks::shutDown()
{
    releaseCwPort();
    releasePttPort();
    m_rotors.closeAll();
}

void RigStationLinks::releasePortForRig(const QString &rigPortName)
{
    releasePttPortNamed(rigPortName);
}

void RigStationLinks::rigPortClosing()
{
    // Has an effect only while the rig port is still open, so it must be called before that port
    // is closed.
    if (server().hiddenWindow().rigPort.isOpen() && m_lines.releaseRigPort())
        trace(QStringLiteral("Rig port lines released"));
}

void RigStationLinks::releasePttPortNamed(const QString &portName)
{
    // Compares the plain forms of the names, so two spellings that reduce to the same port count
    // as one. A PTT on another port is left alone.
    if (m_pttPort.isOpen() &&
        keying::plainPortName(m_pttPortName) == keying::plainPortName(portName))
        releasePttPort();
}

void RigStationLinks::releasePttPort()
{
    // Off where the last set-up switched it (a port of its own, the CW or the
    // rig's port, LPT): the next set-up's PTT off no longer reaches it.
    m_lines.pttOff();
    if (m_pttPort.isOpen()) {
        m_pttPort.setDataTerminalReady(false);
        m_pttPort.setRequestToSend(false);
        trace(QStringLiteral("PTT port released: ") + m_pttPortName);
    }
    m_pttPort.close();
}

void RigStationLinks::releaseCwPort()
{
    // The key goes up first, while there is still an open port to do it on. The branch below
    // depends on WinKeyerOpen, so that flag is cleared at the very end: a WinKeyer must be told to
    // leave host mode, while a plain line keyer needs both lines low.
    releaseKey();
    if (m_cwPort.isOpen()) {
        if (server().state().WinKeyerOpen) {
            m_winKeyer.close();
        } else {
            m_cwPort.setRequestToSend(false);
            m_cwPort.setDataTerminalReady(false);
        }
        trace(QStringLiteral("CW port released: ") + m_cwPortName);
    }
    // Also needed when the port was not open: SetCWWinKeyer may have started the pause before host
    // open, and close() above was then skipped.
    m_winKeyer.stopWaiting();
    m_cwPort.close();
    server().state().WinKeyerOpen = false;
}

void RigStationLinks::terminate()
{
    // The run is stopped before the ports are released, so that no further element is keyed on a
    // port that is going away.
    if (m_morse.running())
        stopRunNow(keying::MorseEngine::Unsent::Drop);
    m_element.stop();
    closeTone();
    sidetoneOff();
    releaseCwPort();
    releasePttPort();
    m_rotors.closeAll();
}

// Key and PTT lines.

void RigStationLinks::syncConfig()
{
    // config.pttLine is missing here on purpose of the layout: PTTSerialInit writes it straight
    // into m_lines, and no copy is kept in the state.
    const TavrixState &s = server().state();
    keying::KeyLineConfig &c = m_lines.config;
    c.keyerType = s.KeyerKind;
    c.cwPort = m_cwPortName;
    c.pttPort = m_pttPortName;
    c.rigPort = s.RigPortName;
    c.cwLine = s.CWLine;
    c.cwParallel = s.CWOnParallelPort;
    c.cwOnRigPort = s.CWOnRigPort;
    c.pttParallel = s.PTTParallelOn;
    c.pttSerial = s.PTTSerialOn;
    // Needs both the flag and an open port, so a flag left set with the port closed does not pass
    // for a working keyer.
    c.winKeyerOpen = s.WinKeyerOpen && m_cwPort.isOpen();
    c.rigLinesAllowed = server().currentRig().portLinesFree;
    c.relayPort = m_relayPort;
}

// This and the next three methods refresh the configuration first, so a port or keyer changed
// since the last call takes effect at once.
qint16 RigStationLinks::keyDown()
{
    syncConfig();
    return m_lines.keyDown();
}

qint16 RigStationLinks::keyUp()
{
    syncConfig();
    return m_lines.keyUp();
}

qint16 RigStationLinks::pttOn()
{
    syncConfig();
    return m_lines.pttOn();
}

qint16 RigStationLinks::pttOff()
{
    syncConfig();
    return m_lines.pttOff();
}

bool RigStationLinks::writeParallel(const QString &port, quint8 mask, quint8 bits)
{
    return m_parallel.writeBits(port, mask, bits);
}

bool RigStationLinks::writeParallelByte(const QString &port, quint8 value)
{
    // The full mask replaces the whole byte, where writeParallel changes just the bits in `mask`.
    return m_parallel.writeBits(port, 0xFF, value);
}

bool RigStationLinks::setLine(LinePort port, Line line, bool high)
{
    // A closed port gives false without touching the line, as does a port that refuses the change.
    QSerialPort &p = port == LinePort::Rig  ? server().hiddenWindow().rigPort
                     : port == LinePort::CW ? m_cwPort
                                            : m_pttPort;
    if (!p.isOpen())
        return false;
    return line == Line::DTR ? p.setDataTerminalReady(high) : p.setRequestToSend(high);
}

qint32 RigStationLinks::writeKeyer(const QByteArray &bytes, const QString &label)
{
    return m_winKeyer.write(bytes, label, false);
}

qint32 RigStationLinks::writeKeyerCommand(const QByteArray &bytes, const QString &label,
                                          bool noWait)
{
    // noWait is turned round into expectAnswer. The wait it starts has a consequence only while
    // the version is still awaited; otherwise its expiry is ignored by the keyer.
    return m_winKeyer.write(bytes, label, !noWait);
}

bool RigStationLinks::openSerial(QSerialPort &port, const QString &name, const QString &baud,
                                 const QString &parity, int stopBits)
{
    // Closed first, so the new name applies to the next open. A baud text that is not a positive
    // number becomes 1200, parity goes by its first letter ("even" and "E" are the same, an
    // unknown letter means none), and a stop bit count other than 2 means one.
    port.close();
    port.setPortName(server().devicePathFor(name));
    port.setBaudRate(baud.toInt() > 0 ? baud.toInt() : 1200);
    const QString p = parity.toUpper();
    port.setParity(p.startsWith(QLatin1Char('E'))   ? QSerialPort::EvenParity
                   : p.startsWith(QLatin1Char('O')) ? QSerialPort::OddParity
                                                    : QSerialPort::NoParity);
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    // Without a limit the port would buffer unread input without bound, and with KeyerKind 0
    // nobody reads it.
    port.setReadBufferSize(1024);
    return port.open(QIODevice::ReadWrite);
}

// Set-up of the lines.

qint16 RigStationLinks::CWParallelInit(const QString &port)
{
    // The old port is released before the state changes. The keyUp and pttOff at the end then go
    // out under the new settings, so the new port starts with both at rest.
    releaseCwPort();
    m_cwPortName = port;
    server().state().CWOnParallelPort = true;
    trace(QStringLiteral("CW Keying via parallel port: ") + port);
    keyUp();
    pttOff();
    return 0;
}

qint16 RigStationLinks::PTTParallelInit(const QString &port)
{
    TavrixState &s = server().state();
    releasePttPort();
    // An empty port switches parallel PTT off; the previous name stays in m_pttPortName.
    if (port.isEmpty()) {
        s.PTTParallelOn = false;
    } else {
        m_pttPortName = port;
        s.PTTParallelOn = true;
    }
    keyUp();
    pttOff();
    return 0;
}

qint16 RigStationLinks::PTTSerialInit(const QString &port, qint32 line)
{
    TavrixState &s = server().state();
    if (port.isEmpty()) {
        releasePttPort();
        s.PTTSerialOn = false;
        trace(QStringLiteral("PTT Serial port not defined"));
        return 0;
    }
    const QString p = keying::plainPortName(port);
    // The port PTT was on before is let go released: fPTTOff reaches only
    // the port named now.
    releasePttPort();
    // A port of its own is opened only if the name is neither the rig's nor the CW port's, since
    // those devices are opened elsewhere and a second open would compete for them. On a shared
    // port m_pttPort stays closed. Whether the open worked goes to the trace; the return value is
    // 0 either way.
    if (p != keying::plainPortName(s.RigPortName) && p != keying::plainPortName(m_cwPortName)) {
        const bool ok = openSerial(m_pttPort, port, QStringLiteral("4800"), QStringLiteral("N"), 2);
        if (ok) {
            m_pttPort.setDataTerminalReady(false);
            m_pttPort.setRequestToSend(false);
        }
        trace(QStringLiteral("PTT Port Init ") + port + QStringLiteral(" returns ") +
              QString::number(ok ? 1 : 0));
        trace(QStringLiteral("PTT Port Init says ") +
              describeCommStatus(commStatusWord(m_pttPort)));
    }
    s.PTTParallelOn = false;
    m_pttPortName = port;
    s.PTTSerialOn = true;
    // Must be set before the pttOff below, which acts on the line named here.
    m_lines.config.pttLine = line;
    keyUp();
    pttOff();
    return 0;
}

// The knob's reading comes back as a speed byte, which raises NewCWSpeed
// when it has changed.
void RigStationLinks::askWinKeyerSpeedPot()
{
    const TavrixState &s = server().state();
    // While the version is awaited this question must not go out: a speed byte coming back first
    // would be taken as the version.
    if (!server().hiddenWindow().winKeyTimer.isActive() || s.KeyerKind != 1 || !s.WinKeyerOpen ||
        !m_cwPort.isOpen() || m_winKeyer.initialising())
        return;
    m_winKeyer.write(QByteArray(1, char(0x07)), QStringLiteral("Get Speed Pot"), false);
}

// Returns 1 for an empty port name, -1 when the port was opened and 0 when the open failed;
// KeyerKind 2 opens no port and also returns 0. For a WinKeyer this just opens and powers the
// device: host mode begins with SetCWWinKeyer.
qint16 RigStationLinks::CWSerialInit(const QString &port, const QString &baud,
                                     const QString &parity, qint16 stopBits)
{
    if (port.isEmpty())
        return 1;
    TavrixState &s = server().state();
    QTimer &queueTimer = server().hiddenWindow().winKeyTimer;
    if (isVirtualRig())
        s.KeyerKind = 2;
    const QString name = keying::plainPortName(port);
    switch (s.KeyerKind) {
    case 1: {
        // The keyer's own line settings (1200 baud 8N2), whatever the
        // caller asked for.
        const QString settings = QStringLiteral("1200,N,8,2");
        // Sets the pace of the WinKeyer's queue: one byte per 100 ms tick, so at most ten bytes a
        // second.
        queueTimer.start(100);
        s.CWOnParallelPort = false;
        s.CWOnRigPort = false;
        // Before pttOff: the key goes up as the last set-up keyed it.
        releaseCwPort();
        pttOff();
        // PTT on this device as a port of its own until now: it moves here.
        releasePttPortNamed(port);
        const bool ok = openSerial(m_cwPort, port, QStringLiteral("1200"), QStringLiteral("N"), 2);
        if (ok) {
            // The WinKeyer draws its power from DTR.
            m_cwPort.setDataTerminalReady(true);
            m_cwPort.setRequestToSend(false);
            s.WinKeyerOpen = true;
        }
        trace(QStringLiteral("CW init port for WinKeyer: ") + name + QStringLiteral(", ") +
              settings + QStringLiteral(" returned ") +
              (ok ? QStringLiteral("OK") : QStringLiteral("failed")));
        m_cwPortName = port;
        trace(QStringLiteral("DTR set high and RTS set low for init"));
        m_cwPort.clear(QSerialPort::Input);
        Q_EMIT server().WinKeyerStatus(1);
        return ok ? -1 : 0;
    }
    case 2:
        // The radio's CW text goes out through the poll, the rig port's one
        // writer: the queue timer has nothing to hand on.
        queueTimer.stop();
        releaseCwPort();
        s.CWOnParallelPort = false;
        s.CWOnRigPort = false;
        return 0;
    default: {
        const QString settings =
            baud + QLatin1Char(',') + parity + QStringLiteral(",8,") + QString::number(stopBits);
        releaseCwPort();
        s.CWOnParallelPort = false;
        s.CWOnRigPort = false;
        releasePttPortNamed(port);
        const bool ok = openSerial(m_cwPort, port, baud, parity, stopBits);
        if (ok) {
            m_cwPort.setRequestToSend(false);
            m_cwPort.setDataTerminalReady(false);
        }
        trace(QStringLiteral("CW init port ") + name + QStringLiteral(", ") + settings +
              QStringLiteral(" returned ") +
              (ok ? QStringLiteral("True") : QStringLiteral("False")));
        trace(QStringLiteral("CW DTR and RTS set low for init"));
        // Stored before pttOff, whose syncConfig copies this name into the line configuration.
        m_cwPortName = port;
        pttOff();
        queueTimer.stop();
        return ok ? -1 : 0;
    }
    }
}

// Keyers.

qint32 RigStationLinks::SetCWKeyer(qint32 keyer)
{
    // Returns the kind in force, which may differ from the one asked for: 3 is refused and leaves
    // the current kind, and with a virtual rig 1 becomes 2. No port is touched; that is left to
    // CWSerialInit.
    TavrixState &s = server().state();
    if (keyer < 0 || keyer > 2) {
        trace(QStringLiteral("CW Keyer type not known: ") + QString::number(keyer));
        return s.KeyerKind;
    }
    s.KeyerKind = isVirtualRig() ? 2 : keyer;
    trace(QStringLiteral("CW Keyer set to ") + QString::number(s.KeyerKind));
    return s.KeyerKind;
}

qint32 RigStationLinks::SetCWWinKeyer(const QString &init)
{
    // Returns at once. Host open follows after the keyer's pause, and the settings go out when
    // versionReceived arrives.
    m_winKeyer.open(init);
    return 0;
}

void RigStationLinks::syncMorse()
{
    // Called before a text is sent, so changed speeds, calls and serial numbers count from the
    // next text on.
    readSettings(m_morse.timing, m_morse.macros);
}

void RigStationLinks::readSettings(keying::MorseTiming &timing, keying::MorseMacros &macros)
{
    const TavrixState &s = server().state();
    timing.cwInterval = s.CWInterval;
    timing.fastInterval = s.FastCWInterval;
    timing.farnsworthCharMs = s.CWElementMs;
    timing.farnsworthOn = s.FarnsworthOn;
    timing.sidetoneArmed = s.ElementSidetone;
    macros.serialNumber = s.CWSerialNumber;
    macros.dxCall = s.DXCall;
    macros.myCall = s.MyCall;
    macros.send0AsT = s.Send0AsT;
}

qint16 RigStationLinks::SendCW(const QString &text, qint16 shift)
{
    TavrixState &s = server().state();
    if (isVirtualRig())
        s.KeyerKind = 2;
    // The WinKeyer branch ends here even when the keyer is not open: the text is then dropped and
    // does not fall through to the software sender.
    if (s.KeyerKind == 1) {
        if (text != QLatin1String("!") && s.WinKeyerOpen)
            sendWinKeyer(text);
        return 0;
    }
    if (s.KeyerKind == 2 || radioKeysInsteadOfLine()) {
        // "!" (end of a hold) has nothing to stop; "=" takes back what the
        // radio was not yet given.
        if (text == QLatin1String("="))
            server().catEngine().takeBackCATCW();
        else if (text != QLatin1String("!"))
            sendCatCW(text);
        return 0;
    }
    // Stops and the take-back act whatever the rig link: the key line is
    // not the rig's, and a run may have begun before the link closed.
    if (text == QLatin1String("!")) {
        // Read before the stop, because the run is over afterwards and the question could no
        // longer be answered.
        const bool ended = m_morse.running();
        stopRunNow(keying::MorseEngine::Unsent::Keep);
        Q_EMIT server().CWDone();
        // No tick finishes a run stopped here: the program learns of its end
        // now, or it keeps the spots and the radio held.
        if (ended)
            Q_EMIT server().CWSending(false);
        return 0;
    }
    if (text == QString(Escape)) {
        SetProcessPriority(QStringLiteral("normal"));
        m_morse.abort();
        Q_EMIT server().CWDone();
        return 0;
    }
    if (text == QLatin1String("=")) {
        m_morse.takeBack();
        Q_EMIT server().CWDone();
        return 0;
    }
    if (!s.RigSerialOn) {
        trace(QStringLiteral("CW not sent: the rig is off"));
        return 0;
    }
    syncMorse();
    // Priority and timer are touched only when send() returns true. The raised priority has to be
    // undone at the end of the run, which runFinished and the Escape branch above both do.
    if (m_morse.send(text, shift == 1)) {
        SetProcessPriority(QStringLiteral("realtime"));
        s.CWTimerStarted = true;
        m_element.start();
    }
    return 0;
}

bool RigStationLinks::hasKeyLine() const
{
    const TavrixState &s = const_cast<RigStationLinks *>(this)->server().state();
    return s.CWOnParallelPort || s.CWOnRigPort || m_cwPort.isOpen();
}

// Without a keying line the software sender has nothing to key: a radio
// that keys CW from text sends it instead.
bool RigStationLinks::radioKeysInsteadOfLine()
{
    // KeyerKind itself stays 0, so once a key line is set up the next text goes to the software
    // sender again.
    const TavrixState &s = server().state();
    return s.KeyerKind == 0 && s.RigSerialOn && !hasKeyLine() &&
           server().catEngine().keysCWByCommand();
}

bool RigStationLinks::CanSendCW()
{
    const TavrixState &s = server().state();
    if (isVirtualRig())
        return true;
    // Follows the routes of SendCW: the WinKeyer does not depend on the rig link, while the other
    // kinds do. Kind 0 is content with either a key line or a radio that keys from text.
    switch (s.KeyerKind) {
    case 1:
        return s.WinKeyerOpen;
    case 2:
        return s.RigSerialOn && server().catEngine().keysCWByCommand();
    default:
        return s.RigSerialOn && (hasKeyLine() || server().catEngine().keysCWByCommand());
    }
}

void RigStationLinks::startCWElementTimer(qint16 interval)
{
    // Sets the interval of the Morse engine and starts nothing; zero or a negative value becomes
    // 33. The next method sets the element timer instead.
    m_morse.setInterval(interval > 0 ? interval : 33);
}

void RigStationLinks::setCWElementInterval(qint16 interval)
{
    m_element.setInterval(interval);
}

void RigStationLinks::sendWinKeyer(const QString &text)
{
    const TavrixState &s = server().state();
    if (text == QString(Escape)) {
        // A software run begun under another keyer type stops too.
        m_morse.abort();
        // Two buffers have to be emptied: the bytes still waiting here and, by the command, those
        // the keyer already holds.
        m_winKeyer.queue.clear();
        m_winKeyer.write(QByteArray(1, '\x0A'), QStringLiteral("WinKey clear buffer"), false);
        return;
    }
    if (text == QLatin1String("[") || text == QLatin1String("]")) {
        // The queue goes first, or the next tick would send text into the held key. "[" sends 0x0B
        // with 1 (key down), "]" with 0 (key up).
        m_winKeyer.queue.clear();
        m_winKeyer.write(QByteArray("\x0B", 1) + char(text == QLatin1String("[") ? 1 : 0),
                         QStringLiteral("WinKey key immediate"), false);
        return;
    }
    const qint16 current = s.ActiveCWInterval;
    // Speed is sent only when the interval has changed since the last time. Both bytes go straight
    // to the port and do not wait in the queue, so they arrive ahead of the text added below.
    if (current != m_lastSentInterval && current > 0) {
        m_lastSentInterval = current;
        m_winKeyer.write(QByteArray(1, '\x02'), QStringLiteral("WinKey speed"), false);
        m_winKeyer.write(QByteArray(1, char(keying::wpmForInterval(current))),
                         QStringLiteral("WinKey speed"), false);
    }
    // Fills m_morse.macros, from which the serial number and the calls are taken on the next
    // lines.
    syncMorse();
    m_winKeyer.queue +=
        keying::winKeyerText(text, m_morse.macros, keying::wpmForInterval(s.FastCWInterval));
}

void RigStationLinks::sendCatCW(const QString &text)
{
    const TavrixState &s = server().state();
    if (text == QString(Escape) || text == QLatin1String("[") || text == QLatin1String("]")) {
        if (text == QString(Escape))
            m_morse.abort();
        // The queued chunks stop too, or the transmitter keeps going.
        server().catEngine().stopCATCW(m_catCWActive);
        m_catCWActive = false;
        Q_EMIT server().CWSending(false);
        return;
    }
    const qint16 current = catKeyingInterval(s);
    if (current != m_lastSentInterval && current > 0) {
        m_lastSentInterval = current;
        // Three digits padded with zeros: 25 WPM becomes "KS025;".
        const QString command =
            QStringLiteral("KS%1;").arg(keying::wpmForInterval(current), 3, 10, QLatin1Char('0'));
        server().catEngine().writeRigCommand(command, QStringLiteral("CW Speed: ") + command);
    }
    syncMorse();
    QString t = text.toUpper();
    t.replace(QLatin1String("%"), keying::serialNumberText(m_morse.macros));
    t.replace(QLatin1String("_"), Escape + QStringLiteral("BT"));
    t.replace(QLatin1String("|"), Escape + QStringLiteral("IM"));
    t.replace(QLatin1String("#"), Escape + QStringLiteral("KN"));
    // The calls go in after the shorthands, so their own characters are not rewritten by the lines
    // above.
    t.replace(QLatin1String("'*"), s.MyCall.toUpper());
    t.replace(QLatin1String("'X"), s.DXCall.toUpper());
    // Nothing to key (an empty text, an empty call): the radio is not sending.
    if (!server().catEngine().queueCATCW(t))
        Q_EMIT server().CWSending(false);
    m_catCWActive = true;
}

void RigStationLinks::keyerQueueTick()
{
    TavrixState &s = server().state();
    if (isVirtualRig())
        s.KeyerKind = 2;
    if (s.KeyerKind == 1)
        m_winKeyer.queueTick();
}

// Morse output.

void RigStationLinks::setPTT(bool on)
{
    server().SetPTT(on);
}

void RigStationLinks::characterSent(const QString &c)
{
    Q_EMIT server().CWCharacterSent(c);
}

void RigStationLinks::serialNumberSent(const QString &serial)
{
    Q_EMIT server().CWSerialNumberSent(serial);
}

void RigStationLinks::farnsworthState(bool on)
{
    Q_EMIT server().CWFarnsworthState(on);
}

void RigStationLinks::sending(bool keyDown)
{
    // The sound output is opened at the start of the run, ahead of the first element; sidetoneOn
    // then just opens the gate.
    if (keyDown && server().state().SidetoneMode == 2 && server().state().ElementSidetone)
        openTone();
    Q_EMIT server().CWSending(keyDown);
}

void RigStationLinks::done()
{
    Q_EMIT server().CWDone();
}

void RigStationLinks::runFinished()
{
    SetProcessPriority(QStringLiteral("normal"));
    closeTone();
}

void RigStationLinks::stopRunNow(keying::MorseEngine::Unsent unsent)
{
    // The timer stops first, so no tick can key another element while the engine is being stopped.
    // `unsent` decides whether the remaining text is kept or dropped.
    m_element.stop();
    m_morse.stop(unsent);
    runFinished();
}

// Sidetone.

void RigStationLinks::sidetoneOn()
{
    switch (server().state().SidetoneMode) {
    case 1:
        // The speaker is looked for once, so a missing one is traced a single time; m_speaker
        // exists from then on and is used without a null test.
        if (!m_speakerChecked) {
            m_speakerChecked = true;
            m_speaker = std::make_unique<keying::PcSpeaker>();
            if (!m_speaker->available())
                trace(QStringLiteral("Sidetone: no writable PC speaker"));
        }
        m_speaker->tone(550);
        break;
    case 2:
        openTone();
        // The output stays open between elements and just the gate moves, which avoids opening the
        // device for each dit.
        m_tone.setGate(true);
        break;
    default:
        break;
    }
}

void RigStationLinks::sidetoneOff()
{
    // Silences both outputs whatever SidetoneMode says now, so a mode changed in mid-element
    // leaves no tone hanging.
    if (m_speaker)
        m_speaker->tone(0);
    m_tone.setGate(false);
}

void RigStationLinks::openTone()
{
    if (m_tone.isOpen() || m_toneFailed)
        return;
    if (!m_tone.open(m_sidetoneImage)) {
        // Asked once per run; the next run tries again.
        m_toneFailed = true;
        trace(QStringLiteral("Sidetone: no sound output takes the tone"));
    }
}

void RigStationLinks::closeTone()
{
    m_tone.close();
    // Clearing the flag here is what lets the next run try the sound output again.
    m_toneFailed = false;
}

// Band relays.

qint16 RigStationLinks::ControlParallelInit(const QString &port)
{
    // An empty name keeps the relay port set before.
    if (!port.isEmpty()) {
        m_relayPort = port;
        server().state().ControlParallelPort = port;
    }
    return 0;
}

qint16 RigStationLinks::SetBandRelay(const QString &band, qint16 device)
{
    m_relayDevice = device;
    if (band.isEmpty())
        return 0;
    // A device other than 1 writes code 0, which clears the relay bits.
    const quint8 code = device == 1 ? keying::bandRelayCode(band) : 0;
    m_relayOutput = quint8((m_relayOutput & 0x1E) | code);
    // A port name without a number gives 0 and nothing is written; number 1 writes to "LPT1". The
    // mask confines the change to the relay bits of that port.
    if (const int n = keying::relayPortNumber(m_relayPort)) {
        if (!m_parallel.writeBits(QStringLiteral("LPT%1").arg(n), keying::BandRelayMask, code))
            trace(QStringLiteral("Band relay write failed: ") + m_relayPort);
    }
    return 0;
}

// Rotors and outside programs.

QVariant RigStationLinks::SetTrackRotor(bool track)
{
    m_rotors.SetTrackRotor(track);
    return QVariant::fromValue<qint16>(0);
}

QString RigStationLinks::GetRotorName(qint16 which)
{
    return rotor::rotorModelName(which);
}

qint16 RigStationLinks::OmniInit(qint16 rigNumber)
{
    trace(QStringLiteral("OmniRig is not available: radio %1 not linked").arg(rigNumber));
    return 0;
}

qint32 RigStationLinks::RunMixW(const QString &path)
{
    trace(QStringLiteral("MixW start argument: ") + path);
    trace(QStringLiteral("MixW is not loaded"));
    trace(QStringLiteral("MixW init error"));
    // No MixW can link here: the caller that handed it the radio gets the
    // radio back as when MixW closes. Raised after the call has returned, so
    // the caller's own sequence ends first.
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT server().MixWClosed(); }, Qt::QueuedConnection);
    return 0;
}

bool RigStationLinks::IsMixWOpen()
{
    trace(QStringLiteral("MixW 'IsOpen' init error: MixW is not available"));
    return false;
}

bool RigStationLinks::IsARSWINOpen()
{
    return false;
}

} // namespace links
} // namespace tavrix
