/*
 * Serves web fetches, posts, live status and a telnet session to a bus client, which gets its
 * results as signals. Most calls only record a request and wake a one-second work tick; the tick
 * starts requests when their turn comes and goes to sleep once nothing waits. NimbrelOK() has to
 * be called before that tick runs at all. Telnet data does not wait for the tick: it is read as it
 * arrives, at a limited pace. Nearly all signals are sent only while gateOpen() agrees, and
 * ShutDownWeb() ends the work for good.
 */
#include "netservers/nimbrel/nimbrelserver.h"

#include "netservers/common/nodetext.h"
#include "netservers/common/serverlog.h"
#include "netservers/common/serversettings.h"
#include "netservers/nimbrel/connectionstate.h"
#include "netservers/nimbrel/telnetfilter.h"
#include "netservers/nimbrel/telnetspotbatcher.h"
#include "netservers/nimbrel/webpages.h"
#include "platform/audioconverter.h"
#include "platform/httpclient.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

#ifndef NIMBREL_VERSION_TEXT
#define NIMBREL_VERSION_TEXT "0.0.0"
#endif

namespace velorin::netservers {

namespace {

// Asks `http` for `address` and hands its answer to `done`, once; with
// `retryEmpty` an empty answer is asked for once more first.
void AskOnce(QObject *context, HttpClient *http, const QString &address, bool retryEmpty,
             std::function<void(const HttpClient::Result &)> done)
{
    // Kept on the heap because the handler must disconnect itself, and its connection is known
    // only after connect() returns. The handler takes the client's next answer as its own, so
    // requests that may overlap need different clients.
    auto *reply = new QMetaObject::Connection;
    auto retried = std::make_shared<bool>(!retryEmpty);
    *reply = QObject::connect(
        http, &HttpClient::finished, context,
        [http, reply, retried, address, done = std::move(done)](const HttpClient::Result &r) {
            if (r.body.isEmpty() && !*retried) {
                *retried = true;
                // The handler is still connected and receives the second answer too; that one is
                // passed on even if empty.
                http->get(address);
                return;
            }
            // Cut before done() runs, because done() may lead to a new request on the same client,
            // whose answer must not come here.
            QObject::disconnect(*reply);
            delete reply;
            done(r);
        });
    http->get(address);
}

// One chunk per pace interval: 64 KiB every 100 ms, or about 640 KiB a second at most.
constexpr qint64 kReadChunk = 64 * 1024;
// What a node sends beyond a chunk per this many milliseconds waits in the
// socket (and backs up to the node), not in the bus or the station's
// windows, which take each chunk in turn.
constexpr int kReadPaceMs = 100;

// Calls, each followed by ";" (the live list's form), or none at all.
bool IsChatUserList(const QString &text)
{
    // "AB1C;DE2F;" and an empty text pass; "AB1C" without its ";" and any HTML page do not. The
    // length is tested first, so the pattern never runs over a huge page.
    static const QRegularExpression calls(QStringLiteral("^([A-Za-z0-9/]+;)*$"));
    return text.size() < (1 << 16) && calls.match(text.trimmed()).hasMatch();
}

QString pageText(const QByteArray &bytes)
{
    return BusSafeText(TextFromBytes(bytes));
}

QString socketStateName(int state)
{
    // Indexed by the numbers socketState() returns; its 10 lies outside and reads "Unknown".
    static const char *const names[] = {"Closed",
                                        "Open",
                                        "Listening",
                                        "Connection Pending",
                                        "Resolving Host",
                                        "Host Resolved",
                                        "Connecting",
                                        "Connected",
                                        "Peer is closing the connection",
                                        "Error"};
    return state >= 0 && state <= 9 ? QString::fromLatin1(names[state]) : QStringLiteral("Unknown");
}

} // namespace

clsWeb::clsWeb(NimbrelSetup setup, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_log(std::make_unique<ServerLog>())
{
    // Without a log the constructor stops here, before clients, timers and socket are made. main()
    // has to ask startedOk() before it uses the object.
    if (!m_log->open(m_setup.folders.logFolder, QStringLiteral("weblog.txt"))) {
        m_startError = m_log->errorText();
        return;
    }
    const ServerSettings settings(m_setup.settingsPath);
    m_serviceHost = settings.value(QStringLiteral("ServiceHost")).trimmed();

    HttpClient::Options httpOptions;
    // A missing or unreadable setting converts to 0, which leaves the client's default time-outs
    // in place. With 10, a request may take 10000 ms in all and its connecting no longer than
    // that.
    const int timeoutSeconds = settings.value(QStringLiteral("HttpTimeoutSeconds")).toInt();
    m_httpTimeoutSeconds = qMax(0, timeoutSeconds);
    if (timeoutSeconds > 0) {
        httpOptions.totalTimeoutMs = timeoutSeconds * 1000;
        httpOptions.connectTimeoutMs = qMin(httpOptions.connectTimeoutMs, timeoutSeconds * 1000);
    }
    // An answer does not say which request it belongs to, so kinds of request that may run side by
    // side get a client each.
    auto makeClient = [this, httpOptions] { return new HttpClient(httpOptions, this); };
    m_http2 = makeClient();
    m_http3 = makeClient();
    m_http4 = makeClient();
    m_http5 = makeClient();
    m_http6 = makeClient();
    m_http7 = makeClient();
    connect(m_http7, &HttpClient::finished, this, [this](const HttpClient::Result &r) {
        // Cleared whatever the answer was; otherwise one failed request would block GetChatUsers()
        // from then on.
        m_chatUsersRequest = false;
        const QString list = pageText(r.body);
        // A site without a chat-user list answers with an error or a page.
        if (r.ok() && gateOpen() && IsChatUserList(list))
            emit ChatUserList(list);
    });
    connect(m_http6, &HttpClient::finished, this,
            [this](const HttpClient::Result &r) { pageArrived(r.body, r.error); });

    m_meterTimer = new QTimer(this);
    m_meterTimer->setInterval(3000);
    connect(m_meterTimer, &QTimer::timeout, this, &clsWeb::meterTick);

    // Named as the encoder on the hidden window: its reports can be watched.
    m_audio = new platform::AudioConverter(this);
    m_audio->setObjectName(QStringLiteral("xAudioConvert"));
    // Only 100 means that the conversion is complete; lower values are not passed on.
    connect(m_audio, &platform::AudioConverter::progress, this, [this](int percent) {
        if (percent > 99 && gateOpen())
            emit AudioConvertDone(true);
    });
    connect(m_audio, &platform::AudioConverter::failed, this, [this](const QString &reason) {
        trace(QStringLiteral("Audio conversion: ") + reason);
    });

    m_socket = new QTcpSocket(this);
    // When these 256 KiB are full Qt stops reading from the system, and TCP slows the node down.
    m_socket->setReadBufferSize(4 * kReadChunk);
    m_telnetFilter = std::make_unique<TelnetFilter>();
    m_batcher = std::make_unique<TelnetSpotBatcher>();
    connect(m_socket, &QTcpSocket::readyRead, this, &clsWeb::telnetReadyRead);
    // Fires the same slot as readyRead, which Qt does not repeat for data that already lies in the
    // buffer.
    m_readPace = new QTimer(this);
    m_readPace->setSingleShot(true);
    m_readPace->setInterval(kReadPaceMs);
    connect(m_readPace, &QTimer::timeout, this, &clsWeb::telnetReadyRead);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        // Reported here once; the state watch then has nothing new to say.
        m_lastSocketState = 7;
        if (gateOpen())
            emit TelnetError(QStringLiteral("Connected"));
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { m_closedSinceTick = true; });
    connect(m_socket, &QAbstractSocket::stateChanged, this, &clsWeb::wakeWork);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A node ending the session is no error: the state watch reports "Closed".
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;
        // Makes socketState() report the unconnected socket as 9, "Error", and not as 0, "Closed".
        m_socketError = true;
        if (gateOpen())
            emit TelnetError(m_socket->errorString());
    });
    m_iTimeoutTimer = SecondsSinceMidnight();

    // Only set up here; NimbrelOK() starts it.
    m_ticToc = new QTimer(this);
    m_ticToc->setInterval(1000);
    connect(m_ticToc, &QTimer::timeout, this, &clsWeb::workTick);

    m_log->writeLine(ServerLog::startedLine(QStringLiteral("Nimbrel"), version()));
}

clsWeb::~clsWeb()
{
    ShutDownWeb();
}

bool clsWeb::startedOk() const
{
    return m_startError.isEmpty();
}

QString clsWeb::logPath() const
{
    return m_log->path();
}

QString clsWeb::version()
{
    return QStringLiteral(NIMBREL_VERSION_TEXT);
}

void clsWeb::trace(const QString &text)
{
    // Post messages and addresses may carry passwords, so trace text is masked here, in one place,
    // before the log sees it.
    m_log->trace(RedactSecrets(text));
}

QString clsWeb::serviceBase() const
{
    // A host given with its own scheme is used as it stands; a bare name gets https.
    if (m_serviceHost.startsWith(QLatin1String("http://")) ||
        m_serviceHost.startsWith(QLatin1String("https://")))
        return m_serviceHost;
    return QLatin1String("https://") + m_serviceHost;
}

// ---- Life cycle and gate ---------------------------------------------------

short clsWeb::NimbrelOK()
{
    if (gateOpen())
        emit NimbrelOK(true);
    // wakeWork() does nothing until this is set, so requests made earlier stay recorded and start
    // with the first tick.
    m_workOpen = true;
    if (m_ticToc && !m_shutDown)
        m_ticToc->start();
    return 0;
}

short clsWeb::CancelWebOperation()
{
    m_cancel = true;
    for (HttpClient *client : {m_http2, m_http3, m_http4, m_http5, m_http6}) {
        if (client)
            client->abort();
    }
    // Sent without asking gateOpen(), so the client hears of the cancel in any case.
    emit WebResponse(kCancelled);
    if (m_socket)
        m_socket->abort();
    return 0;
}

short clsWeb::EnableWebOperation()
{
    m_cancel = false;
    // The session the cancel cut comes back; one the client closed stays closed.
    if (!m_telnetPort.isEmpty() && !m_telnetClosedByClient && m_socket && !m_shutDown &&
        m_socket->state() == QAbstractSocket::UnconnectedState) {
        m_socketError = false;
        // Has to come before connecting, so that the rest of a line cut off by the cancel is not
        // joined to the new session's first line.
        resetTelnetStream();
        m_socket->connectToHost(m_telnetHost, quint16(m_telnetPort.toUShort()));
    }
    return 0;
}

void clsWeb::ShutDownWeb()
{
    if (m_shutDown)
        return;
    CancelWebOperation();
    // From here on NimbrelOK(), wakeWork(), PostMeter(), TelnetConnect() and EnableWebOperation()
    // no longer start timers or connections, which makes the stops below final. It follows the
    // cancel, whose socket abort can still wake the tick.
    m_shutDown = true;
    if (m_meterTimer)
        m_meterTimer->stop();
    if (m_ticToc)
        m_ticToc->stop();
    if (m_socket)
        m_socket->disconnect(this);
}

QString clsWeb::GetVersion()
{
    return version();
}

short clsWeb::SetTimeOutMode(bool TimeOutOn)
{
    m_bTimeoutOn = TimeOutOn;
    m_bTimeoutTimerSet = true;
    m_iTimeoutTimer = SecondsSinceMidnight();
    return 0;
}

void clsWeb::SetWebTimeoutTimer()
{
    m_bTimeoutTimerSet = true;
    m_iTimeoutTimer = SecondsSinceMidnight();
}

short clsWeb::SetDevel(bool devel)
{
    m_log->setTracing(devel);
    return 1;
}

// ---- Connection state ------------------------------------------------------

short clsWeb::SetWebConnectionStatus(bool Connected)
{
    m_bGotWeb = Connected;
    return 0;
}

bool clsWeb::online() const
{
    // The setup may bring its own test, which then replaces the real one.
    return m_setup.internetReachable ? m_setup.internetReachable() : InternetReachable();
}

bool clsWeb::ActiveConnection()
{
    // Always true, as the connection test: a station whose cluster is on the
    // LAN, or whose network monitor cannot tell, must still fetch and post;
    // a request that fails is told on its own.
    return true;
}

bool clsWeb::DialInternet()
{
    // There is no autodial here: report whether the network is up.
    const bool reachable = online();
    if (!reachable)
        trace(QStringLiteral("DialInternet: dial-up not available, no internet connection"));
    // Done, whatever came of it: the answer is the result.
    if (gateOpen())
        emit DialUpIsDone(true);
    return reachable;
}

bool clsWeb::DisconnectModem()
{
    trace(QStringLiteral("DisconnectModem: dial-up not available"));
    return false;
}

short clsWeb::TestWebConnection(const QString &, const QString &, const QString &, const QString &)
{
    // Always true: a station whose cluster is on the LAN, or whose network
    // monitor cannot tell, must still fetch; a failed fetch is told on its own.
    if (gateOpen())
        emit PingSuccess(true);
    return 0;
}

short clsWeb::SetPingOn(bool TurnOn)
{
    m_pingOn = TurnOn;
    return 0;
}

void clsWeb::StartTimeFind(const QString &) {}

// ---- Telnet ----------------------------------------------------------------

int clsWeb::socketState() const
{
    // The numbers are those of socketStateName(). An unconnected socket is 9 after an error and 0
    // otherwise; 3 and 5 are not returned.
    if (!m_socket)
        return 0;
    switch (m_socket->state()) {
    case QAbstractSocket::UnconnectedState:
        return m_socketError ? 9 : 0;
    case QAbstractSocket::HostLookupState:
        return 4;
    case QAbstractSocket::ConnectingState:
        return 6;
    case QAbstractSocket::ConnectedState:
        return 7;
    case QAbstractSocket::BoundState:
        return 1;
    case QAbstractSocket::ListeningState:
        return 2;
    case QAbstractSocket::ClosingState:
        return 8;
    }
    return 10;
}

// Returns 1 whether or not a connection was begun; the outcome is told through TelnetError. Port
// 40000 arrives here as -25536 and is turned back by the unsigned conversion.
short clsWeb::TelnetConnect(const QString &Where, short Port)
{
    // An errored socket is closed already; it may be connected again.
    if (!m_socket || m_shutDown || m_socket->state() != QAbstractSocket::UnconnectedState)
        return 1;
    resetTelnetStream();
    m_telnetClosedByClient = false;
    // The 16-bit value is read unsigned so that ports above 32767 can be used.
    const quint16 port = quint16(Port);
    // Host and port are kept so that EnableWebOperation() can reconnect after a cancel.
    m_telnetPort = QString::number(port);
    m_telnetHost = Where.trimmed();
    m_socketError = false;
    if (port == 0) {
        // The socket is never touched in this case, so the error state has to be set, and the tick
        // woken, by hand.
        m_socketError = true;
        if (gateOpen())
            emit TelnetError(QStringLiteral("Invalid port 0"));
        wakeWork();
        return 1;
    }
    m_socket->connectToHost(m_telnetHost, port);
    return 1;
}

short clsWeb::TelnetClose()
{
    // Tells EnableWebOperation() that this session is not to be brought back.
    m_telnetClosedByClient = true;
    if (m_socket) {
        m_socket->abort();
        m_socketError = false;
        // An errored socket is unconnected already: no state change wakes
        // the state watch for its "Closed".
        wakeWork();
    }
    return 1;
}

short clsWeb::TelnetSend(const QString &Text)
{
    // Text sent while not connected is dropped, and the caller still gets 1. The line end is added
    // before escape(), so it goes through it as well.
    if (socketState() == 7)
        m_socket->write(
            TelnetFilter::escape((NodeLineText(Text) + QLatin1String("\r\n")).toLatin1()));
    return 1;
}

// A line left unfinished by an earlier connection would spoil the first line
// of the new one, so every connection starts with empty buffers.
void clsWeb::resetTelnetStream()
{
    m_telnetFilter = std::make_unique<TelnetFilter>();
    m_batcher = std::make_unique<TelnetSpotBatcher>();
    m_nodeText.reset();
}

short clsWeb::DumpTelnetBuffer()
{
    return 1;
}

void clsWeb::telnetReadyRead()
{
    // At most a chunk per pace interval, however the node spreads what it
    // sends; the rest waits for the next interval.
    if (m_readPace->isActive() || m_socket->bytesAvailable() <= 0)
        return;
    // The window gives every 100 ms a budget of 64 KiB. If 10 KiB were read and 60 KiB more arrive
    // in the same window, 54 KiB are read and 6 KiB wait for the timer.
    if (!m_readWindow.isValid() || m_readWindow.elapsed() >= kReadPaceMs) {
        m_readWindow.start();
        m_readInWindow = 0;
    }
    const auto waitForNextWindow = [this] {
        m_readPace->start(int(qMax<qint64>(1, kReadPaceMs - m_readWindow.elapsed())));
    };
    // Also catches a timer that fires a little early: the window is then still the old one, and
    // the wait is renewed for at least 1 ms.
    if (m_readInWindow >= kReadChunk) {
        waitForNextWindow();
        return;
    }
    const QByteArray bytes = m_socket->read(kReadChunk - m_readInWindow);
    m_readInWindow += bytes.size();
    if (m_socket->bytesAvailable() > 0)
        waitForNextWindow();
    const TelnetFilter::Output out = m_telnetFilter->filter(bytes);
    // Answered before any of the early returns below, since the node expects its reply even when
    // there is no text to show or the gate is shut.
    if (!out.reply.isEmpty())
        m_socket->write(out.reply);
    const QString chunk = m_nodeText.decode(out.text);
    if (chunk.isEmpty())
        return;
    // Fed even while the gate is shut, so that its partial line stays in step with the stream.
    const TelnetSpotBatcher::Batch batch = m_batcher->add(chunk);
    // One report per overlong line, however many chunks it spans. The first drop reports and sets
    // the flag; further drops stay silent; the flag falls when a batch ends a line without
    // dropping any, and the next drop is reported again.
    const bool reportOverflow = batch.droppedLongLine && !m_overflowReported;
    m_overflowReported = batch.droppedLongLine || (m_overflowReported && !batch.endedLine);
    if (!gateOpen())
        return;
    // The client gets the raw text first, then a possible overflow notice, then the spots found in
    // it.
    emit TelnetData(chunk);
    if (reportOverflow)
        emit TelnetError(QStringLiteral("Received line too long; discarded"));
    emit TelnetDXSpot(batch.spots);
}

void clsWeb::watchSocketState()
{
    const int state = socketState();
    // A session that opened and closed between two ticks still ends in "Closed".
    const bool missedClose = m_closedSinceTick && state == 0;
    // Taken back at every look; left set, it would make workWaiting() keep the tick running for
    // ever.
    m_closedSinceTick = false;
    if (state == m_lastSocketState && !missedClose)
        return;
    // Noted even when the gate is shut, so a change that happened meanwhile is not reported later.
    m_lastSocketState = state;
    if (gateOpen())
        emit TelnetError(socketStateName(state));
}

// ---- Work tick and pages ---------------------------------------------------

short clsWeb::GetWebClusterSpots(const QString &FromHere)
{
    // Only notes the request. A second call before the tick replaces the address, so just the
    // latest page is fetched.
    m_webAddress = FromHere;
    m_webRequest = true;
    wakeWork();
    return 0;
}

short clsWeb::GetSendoraSpots(const QString &FromHere)
{
    m_sFromHere1 = FromHere;
    m_bGetSendoraSpots = true;
    wakeWork();
    return 0;
}

void clsWeb::workTick()
{
    // Both kinds of page share one client, so only one may be under way. With both waiting, this
    // one goes first and sets m_webBusy, which holds the other back until pageArrived().
    if (m_webRequest && !m_webBusy && !m_serviceBusy)
        startWebClusterFetch();
    if (m_bGetSendoraSpots && !m_webBusy && !m_serviceBusy)
        startServiceFetch();
    // Starting a post uses up the tick; the socket watch and live status wait for the next one.
    // While the post is under way, ticks go on to them as usual.
    if (!m_postQueue.isEmpty() && !m_messageSending) {
        sendFirstQueued();
        return;
    }
    watchSocketState();
    liveStatusWork();
    // Whatever makes new work has to call wakeWork(), since nothing else starts the tick again.
    if (!workWaiting())
        m_ticToc->stop();
}

void clsWeb::wakeWork()
{
    if (m_workOpen && !m_shutDown && m_ticToc && !m_ticToc->isActive())
        m_ticToc->start();
}

// Socket state changes wake the tick themselves; these wait for it.
bool clsWeb::workWaiting() const
{
    // Has to name each kind of work the tick handles, or the tick would stop with that work still
    // waiting. A post stays in the queue until it is answered, so the tick runs on while one is
    // being sent.
    return m_webRequest || m_bGetSendoraSpots || !m_postQueue.isEmpty() || m_recordPending ||
           m_orlimbPending || m_bLiveOnLine || m_closedSinceTick ||
           socketState() != m_lastSocketState;
}

void clsWeb::startWebClusterFetch()
{
    m_webBusy = true;
    // Cleared before the fetch, so a request made while this page is loading stands and gets a
    // fetch of its own.
    m_webRequest = false;
    if (gateOpen())
        emit WebResponse(kFetchStarted);
    m_http6->get(m_webAddress);
}

void clsWeb::startServiceFetch()
{
    m_serviceBusy = true;
    m_bGetSendoraSpots = false;
    m_http6->get(m_sFromHere1);
}

void clsWeb::pageArrived(const QByteArray &body, const QString &error)
{
    // Read before the flags are cleared: it is the only sign of which kind of page this is, and so
    // of which reader to use.
    const bool webPage = m_webBusy;
    m_webBusy = false;
    m_serviceBusy = false;
    if (!error.isEmpty())
        trace(QStringLiteral("Page fetch failed: ") + error);
    const QString page = pageText(body);
    if (!gateOpen())
        return;
    emit WebResponse(page.isEmpty() ? kFetchStarted : kFetchGotText);
    if (page.isEmpty())
        return;
    // A page in which the reader finds nothing usable ends here; the client has then had only the
    // WebResponse.
    const auto content = webPage ? ReadWebClusterPage(page) : ReadServiceSpotList(page);
    if (!content)
        return;
    switch (content->kind) {
    case PageContent::Kind::Spots:
        emit WebData(content->text);
        break;
    case PageContent::Kind::Wwv:
        emit WebWWV(content->text);
        break;
    case PageContent::Kind::Announcements:
        emit WebAnnounce(content->text);
        break;
    }
}

// ---- Posts and live status --------------------------------------------------

void clsWeb::PostMessage(const QString &ToWhere, const QString &Message)
{
    // Messages go out in the order they came, one at a time.
    m_postQueue.append({ToWhere, Message});
    wakeWork();
}

void clsWeb::sendFirstQueued()
{
    m_messageSending = true;
    const auto [address, message] = m_postQueue.first();
    // The message travels in the address of a plain GET. An empty answer is not asked for again,
    // as that could post the same message twice.
    AskOnce(this, m_http4, PostAddress(address, message), false,
            [this, address, message](const HttpClient::Result &r) {
                trace(QStringLiteral("post to: ") + address);
                trace(QStringLiteral("post message: ") + message);
                trace(QStringLiteral("Err: ") + r.error);
                trace(QStringLiteral("http report: ") + m_http4->lastErrorText());
                trace(QStringLiteral("return test: ") + pageText(r.body));
                // Removed whatever the result, so each message gets one try and a failing one does
                // not block those behind it.
                if (!m_postQueue.isEmpty())
                    m_postQueue.removeFirst();
                m_messageSending = false;
            });
}

void clsWeb::meterTick()
{
    // With no reading waiting the tick sleeps until the next PostMeter.
    if (m_meterAddress.isEmpty() && !m_meterSending)
        m_meterTimer->stop();
    // While one reading is being sent a newer one waits here, and the timer keeps running for it.
    if (m_meterAddress.isEmpty() || m_meterSending)
        return;
    m_meterSending = true;
    const QString address = m_meterAddress + QLatin1Char('?') + m_meterMessage;
    // Emptied before the request starts, so a reading that arrives during it is kept for the next
    // tick.
    m_meterAddress.clear();
    m_meterMessage.clear();
    AskOnce(this, m_http3, address, false, [this](const HttpClient::Result &) {
        if (gateOpen())
            emit SMeterSent(true);
        m_meterSending = false;
    });
}

void clsWeb::PostMeter(const QString &ToWhere, const QString &Message)
{
    // Readings are not queued: a new one replaces the one still waiting, so at most the latest is
    // sent every three seconds.
    m_meterAddress = ToWhere;
    m_meterMessage = Message;
    // A running timer is not restarted; frequent readings would otherwise keep pushing the tick
    // back.
    if (!m_shutDown && !m_meterTimer->isActive())
        m_meterTimer->start();
}

void clsWeb::liveStatusWork()
{
    // One job per tick in a fixed order: live record, Orlimb record, live list. A pending one
    // holds back those after it, even while it waits for m_liveBusy, because both records use the
    // same client.
    if (m_recordPending) {
        if (!m_liveBusy)
            sendLiveRecord();
        return;
    }
    if (m_orlimbPending) {
        if (!m_liveBusy)
            sendOrlimbRecord();
        return;
    }
    if (m_bLiveOnLine)
        startLiveList();
}

void clsWeb::sendLiveRecord()
{
    if (!m_recordPending || !m_bLiveStatus)
        return; // stays pending until live status is on again
    m_recordPending = false;
    if (!gateOpen() || m_serviceHost.isEmpty())
        return; // dropped unsent
    m_liveBusy = true;
    // 3 is sent when the request starts and 1 once it has been answered, whatever the answer was.
    emit LiveStatus(3);
    AskOnce(this, m_http5,
            serviceBase() + QLatin1String("/incoming/subdata.php?update=") +
                LiveStatusRecordText(m_live),
            false, [this](const HttpClient::Result &) {
                m_liveBusy = false;
                if (gateOpen()) {
                    emit LiveStatus(1);
                    emit LiveBusy(false);
                }
            });
}

void clsWeb::sendOrlimbRecord()
{
    if (!m_orlimbPending || !m_bLiveStatus)
        return;
    m_orlimbPending = false;
    // As with the live record, the pending flag is already cleared, so without a service host the
    // record is dropped and not kept.
    if (m_serviceHost.isEmpty())
        return;
    m_liveBusy = true;
    const QString address =
        serviceBase() + QLatin1String("/orlimb/suborlimb.php?update=") + OrlimbRecordText(m_live);
    AskOnce(this, m_http5, address, true, [this](const HttpClient::Result &) {
        if (gateOpen())
            emit LiveStatus(1);
        m_liveBusy = false;
    });
}

void clsWeb::startLiveList()
{
    if (m_liveListBusy)
        return;
    // The counter advances by one per tick, so a list is fetched about once a minute. After an
    // answer it stands at 2 and climbs to 60, where the next fetch begins. Ticks during a fetch
    // are not counted.
    if (m_liveListCounter == 0 || m_liveListCounter > 59 || m_bGetLiveOnline) {
        if (m_serviceHost.isEmpty()) {
            // Without a host the counter still moves, but nothing is fetched.
            ++m_liveListCounter;
            return;
        }
        m_liveListBusy = true;
        const QString address = serviceBase() + QLatin1String("/programs/GetLiveList.php");
        AskOnce(this, m_http2, address, true, [this](const HttpClient::Result &r) {
            m_liveListBusy = false;
            liveListArrived(pageText(r.body));
            ++m_liveListCounter;
        });
        return;
    }
    ++m_liveListCounter;
}

void clsWeb::liveListArrived(const QString &response)
{
    if (gateOpen()) {
        trace(QStringLiteral("Getting live list: ") + QString::number(m_liveListCounter) +
              QStringLiteral(" List: ") + response);
        if (!response.isEmpty())
            emit WebLiveDir(response);
    }
    // Reset even when the answer was empty or the gate shut, so a failing service is asked again
    // after a full round and not at every tick.
    m_bGetLiveOnline = false;
    m_liveListCounter = 1;
}

// Answers at once: the list arrives with WebLiveDir, as the timer's own fetch
// does. 1 when a fetch was started (or one is under way).
int clsWeb::GetLiveOnline()
{
    const bool due = m_liveListCounter == 0 || m_liveListCounter > 59 || m_bGetLiveOnline;
    if (!due || m_serviceHost.isEmpty()) {
        ++m_liveListCounter;
        return 0;
    }
    // Makes startLiveList() fetch whatever the counter says. If a fetch is already running no
    // second one starts, and its answer clears the flag.
    m_bGetLiveOnline = true;
    startLiveList();
    return 1;
}

void clsWeb::SendFlash(const QString &, int rxfreq, int txfreq, const QString &mode,
                       const QString &dxcall, bool spliton, const QString &dxbearing,
                       const QString &rotorbearing, const QString &rotorenabled,
                       const QString &utcdate, const QString &utctime, const QString &myname,
                       const QString &mycity, const QString &mystate, const QString &logcall,
                       const QString &logmode, const QString &logdate, const QString &logband,
                       const QString &logcall1, const QString &logmode1, const QString &logdate1,
                       const QString &logband1, const QString &logcall2, const QString &logmode2,
                       const QString &logdate2, const QString &logband2, const QString &logcall3,
                       const QString &logmode3, const QString &logdate3, const QString &logband3,
                       const QString &utcoffset, const QString &antenna, const QString &rig,
                       const QString &version, const QString &record)
{
    // With live status off the data is discarded, not kept for later. With it on, a newer call
    // before the tick overwrites the older one, so only the latest state is sent.
    if (!m_bLiveStatus)
        return;
    m_live.rxFrequency = rxfreq;
    m_live.txFrequency = txfreq;
    m_live.mode = mode;
    m_live.dxCall = dxcall;
    m_live.splitOn = spliton;
    m_live.dxBearing = dxbearing;
    m_live.rotorBearing = rotorbearing;
    m_live.rotorEnabled = rotorenabled;
    m_live.utcDate = utcdate;
    m_live.utcTime = utctime;
    m_live.ownName = myname;
    m_live.city = mycity;
    m_live.state = mystate;
    // Filled in the order LiveContact declares: call, mode, date, band.
    m_live.contacts = {LiveContact{logcall, logmode, logdate, logband},
                       LiveContact{logcall1, logmode1, logdate1, logband1},
                       LiveContact{logcall2, logmode2, logdate2, logband2},
                       LiveContact{logcall3, logmode3, logdate3, logband3}};
    m_live.utcOffset = utcoffset;
    m_live.antenna = antenna;
    m_live.rig = rig;
    m_live.version = version;
    m_live.record = record;
    m_recordPending = true;
    wakeWork();
}

int clsWeb::SendOrlimb(const QString &, int rxfreq, const QString &mode, const QString &product)
{
    if (m_bLiveStatus) {
        // These fields are shared with the live record, so the frequency and mode set here also
        // appear in a live record sent afterwards, unless SendFlash() replaces them first.
        m_live.rxFrequency = rxfreq;
        m_live.mode = mode;
        m_live.product = product;
        m_orlimbPending = true;
        wakeWork();
    }
    return 0;
}

int clsWeb::SetMyCall(const QString &sCall)
{
    // Used in both records and also as the artist of converted audio.
    m_live.ownCall = sCall;
    return 1;
}

int clsWeb::SetLiveStatus(bool bStatus)
{
    m_bLiveStatus = bStatus;
    // A record left pending while live status was off can go out now.
    wakeWork();
    return 1;
}

int clsWeb::SetLiveOnline(bool bStatus)
{
    m_bLiveOnLine = bStatus;
    // Switching on asks for a list at the next free tick without waiting for the counter;
    // switching off withdraws such a request.
    m_bGetLiveOnline = bStatus;
    wakeWork();
    trace(QStringLiteral("SetLiveOnline = ") +
          (bStatus ? QStringLiteral("True") : QStringLiteral("False")));
    return 1;
}

int clsWeb::ResetFlashCount(int lval)
{
    // 0 or anything above 59 makes the next list due at once; 30 leaves 30 steps to go.
    m_liveListCounter = lval;
    return 1;
}

// Answers at once; a site that keeps a chat-user list delivers it with
// ChatUserList.
int clsWeb::GetChatUsers()
{
    // A call during a running request is covered by that request's answer.
    if (m_serviceHost.isEmpty() || m_chatUsersRequest)
        return 1;
    m_chatUsersRequest = true;
    m_http7->get(serviceBase() + QLatin1String("/programs/GetChatUsers.php"));
    return 1;
}

int clsWeb::LiveTrack(bool TrackEnabled, const QString &TrackCall, const QString &DataFile)
{
    m_trackEnabled = TrackEnabled;
    m_trackCall = TrackCall;
    m_trackDataFile = DataFile;
    return 0;
}

QString clsWeb::GetSpotActivity(const QString &sCall, int lTime)
{
    if (m_serviceHost.isEmpty())
        return {};
    const QString address = serviceBase() + QLatin1String("/programs/GetSpotData1.php?call=") +
                            QString::fromLatin1(QUrl::toPercentEncoding(sCall)) +
                            QLatin1String("&time=") + QString::number(lTime);
    // The empty text returned here is not what a bus caller receives; its reply is sent later, by
    // hand.
    if (calledFromDBus()) {
        answerSpotActivityLater(address);
        return {};
    }
    // The caller waits for the text: both tries share one bound below its
    // time-out, and a call arriving while one waits is answered at once.
    if (m_spotActivityBusy)
        return {};
    m_spotActivityBusy = true;
    const QDeadlineTimer deadline(HttpClient::kBusCallWaitMs);
    HttpClient::Result r = m_http5->getAndWait(address, int(deadline.remainingTime()));
    // Tried again only when the first answer was empty and more than a second is left; the second
    // try gets just the remaining time.
    if (r.body.isEmpty() && deadline.remainingTime() > 1000)
        r = m_http5->getAndWait(address, int(deadline.remainingTime()));
    m_spotActivityBusy = false;
    if (!r.ok())
        trace(QStringLiteral("Spot activity: ") + r.error);
    return pageText(r.body);
}

// A bus caller gets its answer when its own request ends: the server does not
// wait inside the call, and calls that overlap each get their own text.
void clsWeb::answerSpotActivityLater(const QString &address)
{
    // Without this QtDBus would send the method's empty return value as the reply.
    setDelayedReply(true);
    HttpClient::Options options;
    // Both tries end before the caller stops waiting.
    options.totalTimeoutMs = HttpClient::kBusCallWaitMs / 2;
    if (m_httpTimeoutSeconds > 0)
        options.totalTimeoutMs = qMin(options.totalTimeoutMs, m_httpTimeoutSeconds * 1000);
    options.connectTimeoutMs = qMin(options.connectTimeoutMs, options.totalTimeoutMs);
    // One client per call, so that overlapping calls cannot receive each other's answers.
    auto *http = new HttpClient(options, this);
    // Both are valid only while the bus call is being handled, so the later reply needs its own
    // copies.
    const QDBusMessage call = message();
    const QDBusConnection bus = connection();
    AskOnce(this, http, address, true, [this, http, call, bus](const HttpClient::Result &r) {
        if (!r.ok())
            trace(QStringLiteral("Spot activity: ") + r.error);
        bus.send(call.createReply(pageText(r.body)));
        // This runs inside the client's own signal, so it may not be deleted on the spot.
        http->deleteLater();
    });
}

// ---- Audio -----------------------------------------------------------------

int clsWeb::ConvertAudio(const QString &spath)
{
    // The file names are appended directly, so the path has to end with its separator.
    const bool started = m_audio->start(spath + QLatin1String("output.raw"),
                                        spath + QLatin1String("output.mp3"), m_live.ownCall);
    if (!started)
        trace(QStringLiteral("ConvertAudio: cannot start for ") + spath);
    // 1 means only that the conversion has begun; its end is told by AudioConvertDone.
    return started ? 1 : 0;
}

} // namespace velorin::netservers
