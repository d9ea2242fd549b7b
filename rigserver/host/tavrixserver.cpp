/*
 * Runs the server object whose members clients call, over D-Bus or inside the same process.
 * Start-up opens the logs, then makes the hidden window with its ports and timers, the CAT engine
 * and the station links, and last sets the defaults in m_state, which the members share. A call is
 * then answered from m_state or the catalogue table, or handed on to the engine (m_cat) or the
 * links (m_links). Teardown runs once at most, releasing the links before the rig port closes and
 * the timers stop.
 */
#include "rigserver/host/tavrixserver.h"

#include <QSet>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSet>

#include "platform/buseventrelay.h"
#include "platform/privatefile.h"
#include "platform/serialports.h"
#include "rigserver/cat/catengine.h"
#include "rigserver/cat/tracetext.h"
#include "rigserver/host/portnames.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixparts.h"
#include "rigserver/host/tavrixservermembers.h"
#include "rigserver/keying/waveloop.h"

namespace tavrix {

namespace {

constexpr int VersionMajor = 4;
constexpr int VersionMinor = 10;
constexpr int VersionRevision = 0;

} // namespace

// Gives "4.10.0". The parts are whole numbers, so minor 10 comes after minor 9; comparing versions
// as text or as decimals would order them wrongly.
QString tavrixVersion()
{
    return QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

// A start-up log that cannot be replaced or written does not throw. The object then exists with
// m_startError set but has no window, engine or links, so its creator has to look at the error
// before using it.
clsTavrix::clsTavrix(const TavrixOptions &options, QObject *parent) : QObject(parent)
{
    m_settingsFile = options.settingsFile.isEmpty() ? defaultSettingsFile() : options.settingsFile;
    classInitialize(options);
}

clsTavrix::~clsTavrix()
{
    classTerminate();
}

void clsTavrix::classInitialize(const TavrixOptions &options)
{
    // The start-up log must be writable, or the object cannot be created.
    const QString folder = options.logFolder.isEmpty() ? GetLogFolder() : options.logFolder;
    // The result is not looked at here: without a folder the log cannot be opened, and that is
    // reported below.
    QDir().mkpath(folder);
    QFile startLog(folder + QStringLiteral("/riglog.txt"));
    if (startLog.exists() && !startLog.remove()) {
        m_startError = QStringLiteral("cannot replace ") + startLog.fileName();
        return;
    }
    QString refused;
    if (!velorin::platform::OpenPrivateFile(startLog, QIODevice::WriteOnly | QIODevice::Text,
                                            &refused)) {
        m_startError =
            QStringLiteral("cannot write ") + startLog.fileName() + QStringLiteral(": ") + refused;
        return;
    }
    // From here on classTerminate has work to do. The earlier returns leave this false, because
    // the window, engine and links that teardown uses do not exist yet.
    m_created = true;

    m_state.RefreshFactor = 1;
    m_window = std::make_unique<RigHiddenWindow>();
    m_cat = makeCatEngine(*this);
    m_links = makeStationLinks(*this);
    // The timers are only connected here, not started. Each tick looks up m_cat afresh, and
    // passing this object as context ends the connection when it is destroyed.
    connect(&m_window->pollTimer, &QTimer::timeout, this, [this] { m_cat->pollTick(); });
    connect(&m_window->meterTimer, &QTimer::timeout, this, [this] { m_cat->meterTick(); });

    // Without a trace log start-up stops here and the defaults below are not set. The reason goes
    // into riglog.txt, and since m_created is already true, teardown still runs in full.
    if (!m_trace.open(folder + QStringLiteral("/rclog.txt"))) {
        startUpError(startLog, QStringLiteral("cannot open the trace log rclog.txt"));
        return;
    }
    // RigTrace drops text while it is off, so it is switched on just for the version line, off
    // while the defaults are set, and on again further down. SetDevel can change it later.
    m_trace.setOn(true);
    m_trace.write(QStringLiteral("Tavrix version ") + tavrixVersion() + QLatin1Char(' ') +
                  localDateTimeText());
    m_trace.setOn(false);

    m_state.CWLine = QStringLiteral("rts");
    m_state.CWOnRigPort = true;
    m_rigTable.load();
    // The count comes from the links, so GetRotorSize and the rotor lines of GetRigCatalogue
    // follow whichever rotor table was loaded.
    m_state.RotorSize = qint16(m_links->loadRotorTable());
    m_state.FarnsworthOn = true;
    m_state.CWPitch = 600;
    m_state.bTimeoutTimerSet = true;
    m_state.iTimeoutTimer = wholeSecondsSinceMidnight();
    m_state.bTimeoutOn = false;
    m_state.KeyIsDown = false;
    m_state.PTTIsOn = false;
    m_links->buildMorseTable();
    m_state.CWElementMs = 67;
    m_state.CWSerialNumber = QStringLiteral("001");
    m_state.RemoteRigNo = 0;
    m_trace.setOn(true);
    m_state.KeyerKind = 0;
    m_window->winKeyTimer.stop();
    // The meter tick has a radio to read only once one is open.

    startLog.write((localDateTimeText() + QStringLiteral(" Tavrix version ") + tavrixVersion() +
                    QStringLiteral(" started.\n"))
                       .toUtf8());
    // Asked once at start-up; the answer is kept in the state and not refreshed here if the window
    // appears later.
    m_state.OrlimbLinkOpen = m_links->findOrlimbWindow();
    startLog.close();
    m_links->prepareSidetone();
    m_state.SmartSDROff = true;
}

// Writes one error line to the start-up log and closes it, so the caller must return afterwards
// and write nothing more to that file.
void clsTavrix::startUpError(QFile &startLog, const QString &description)
{
    startLog.write((localDateTimeText() + QStringLiteral(" Tavrix error: 1 ") + description +
                    QStringLiteral(" Tavrix\n"))
                       .toUtf8());
    startLog.close();
}

void clsTavrix::classTerminate()
{
    // Both the destructor and an earlier explicit call may arrive here; the second finds
    // m_terminated set and leaves. An object whose start-up log was refused has nothing to take
    // down.
    if (m_terminated || !m_created)
        return;
    m_terminated = true;
    m_state.OmniRigOn = false;
    m_links->releaseOmniRig();
    m_window->mixTimer.stop();
    m_links->terminate();
    closeRigPort();
    // The hidden window's unload.
    if (m_trace.on()) {
        // The farewell line has to go out before the close, since writing to a closed trace does
        // nothing.
        m_trace.write(QStringLiteral("Tavrix stopped ") + localDateTimeText());
        m_trace.close();
    }
    m_window->pollTimer.stop();
    m_window->meterTimer.stop();
    m_wave.reset();
}

// Reads the catalogue row of the rig in use. Position 0, the lookup's answer for an unknown model,
// selects the blank row and so gives empty text.
QString clsTavrix::currentRigCell(int column) const
{
    return m_rigTable.cell(m_state.CurrentRigPos, column);
}

const cat::RigCaps &clsTavrix::currentRig() const
{
    return cat::rigCapsAt(m_state.CurrentRigPos);
}

// The port belongs to the hidden window, so the reference must not be kept beyond the life of this
// object.
QSerialPort &clsTavrix::rigPort()
{
    return m_window->rigPort;
}

QTimer &clsTavrix::pollTimer()
{
    return m_window->pollTimer;
}

// The interface name is read from the class's own "D-Bus Interface" entry, so events go out under
// the name the class declares. Removing that entry would leave the name empty. Calling this again
// replaces the earlier relay.
void clsTavrix::relayEventsOn(const QDBusConnection &bus, const QString &objectPath)
{
    const QMetaObject &meta = staticMetaObject;
    const QString interface =
        QString::fromLatin1(meta.classInfo(meta.indexOfClassInfo("D-Bus Interface")).value());
    m_relay = std::make_unique<platform::BusEventRelay>(*this, bus, objectPath, interface);
}

// In the program's own process (no relay) the events are plain signals,
// each reaching its receivers as it is raised.
void clsTavrix::holdEvents()
{
    if (m_relay)
        m_relay->hold();
}

void clsTavrix::stopHoldingEvents()
{
    if (m_relay)
        m_relay->stopHolding();
}

void clsTavrix::sendHeldEvents()
{
    if (m_relay)
        m_relay->sendHeld();
}

// This is the one timer the hidden window sets to Qt::PreciseTimer. The others keep Qt's coarse
// default, which may drift by about five percent of the interval.
QTimer &clsTavrix::keypadTimer()
{
    return m_window->kwm380Timer;
}

bool clsTavrix::sendingSoftwareCW()
{
    return m_links->sendingSoftwareCW();
}

void clsTavrix::askWinKeyerSpeedPot()
{
    m_links->askWinKeyerSpeedPot();
}

bool clsTavrix::writeParallelByte(const QString &port, quint8 value)
{
    return m_links->writeParallelByte(port, value);
}

QString clsTavrix::devicePathFor(const QString &portName) const
{
    // The lambda captures a copy of the path and not this object, so it stays valid independently
    // of the server.
    const QString settingsFile = m_settingsFile;
    return devicePathForPort(portName, [settingsFile](const QString &comName) {
        return configuredComDevice(settingsFile, comName);
    });
}

bool clsTavrix::PlayWaveLoop(const QByteArray &image)
{
    // An empty image is refused before a player is made, and a loop already playing is left as it
    // is.
    if (image.isEmpty())
        return false;
    // Made on first use and then kept, so a server that plays no sound holds no player.
    if (!m_wave)
        m_wave = std::make_unique<WaveLoopPlayer>();
    return m_wave->play(image);
}

// Does nothing when no loop was ever played. The player itself is kept for the next PlayWaveLoop.
void clsTavrix::StopWaveLoop()
{
    if (m_wave)
        m_wave->stop();
}

// Housekeeping members.

qint16 clsTavrix::TavrixOK()
{
    // The bool argument selects the signal of the same name, not this method, so there is no
    // recursion. The client's sign of life is this event; the returned 0 carries no result.
    Q_EMIT TavrixOK(true);
    return 0;
}

// A bounded wait on the port alone: no event loop runs meanwhile, so no
// client call or timer can re-enter the server while it waits.
bool clsTavrix::GetOK()
{
    // With ioRig closed the wait is skipped, and the result is false at once with empty text in
    // the log.
    bool found = false;
    QString collected;
    QSerialPort &port = m_window->ioRig;
    if (port.isOpen()) {
        // One deadline covers the whole wait. Bytes that trickle in do not extend it: after 700 ms
        // of partial input, about 300 ms remain.
        const QDeadlineTimer deadline(1000);
        collected += QString::fromLatin1(port.readAll());
        // The test runs over everything collected, not just the last read, so an answer split into
        // "O" and "K\r\n" is still found. Both orders of the line end count.
        auto answered = [&collected] {
            return collected.contains(QLatin1String("OK\r\n")) ||
                   collected.contains(QLatin1String("OK\n\r"));
        };
        found = answered();
        while (!found && !deadline.hasExpired()) {
            // At least 1 ms is passed, because the deadline may run out between the loop test and
            // this call. A negative value would make Qt wait without limit.
            port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            collected += QString::fromLatin1(port.readAll());
            found = answered();
        }
        // Whatever is still buffered is thrown away, so leftovers of this answer cannot be taken
        // for the answer to the next command.
        port.clear();
    }
    WriteRigLog(QStringLiteral("   GetOK string data ") + collected);
    return found;
}

QString clsTavrix::GetVersion()
{
    return tavrixVersion();
}

qint16 clsTavrix::SetDevel(bool devel)
{
    // Only the switch changes. The trace file stays open, so tracing can be turned on again
    // without opening it anew and losing earlier lines.
    m_trace.setOn(devel);
    return 1;
}

qint16 clsTavrix::SetMyCall(const QString &Callsign)
{
    m_state.MyCall = Callsign;
    m_state.ElementSidetone = true;
    return 2;
}

QDBusVariant clsTavrix::ShutDownRig()
{
    // Reception is switched off before the port is cleared and closed, and this happens even when
    // no port is open.
    m_state.ReceiveEnabled = false;
    QSerialPort &port = m_window->rigPort;
    if (port.isOpen()) {
        port.clear(QSerialPort::Input);
        closeRigPort();
        // A half-finished job, a partial reply or a busy mark must not survive the closed port, or
        // the next radio would begin with the state of the previous one.
        m_cat->resetRigJob();
        m_state.ReplyBuffer.clear();
        m_state.bRigBusy = false;
        WriteRigLog(QStringLiteral("RigOn set to false on radio shutdown"));
        m_state.RigSerialOn = false;
        m_window->pollTimer.setInterval(0);
        m_window->pollTimer.stop();
        m_window->meterTimer.stop();
    }
    // Keyer and rotors close whether or not a radio was open.
    m_links->shutDown();
    // No interval is no tick: a running timer would go on at 0 ms.
    m_window->winKeyTimer.stop();
    m_window->winKeyTimer.setInterval(0);
    WriteRigLog(QStringLiteral("Closing radio, keyer, rotor ports."));
    // D-Bus cannot carry an empty QVariant, so members without a result wrap an empty string
    // instead.
    return QDBusVariant(QString());
}

qint32 clsTavrix::SetAllowEvents(bool AllowEvents)
{
    WriteRigLog(QStringLiteral("Allow Events set to: ") + cat::boolText(AllowEvents));
    // The flag keeps the caller's value.
    m_state.EventsAllowed = AllowEvents;
    return 0;
}

// Catalogue members.

qint16 clsTavrix::GetRigSize()
{
    return RigSize;
}

qint16 clsTavrix::GetRotorSize()
{
    return m_state.RotorSize;
}

// Numbers go to the table unchecked by this method; the table answers empty text for those out of
// range, negative ones included.
QString clsTavrix::GetRigData(qint16 RigNumber, qint16 RigParameter)
{
    return m_rigTable.cell(RigNumber, RigParameter);
}

// This is the rig's family, not its catalogue row. Several rows may share a family; GetRigArrayPos
// gives the row.
qint16 clsTavrix::GetRigNumber()
{
    return m_state.RigFamily;
}

bool clsTavrix::GetRigHasDualRx()
{
    return currentRig().dualReceive;
}

QString clsTavrix::GetRigManufacturer(qint16 which)
{
    return rigManufacturer(which);
}
// The maker function has the same form as a model list, so the same counter works: it stops at the
// first empty name, after maker 12.
qint16 clsTavrix::GetNumberOfManufacturers()
{
    return qint16(countModels(rigManufacturer));
}
// These member macros are undefined at the end of the file, so any further use has to stand above
// that point.
TAVRIX_MODEL(HRD, hrdModel)
TAVRIX_MODEL(FlexRadio, flexRadioModel)
TAVRIX_MODEL(Afreet, afreetModel)
TAVRIX_MODEL(Quorvane, quorvaneModel)
TAVRIX_MODEL(Fennor, fennorModel)
TAVRIX_MODEL_LIST(Icom, icomModel)
TAVRIX_MODEL_LIST(Collins, collinsModel)
TAVRIX_MODEL_LIST(TenTec, tenTecModel)
TAVRIX_MODEL_LIST(Alinco, alincoModel)
TAVRIX_MODEL_LIST(Remote, remoteModel)
TAVRIX_MODEL_LIST(Elecraft, elecraftModel)
TAVRIX_MODEL_LIST(Yaesu, yaesuModel)
TAVRIX_MODEL_LIST(Kenwood, kenwoodModel)

QString clsTavrix::GetRigModel(qint16 ManufNo, qint16 ModelNo)
{
    return rigModel(ManufNo, ModelNo);
}
qint16 clsTavrix::GetRigNumberModels(qint16 ManufNo)
{
    return qint16(rigNumberModels(ManufNo));
}
qint16 clsTavrix::GetRigArrayPos()
{
    return m_state.CurrentRigPos;
}

// The position is a catalogue row, such as GetRigArrayPosBeforeInit returns. Its 0 for an unknown
// model gives empty text here and in the three defaults that follow.
QString clsTavrix::GetRigDefaultBaud(qint16 RigArrayPos)
{
    return m_rigTable.cell(RigArrayPos, ColBaud);
}

QString clsTavrix::GetRigDefaultStop(qint16 RigArrayPos)
{
    return m_rigTable.cell(RigArrayPos, ColStopBits);
}

QString clsTavrix::GetRigDefaultParity(qint16 RigArrayPos)
{
    return m_rigTable.cell(RigArrayPos, ColParity);
}

QString clsTavrix::GetRigDefaultBits(qint16 RigArrayPos)
{
    return m_rigTable.cell(RigArrayPos, ColDataBits);
}

// The address is set as a number but read back as hexadecimal text without a prefix: 148 reads as
// "94".
QString clsTavrix::GetRigAddress()
{
    return hexNumber(m_state.CIVAddress);
}

QString clsTavrix::GetRigCWUSB()
{
    return currentRigCell(ColCwSideband);
}

QString clsTavrix::GetRigDefaultAddress(const QString &Model)
{
    return rigDefaultAddress(Model);
}

// Packs the whole catalogue into one reply of tab-separated lines, each opening with a letter for
// its kind: M a maker with its models, R a catalogue row, P a model's row number, A a model's
// default address, T a rotor, L a parallel port. They come in that order. M, R and T lines carry
// no number, so a reader must count them: the third M line is maker 3.
QStringList clsTavrix::GetRigCatalogue()
{
    const QChar tab = QLatin1Char('\t');
    QStringList lines;
    QStringList positions, addresses;
    QSet<QString> addressed;
    const int makers = countModels(rigManufacturer);
    for (int maker = 1; maker <= makers; ++maker) {
        QString line = QStringLiteral("M") + tab + rigManufacturer(maker);
        for (int model = 1; model <= rigNumberModels(maker); ++model) {
            const QString name = rigModel(maker, model);
            line += tab + name;
            // The maker is part of this line because the lookup depends on it as well as on the
            // name. A model that is not found is still listed, with row 0. The lookup leaves the
            // running rig alone.
            positions << QStringLiteral("P") + tab + QString::number(maker) + tab + name + tab +
                             QString::number(lookUpRig(m_rigTable, maker, name).row);
            // The default address depends on the name alone, so a name that occurs under two
            // makers gets two P lines but one A line.
            if (!addressed.contains(name)) {
                addressed.insert(name);
                addresses << QStringLiteral("A") + tab + name + tab + rigDefaultAddress(name);
            }
        }
        lines << line;
    }
    for (int row = 1; row <= RigSize; ++row) {
        QString line = QStringLiteral("R");
        // Empty cells still get their tab, so field n after the letter is column n of the
        // catalogue in every R line.
        for (int column = 1; column <= RigColumns; ++column)
            line += tab + m_rigTable.cell(row, column);
        lines << line;
    }
    // Both lists were filled during the maker loop but are added only now, which keeps the M and R
    // lines together at the front.
    lines << positions << addresses;
    for (int rotor = 1; rotor <= m_state.RotorSize; ++rotor)
        lines << QStringLiteral("T") + tab + GetRotorName(qint16(rotor));
    // Ports without a name are left out, so the place of an L line does not tell the port's
    // number.
    for (int port = 0; port <= 9; ++port)
        if (const QString name = ListParallelPorts(qint16(port)); !name.isEmpty())
            lines << QStringLiteral("L") + tab + name;
    return lines;
}

qint16 clsTavrix::GetRigArrayPosBeforeInit(qint16 Manufacturer, const QString &Model)
{
    // Configuration windows call this while a radio runs: it only answers and
    // leaves the running rig's family and address alone. RigInit applies a
    // lookup to the running state.
    WriteRigLog(QStringLiteral("Attempting rig init with manufacturer ") +
                QString::number(Manufacturer) + QStringLiteral(" and model ") + Model +
                QLatin1Char('.'));
    return qint16(lookUpRig(m_rigTable, Manufacturer, Model).row);
}

// Members that only store a value or do nothing.

TAVRIX_KEEP(qint16, SetOperatingSystem, qint16, OperatingSystem, 0)
TAVRIX_KEEP(qint16, SetWatchDogHandle, qint32, WatchDogHandle, 0)
TAVRIX_KEEP(qint16, RemoteRigNumber, qint16, RemoteRigNo, 0)
TAVRIX_KEEP(qint16, SetRemoteOn, bool, RemoteOn, 0)
TAVRIX_KEEP(qint16, SetTenTecControlPath, const QString &, TenTecControlPath, 0)
TAVRIX_KEEP(qint16, SetMasterSlave, bool, IsMaster, 1)
TAVRIX_KEEP(qint16, SetPassword, const QString &, RemotePassword, 1)
TAVRIX_KEEP(qint16, SetRotorPortNumber, qint16, RotorPortNumber, 1)
TAVRIX_KEEP(QString, SetRigAddress, qint16, CIVAddress, {})

QDBusVariant clsTavrix::SetMobile(qint32, qint32, qint32, const QString &)
{
    return QDBusVariant(QString());
}

qint16 clsTavrix::RemoteTelnetConnect(const QString &, qint16)
{
    return 1;
}
qint16 clsTavrix::ServerTelnetConnect(qint32)
{
    return 0;
}
qint16 clsTavrix::RemoteSend(const QString &)
{
    return 0;
}

qint16 clsTavrix::TAPISpeak(const QString &)
{
    return 0;
}
qint16 clsTavrix::TAPIPreferences()
{
    return 0;
}
qint16 clsTavrix::SetModemOpen(qint32)
{
    return 0;
}

// Clears only the flag that SetRemoteOn stores. The remote rig number and password stay as they
// were.
qint32 clsTavrix::SetRemoteClose()
{
    m_state.RemoteOn = false;
    return 0;
}

qint16 clsTavrix::SetTestTelnetCommand(const QString &)
{
    return 1;
}

// Gives empty text for any rotor; the position itself comes from GetRotorPosition, which asks the
// links.
QString clsTavrix::xxxGetRotorPosition(qint16)
{
    return {};
}
qint32 clsTavrix::LoadTCP()
{
    return 0;
}

// Members of the CAT engine.

qint16 clsTavrix::SetTimeOutMode(bool TimeOutOn)
{
    // Changing the mode also restarts the clock, so a timeout switched on now is not measured from
    // an old starting time.
    m_state.bTimeoutOn = TimeOutOn;
    m_state.bTimeoutTimerSet = true;
    // Dropping the fraction keeps the start from lying ahead of the clock: at 45296.6 seconds it
    // is 45296, where rounding would store 45297.
    m_state.iTimeoutTimer = truncatedSecondsSinceMidnight();
    return 0;
}

// Restarts the timeout clock but leaves the timeout itself on or off as SetTimeOutMode last set
// it.
QDBusVariant clsTavrix::SetRigTimeoutTimer()
{
    m_state.iTimeoutTimer = truncatedSecondsSinceMidnight();
    m_state.bTimeoutTimerSet = true;
    return QDBusVariant(QString());
}

TAVRIX_FORWARD(m_cat, qint16, SetBandwidth, (const QString &bw), bw)
TAVRIX_FORWARD(m_cat, qint16, SetBandwidthB, (const QString &bw), bw)
TAVRIX_FORWARD(m_cat, void, GetSignalLevel, ())
TAVRIX_FORWARD(m_cat, qint16, SetSignalMeterOn, (bool MeterOn), MeterOn)
TAVRIX_FORWARD(m_cat, qint16, SetBWChoices, (const QString &c), c)
TAVRIX_FORWARD(m_cat, qint16, SetNoRigTimeout, (bool bypass), bypass)
TAVRIX_FORWARD(m_cat, qint16, SetBWDefaults, (const QString &d), d)
TAVRIX_FORWARD(m_cat, qint16, SetRigRefreshFactor, (const QString &f), f)
TAVRIX_FORWARD(m_cat, qint16, SetRigHold, (bool Off), Off)

qint16 clsTavrix::SetEDSP(qint16 bandwidth, const QString &Mode)
{
    // The engine spells this method setEDSP, unlike the forwarded members around it, which have
    // one name on both sides.
    return m_cat->setEDSP(bandwidth, Mode);
}

TAVRIX_FORWARD(m_cat, qint32, InitRadioSocket, (qint32 lPort, const QString &sIP), lPort, sIP)

qint32 clsTavrix::SendRadioCommand(const QDBusVariant &sWhich)
{
    // The client's variant is unwrapped and turned into text, so the number 5 and the string "5"
    // reach the engine alike. A value with no text form arrives as an empty string.
    return m_cat->SendRadioCommand(sWhich.variant().toString());
}

// Members of the rotator, keying and link code.

TAVRIX_FORWARD(m_links, qint16, CWParallelInit, (const QString &port), port)
TAVRIX_FORWARD(m_links, qint16, PTTParallelInit, (const QString &port), port)
TAVRIX_FORWARD(m_links, qint16, PTTSerialInit, (const QString &port, qint32 line), port, line)
TAVRIX_FORWARD(m_links, qint16, CWSerialInit,
               (const QString &port, const QString &baud, const QString &Parity, qint16 StopBits),
               port, baud, Parity, StopBits)
TAVRIX_FORWARD(m_links, qint16, RotorInit, (const QString &RotorType), RotorType)
TAVRIX_FORWARD(m_links, qint16, RotorPortInit,
               (const QString &port, const QString &baud, const QString &Parity, qint16 StopBits,
                const QString &Hand),
               port, baud, Parity, StopBits, Hand)
TAVRIX_FORWARD(m_links, qint16, RotorPortInitOLD,
               (const QString &port, const QString &baud, const QString &Parity, qint16 StopBits,
                const QString &Hand),
               port, baud, Parity, StopBits, Hand)
TAVRIX_FORWARD(m_links, qint16, OmniInit, (qint16 RigNumber), RigNumber)
TAVRIX_FORWARD(m_links, qint16, SetRotorCW, (qint16 Rotor), Rotor)
TAVRIX_FORWARD(m_links, qint16, SetRotorCCW, (qint16 Rotor), Rotor)
TAVRIX_FORWARD(m_links, qint32, InitRotor, (qint32 lPort, const QString &sIP), lPort, sIP)
TAVRIX_FORWARD(m_links, qint16, SetRotorStop, (qint16 Rotor), Rotor)
TAVRIX_FORWARD(m_links, qint16, SetRotorAzimuth, (qint16 Rotor, qint16 Azimuth), Rotor, Azimuth)

QDBusVariant clsTavrix::SetTrackRotor(bool track)
{
    // The links choose the type inside the variant. The base class wraps a qint16, so the client
    // receives a 16-bit 0 there.
    return QDBusVariant(m_links->SetTrackRotor(track));
}

TAVRIX_FORWARD(m_links, QString, GetRotorName, (qint16 which), which)
TAVRIX_FORWARD(m_links, QString, GetRotorBearing, (qint16 Rotor, const QString &sData), Rotor,
               sData)
TAVRIX_FORWARD(m_links, QString, GetRotorPosition, (qint16 Rotor), Rotor)
TAVRIX_FORWARD(m_links, qint32, MixWAlwaysOnTop, (bool ontop), ontop)
TAVRIX_FORWARD(m_links, qint32, RunMixW, (const QString &MixPath), MixPath)
TAVRIX_FORWARD(m_links, bool, IsMixWOpen, ())
TAVRIX_FORWARD(m_links, bool, IsARSWINOpen, ())
TAVRIX_FORWARD(m_links, qint16, ControlParallelInit, (const QString &port), port)
TAVRIX_FORWARD(m_links, qint16, SetBandRelay, (const QString &sBand, qint16 iDevice), sBand,
               iDevice)
TAVRIX_FORWARD(m_links, qint32, SetCWKeyer, (qint32 lKeyer), lKeyer)
TAVRIX_FORWARD(m_links, qint32, SetCWWinKeyer, (const QString &init), init)
TAVRIX_FORWARD(m_links, qint16, SendCW, (const QString &Character, qint16 Shift), Character, Shift)
TAVRIX_FORWARD(m_links, bool, CanSendCW, ())

#undef TAVRIX_FORWARD
#undef TAVRIX_MODEL_LIST
#undef TAVRIX_MODEL
#undef TAVRIX_KEEP

} // namespace tavrix
