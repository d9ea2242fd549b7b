/*
 * Implements the server object a client calls, as a front over one shared state record, the rig
 * table and two workers, the CAT engine and the station links. Construction opens the start log,
 * builds the hidden window with its ports and timers, then the workers, opens the trace and fills
 * in the defaults. Calls then read or write the state, look things up in the catalogue functions
 * or go on to a worker, while the poll and meter timers drive the engine between calls. The window
 * and the workers exist only once m_created is set.
 */
#include "rigserver/host/clstavrix.h"

#include <QSet>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSet>

#include "rigserver/host/portnames.h"
#include "rigserver/host/righiddenwindow.h"
#include "rigserver/host/tavrixparts.h"
#include "rigserver/host/waveloop.h"

namespace tavrix {

namespace {

constexpr int VersionMajor = 4;
constexpr int VersionMinor = 10;
constexpr int VersionRevision = 0;

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

QString tavrixVersion()
{
    return QStringLiteral("%1.%2.%3").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision);
}

clsTavrix::clsTavrix(const TavrixOptions &options, QObject *parent) : QObject(parent)
{
    m_settingsFile = options.settingsFile.isEmpty() ? defaultSettingsFile() : options.settingsFile;
    classInitialize(options);
}

clsTavrix::~clsTavrix()
{
    classTerminate();
}

// Runs once, from the constructor. A start log that cannot be replaced or written ends it with
// m_startError filled and m_created false; a trace log that cannot be opened ends it later,
// through startUpError, when the window, engine and links already exist.
void clsTavrix::classInitialize(const TavrixOptions &options)
{
    // The start-up log must be writable, or the object cannot be created.
    const QString folder = options.logFolder.isEmpty() ? GetLogFolder() : options.logFolder;
    // The result goes unchecked because a missing folder makes the open below fail, which reports
    // it.
    QDir().mkpath(folder);
    QFile startLog(folder + QStringLiteral("/riglog.txt"));
    // An existing log that cannot be removed stops the start here, even if it could still be
    // opened for writing.
    if (startLog.exists() && !startLog.remove()) {
        m_startError = QStringLiteral("cannot replace ") + startLog.fileName();
        return;
    }
    if (!startLog.open(QIODevice::WriteOnly | QIODevice::Text)) {
        m_startError = QStringLiteral("cannot write ") + startLog.fileName();
        return;
    }
    // From here on there is something to take down; classTerminate does nothing while this flag is
    // false.
    m_created = true;

    m_state.RefreshFactor = 1;
    // The window comes first because the connections below need its timers. Their handlers reach
    // m_cat only when a tick arrives, and with this as context they end with the object.
    m_window = std::make_unique<RigHiddenWindow>();
    m_cat = makeCatEngine(*this);
    m_links = makeStationLinks(*this);
    connect(&m_window->pollTimer, &QTimer::timeout, this, [this] { m_cat->pollTick(); });
    connect(&m_window->meterTimer, &QTimer::timeout, this, [this] { m_cat->meterTick(); });

    if (!m_trace.open(folder + QStringLiteral("/rclog.txt"))) {
        startUpError(startLog, QStringLiteral("cannot open the trace log rclog.txt"));
        return;
    }
    // The trace is on just long enough to record the version, then off again while the defaults
    // below are set.
    m_trace.setOn(true);
    m_trace.write(QStringLiteral("Tavrix version ") + tavrixVersion() + QLatin1Char(' ') +
                  localDateTimeText());
    m_trace.setOn(false);

    m_state.CWLine = QStringLiteral("rts");
    m_state.CWOnRigPort = true;
    m_rigTable.load();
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
    m_state.OrlimbLinkOpen = m_links->findOrlimbWindow();
    startLog.close();
    m_links->prepareSidetone();
    m_state.SmartSDROff = true;
}

// Writes the failure as a dated line into the start log and closes it. The file must still be
// open, and the caller returns at once, since the closed log takes no further lines.
void clsTavrix::startUpError(QFile &startLog, const QString &description)
{
    startLog.write((localDateTimeText() + QStringLiteral(" Tavrix error: 1 ") + description +
                    QStringLiteral(" Tavrix\n"))
                       .toUtf8());
    startLog.close();
}

// Takes the object down once. m_terminated stops a second run, and m_created stops a run after a
// start that failed at the start log, when the window, engine and links used below were not built.
void clsTavrix::classTerminate()
{
    if (m_terminated || !m_created)
        return;
    m_terminated = true;
    m_state.OmniRigOn = false;
    m_links->releaseOmniRig();
    m_window->mixTimer.stop();
    m_links->terminate();
    if (m_window->rigPort.isOpen())
        m_window->rigPort.close();
    // The hidden window's unload.
    if (m_trace.on()) {
        m_trace.write(QStringLiteral("Tavrix stopped ") + localDateTimeText());
        m_trace.close();
    }
    m_window->pollTimer.stop();
    m_window->meterTimer.stop();
    m_wave.reset();
}

// Reads one column of the current rig's row. A position outside the table yields an empty string,
// which GetRigHasDualRx takes as no.
QString clsTavrix::currentRigCell(int column) const
{
    return m_rigTable.cell(m_state.CurrentRigPos, column);
}

// Resolves a client's port name. The settings file is consulted at each call, and only for COM
// names; the lambda holds its own copy of the path and so does not depend on this object.
QString clsTavrix::devicePathFor(const QString &portName) const
{
    const QString settingsFile = m_settingsFile;
    return devicePathForPort(portName, [settingsFile](const QString &comName) {
        return configuredComDevice(settingsFile, comName);
    });
}

// An empty image is refused before the player is touched, so a loop already running goes on. The
// player is created at the first real image and kept until classTerminate drops it.
bool clsTavrix::PlayWaveLoop(const QByteArray &image)
{
    if (image.isEmpty())
        return false;
    if (!m_wave)
        m_wave = std::make_unique<WaveLoopPlayer>();
    return m_wave->play(image);
}

void clsTavrix::StopWaveLoop()
{
    if (m_wave)
        m_wave->stop();
}

// Housekeeping members.

qint16 clsTavrix::TavrixOK()
{
    // The bool argument selects the signal of the same name; without it this would call the method
    // itself again.
    Q_EMIT TavrixOK(true);
    return 0;
}

// A bounded wait on the port alone: no event loop runs meanwhile, so no
// client call or timer can re-enter the server while it waits.
bool clsTavrix::GetOK()
{
    bool found = false;
    QString collected;
    QSerialPort &port = m_window->ioRig;
    if (port.isOpen()) {
        // One second covers the whole answer, not each read.
        const QDeadlineTimer deadline(1000);
        // Bytes already buffered are taken first, because the wait below reports only newly
        // arriving data and would sit out an answer that is already here.
        collected += QString::fromLatin1(port.readAll());
        // Searches everything collected so far, so an answer split over two reads, O and then K
        // with its line end, is still found. Either order of CR and LF counts.
        auto answered = [&collected] {
            return collected.contains(QLatin1String("OK\r\n")) ||
                   collected.contains(QLatin1String("OK\n\r"));
        };
        found = answered();
        while (!found && !deadline.hasExpired()) {
            // The deadline may run out between the loop test and this call, leaving 0; the floor
            // turns that into a last wait of 1 ms.
            port.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
            collected += QString::fromLatin1(port.readAll());
            found = answered();
        }
        // Empties both buffers, so text that came after the answer is lost to later reads. It
        // works only on an open port, hence its place inside the block.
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
    m_trace.setOn(devel);
    return 1;
}

qint16 clsTavrix::SetMyCall(const QString &Callsign)
{
    m_state.MyCall = Callsign;
    m_state.ElementSidetone = true;
    return 2;
}

// Closes the radio and then the keyer and rotors. Unlike classTerminate it sets no flag and can
// run again; a second call skips the radio part because the port is closed by then.
QDBusVariant clsTavrix::ShutDownRig()
{
    m_state.ReceiveEnabled = false;
    QSerialPort &port = m_window->rigPort;
    if (port.isOpen()) {
        // Unread input is dropped while the port is still open, since clear fails on a closed one.
        port.clear(QSerialPort::Input);
        port.close();
        // The engine's job, the partial reply and the busy flag belong to the radio just closed;
        // left in place they could be taken for the next one's.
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
    m_window->winKeyTimer.setInterval(0);
    WriteRigLog(QStringLiteral("Closing radio, keyer, rotor ports."));
    // A D-Bus variant has to carry a value of some type, so the empty answer is an empty string.
    return QDBusVariant(QString());
}

qint16 clsTavrix::SetOperatingSystem(qint16 OpSys)
{
    m_state.OperatingSystem = OpSys;
    return 0;
}

qint16 clsTavrix::SetWatchDogHandle(qint32 lHandle)
{
    m_state.WatchDogHandle = lHandle;
    return 0;
}

qint32 clsTavrix::SetAllowEvents(bool AllowEvents)
{
    WriteRigLog(QStringLiteral("Allow Events set to: ") + boolText(AllowEvents));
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

QString clsTavrix::GetRigData(qint16 RigNumber, qint16 RigParameter)
{
    return m_rigTable.cell(RigNumber, RigParameter);
}

qint16 clsTavrix::GetRigNumber()
{
    return m_state.RigFamily;
}

bool clsTavrix::GetRigHasDualRx()
{
    return currentRigCell(ColDualRx) == QLatin1String("Y");
}

QString clsTavrix::GetRigManufacturer(qint16 which)
{
    return rigManufacturer(which);
}
// countModels asks rigManufacturer for 1, 2 and so on until the answer is empty, which happens at
// 13, so this gives 12.
qint16 clsTavrix::GetNumberOfManufacturers()
{
    return qint16(countModels(rigManufacturer));
}
QString clsTavrix::GetHRDModel(qint16 which)
{
    return hrdModel(which);
}
QString clsTavrix::GetFlexRadioModel(qint16 which)
{
    return flexRadioModel(which);
}
QString clsTavrix::GetIcomModel(qint16 which)
{
    return icomModel(which);
}
qint16 clsTavrix::GetIcomNumberModels()
{
    return qint16(countModels(icomModel));
}
qint16 clsTavrix::GetCollinsNumberModels()
{
    return qint16(countModels(collinsModel));
}
QString clsTavrix::GetCollinsModel(qint16 which)
{
    return collinsModel(which);
}
qint16 clsTavrix::GetTenTecNumberModels()
{
    return qint16(countModels(tenTecModel));
}
qint16 clsTavrix::GetAlincoNumberModels()
{
    return qint16(countModels(alincoModel));
}
qint16 clsTavrix::GetRemoteNumberModels()
{
    return qint16(countModels(remoteModel));
}
QString clsTavrix::GetTenTecModel(qint16 which)
{
    return tenTecModel(which);
}
QString clsTavrix::GetAlincoModel(qint16 which)
{
    return alincoModel(which);
}
QString clsTavrix::GetRemoteModel(qint16 which)
{
    return remoteModel(which);
}
QString clsTavrix::GetElecraftModel(qint16 which)
{
    return elecraftModel(which);
}
qint16 clsTavrix::GetElecraftNumberModels()
{
    return qint16(countModels(elecraftModel));
}
QString clsTavrix::GetAfreetModel(qint16 which)
{
    return afreetModel(which);
}
QString clsTavrix::GetQuorvaneModel(qint16 which)
{
    return quorvaneModel(which);
}
QString clsTavrix::GetYaesuModel(qint16 which)
{
    return yaesuModel(which);
}
qint16 clsTavrix::GetYaesuNumberModels()
{
    return qint16(countModels(yaesuModel));
}
QString clsTavrix::GetKenwoodModel(qint16 which)
{
    return kenwoodModel(which);
}
qint16 clsTavrix::GetKenwoodNumberModels()
{
    return qint16(countModels(kenwoodModel));
}
// Like GetHRDModel this ignores the number, so a caller cannot find the end of the list by asking
// until it is empty; GetRigNumberModels gives the count.
QString clsTavrix::GetFennorModel(qint16 which)
{
    return fennorModel(which);
}
// A maker outside 1 to ManufacturerCount gives the word none, while a model number past the end of
// a menu gives an empty string, except for makers 8 and 12, which ignore it.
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

// Hexadecimal without prefix or padding: a stored 88 reads back as 58, a stored 4 as 4.
QString clsTavrix::GetRigAddress()
{
    return hexNumber(m_state.CIVAddress);
}

QString clsTavrix::GetRigCWUSB()
{
    return currentRigCell(ColCwSideband);
}

QString clsTavrix::SetRigAddress(qint16 RigAddress)
{
    m_state.CIVAddress = RigAddress;
    return {};
}

QString clsTavrix::GetRigDefaultAddress(const QString &Model)
{
    return rigDefaultAddress(Model);
}

// Gives the whole catalogue as tab-separated lines in one call. The first field is the kind, and
// the kinds come in this order: M a maker with its models, R a table row, P the row of a maker's
// model, A a model's default address, T a rotor name, L a parallel port. The n-th M line is maker
// n, and field n of an R line, counting the letter as field 0, is column n.
QStringList clsTavrix::GetRigCatalogue()
{
    const QChar tab = QLatin1Char('\t');
    QStringList lines;
    QStringList positions, addresses;
    // A model name listed under two makers gets a P line for each of them but only one A line.
    QSet<QString> addressed;
    const int makers = countModels(rigManufacturer);
    for (int maker = 1; maker <= makers; ++maker) {
        QString line = QStringLiteral("M") + tab + rigManufacturer(maker);
        for (int model = 1; model <= rigNumberModels(maker); ++model) {
            const QString name = rigModel(maker, model);
            line += tab + name;
            // The row is 0 when the table has no such model; for maker 3 the generic Icom row
            // stands in if there is one.
            positions << QStringLiteral("P") + tab + QString::number(maker) + tab + name + tab +
                             QString::number(lookUpRig(m_rigTable, maker, name).row);
            if (!addressed.contains(name)) {
                addressed.insert(name);
                addresses << QStringLiteral("A") + tab + name + tab + rigDefaultAddress(name);
            }
        }
        lines << line;
    }
    for (int row = 1; row <= RigSize; ++row) {
        QString line = QStringLiteral("R");
        for (int column = 1; column <= RigColumns; ++column)
            line += tab + m_rigTable.cell(row, column);
        lines << line;
    }
    lines << positions << addresses;
    for (int rotor = 1; rotor <= m_state.RotorSize; ++rotor)
        lines << QStringLiteral("T") + tab + GetRotorName(qint16(rotor));
    // A number that yields an empty name gives no line, so the place of an L line does not tell
    // its port number.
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

qint16 clsTavrix::RemoteRigNumber(qint16 RigNo)
{
    m_state.RemoteRigNo = RigNo;
    return 0;
}

qint16 clsTavrix::SetRemoteOn(bool RemoteOn)
{
    m_state.RemoteOn = RemoteOn;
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

qint16 clsTavrix::SetTenTecControlPath(const QString &spath)
{
    m_state.TenTecControlPath = spath;
    return 0;
}

qint32 clsTavrix::SetRemoteClose()
{
    m_state.RemoteOn = false;
    return 0;
}

qint16 clsTavrix::SetMasterSlave(bool Master)
{
    m_state.IsMaster = Master;
    return 1;
}

qint16 clsTavrix::SetPassword(const QString &Password)
{
    m_state.RemotePassword = Password;
    return 1;
}

qint16 clsTavrix::SetTestTelnetCommand(const QString &)
{
    return 1;
}

qint16 clsTavrix::SetRotorPortNumber(qint16 RotorNumber)
{
    m_state.RotorPortNumber = RotorNumber;
    return 1;
}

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
    m_state.bTimeoutOn = TimeOutOn;
    m_state.bTimeoutTimerSet = true;
    m_state.iTimeoutTimer = wholeSecondsSinceMidnight();
    return 0;
}

QDBusVariant clsTavrix::SetRigTimeoutTimer()
{
    // Renews the same stamp as SetTimeOutMode but leaves bTimeoutOn alone, so timeouts that are
    // off stay off.
    m_state.iTimeoutTimer = wholeSecondsSinceMidnight();
    m_state.bTimeoutTimerSet = true;
    return QDBusVariant(QString());
}

// This and the engine members after it leave the work and any result to m_cat, so they need a
// start that got past opening the start log.
qint16 clsTavrix::SetBandwidth(const QString &bw)
{
    return m_cat->SetBandwidth(bw);
}
qint16 clsTavrix::SetBandwidthB(const QString &bw)
{
    return m_cat->SetBandwidthB(bw);
}
void clsTavrix::GetSignalLevel()
{
    m_cat->GetSignalLevel();
}
qint16 clsTavrix::SetSignalMeterOn(bool MeterOn)
{
    return m_cat->SetSignalMeterOn(MeterOn);
}
qint16 clsTavrix::SetBWChoices(const QString &c)
{
    return m_cat->SetBWChoices(c);
}
qint16 clsTavrix::SetNoRigTimeout(bool bypass)
{
    return m_cat->SetNoRigTimeout(bypass);
}
qint16 clsTavrix::SetBWDefaults(const QString &d)
{
    return m_cat->SetBWDefaults(d);
}
qint16 clsTavrix::SetRigRefreshFactor(const QString &f)
{
    return m_cat->SetRigRefreshFactor(f);
}
qint16 clsTavrix::SetRigHold(bool Off)
{
    return m_cat->SetRigHold(Off);
}

qint16 clsTavrix::SetEDSP(qint16 bandwidth, const QString &Mode)
{
    return m_cat->setEDSP(bandwidth, Mode);
}

qint32 clsTavrix::InitRadioSocket(qint32 lPort, const QString &sIP)
{
    return m_cat->InitRadioSocket(lPort, sIP);
}

qint32 clsTavrix::SendRadioCommand(const QDBusVariant &sWhich)
{
    // The command is taken out of the variant as text: a number such as 14 becomes the text 14,
    // and a type Qt cannot convert becomes an empty string.
    return m_cat->SendRadioCommand(sWhich.variant().toString());
}

// Members of the rotator, keying and link code.

qint16 clsTavrix::CWParallelInit(const QString &port)
{
    // The members from here on leave their work to the station links, which are built right after
    // the engine and under the same condition.
    return m_links->CWParallelInit(port);
}
qint16 clsTavrix::PTTParallelInit(const QString &port)
{
    return m_links->PTTParallelInit(port);
}

qint16 clsTavrix::PTTSerialInit(const QString &port, qint32 line)
{
    return m_links->PTTSerialInit(port, line);
}

qint16 clsTavrix::CWSerialInit(const QString &port, const QString &baud, const QString &Parity,
                               qint16 StopBits)
{
    return m_links->CWSerialInit(port, baud, Parity, StopBits);
}

qint16 clsTavrix::RotorInit(const QString &RotorType)
{
    return m_links->RotorInit(RotorType);
}

qint16 clsTavrix::RotorPortInit(const QString &port, const QString &baud, const QString &Parity,
                                qint16 StopBits, const QString &Hand)
{
    return m_links->RotorPortInit(port, baud, Parity, StopBits, Hand);
}

qint16 clsTavrix::RotorPortInitOLD(const QString &port, const QString &baud, const QString &Parity,
                                   qint16 StopBits, const QString &Hand)
{
    return m_links->RotorPortInitOLD(port, baud, Parity, StopBits, Hand);
}

qint16 clsTavrix::OmniInit(qint16 RigNumber)
{
    return m_links->OmniInit(RigNumber);
}
qint16 clsTavrix::SetRotorCW(qint16 Rotor)
{
    return m_links->SetRotorCW(Rotor);
}
qint16 clsTavrix::SetRotorCCW(qint16 Rotor)
{
    return m_links->SetRotorCCW(Rotor);
}
qint32 clsTavrix::InitRotor(qint32 lPort, const QString &sIP)
{
    return m_links->InitRotor(lPort, sIP);
}
qint16 clsTavrix::SetRotorStop(qint16 Rotor)
{
    return m_links->SetRotorStop(Rotor);
}

qint16 clsTavrix::SetRotorAzimuth(qint16 Rotor, qint16 Azimuth)
{
    return m_links->SetRotorAzimuth(Rotor, Azimuth);
}

QDBusVariant clsTavrix::SetTrackRotor(bool track)
{
    return QDBusVariant(m_links->SetTrackRotor(track));
}

QString clsTavrix::GetRotorName(qint16 which)
{
    return m_links->GetRotorName(which);
}

QString clsTavrix::GetRotorBearing(qint16 Rotor, const QString &sData)
{
    return m_links->GetRotorBearing(Rotor, sData);
}

QString clsTavrix::GetRotorPosition(qint16 Rotor)
{
    return m_links->GetRotorPosition(Rotor);
}
qint32 clsTavrix::MixWAlwaysOnTop(bool ontop)
{
    return m_links->MixWAlwaysOnTop(ontop);
}
qint32 clsTavrix::RunMixW(const QString &MixPath)
{
    return m_links->RunMixW(MixPath);
}
bool clsTavrix::IsMixWOpen()
{
    return m_links->IsMixWOpen();
}
bool clsTavrix::IsARSWINOpen()
{
    return m_links->IsARSWINOpen();
}
qint16 clsTavrix::ControlParallelInit(const QString &port)
{
    return m_links->ControlParallelInit(port);
}

qint16 clsTavrix::SetBandRelay(const QString &sBand, qint16 iDevice)
{
    return m_links->SetBandRelay(sBand, iDevice);
}

qint32 clsTavrix::SetCWKeyer(qint32 lKeyer)
{
    return m_links->SetCWKeyer(lKeyer);
}
qint32 clsTavrix::SetCWWinKeyer(const QString &init)
{
    return m_links->SetCWWinKeyer(init);
}
qint16 clsTavrix::SendCW(const QString &Character, qint16 Shift)
{
    return m_links->SendCW(Character, Shift);
}

} // namespace tavrix
