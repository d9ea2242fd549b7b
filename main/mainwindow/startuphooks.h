#pragma once

#include "main/core/hookmembers.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace velorin {

class MDIForm1;
struct NetLogRecord;
class RigRequests;

// The radio steps of the main tick, in the order it runs them: a linked
// program's focus call, the start and the end of the wait that releases
// the spot hold after CW, a rotor that stopped answering.
enum class RadioTickStep { NewDXFocus, CwHoldStart, CwHoldRelease, Rotor };

// What the radio does in the start-up, the main tick and the closing, as the
// radio control does it.
class RadioStages
{
public:
    virtual ~RadioStages() = default;
    virtual void assignCurrentRig(const QString &letter) = 0;
    virtual void updateRigToolbar(const QString &letter) = 0;
    // Radio set-up: 1 is success.
    virtual int setUpRig() = 0;
    // The radio-not-responding dialog, after repeated failed set-ups.
    virtual void rigNotResponding() = 0;
    // The express set-up, shown without waiting; `closed` hears whether
    // its Done button closed it.
    virtual void expressSetup(std::function<void(bool cancelled)> closed) = 0;
    // Sends the current mode to the radio again (after the RTTY opener).
    virtual void setMode() = 0;
    // One radio step of the tick.
    virtual void radioTick(RadioTickStep step) = 0;
    // The radio pane's road to the radio server: its polling of the radio
    // on or off (asked only on a change), the radio's mode asked, the CW
    // settings passed while no radio is chosen, the CW pitch after a good
    // set-up, the finish of the server's confirmation of the chosen radio
    // (CW pitch and PTT port), and the S-meter once every server answered.
    virtual void setRadioPolling(bool on) = 0;
    virtual void askRigMode() = 0;
    virtual void passCwSettings() = 0;
    virtual void setPassiveCwPitch() = 0;
    virtual void radioConfirmed() = 0;
    virtual void setSignalMeterOn(bool on) = 0;
    // A command of the radio toolbar and the radio windows; true when handled.
    virtual bool radioCommand(int commandId) = 0;
    // Closing: a radio left in CW goes back to USB: `done` once the radio
    // reports it or a second has passed, at once when there is nothing to
    // wait for. Then the keying stops and the radio server is let go.
    virtual void radioCwToUsb(std::function<void()> done) = 0;
    virtual void stopKeying() = 0;
    virtual void shutDownRig() = 0;
    // What the frame and its tick ask of the current radio (its start
    // values, the radio's answer to a set-up), as the radio carries it out.
    virtual RigRequests &rigRequests() = 0;
    // The radio server's name of a manufacturer number; empty when the
    // server does not answer.
    virtual QString rigManufacturerName(qint16 number) = 0;
};

// What a window nothing was wired to does: no stage does anything, a set-up
// fails, no command is handled, no request reaches a radio, the closing goes
// straight on.
std::unique_ptr<RadioStages> UnwiredRadioStages();
// Whether a window's stages are still the unwired ones.
bool IsUnwired(const RadioStages &stages);

// The program's speech, for the main window and the other windows (each
// keeps its own switch); silent while speech is not available.
class WindowSpeech
{
public:
    virtual ~WindowSpeech() = default;
    // The speech engine; false when it cannot be created.
    virtual bool createSpeechEngine() = 0;
    virtual void speakQueued(const QString &text) = 0;
    virtual void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) = 0;
    virtual void speakTime() = 0;
    virtual void voiceSpeak(const QString &text) = 0;
    // Stops speech at once: the text, the queue, the spot announcements.
    virtual void voicePurge() = 0;
    virtual void speakActiveWindow(const QString &caption) = 0;
    virtual void speakRigFrequency() = 0;
    virtual void speakRigMode(const QString &reportedMode) = 0;
    virtual void speakCurrentRig() = 0;
    virtual void speakBearing(qint16 degrees) = 0;
    virtual void speakSetBearing(qint16 degrees) = 0;
    virtual void speakInstantWebPage(const QString &text) = 0;
    // The spoken spot announcements of a phone call (the phone link).
    virtual void playPhoneAnnouncement() = 0;
};

// No engine, nothing said.
std::unique_ptr<WindowSpeech> UnwiredWindowSpeech();
bool IsUnwired(const WindowSpeech &speech);

// The frame's own links and windows: the caption, the radio server's and
// DX Atlas's focus call, the alert pop-ups, Worked Before, the fldigi link.
class FrameLinks
{
public:
    virtual ~FrameLinks() = default;
    // The label printer's file (a start-up stage).
    virtual void setupDymoPrinter() = 0;
    // The main window's caption from the logbook, the current log, the focus
    // call and its entity; keeps the heading to the focus call's entity.
    virtual void updateMainCaption() = 0;
    // The focus call goes to the radio server (its links to other programs).
    virtual void setRigDXCall(const QString &call) = 0;
    // DX Atlas shows the focus call, when it was started and is showing.
    virtual void followFocusOnDXAtlas(const QString &call) = 0;
    // A station on DX Atlas in a colour; false when DX Atlas could not be
    // started.
    virtual bool showDXAtlas(const QString &call, qint32 colour) = 0;
    // A command of the frame's links and windows (DX Atlas, award form,
    // MixW, speech); true when handled.
    virtual bool frameCommand(int commandId) = 0;
    // Alert pop-ups: spot alerts ("|CALL|freq|..." pairs) and state notices.
    virtual void popMessage(const QString &what) = 0;
    virtual void popStateMessage(const QString &what) = 0;
    // The Worked Before window shows this call at once (when it is open).
    virtual void workedBeforeSync(const QString &call) = 0;
    // One poll of the fldigi link (the tick, while the radio is "fldigi").
    virtual void pollFldigi() = 0;
};

// No caption, no pop-up, no command handled, DX Atlas not started.
std::unique_ptr<FrameLinks> UnwiredFrameLinks();
bool IsUnwired(const FrameLinks &links);

// The station web site and the services behind it, as the station web
// wiring does them.
class StationWebLinks
{
public:
    virtual ~StationWebLinks() = default;
    // Start-up stages: the spots of earlier runs go, the recorder is made.
    virtual void cleanUpSpots() = 0;
    virtual void createRecorder() = 0;
    // First activation: the version offer.
    virtual void checkNewVersion() = 0;
    // Main tick: the station web site status posts and the propagation line.
    virtual void sendFlash() = 0;
    // Closing: the QRT flash. True when it went out: `sent` runs once the
    // site has it or a short bound has passed; false when nothing went out,
    // and `sent` never runs.
    virtual bool sendClosingFlash(std::function<void()> sent) = 0;
    virtual void sendOrlimb() = 0;
    virtual void updatePropagationText() = 0;
    // The station web site's log of a stored contact, and the social post.
    virtual void putNetLog(const NetLogRecord &record) = 0;
    // The post goes aside; `done` (may be empty) gets "" or why it failed,
    // which is also put on the status line.
    virtual void putTwitter(const QString &text,
                            std::function<void(const QString &error)> done) = 0;
    // The station-service commands: screen capture, live status, recorder
    // and player (1044, 1045, 1115-1122, 1141-1146, 1163, 1164), help, web
    // and version (1189-1196, 1206, 1210); true when handled.
    virtual bool stationCommand(int id) = 0;
};

// Nothing posted (a contact's log says so in the trace), no command handled.
std::unique_ptr<StationWebLinks> UnwiredStationWebLinks();
bool IsUnwired(const StationWebLinks &links);

// What the databases do in the start-up.
class DatabaseStages
{
public:
    virtual ~DatabaseStages() = default;
    // Start-up stages 101 to 8 of the database preparation; each stage is
    // set through MDIForm1::setStage. Throws to fail its stage.
    virtual void prepareDatabases(MDIForm1 &window) = 0;
    // The log check of stage 8: true when the log is sound.
    virtual bool checkLogIntegrity(const QString &logName) = 0;
    // The time zone's figures; false when there are none, and the caller
    // takes the offset it sees.
    virtual bool updateTimeData() = 0;
    // Stages 186 and 19: log list, latest contacts, all-logs selection.
    virtual void loadLogList(MDIForm1 &window) = 0;
};

// Nothing prepared; every log is sound.
std::unique_ptr<DatabaseStages> UnwiredDatabaseStages();
bool IsUnwired(const DatabaseStages &stages);

// The cluster nodes' roads: the web server's telnet link and the
// packet-node server.
class ClusterLinks
{
public:
    virtual ~ClusterLinks() = default;
    virtual void telnetSend(const QString &text) = 0;
    virtual void telnetClose() = 0;
    virtual void telnetConnect(const QString &host, int port) = 0;
    virtual void sendTextToTnc(const QString &text) = 0;
    // Opens the packet node's port with the TNC settings, sets its model and
    // puts it in command mode.
    virtual void setUpTncPort() = 0;
};

// No server: nothing is sent.
std::unique_ptr<ClusterLinks> UnwiredClusterLinks();
bool IsUnwired(const ClusterLinks &links);

// The servers and the callsign control: brought up by the start-up, greeted
// at the first activation, let go by the closing.
class ServerStages
{
public:
    virtual ~ServerStages() = default;
    // The servers the start will attach come up side by side while the
    // databases are prepared; each attach then only waits for its own.
    virtual void startServersAhead() = 0;
    // A start that failed before its attaches: the servers started ahead end.
    virtual void endServersAhead() = 0;
    // The server connectors: the connector error number, 0 when the server
    // was created or shared.
    virtual int createWebServer() = 0;
    virtual int createRigServer() = 0;
    virtual int initTnc() = 0;
    // The callsign control, made or given the settings again.
    virtual void initPellum() = 0;
    // First activation: the servers' confirmation calls.
    virtual void greetServers() = 0;
    // The radio server watches the main window (every activation).
    virtual void setWatchDogHandle(QWidget *mainWindow) = 0;
    // The callsign control takes a station location set meanwhile.
    virtual void followStationLocation() = 0;
    // Goes online (or records offline); the state after the attempt comes
    // through `done` (may be empty) without holding the window.
    virtual void connectToInternet(std::function<void(bool online)> done) = 0;
    // Closing: the web work stops, and the trace lines of the packet-node
    // and web servers' and the callsign control's versions, in that order.
    virtual void stopWebWork() = 0;
    virtual QStringList serverVersions() = 0;
};

// Every server unavailable (error 429), never online.
std::unique_ptr<ServerStages> UnwiredServerStages();
bool IsUnwired(const ServerStages &stages);

// What the DX Spot Manager does for the main window: its windows and its dialogs of the main
// window.
class SpotManagerLinks
{
public:
    virtual ~SpotManagerLinks() = default;
    // The open spot manager stops its clip (speech purged).
    virtual void stopSpotManagerWave() = 0;
    // The spot dialogs of the main window (Spotter Distance, 1092); true
    // when handled.
    virtual bool spotDialogCommand(int commandId) = 0;
    // The spot quick filter from its settings (start-up stage 8); false
    // when a position could not be read. And back into them at the exit.
    virtual bool restoreQuickFilter() = 0;
    virtual void keepQuickFilter() = 0;
};

// No spot manager: nothing to stop or list, no dialog, no quick filter to
// restore or keep.
std::unique_ptr<SpotManagerLinks> UnwiredSpotManagerLinks();
bool IsUnwired(const SpotManagerLinks &links);

// The logbook's file commands: import, export, duplicates, backups.
class LogbookCommands
{
public:
    virtual ~LogbookCommands() = default;
    // A command of the log import (ids 1053, 1090, 1207); true when handled.
    virtual bool importCommand(int commandId) = 0;
    // A command of the log export, duplicates and backup (ids 1054, 1088,
    // 1199); true when handled.
    virtual bool exportCommand(int commandId) = 0;
    // Restores the logbook from a ZIP backup at the next start.
    virtual void restoreLogFromZip(bool quiet, const QString &startFolder) = 0;
};

// No command handled, nothing restored.
std::unique_ptr<LogbookCommands> UnwiredLogbookCommands();
bool IsUnwired(const LogbookCommands &commands);

// The program's settings dialogs.
class SettingsDialogs
{
public:
    virtual ~SettingsDialogs() = default;
    // The settings dialogs: Program Settings (1072), Spots Settings (1073);
    // true when handled.
    virtual bool settingsCommand(int commandId) = 0;
    // Program Settings opened on a page (the log window's font and backup
    // commands).
    virtual void programSettings(const QString &page) = 0;
};

// No dialog.
std::unique_ptr<SettingsDialogs> UnwiredSettingsDialogs();
bool IsUnwired(const SettingsDialogs &dialogs);

// The program's links to outside programs and devices: its External object,
// the phone app's server and the SIP voice link.
class OutsideLinks
{
public:
    virtual ~OutsideLinks() = default;
    // Stage 100: the program's own External object for outside programs.
    virtual void createExternal() = 0;
    virtual void startMobile(qint32 port) = 0;
    virtual void startVoip() = 0;
    // Applies the current radio's VoIP levels to the SIP agent.
    virtual void updateVoIPLevels() = 0;
};

// No outside link.
std::unique_ptr<OutsideLinks> UnwiredOutsideLinks();
bool IsUnwired(const OutsideLinks &links);

// The station's account on the station web site.
class SiteAccountLinks
{
public:
    virtual ~SiteAccountLinks() = default;
    // The log sync with the station web site (change type "1" to "4"); the
    // number of contacts the site answered with comes to `done`, or
    // LogSyncNoAnswer / LogSyncNotStored (main/core/logsyncresult.h). Syncs
    // run one at a time, off the window thread.
    virtual void getSyncLog(const QString &changeType, std::function<void(int contacts)> done) = 0;
    // The station has an account on the site: its call, with the station
    // web site switched on.
    virtual bool siteAccountSet() = 0;
    // Offers a logbook backup ZIP just written for the station web site
    // ("Upload Log to VelorinLive").
    virtual void offerLogUpload(const QString &archivePath) = 0;
};

// No account: a sync answers -1 at once (the trace says why), no upload.
std::unique_ptr<SiteAccountLinks> UnwiredSiteAccount();
bool IsUnwired(const SiteAccountLinks &account);

// The seams through which the main window's start-up, tick and shutdown
// reach subsystems built elsewhere (databases, servers, callsign control,
// speech, recorder, phone link). Each empty hook does nothing; a hook may
// throw to fail its start-up stage.
struct StartupHooks
{
    std::unique_ptr<DatabaseStages> databases = UnwiredDatabaseStages();
    std::unique_ptr<ServerStages> servers = UnwiredServerStages();
    std::unique_ptr<RadioStages> radio = UnwiredRadioStages();
    std::unique_ptr<WindowSpeech> speech = UnwiredWindowSpeech();
    std::unique_ptr<FrameLinks> frame = UnwiredFrameLinks();
    std::unique_ptr<StationWebLinks> web = UnwiredStationWebLinks();
    std::unique_ptr<ClusterLinks> cluster = UnwiredClusterLinks();
    std::unique_ptr<SpotManagerLinks> spotManager = UnwiredSpotManagerLinks();
    std::unique_ptr<LogbookCommands> logbook = UnwiredLogbookCommands();
    std::unique_ptr<SettingsDialogs> settings = UnwiredSettingsDialogs();
    std::unique_ptr<OutsideLinks> outside = UnwiredOutsideLinks();
    std::unique_ptr<SiteAccountLinks> site = UnwiredSiteAccount();

    // First activation.
    std::function<void(bool live)> setLiveStatus;

    // Main tick: the hourly backup offer.
    std::function<void()> offerLogbookBackup;
    // The station settings dialog, shown modally; `firstPage` names the page
    // to start on (empty: the dialog's own choice).
    std::function<void(const QString &firstPage)> stationSettings;

    // Status panes: the web server's connection and the internet connection.
    // Asks the web server whether it is connected; the answer comes later,
    // through `answer` (never when the window is gone).
    std::function<void(std::function<void(bool connected)> answer)> activeConnection;

    // Shutdown: the exit backup. The closing waits for its `done` without
    // holding the window; false cancels the closing.
    std::function<void(std::function<void(bool goOn)> done)> exitBackup;

    // The log check after the New Log and Open Log dialogs.
    std::function<void()> applyPendingRadioChanges;

    // Ends the program at once after a failed start-up stage.
    std::function<void(int exitCode)> endProgram;
    using Members =
        MemberList<&StartupHooks::databases, &StartupHooks::servers, &StartupHooks::radio,
                   &StartupHooks::speech, &StartupHooks::frame, &StartupHooks::web,
                   &StartupHooks::cluster, &StartupHooks::spotManager, &StartupHooks::logbook,
                   &StartupHooks::settings, &StartupHooks::outside, &StartupHooks::site,
                   &StartupHooks::setLiveStatus, &StartupHooks::offerLogbookBackup,
                   &StartupHooks::stationSettings, &StartupHooks::activeConnection,
                   &StartupHooks::exitBackup, &StartupHooks::applyPendingRadioChanges,
                   &StartupHooks::endProgram>;
    // Empty, a failed start-up stage ends the process; a test keeps running.
    using Optional = MemberList<&StartupHooks::endProgram>;
};

} // namespace velorin
