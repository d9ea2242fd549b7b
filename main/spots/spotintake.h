#pragma once

#include "main/spots/dupekey.h"
#include "main/spots/incomingspot.h"
#include "main/spots/rules/loadedrules.h"
#include "main/spots/spotstore.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QTimer;

namespace velorin {
struct Globals;
class InternetState;
} // namespace velorin

namespace velorin::spots {

class SpotLookups;

// The filter part of a request to the station service's spot list
// (continent by the value modulo 8, "&spots=VLL" for bit 8).
QString ServiceFilterText(qint32 filter);
// The request for the service's spot list after the last spot taken.
QString ServiceSpotListAddress(const Globals &g);

// The nine trace lines of a web spot list whose run broke off: the error's
// description and how far the run came, then the last spot's long time,
// the UTC year, its date text and its time text, each followed by the
// description again.
QStringList WebListErrorTrace(const QString &description, int progress, const IncomingSpot &last,
                              int utcYear);

// The trace line of a packet or telnet batch whose store failed: the stage
// it came to (1 the batch, 9 a spot's duplicate key, 15 the writing of its
// row), its label (the batch's text, the spot's tail, "get lon: " and its
// line) and the error.
QString ClusterErrorTrace(const StoreOutcome &outcome, const QStringList &lines,
                          const QStringList &tails);

// The spot intake of the spot manager: the server events cut the text into
// lines where it arrives and keep them per source; the pump hands the lines
// and pages on to the spot table, starts the automatic web requests and
// runs the rules once a batch is stored. The pump runs when there is
// something for it: right after text or an answer came, and after each turn
// of the window thread's event loop for the flags other windows set. A burst
// is worked off in slices of a few hundred lines, so the window thread never
// waits long, and no batch starts inside another.
class SpotIntake : public QObject, private SpotLookups::LateAnswers
{
    Q_OBJECT

public:
    // What the intake reaches beyond itself.
    class Hooks
    {
    public:
        virtual ~Hooks() = default;
        virtual void applyRules() = 0;  // the notify rules over the untested spots
        virtual void rebuildList() = 0; // the spot list query after a batch
        virtual void getWebClusterSpots(const QString &address) = 0;
        virtual void getSendoraSpots(const QString &address) = 0;
        virtual bool activeConnection() = 0;
        // SetWebConnectionStatus(True) and TestWebConnection of the web server.
        virtual void startConnectionTest() = 0;
        // SetWebConnectionStatus of the web server and the callsign control.
        virtual void setWebConnectionStatus(bool connected) = 0;
        virtual void tncHold(bool hold) = 0;
        // Sends the alert mail once the connection test for it has answered.
        virtual void sendAlertMail() = 0;
    };

    enum class Pane { Packet, Telnet, Web };

    // Pane limits: packet and telnet panes are trimmed at a line end once
    // they reach this size (by characters where no line end falls inside),
    // the web pane keeps its newest text up to 15000.
    static constexpr qsizetype kPaneLimit = 5000;
    static constexpr qsizetype kWebPaneLimit = 15000;
    // While spots are held the packet and telnet text keeps its newest whole
    // lines up to this many characters, the web pages their newest pages up
    // to this many in all (the newest page always stays).
    static constexpr qsizetype kHeldTextLimit = qsizetype(1) << 20;
    static constexpr qsizetype kHeldPagesLimit = qsizetype(8) << 20;
    // Lines stored per transaction, and the share of a turn they may use.
    static constexpr int kLinesPerBatch = 250;
    static constexpr int kSliceMs = 20;
    // The notify rules run again after this long without a rule run.
    static constexpr int kRuleRunSeconds = 300;

    // Web text is taken only while `notifyRules` has rules loaded; it
    // outlives the intake.
    SpotIntake(Globals &g, InternetState &internet, std::unique_ptr<SpotStore> store,
               SpotLookups &lookups, const LoadedRules &notifyRules, std::unique_ptr<Hooks> hooks,
               QObject *parent = nullptr);
    ~SpotIntake() override;

    // One turn of the pump. Tests and the bench may call it.
    void tick();
    // Works off everything waiting, slice after slice (tests, bench).
    void drain();

    // Server events (Dunmere's clsTNC and Nimbrel's clsWeb).
    void DXFromNode(const QString &message);
    void ShowDXFromNode(const QString &message);
    void RawDataFromNode(const QString &message);
    void TelnetData(const QString &response);
    void TelnetDXSpot(const QString &spot);
    void WebData(const QString &text);
    void PingSuccess(bool status);
    void WebResponse(short status);
    // Alert mail waits: the next turn tests the connection, then has it sent.
    void mailWaiting();

    // Window commands.
    void setUserHold(bool hold); // the Hold command: releasing it lets every held page through
    // The spot manager opened: its Stop and Hold commands start off, so web
    // work goes on and the hold follows the program's spot hold again.
    void windowLoaded();
    void setStopped(bool stopped);
    void getWebSpots();
    void getSendoraSpots();
    void setOneShotClusterAddress(const QString &address) { m_oneShotAddress = address; }
    // The rules just ran from a window: the pump's own run waits its full
    // interval from now.
    void noteRuleRun() { m_lastRuleRun = QDateTime::currentDateTimeUtc(); }
    // The spot manager closed: a logged contact's re-test still waiting
    // (under the spot hold) goes with the window.
    void dropRetest() { m_retestDue = false; }
    QDateTime lastRuleRun() const { return m_lastRuleRun; }

    // The duplicate rule in use; the window loads and saves the setting.
    const SpotDupeRule &dupeRule() const { return m_rule; }
    void setDupeRule(const SpotDupeRule &rule) { m_rule = rule; }
    // Time of the last spot update (the spot list state's): the age
    // display and the main tick's automatic interval count from it.
    void setLastSpotUpdate(const QDateTime &t);

    // State, for the window and tests.
    // The whole lines of a cluster source not taken to the spot table yet
    // (held, stopped, or waiting for the telnet interval), oldest first.
    QStringList waitingLines(Pane source) const;
    // The text after a source's last line end, waiting for the end.
    QString partialLine(Pane source) const { return lineSource(source).partial; }
    QStringList webPages() const { return m_webPages; }
    bool packetPending() const { return m_packetPending; }
    bool webPending() const { return m_webPending; }
    bool holdState() const { return m_hold; }
    bool stopped() const { return m_stop; }
    bool busy() const { return !m_clusterWork.empty() || !m_pageWork.empty(); }
    // The spot manager's arrow-and-hourglass: a web request out, or a batch
    // in hand.
    bool waitPointer() const { return m_waitPointer; }
    QString statusText() const { return m_status; }
    QString paneText(Pane pane) const;
    int storedTotal() const { return m_storedTotal; }
    qint64 droppedWhileHeld() const { return m_dropped; } // characters of old text let go

signals:
    // A packet or telnet spot line reached the intake (the caption names the source).
    void sourceSeen(velorin::spots::SpotIntake::Pane source);
    void batchStored(int stored);
    // A slice of lines or pages was worked off, whether or not it stored a spot.
    void batchEnded();
    void statusChanged(const QString &text);
    // The web pane's whole new text.
    void paneChanged(velorin::spots::SpotIntake::Pane pane, const QString &text);
    // The packet or telnet pane: `text` added at its end; it now holds
    // `size` characters, its oldest let go.
    void paneAppended(velorin::spots::SpotIntake::Pane pane, const QString &text, qsizetype size);
    // What the main window's connection pane shows: 404 connected, 403 off
    // line, 402 a failed request.
    void connectionPicture(int picture);
    // The arrow-and-hourglass goes on or off (waitPointer()).
    void waitPointerChanged(bool shown);

private:
    void stationAnswered(const QString &call, const SpotLookups::Station &station) override;
    // A turn of the pump once the event that asked for it has returned.
    void wake();
    // The notify rules over what is untested, then the list again.
    void runRules();
    struct ClusterLine
    {
        QString line;
        QString source;
    };
    // A cluster source's lines as they arrive: cut once, kept whole.
    struct LineSource
    {
        QString partial;
        std::deque<QString> lines;
        qsizetype characters = 0;
    };
    LineSource &lineSource(Pane source) { return source == Pane::Packet ? m_packet : m_telnet; }
    const LineSource &lineSource(Pane source) const
    {
        return source == Pane::Packet ? m_packet : m_telnet;
    }
    void takeText(Pane source, const QString &text);
    void queueLines(Pane source);
    // The pump's own texts (the age, "Auto Update disabled") go to the
    // window when they change; what a server event says is told each time,
    // also when the window showed something else since.
    void showStatus(const QString &text);
    void tellStatus(const QString &text);
    // The request out has ended (answered, failed or cancelled).
    void requestEnded();
    // A service request that ended before its list was asked for.
    void serviceRequestEnded();
    void followWaitPointer();
    void appendPane(Pane pane, const QString &text);
    void startWebRequests();
    // The alert mail the rules or the watch list queued: a connection test
    // first, the mail on a later tick once it has answered.
    void mailRequests();
    void workSlice();
    int storeClusterLines(int maxLines);
    int storePage(const QString &page);
    void finishBatch(int stored);
    SpotStoreOptions storeOptions() const;
    // Telnet batches go on at once, or once per automatic interval under
    // "UseInterval".
    bool telnetBatchDue() const;

    Globals &m_g;
    InternetState &m_internet;
    std::unique_ptr<SpotStore> m_store;
    SpotLookups &m_lookups;
    const LoadedRules &m_notifyRules;
    const std::unique_ptr<Hooks> m_hooks;
    SpotDupeRule m_rule;
    QTimer *m_turn = nullptr; // the next turn, once the loop is free
    bool m_ticking = false;

    // Lines, texts and flags of the server events.
    LineSource m_packet;
    LineSource m_telnet;
    bool m_packetPending = false;
    QString m_packetBacklog;
    QString m_telnetBacklog;
    QStringList m_webPages; // every page, oldest first
    bool m_webPending = false;
    // Web text came since the trace last told that no notify rule lets it in.
    bool m_webGateUntold = false;
    bool m_webTestWait = false;
    bool m_serviceTestWait = false;
    bool m_mailWaiting = false;
    bool m_mailTestWait = false;
    bool m_sendMail = false;
    bool m_fetchPage = false;
    bool m_fetchList = false;
    bool m_stop = false;
    // Due at the main tick's spot interval: the web list, the station
    // service's list and an interval's telnet lines.
    bool m_webDue = false;
    bool m_sendoraDue = false;
    bool m_intervalDue = false;
    bool m_retestDue = false; // a logged contact's spots wait for a rule run
    bool m_serviceBusy = false;
    bool m_responseDone = false;
    bool m_requestOut = false; // a web page or list asked for, not answered yet
    bool m_waitPointer = false;
    bool m_hold = false;
    bool m_userHold = false;
    bool m_wideColumns = false;
    QString m_oneShotAddress;
    QString m_panes[3];
    QString m_status;

    // Work in hand: lines and pages taken from the buffers, not yet stored.
    std::deque<ClusterLine> m_clusterWork;
    std::deque<QString> m_pageWork;
    bool m_working = false;
    int m_storedSinceRules = 0;
    // A web page or list worked to its end: the rules run after it even
    // when it stored nothing.
    bool m_pageRunEnded = false;
    int m_storedTotal = 0;
    qint64 m_dropped = 0;
    QDateTime m_lastRuleRun;
    // The last "Spots queried" text the pump made, and its minutes.
    struct Queried
    {
        qint64 minutes = -1;
        QString text;
    };
    Queried m_queried;
};

} // namespace velorin::spots
