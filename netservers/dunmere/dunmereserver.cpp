/*
 * Drives a TNC through a serial port and relays what the packet node sends as signals. Bytes go
 * from portReadyRead() through the decoder to handleTncInput(), which either looks for the "cmd:"
 * prompt or hands the text to the parser, whose events deliver() emits. The one-second timer,
 * started by InitializeTNCPort(), drives the prompt retries and also gates reception. Port members
 * go through portUsable(), because ShutDown() gives the port up for good. Apart from that, the
 * live-status members store values for the client and GetLiveOnline() fetches a file list by FTP.
 */
#include "netservers/dunmere/dunmereserver.h"

#include <QDateTime>
#include <QFile>

#include "netservers/common/nodetext.h"
#include "netservers/common/serverlog.h"
#include "netservers/common/serversettings.h"
#include "netservers/dunmere/tncmodels.h"
#include "platform/httpclient.h"
#include "platform/privatefile.h"
#include "platform/serialports.h"

#include <QDBusError>
#include <QSerialPort>
#include <QTimer>
#include <utility>

#ifndef DUNMERE_VERSION_TEXT
// Used when the build defines no version; it appears in GetVersion() and in the first log line.
#define DUNMERE_VERSION_TEXT "0.0.0"
#endif

namespace velorin::netservers {

namespace {

// Upper limit of one read. The port's own buffer is four times this, 256 KiB.
constexpr qint64 kReadChunk = 64 * 1024;

QSerialPort::Parity parityOf(const QString &text)
{
    // Needs text that is not blank, since at(0) has no character to take otherwise;
    // InitializeTNCPort() handles blank parity itself. Only the first letter counts: " even" gives
    // 'E'.
    switch (text.trimmed().toUpper().left(1).at(0).toLatin1()) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits stopBitsOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("2"))
        return QSerialPort::TwoStop;
    if (t == QLatin1String("1.5"))
        return QSerialPort::OneAndHalfStop;
    // Everything except exactly "2" or "1.5", an empty text included, means one stop bit.
    return QSerialPort::OneStop;
}

} // namespace

clsTNC::clsTNC(DunmereSetup setup, QObject *parent) : QObject(parent), m_setup(std::move(setup))
{
    // Opened only for the start line. The path is kept so that logLine() can append later; on
    // failure the path stays empty and startedOk() turns false.
    ServerLog log;
    if (log.open(m_setup.folders.logFolder, QStringLiteral("tnclog.txt")))
        m_startLogPath = log.path();
    else
        m_startError = log.errorText();

    // The port, timer and FTP client are children of this object and are deleted with it, unless
    // ShutDown() deletes the port earlier.
    m_port = new QSerialPort(this);
    m_port->setReadBufferSize(4 * kReadChunk);
    connect(m_port, &QSerialPort::readyRead, this, &clsTNC::portReadyRead);
    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &clsTNC::promptTick);
    HttpClient::Options ftpOptions;
    // 20 seconds, below the 25 seconds after which a D-Bus call times out by default, so that
    // GetLiveOnline() can still answer its caller.
    ftpOptions.totalTimeoutMs = 20000;
    m_ftp = new HttpClient(ftpOptions, this);
    m_iTimeoutTimer = SecondsSinceMidnight();

    log.writeLine(ServerLog::startedLine(QStringLiteral("Dunmere"), version()));
    log.close();
}

clsTNC::~clsTNC() = default;

void clsTNC::logLine(const QString &text)
{
    if (m_startLogPath.isEmpty())
        return;
    // Opened for each line, as the constructor has closed its own log. Append keeps the start
    // line; without a start log nothing is written.
    QFile file(m_startLogPath);
    if (platform::OpenPrivateFile(file, QIODevice::Append | QIODevice::Text))
        file.write((QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + text +
                    QLatin1Char('\n'))
                       .toUtf8());
}

QString clsTNC::version()
{
    return QStringLiteral(DUNMERE_VERSION_TEXT);
}

void clsTNC::fail(const QString &message)
{
    // Kept for callers in this process, which get no D-Bus reply. After sendErrorReply() QtDBus
    // ignores the slot's return value, so callers of fail() may return any placeholder.
    m_lastCallError = message;
    if (calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, message);
}

bool clsTNC::portUsable()
{
    if (m_port)
        return true;
    fail(QStringLiteral("The TNC port was shut down"));
    return false;
}

short clsTNC::write(const QByteArray &bytes)
{
    if (!m_port || !m_port->isOpen())
        return 0;
    // 1 means that the port accepted all bytes into its buffer, not that they have been sent. A
    // port that is closed or given up yields 0.
    return m_port->write(bytes) == bytes.size() ? 1 : 0;
}

// ---- Object ----------------------------------------------------------------

QString clsTNC::ReturnTest()
{
    m_lastCallError.clear();
    // Writes a bare "*" without a line end; the returned text is empty in every case.
    if (portUsable())
        write("*");
    return QString();
}

void clsTNC::ShutDown()
{
    // From here on received bytes are dropped, and the stopped timer makes no more prompt checks.
    m_running = false;
    m_timer1->stop();
    // A prompt still awaited is not coming: nothing may report a TNC ready
    // or write a retry through the port given up here.
    m_waitingForPrompt = false;
    m_promptBuffer.clear();
    if (m_port) {
        velorin::platform::CloseSerialPortAfterSending(*m_port);
        delete m_port;
        // Null is the mark of a port given up: portUsable() then fails, and no member creates
        // another port.
        m_port = nullptr;
    }
}

void clsTNC::CheckDunmereOK()
{
    // A sign of life: the answer arrives as a signal and depends on no port state.
    emit DunmereOK(true);
}

void clsTNC::SetTNCTimeoutTimer()
{
    // Arms the time-out anew from now; promptTick() disarms it once more than 5 seconds have
    // passed.
    m_bTimeoutTimerSet = true;
    m_iTimeoutTimer = SecondsSinceMidnight();
}

short clsTNC::SetTimeOutMode(bool TimeOutOn)
{
    m_bTimeoutTimerSet = true;
    m_bTimeOutOn = TimeOutOn;
    m_iTimeoutTimer = SecondsSinceMidnight();
    return 0;
}

QString clsTNC::GetVersion()
{
    return version();
}

// ---- TNC table and port ------------------------------------------------------

short clsTNC::GetTNCSize()
{
    return TncModels::kCount;
}

QString clsTNC::GetTNCData(short TNCNumber, short TNCParameter)
{
    m_lastCallError.clear();
    // Both numbers count from 1. A cell outside the table comes back without a value and becomes
    // an error, not an empty text.
    const auto cell = TncModels::data(TNCNumber, TNCParameter);
    if (!cell) {
        fail(QStringLiteral("Subscript out of range"));
        return QString();
    }
    return *cell;
}

QStringList clsTNC::GetTNCCatalogue()
{
    QStringList rows;
    for (int n = 1; n <= TncModels::kCount; ++n) {
        QStringList cells;
        // A cell without a value becomes an empty text, so every row keeps the same number of
        // tab-separated columns.
        for (int p = 1; p <= TncModels::kParameters; ++p)
            cells << TncModels::data(n, p).value_or(QString());
        rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

short clsTNC::GetTNCNumber(const QString &TNCModel)
{
    // An unknown model gives 0 and leaves the earlier choice in place, so the answer is then the
    // number of the model chosen before.
    if (const int n = TncModels::numberOf(TNCModel))
        m_tncNumber = n;
    return short(m_tncNumber);
}

short clsTNC::SetTNCType(const QString &Model)
{
    m_lastCallError.clear();
    if (const int n = TncModels::numberOf(Model))
        m_tncNumber = n;
    // Only models 1 to 3 are asked for a prompt. For other numbers, 0 (none chosen yet) included,
    // the answer is 1 without any write or wait.
    if (m_tncNumber < 1 || m_tncNumber > 3)
        return 1;
    if (!portUsable())
        return 0;
    // Set before the write, so that the reply is searched for "cmd:" instead of going to the
    // parser. Both counters restart, which gives each call the full number of retries.
    m_waitingForPrompt = true;
    m_promptTicks = 0;
    m_promptRetries = 0;
    return write(m_tncNumber == 3 ? QByteArray("\r") : QByteArray("*\r"));
}

short clsTNC::InitializeTNCPort(const QString &Port, const QString &Baud, const QString &Parity,
                                const QString &Databits, const QString &Stopbits)
{
    m_lastCallError.clear();
    if (!portUsable())
        return 1;
    // portReadyRead() drops what arrives while this timer is stopped, so it must run before the
    // port delivers anything.
    m_timer1->start();
    // A repeated call may name another port or other settings, so an open port is closed first.
    m_port->close();
    m_port->setPortName(TncPortDevice(Port));
    bool opened = m_port->open(QIODevice::ReadWrite);
    if (opened) {
        // Text that is not a number reads as 0, which fails the call for the baud rate. Data bits
        // are more lenient: "7" gives 7, while "9" or an empty text gives 8.
        const int baud = Baud.trimmed().toInt();
        const int data = Databits.trimmed().toInt();
        opened = baud > 0 && m_port->setBaudRate(baud) &&
                 m_port->setDataBits(data >= 5 && data <= 8 ? QSerialPort::DataBits(data)
                                                            : QSerialPort::Data8) &&
                 m_port->setParity(Parity.trimmed().isEmpty() ? QSerialPort::NoParity
                                                              : parityOf(Parity)) &&
                 m_port->setStopBits(stopBitsOf(Stopbits)) &&
                 m_port->setFlowControl(QSerialPort::NoFlowControl);
        // A port that refuses one setting is closed again, so it never stays open half configured.
        if (!opened)
            m_port->close();
    }
    m_portInitialized = opened;
    // 0 is success here, unlike in write(), where 1 is.
    return opened ? 0 : 1;
}

short clsTNC::InitializeMyCall(const QString &Callsign)
{
    m_lastCallError.clear();
    if (!portUsable())
        return 0;
    // Parameter 10 of the model's row must be "Y" for the call sign to be sent. The answer is 0 on
    // every path, so it tells nothing about success.
    if (TncModels::data(m_tncNumber, 10).value_or(QString()) != QLatin1String("Y") ||
        m_tncNumber == 0)
        return 0;
    // Command mode comes first, as otherwise the TNC would take the lines below as text for the
    // node.
    GoToCommandMode();
    m_parser.setMyCall(Callsign);
    write("mycall " + Callsign.toLatin1() + '\r');
    // Parameter 7 is a model's own mode command. Where the row has none, RESTART is left out as
    // well.
    const QString modeCommand = TncModels::data(m_tncNumber, 7).value_or(QString());
    if (!modeCommand.isEmpty()) {
        write("RESTART\r");
        write(modeCommand.toLatin1() + '\r');
    }
    return 0;
}

short clsTNC::GoToCommandMode()
{
    m_lastCallError.clear();
    // Ctrl-C; GoToCommandModeEsc() does the same with the escape character.
    if (portUsable())
        write(QByteArray(1, '\x03'));
    return 0;
}

short clsTNC::GoToCommandModeEsc()
{
    m_lastCallError.clear();
    if (portUsable())
        write(QByteArray(1, '\x1b'));
    return 0;
}

short clsTNC::SendTextToTNC(const QString &Message)
{
    m_lastCallError.clear();
    if (!portUsable())
        return 0;
    // One line to the node: its own line end goes as a CR, any other control
    // character in it is dropped.
    qsizetype end = Message.size();
    // Strips the whole run of line ends, so "SH/DX\r\n" goes out as "SH/DX\r" with a single CR.
    // Text without a line end is sent without one and leaves the line open.
    while (end > 0 &&
           (Message.at(end - 1) == QLatin1Char('\r') || Message.at(end - 1) == QLatin1Char('\n')))
        --end;
    QString text = NodeLineText(Message.left(end));
    if (end < Message.size())
        text += QLatin1Char('\r');
    return write(text.toLatin1());
}

void clsTNC::TNCLoopBack(const QString &Message)
{
    // Takes the path of received text but skips the decoder and the running checks. While a prompt
    // is awaited, a "cmd:" in it counts as the TNC's answer.
    handleTncInput(Message);
}

void clsTNC::TNCHold(bool StopData)
{
    // Releasing or setting the hold can yield events from the parser, which go out before this
    // call returns.
    deliver(m_parser.hold(StopData));
}

void clsTNC::portReadyRead()
{
    while (m_port && m_port->bytesAvailable() > 0) {
        const QByteArray bytes = m_port->read(kReadChunk);
        // The bytes are read before this test, so that unwanted input is discarded instead of
        // waiting in the buffer for a later start.
        if (!m_running || !m_timer1->isActive())
            continue;
        const QString text = m_nodeText.decode(bytes);
        // A chunk can give no text, for instance when it holds only the first byte of a two-byte
        // character; the next read completes it.
        if (!text.isEmpty())
            handleTncInput(text);
    }
}

void clsTNC::handleTncInput(const QString &text)
{
    if (!m_waitingForPrompt) {
        deliver(m_parser.parse(text, false));
        return;
    }
    // Collected across calls, because a read may end inside the prompt: "cm" and then "d:" must
    // still match.
    m_promptBuffer += text;
    if (m_promptBuffer.contains(QLatin1String("cmd:"))) {
        m_tncInitialized = true;
        m_waitingForPrompt = false;
        m_promptBuffer.clear();
        emit IsConnected(true);
        return;
    }
    // Only the prompt's few characters matter; keep the buffer small.
    if (m_promptBuffer.size() > 4096)
        m_promptBuffer = m_promptBuffer.right(16);
    // On a silent line this is reached on ticks 4, 7, 10 and 13 after SetTNCType(), since
    // promptTick() counts up after each check. The fourth time makes 4 retries, more than the
    // limit of 3, and reports IsConnected(false). Only model 3 gets a new CR each time; the others
    // are merely waited for.
    if (m_promptTicks > 2) {
        ++m_promptRetries;
        m_promptTicks = 0;
        if (m_tncNumber == 3)
            write("\r");
        if (m_promptRetries > m_maxPromptRetries) {
            m_waitingForPrompt = false;
            emit IsConnected(false);
        }
    }
}

void clsTNC::promptTick()
{
    if (m_waitingForPrompt) {
        // Empty text finds no prompt but lets the retry logic run when the TNC sends nothing at
        // all.
        handleTncInput(QString());
        ++m_promptTicks;
    }
    const int now = SecondsSinceMidnight();
    // In whole seconds, so the flag falls at a difference of 6. The flag only reports the state to
    // clients; nothing else happens here.
    if (now - m_iTimeoutTimer > 5 && m_bTimeoutTimerSet) {
        m_bTimeoutTimerSet = false;
        m_iTimeoutTimer = now;
    }
}

void clsTNC::deliver(const QVector<NodeEvent> &events)
{
    // The signal each kind of event with a text goes out by.
    using Relay = void (clsTNC::*)(const QString &);
    // A new kind of event with a text needs a row here; without one deliver() drops it silently.
    static constexpr std::pair<NodeEvent::Kind, Relay> Relays[] = {
        {NodeEvent::Kind::RawData, &clsTNC::RawDataFromNode},
        {NodeEvent::Kind::PrivateNote, &clsTNC::PrivateNoteFromNode},
        {NodeEvent::Kind::WwvReport, &clsTNC::WWVReportFromNode},
        {NodeEvent::Kind::ConnectedToNode, &clsTNC::ConnectedToNode},
        {NodeEvent::Kind::Spot, &clsTNC::DXFromNode},
        {NodeEvent::Kind::ListingSpot, &clsTNC::ShowDXFromNode},
    };
    for (const NodeEvent &event : events) {
        // Handled apart from the table because its signal carries a bool instead of a text.
        if (event.kind == NodeEvent::Kind::Disconnected) {
            emit DisconnectedFromPacketNode(true);
            continue;
        }
        for (const auto &[kind, relay] : Relays) {
            if (kind == event.kind) {
                (this->*relay)(event.text);
                break;
            }
        }
    }
}

// ---- Live-status members -------------------------------------------------------

void clsTNC::PostMeter(const QString &ToWhere, const QString &Message)
{
    m_meterAddress = ToWhere;
    m_meterMessage = Message;
}

int clsTNC::LiveTrack(bool TrackEnabled, const QString &TrackCall, const QString &DataFile)
{
    m_trackEnabled = TrackEnabled;
    m_trackCall = TrackCall;
    m_trackDataFile = DataFile;
    return 0;
}

int clsTNC::SetLiveStatus(bool bStatus)
{
    m_liveStatus = bStatus;
    return 1;
}

int clsTNC::SetLiveOnline(bool bStatus)
{
    m_liveOnline = bStatus;
    return 1;
}

int clsTNC::GetChatUsers()
{
    return 0;
}

int clsTNC::ResetFlashCount(int lval)
{
    m_liveListCounter = lval;
    return 1;
}

int clsTNC::SetMyCall(const QString &sCall)
{
    m_ownCall = sCall;
    return 1;
}

void clsTNC::SendFlash(const QString &, int rxfreq, int txfreq, const QString &mode,
                       const QString &dxcall, bool spliton, const QString &dxbearing,
                       const QString &rotorbearing, const QString &rotorenabled,
                       const QString &utcdate, const QString &utctime, const QString &myname,
                       const QString &mycity, const QString &mystate, const QString &logcall,
                       const QString &logmode, const QString &logdate, const QString &logband,
                       const QString &logcall1, const QString &logmode1, const QString &logdate1,
                       const QString &logband1, const QString &logcall2, const QString &logmode2,
                       const QString &logdate2, const QString &logband2, const QString &logcall3,
                       const QString &logmode3, const QString &logdate3, const QString &logband3,
                       const QString &utcoffset, const QString &antenna, const QString &rig)
{
    if (!m_liveStatus)
        return;
    // Keeps only the latest record: 32 texts in the order of the parameters, without the first
    // one, the call sign. Readers of the list depend on this order.
    m_flash = {QString::number(rxfreq),
               QString::number(txfreq),
               mode,
               dxcall,
               spliton ? QStringLiteral("True") : QStringLiteral("False"),
               dxbearing,
               rotorbearing,
               rotorenabled,
               utcdate,
               utctime,
               myname,
               mycity,
               mystate,
               logcall,
               logmode,
               logdate,
               logband,
               logcall1,
               logmode1,
               logdate1,
               logband1,
               logcall2,
               logmode2,
               logdate2,
               logband2,
               logcall3,
               logmode3,
               logdate3,
               logband3,
               utcoffset,
               antenna,
               rig};
}

int clsTNC::GetLiveOnline()
{
    // Limits the FTP traffic to one listing in 60 calls. A listing leaves the counter at 1, the
    // next 59 calls raise it to 60 and answer 0, and the call after them lists again.
    // ResetFlashCount(0) makes the next call list at once.
    if (m_liveListCounter != 0 && m_liveListCounter <= 59) {
        ++m_liveListCounter;
        return 0;
    }
    // The listing waits below the caller's time-out; a call arriving while
    // it waits is answered at once.
    if (m_ftpListing)
        return 0;
    // Read for each listing, so changed FTP settings apply without a restart.
    const ServerSettings settings(m_setup.settingsPath);
    const QString host = settings.value(QStringLiteral("LiveFtpHost")).trimmed();
    const QString user = settings.value(QStringLiteral("LiveFtpUser"));
    const QString password = settings.secret(QStringLiteral("LiveFtpPassword"));
    // Set only around the wait, and cleared before the result is looked at, so that a failed
    // listing does not block later ones.
    m_ftpListing = true;
    // The live-status FTP server is reached in active mode, as it always was.
    const HttpClient::FtpListing listing = m_ftp->listFtpAndWait(
        host, user, password, QStringLiteral("incoming"), QStringLiteral("*.txt"), false);
    m_ftpListing = false;
    if (!listing.error.isEmpty()) {
        m_ftpLoggedIn = false;
        logLine(QStringLiteral("Live list: ") + listing.error);
        return 0; // counter unchanged: the next call tries again
    }
    m_ftpLoggedIn = true;
    QString list;
    int listed = 0;
    for (const HttpClient::RemoteFile &file : listing.files) {
        // Skipped by any match in the name, and tested before the name is shortened below.
        if (file.name.contains(QLatin1String("alive")) ||
            file.name.contains(QLatin1String("flash1.txt")) ||
            file.name.contains(QLatin1String("TEST")))
            continue;
        QString name = file.name;
        name.remove(QLatin1String("flash.txt"));
        // Each file adds two fields, name and local time, both ended by a semicolon:
        // "ab12flash.txt" adds "ab12;" and then its time. The receiver has to read the fields in
        // pairs.
        list += name + QLatin1Char(';') +
                file.modified.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
                QLatin1Char(';');
        ++listed;
    }
    emit WebLiveDir(list);
    if (m_liveListCounter > 59)
        m_liveListCounter = 0;
    ++m_liveListCounter;
    // One less than the number of files sent: three listed files give 2.
    return listed - 1;
}

} // namespace velorin::netservers
