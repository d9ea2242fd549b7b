/*
 * Declares the D-Bus object through which clients use a TNC, and the state behind it. Its public
 * slots are the calls, its properties mirror a few flags, and its signals carry what the node
 * sends. A client usually calls InitializeTNCPort(), then SetTNCType(), waits for IsConnected, and
 * then sends InitializeMyCall() and text. After ShutDown() the port members fail, and a new object
 * is needed to use a port again.
 */
#pragma once

#include "netservers/common/nodetext.h"
#include "netservers/common/serverfolders.h"
#include "netservers/dunmere/packetnodeparser.h"

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <memory>

class QSerialPort;
class QTimer;

namespace velorin::platform {
class HttpClient;
}

namespace velorin::netservers {

using platform::HttpClient;

// Fixed for the object's lifetime: the constructor puts the log into the log folder, and
// GetLiveOnline() reads its FTP access from the settings file.
struct DunmereSetup
{
    ServerFolders folders;
    QString settingsPath;
};

// Dunmere's packet-node server object: drives a TNC on a serial port, brings
// it to its command prompt and turns what the packet node sends into events.
// Calls return at once; results arrive as signals.
class clsTNC : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.quorvane.Dunmere")
    Q_PROPERTY(bool IsPortInitialized READ IsPortInitialized)
    Q_PROPERTY(bool IsTNCInitialized READ IsTNCInitialized)
    Q_PROPERTY(int iTimeoutTimer READ iTimeoutTimer WRITE setITimeoutTimer)
    Q_PROPERTY(bool bTimeoutTimerSet READ bTimeoutTimerSet WRITE setBTimeoutTimerSet)
    Q_PROPERTY(bool bTimeOutOn READ bTimeOutOn WRITE setBTimeOutOn)

public:
    // Makes the log and the port object but opens no serial port. Check startedOk() before
    // publishing the object.
    explicit clsTNC(DunmereSetup setup, QObject *parent = nullptr);
    ~clsTNC() override;

    static QString version();
    QString startLogPath() const { return m_startLogPath; }
    // False when the start log could not be made: the program then does not serve.
    bool startedOk() const { return m_startError.isEmpty(); }
    QString startError() const { return m_startError; }
    // The error of the last call that failed (an index outside the TNC
    // table, a port member after ShutDown); empty after a call that worked.
    QString lastCallError() const { return m_lastCallError; }

    // True after the last InitializeTNCPort() opened and configured its port.
    bool IsPortInitialized() const { return m_portInitialized; }
    // True once a "cmd:" prompt has been seen after SetTNCType().
    bool IsTNCInitialized() const { return m_tncInitialized; }
    int iTimeoutTimer() const { return m_iTimeoutTimer; }
    void setITimeoutTimer(int v) { m_iTimeoutTimer = v; }
    bool bTimeoutTimerSet() const { return m_bTimeoutTimerSet; }
    void setBTimeoutTimerSet(bool v) { m_bTimeoutTimerSet = v; }
    bool bTimeOutOn() const { return m_bTimeOutOn; }
    void setBTimeOutOn(bool v) { m_bTimeOutOn = v; }

public slots:
    QString ReturnTest();
    void ShutDown();
    // Returns before the TNC has answered; the outcome arrives as IsConnected.
    short SetTNCType(const QString &Model);
    // Gives 0 on success and 1 on failure, the reverse of SendTextToTNC(). All settings come as
    // text.
    short InitializeTNCPort(const QString &Port, const QString &Baud, const QString &Parity,
                            const QString &Databits, const QString &Stopbits);
    short InitializeMyCall(const QString &Callsign);
    void TNCLoopBack(const QString &Message);
    void TNCHold(bool StopData);
    // Sends one line; a CR goes out only if Message ends with a line end. Gives 1 when the port
    // took it all.
    short SendTextToTNC(const QString &Message);
    void CheckDunmereOK();
    short GetTNCSize();
    QString GetTNCData(short TNCNumber, short TNCParameter);
    // Every model's row in one answer (settings windows read it at once
    // rather than a call per cell): parameters 1..10 joined by tabs.
    QStringList GetTNCCatalogue();
    short GetTNCNumber(const QString &TNCModel);
    short GoToCommandMode();
    short GoToCommandModeEsc();
    void SetTNCTimeoutTimer();
    short SetTimeOutMode(bool TimeOutOn);
    QString GetVersion();
    void PostMeter(const QString &ToWhere, const QString &Message);
    int LiveTrack(bool TrackEnabled, const QString &TrackCall, const QString &DataFile);
    // Waits for the FTP server when a listing is due. The files arrive by WebLiveDir before the
    // call returns; 0 also stands for no listing and for a failed one.
    int GetLiveOnline();
    int SetLiveStatus(bool bStatus);
    int SetLiveOnline(bool bStatus);
    int GetChatUsers();
    int ResetFlashCount(int lval);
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
                   const QString &antenna, const QString &rig);
    int SetMyCall(const QString &sCall);

signals:
    // Tells of the TNC's command prompt, not of the link to a node, which ConnectedToNode and
    // DisconnectedFromPacketNode report.
    void IsConnected(bool Status);
    void DisconnectedFromPacketNode(bool Status);
    void PrivateNoteFromNode(const QString &Message);
    void WWVReportFromNode(const QString &Message);
    void ConnectedToNode(const QString &Message);
    void DXFromNode(const QString &Message);
    void ShowDXFromNode(const QString &Message);
    void RawDataFromNode(const QString &Message);
    void DunmereOK(bool Status);
    void TNCCheckEXETimeout();
    void LiveBusy(bool Status);
    void LiveStatus(int lStatus);
    void ChatUserList(const QString &List);
    void TrackData(const QString &ControlText);
    void WebLiveDir(const QString &DirData);

private:
    void logLine(const QString &text);
    void handleTncInput(const QString &text);
    // Emits the signals in the order of the events.
    void deliver(const QVector<NodeEvent> &events);
    void portReadyRead();
    void promptTick();
    short write(const QByteArray &bytes);
    // Records an error when the port is gone; callers must return without touching m_port.
    bool portUsable();
    void fail(const QString &message);

    DunmereSetup m_setup;
    // Empty when the log could not be made; logLine() then writes nothing.
    QString m_startLogPath;
    QString m_startError;
    QString m_lastCallError;
    // Null after ShutDown(), so it needs a check before every use.
    QSerialPort *m_port = nullptr;
    QTimer *m_timer1 = nullptr;
    HttpClient *m_ftp = nullptr;
    PacketNodeParser m_parser;
    // Holds the bytes of a cut UTF-8 character between two reads.
    NodeTextDecoder m_nodeText;

    // Seconds since local midnight, not a duration.
    int m_iTimeoutTimer = 0;
    bool m_bTimeoutTimerSet = true;
    bool m_bTimeOutOn = false;
    bool m_running = true;
    // Decides where input goes: to the prompt search while true, to the parser otherwise.
    bool m_waitingForPrompt = false;
    QString m_promptBuffer;
    // Timer ticks since the last retry, not since the start of the wait.
    int m_promptTicks = 0;
    // The wait ends when the retries exceed this, so at the fourth.
    int m_maxPromptRetries = 3;
    int m_promptRetries = 0;
    bool m_portInitialized = false;
    bool m_tncInitialized = false;
    // Row in the TNC table, counted from 1; 0 until a known model has been named.
    int m_tncNumber = 0;

    // Live-status values are kept for the client; Dunmere sends none.
    bool m_liveStatus = false;
    bool m_liveOnline = false;
    // 0 or more than 59 makes the next GetLiveOnline() fetch a listing; values between only count
    // up.
    int m_liveListCounter = 0;
    bool m_ftpLoggedIn = false;
    // True while a listing is awaited, so that a second call does not start another on the same
    // client.
    bool m_ftpListing = false;
    QString m_ownCall;
    QString m_meterAddress, m_meterMessage;
    bool m_trackEnabled = false;
    QString m_trackCall, m_trackDataFile;
    // The last record from SendFlash(), taken only while m_liveStatus is on.
    QStringList m_flash;
};

} // namespace velorin::netservers
