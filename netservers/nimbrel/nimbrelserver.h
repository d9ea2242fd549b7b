/*
 * Declares the object through which D-Bus clients use the network side of Nimbrel: requests come
 * in as slots or property writes, and results go out as signals. Most of its state is request
 * flags, busy flags and the addresses or texts that go with them, kept apart for each kind of
 * traffic. The four request and status setters that call wakeWork store their value first, so that
 * a restarted tick finds it. Work waits for the NimbrelOK slot, and the cancel flag closes the
 * gate on signals without clearing any stored request by itself.
 */
#pragma once

#include "netservers/common/nodetext.h"
#include "netservers/common/serverfolders.h"
#include "netservers/nimbrel/livestatus.h"

#include <QDBusContext>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// Forward declarations are enough here because the class holds these types only by pointer, which
// keeps the Qt network headers out of every file that includes this one.
class QTimer;
class QTcpSocket;

namespace velorin::platform {
class HttpClient;
class AudioConverter;
} // namespace velorin::platform

namespace velorin::netservers {

using platform::HttpClient;
class ServerLog;
class TelnetFilter;
class TelnetSpotBatcher;

// How a Nimbrel instance finds its folders and its own settings.
struct NimbrelSetup
{
    // The struct is an aggregate, so positional initialisers follow this order: folders, settings
    // path, reachability check. Leaving out the last one gives an empty std::function, and calling
    // that throws std::bad_function_call, so it has to be tested before use.
    ServerFolders folders;
    QString settingsPath;
    // Whether the internet can be reached; the system's answer unless a
    // caller (a test) gives its own.
    std::function<bool()> internetReachable;
};

// Nimbrel's web server object: a telnet cluster connection, web cluster and
// service spot-list fetches, posts to the station web site service, the
// internet connection state and MP3 conversion. Calls return at once; results
// arrive as signals. Signals are held back while the operation is cancelled.
class clsWeb : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Nimbrel")
    Q_PROPERTY(bool bGotWeb READ bGotWeb WRITE setBGotWeb)
    Q_PROPERTY(int iTimeoutTimer READ iTimeoutTimer WRITE setITimeoutTimer)
    Q_PROPERTY(bool bTimeoutOn READ bTimeoutOn WRITE setBTimeoutOn)
    Q_PROPERTY(bool bTimeoutTimerSet READ bTimeoutTimerSet WRITE setBTimeoutTimerSet)
    Q_PROPERTY(int ReturnCode READ ReturnCode WRITE setReturnCode)
    Q_PROPERTY(bool bLiveOnLine READ bLiveOnLine WRITE setBLiveOnLine)
    Q_PROPERTY(bool bLiveStatus READ bLiveStatus WRITE setBLiveStatus)
    Q_PROPERTY(int lPassive READ lPassive WRITE setLPassive)
    Q_PROPERTY(int lFTPNow READ lFTPNow WRITE setLFTPNow)
    Q_PROPERTY(int lFTP1Now READ lFTP1Now WRITE setLFTP1Now)
    Q_PROPERTY(QString pProduct READ pProduct WRITE setPProduct)
    Q_PROPERTY(bool bGetSendoraSpots READ bGetSendoraSpots WRITE setBGetSendoraSpots)
    Q_PROPERTY(QString sFromHere1 READ sFromHere1 WRITE setSFromHere1)
    Q_PROPERTY(bool bGetLiveOnline READ bGetLiveOnline WRITE setBGetLiveOnline)

public:
    // WebResponse values.
    static constexpr short kFetchStarted = 5;
    // Clients receive these as bare numbers in the WebResponse signal, so changing a value changes
    // what existing clients understand, even though everything here still compiles.
    static constexpr short kFetchGotText = 12;
    static constexpr short kCancelled = 100;

    // A constructor has no return value to report failure with, so the creator has to ask
    // startedOk before putting the object to use.
    explicit clsWeb(NimbrelSetup setup, QObject *parent = nullptr);
    // Defined out of line because the unique_ptr members point to types that are only declared
    // here. A destructor defaulted in this header would need their full definitions and would not
    // compile.
    ~clsWeb() override;

    // False when the log file could not be created; the server must not start.
    bool startedOk() const;
    QString startError() const { return m_startError; }
    QString logPath() const;
    static QString version();

    bool bGotWeb() const { return m_bGotWeb; }
    // A plain store. Of the setters here, only those for bLiveOnLine, bLiveStatus,
    // bGetSendoraSpots and bGetLiveOnline also wake the work tick.
    void setBGotWeb(bool v) { m_bGotWeb = v; }
    int iTimeoutTimer() const { return m_iTimeoutTimer; }
    void setITimeoutTimer(int v) { m_iTimeoutTimer = v; }
    bool bTimeoutOn() const { return m_bTimeoutOn; }
    void setBTimeoutOn(bool v) { m_bTimeoutOn = v; }
    bool bTimeoutTimerSet() const { return m_bTimeoutTimerSet; }
    void setBTimeoutTimerSet(bool v) { m_bTimeoutTimerSet = v; }
    int ReturnCode() const { return m_returnCode; }
    void setReturnCode(int v) { m_returnCode = v; }
    bool bLiveOnLine() const { return m_bLiveOnLine; }
    // Wakes the work for false as well as true, and even when the value is unchanged, so going off
    // line is also a reason for the tick to look again.
    void setBLiveOnLine(bool v)
    {
        m_bLiveOnLine = v;
        wakeWork();
    }
    bool bLiveStatus() const { return m_bLiveStatus; }
    void setBLiveStatus(bool v)
    {
        m_bLiveStatus = v;
        wakeWork();
    }
    int lPassive() const { return m_lPassive; }
    void setLPassive(int v) { m_lPassive = v; }
    int lFTPNow() const { return m_lFTPNow; }
    void setLFTPNow(int v) { m_lFTPNow = v; }
    int lFTP1Now() const { return m_lFTP1Now; }
    void setLFTP1Now(int v) { m_lFTP1Now = v; }
    QString pProduct() const { return m_live.product; }
    // Writes straight into the live record instead of a member of its own, so there is no second
    // copy to keep in step. It does not wake the work by itself.
    void setPProduct(const QString &v) { m_live.product = v; }
    bool bGetSendoraSpots() const { return m_bGetSendoraSpots; }
    // A request set as a property is fetched as GetSendoraSpots's is.
    void setBGetSendoraSpots(bool v)
    {
        m_bGetSendoraSpots = v;
        wakeWork();
    }
    QString sFromHere1() const { return m_sFromHere1; }
    // Storing the text starts nothing. A client that works through properties should set this
    // before a flag that wakes the work, or the tick may run with the earlier text.
    void setSFromHere1(const QString &v) { m_sFromHere1 = v; }
    bool bGetLiveOnline() const { return m_bGetLiveOnline; }
    void setBGetLiveOnline(bool v)
    {
        m_bGetLiveOnline = v;
        wakeWork();
    }

public slots:
    // Names, parameter types and return types of the public slots and signals form the D-Bus
    // signature when they are exported: a short travels as a 16-bit integer and an int as a 32-bit
    // one. Swapping one for the other breaks callers without any compile error here.
    void ShutDownWeb();
    void PostMessage(const QString &ToWhere, const QString &Message);
    short CancelWebOperation();
    short TestWebConnection(const QString &pPingHost, const QString &pPingPort,
                            const QString &pPingLength, const QString &pPingRequest);
    short GetWebClusterSpots(const QString &FromHere);
    void StartTimeFind(const QString &TimeURL);
    short SetPingOn(bool TurnOn);
    short NimbrelOK();
    void SetWebTimeoutTimer();
    short SetTimeOutMode(bool TimeOutOn);
    short SetWebConnectionStatus(bool Connected);
    bool ActiveConnection();
    bool DialInternet();
    bool DisconnectModem();
    short TelnetConnect(const QString &Where, short Port);
    short TelnetClose();
    short TelnetSend(const QString &Text);
    QString GetVersion();
    short DumpTelnetBuffer();
    // Nearly all parameters are strings matched by position, so two swapped arguments compile and
    // send wrong data silently. Any change of order has to be made in the callers too.
    void SendFlash(const QString &mycall, int rxfreq, int txfreq, const QString &mode,
                   const QString &dxcall, bool spliton, const QString &dxbearing,
                   const QString &rotorbearing, const QString &rotorenabled, const QString &utcdate,
                   const QString &utctime, const QString &myname, const QString &mycity,
                   const QString &mystate, const QString &logcall, const QString &logmode,
                   const QString &logdate, const QString &logband, const QString &logcall1,
                   const QString &logmode1, const QString &logdate1, const QString &logband1,
                   const QString &logcall2, const QString &logmode2, const QString &logdate2,
                   const QString &logband2, const QString &logcall3, const QString &logmode3,
                   const QString &logdate3, const QString &logband3, const QString &utcoffset,
                   const QString &antenna, const QString &rig, const QString &version,
                   const QString &record);
    int ResetFlashCount(int lval);
    int GetChatUsers();
    int GetLiveOnline();
    int ConvertAudio(const QString &spath);
    int LiveTrack(bool TrackEnabled, const QString &TrackCall, const QString &DataFile);
    void PostMeter(const QString &ToWhere, const QString &Message);
    int SetLiveOnline(bool bStatus);
    int SetLiveStatus(bool bStatus);
    int SetMyCall(const QString &sCall);
    int SendOrlimb(const QString &mycall, int rxfreq, const QString &mode, const QString &product);
    short GetSendoraSpots(const QString &FromHere);
    short SetDevel(bool devel);
    QString GetSpotActivity(const QString &sCall, int lTime);
    short EnableWebOperation();

signals:
    void SMeterSent(bool Status);
    void LiveBusy(bool Status);
    void LiveStatus(int lStatus);
    void PingSuccess(bool Status);
    void WebResponse(short Status);
    void WebData(const QString &Text);
    void WebWWV(const QString &Text);
    void WebAnnounce(const QString &Text);
    void TimeString(const QString &Text);
    void NewLocalTime(const QString &LocalTime);
    // Shares its name with the NimbrelOK slot, which takes no argument. A connect by member
    // pointer therefore needs qOverload<bool> to pick this one.
    void NimbrelOK(bool Status);
    void WebLiveDir(const QString &DirData);
    void WebCheckEXETimeout();
    void DialUpIsDone(bool DialDone);
    void TelnetData(const QString &Response);
    void TelnetError(const QString &ErrorMsg);
    void TelnetDXSpot(const QString &Spot);
    void ChatUserList(const QString &List);
    void TrackData(const QString &ControlText);
    void AudioConvertDone(bool ConvertDone);

private:
    // Depends on m_cancel alone; m_shutDown and m_workOpen do not affect it. Qt does not hold
    // signals back by itself, so code that emits has to ask here first.
    bool gateOpen() const { return !m_cancel; }
    void workTick();
    // Starts the work tick again once NimbrelOK has opened it; the tick
    // stops by itself when it has nothing left to watch.
    void wakeWork();
    bool workWaiting() const;
    void meterTick();
    void startWebClusterFetch();
    void startServiceFetch();
    // Neither argument names the address that was fetched, so anything that depends on it has to
    // come from the object's own state.
    void pageArrived(const QByteArray &body, const QString &error);
    void sendFirstQueued();
    void watchSocketState();
    void liveStatusWork();
    void sendLiveRecord();
    void sendOrlimbRecord();
    void startLiveList();
    void liveListArrived(const QString &response);
    void telnetReadyRead();
    void resetTelnetStream();
    void trace(const QString &text);
    QString serviceBase() const;
    void answerSpotActivityLater(const QString &address);
    int socketState() const;
    bool online() const;

    NimbrelSetup m_setup;
    // Members are destroyed in reverse order, so the log declared here outlives the telnet filter
    // and the batcher below it. Keep it above them if they are to write to it while closing down.
    std::unique_ptr<ServerLog> m_log;
    QString m_startError;
    QString m_serviceHost;
    int m_httpTimeoutSeconds = 0; // 0: the client's own

    QTimer *m_ticToc = nullptr;
    QTimer *m_meterTimer = nullptr;
    QTimer *m_readPace = nullptr; // the pause until a fast node's next chunk
    QElapsedTimer m_readWindow;   // the pace interval under way
    // Belongs to the interval timed by m_readWindow. The two have to be restarted together, or
    // bytes from an earlier interval would count against the new one.
    qint64 m_readInWindow = 0;    // bytes read in it
    QTcpSocket *m_socket = nullptr;
    HttpClient *m_http2 = nullptr; // live station list
    HttpClient *m_http3 = nullptr; // S-meter posts
    HttpClient *m_http4 = nullptr; // queued message posts
    HttpClient *m_http5 = nullptr; // live status, Orlimb, spot activity
    // Kinds of work that share a client, here and in m_http5, also share whatever state that
    // client keeps, so a change made for one can affect the other.
    HttpClient *m_http6 = nullptr; // web cluster pages and service spot lists
    HttpClient *m_http7 = nullptr; // chat-user lists
    std::unique_ptr<TelnetFilter> m_telnetFilter;
    std::unique_ptr<TelnetSpotBatcher> m_batcher;
    // Held by value, as m_live is, so its full definition has to be included above; a forward
    // declaration would not do.
    NodeTextDecoder m_nodeText;
    platform::AudioConverter *m_audio = nullptr;

    bool m_cancel = false;
    bool m_shutDown = false;
    // While this is false, a request property is stored but starts no tick. For example, setting
    // bGetSendoraSpots to true before NimbrelOK leaves m_bGetSendoraSpots true, and wakeWork does
    // not start the timer.
    bool m_workOpen = false; // NimbrelOK came

    // Properties.
    bool m_bGotWeb = false;
    int m_iTimeoutTimer = 0;
    bool m_bTimeoutOn = false;
    // Starts true, unlike the other flags among the properties, so a client that reads it before
    // writing it gets true.
    bool m_bTimeoutTimerSet = true;
    int m_returnCode = 0;
    bool m_bLiveOnLine = false;
    bool m_bLiveStatus = false;
    int m_lPassive = 1;
    int m_lFTPNow = 0;
    int m_lFTP1Now = 0;
    // A flag and not a count: two requests made before the tick looks at it become one, and a
    // second text in m_sFromHere1 replaces the first.
    bool m_bGetSendoraSpots = false;
    QString m_sFromHere1;
    bool m_bGetLiveOnline = false;

    // Web pages.
    bool m_webRequest = false;
    QString m_webAddress;
    // Busy flags stand apart from request flags, so a new request can be noted while an earlier
    // fetch is still under way.
    bool m_webBusy = false;
    bool m_serviceBusy = false;
    bool m_pingOn = false;

    // Telnet.
    QString m_telnetHost;
    QString m_telnetPort;
    bool m_telnetClosedByClient = false; // TelnetClose since the last TelnetConnect
    // Comparing this with the present state shows only the net change. A close and reopen between
    // two looks leaves both equal, so that case needs a flag such as m_closedSinceTick.
    int m_lastSocketState = 0;
    bool m_socketError = false;
    bool m_overflowReported = false;
    bool m_closedSinceTick = false;

    // Live status and posts.
    LiveStatusRecord m_live;
    // Says only that a record is due, not what it held when it was asked for. A product set
    // meanwhile through pProduct changes the same m_live.
    bool m_recordPending = false;
    bool m_orlimbPending = false;
    bool m_liveBusy = false;
    int m_liveListCounter = 0;
    bool m_liveListBusy = false;
    // Both halves of a pair are strings, so mixing up first and second compiles. Code that adds
    // entries and code that reads them have to agree on the order.
    QList<QPair<QString, QString>> m_postQueue;
    bool m_messageSending = false;
    QString m_meterAddress;
    // There is room for one address and one message, with no queue like m_postQueue, so a newer
    // reading can only replace the one held here.
    QString m_meterMessage;
    bool m_meterSending = false;
    bool m_trackEnabled = false;
    QString m_trackCall;
    QString m_trackDataFile;
    bool m_chatUsersRequest = false; // a list is on its way
    bool m_spotActivityBusy = false;
};

} // namespace velorin::netservers
