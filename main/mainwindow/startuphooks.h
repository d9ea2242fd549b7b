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

// The radio steps of the main tick, in the order it runs them: a linked
// program's focus call, the start and the end of the wait that releases
// the spot hold after CW, a rotor that stopped answering.
enum class RadioTickStep { NewDXFocus, CwHoldStart, CwHoldRelease, Rotor };

// The radio's part in the start-up, the main tick and the closing, as the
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
};

// What a window nothing was wired to does: no stage does anything, a set-up
// fails, no command is handled, the closing goes straight on.
std::unique_ptr<RadioStages> UnwiredRadioStages();
// Whether a window's stages are still the unwired ones.
bool IsUnwired(const RadioStages &stages);

// The seams through which the main window's start-up, tick and shutdown
// reach subsystems built elsewhere (databases, servers, callsign control,
// speech, recorder, phone link). Each empty hook does nothing; a hook may
// throw to fail its start-up stage.
struct StartupHooks
{
    std::unique_ptr<RadioStages> radio = UnwiredRadioStages();
    // Start-up stages 101 to 8 of the database preparation; the hook sets
    // each stage through MDIForm1::setStage.
    std::function<void(MDIForm1 &)> prepareDatabases;
    // The log check of stage 8: true when the log is sound.
    std::function<bool(const QString &logName)> checkLogIntegrity;
    // The server connectors: the connector error number, 0 when the server
    // was created or shared. Missing hooks report the server unavailable.
    std::function<int()> createWebServer;
    std::function<int()> createRigServer;
    std::function<int()> initTnc;
    std::function<void()> initPellum;
    std::function<void()> cleanUpSpots;
    std::function<void()> updateTimeData;
    // Stages 186 and 19: log list, latest contacts, all-logs selection.
    std::function<void(MDIForm1 &)> loadLogList;
    std::function<void()> setupDymoPrinter;
    std::function<void()> createRecorder;
    // The speech engine; false when it cannot be created.
    std::function<bool()> createSpeechEngine;
    // Stage 100: the program's own External object for outside programs.
    std::function<void()> createExternal;
    std::function<void(qint32 port)> startMobile;
    std::function<void()> startVoip;
    // Applies the current radio's VoIP levels to the SIP agent.
    std::function<void()> updateVoIPLevels;

    // First activation: the servers' confirmation calls and the version offer.
    std::function<void()> greetServers;
    std::function<void()> checkNewVersion;
    std::function<void(bool live)> setLiveStatus;
    // The radio server watches the main window (every activation).
    std::function<void(QWidget *mainWindow)> setWatchDogHandle;
    std::function<void(const QString &text)> speakQueued;

    // Main tick: the station web site status posts, the propagation line,
    // the spoken time and the hourly backup offer.
    std::function<void()> sendFlash;
    std::function<void()> sendOrlimb;
    std::function<void()> updatePropagationText;
    std::function<void()> speakTime;
    std::function<void()> offerLogbookBackup;
    // The station web site's log of a stored contact, and the social post.
    std::function<void(const NetLogRecord &record)> putNetLog;
    // The post goes aside; `done` (may be empty) gets "" or why it failed,
    // which the hook has also put on the status line.
    std::function<void(const QString &text, std::function<void(const QString &error)> done)>
        putTwitter;
    // The main window's caption from the logbook, the current log, the focus
    // call and its entity; keeps the heading to the focus call's entity.
    std::function<void()> updateMainCaption;
    // The focus call goes to the radio server (its links to other programs).
    std::function<void(const QString &call)> setRigDXCall;
    // DX Atlas shows the focus call, when it was started and is showing.
    std::function<void(const QString &call)> followFocusOnDXAtlas;
    // The callsign control takes a station location set meanwhile.
    std::function<void()> followStationLocation;
    // The station settings dialog, shown modally; `firstPage` names the page
    // to start on (empty: the dialog's own choice).
    std::function<void(const QString &firstPage)> stationSettings;

    // Status panes: the web server's connection and telnet calls, the
    // packet-node server's text, the internet connection and speech.
    // Asks the web server whether it is connected; the answer comes later,
    // through `answer` (never when the window is gone).
    std::function<void(std::function<void(bool connected)> answer)> activeConnection;
    // Goes online (or records offline); the state after the attempt comes
    // through `done` without holding the window.
    std::function<void(std::function<void(bool online)> done)> connectToInternet;
    std::function<void(const QString &text)> telnetSend;
    std::function<void()> telnetClose;
    std::function<void(const QString &host, int port)> telnetConnect;
    std::function<void(const QString &text)> sendTextToTnc;
    // Opens the packet node's port with the TNC settings, sets its model and
    // puts it in command mode.
    std::function<void()> setUpTncPort;
    std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;

    // Shutdown: exit backup and web. The closing waits for the exit
    // backup's `done` without holding the window; false cancels the closing.
    std::function<void(std::function<void(bool goOn)> done)> exitBackup;
    std::function<void()> stopWebWork;
    // The closing's trace lines of the packet-node and web servers' and the
    // callsign control's versions, in that order.
    std::function<QStringList()> serverVersions;

    // A command of the log import (ids 1053, 1090, 1207); true when handled.
    std::function<bool(int commandId)> importCommand;
    // A command of the frame's links and windows (DX Atlas, award form,
    // MixW, speech); true when handled.
    std::function<bool(int commandId)> frameCommand;
    // A station on DX Atlas in a colour; false when DX Atlas could not be
    // started.
    std::function<bool(const QString &call, qint32 colour)> showDXAtlas;

    // Speech for the other windows (each keeps its own switch; silent
    // while speech is not available).
    std::function<void(const QString &text)> voiceSpeak;
    // Stops speech at once: the text, the queue, the spot announcements.
    std::function<void()> voicePurge;
    // The log sync with the station web site (change type "1" to "4"); the
    // number of contacts the site answered with comes to `done` (-1 when
    // nothing readable came). Syncs run one at a time, off the window thread.
    std::function<void(const QString &changeType, std::function<void(int contacts)> done)>
        getSyncLog;
    // The station has an account on the site: its call, with the station
    // web site switched on.
    std::function<bool()> siteAccountSet;
    // The open spot manager stops its clip (speech purged), and lists
    // again after the watch list changed (a pop-up click).
    std::function<void()> stopSpotManagerWave;
    std::function<void()> spotWatchListChanged;
    std::function<void(const QString &caption)> speakActiveWindow;
    std::function<void()> speakRigFrequency;
    std::function<void(const QString &reportedMode)> speakRigMode;
    std::function<void()> speakCurrentRig;
    std::function<void(qint16 degrees)> speakBearing;
    std::function<void(qint16 degrees)> speakSetBearing;
    std::function<void(const QString &text)> speakInstantWebPage;
    // Alert pop-ups: spot alerts ("|CALL|freq|..." pairs) and state notices.
    std::function<void(const QString &what)> popMessage;
    std::function<void(const QString &what)> popStateMessage;
    // The Worked Before window shows this call at once (when it is open).
    std::function<void(const QString &call)> workedBeforeSync;
    // One poll of the fldigi link (the tick, while the radio is "fldigi").
    std::function<void()> pollFldigi;
    // The spoken spot announcements of a phone call (the phone link).
    std::function<void()> playPhoneAnnouncement;
    // A command of the log export, duplicates and backup (ids 1054, 1088,
    // 1199); true when handled.
    std::function<bool(int commandId)> exportCommand;
    // Restores the logbook from a ZIP backup at the next start.
    std::function<void(bool quiet, const QString &startFolder)> restoreLogFromZip;
    // Offers a logbook backup ZIP just written for the station web site
    // ("Upload Log to VelorinLive").
    std::function<void(const QString &archivePath)> offerLogUpload;
    // The settings dialogs: Program Settings (1072), Spots Settings (1073);
    // true when handled.
    std::function<bool(int commandId)> settingsCommand;
    // The spot dialogs of the main window (Spotter Distance, 1092); true
    // when handled.
    std::function<bool(int commandId)> spotDialogCommand;
    // Program Settings opened on a page (the log window's font and backup
    // commands).
    std::function<void(const QString &page)> programSettings;

    // The station-service commands: screen capture, live status, recorder
    // and player (1044, 1045, 1115-1122, 1141-1146, 1163, 1164), help, web
    // and version (1189-1196, 1206, 1210); true when handled.
    std::function<bool(int id)> stationCommand;
    // The log check after the New Log and Open Log dialogs.
    std::function<void()> applyPendingRadioChanges;

    // Ends the program at once after a failed start-up stage.
    std::function<void(int exitCode)> endProgram;
    using Members = MemberList<
        &StartupHooks::radio, &StartupHooks::prepareDatabases, &StartupHooks::checkLogIntegrity,
        &StartupHooks::createWebServer, &StartupHooks::createRigServer, &StartupHooks::initTnc,
        &StartupHooks::initPellum, &StartupHooks::cleanUpSpots, &StartupHooks::updateTimeData,
        &StartupHooks::loadLogList, &StartupHooks::setupDymoPrinter, &StartupHooks::createRecorder,
        &StartupHooks::createSpeechEngine, &StartupHooks::createExternal,
        &StartupHooks::startMobile, &StartupHooks::startVoip, &StartupHooks::updateVoIPLevels,
        &StartupHooks::greetServers, &StartupHooks::checkNewVersion, &StartupHooks::setLiveStatus,
        &StartupHooks::setWatchDogHandle, &StartupHooks::speakQueued, &StartupHooks::sendFlash,
        &StartupHooks::sendOrlimb, &StartupHooks::updatePropagationText, &StartupHooks::speakTime,
        &StartupHooks::offerLogbookBackup, &StartupHooks::putNetLog, &StartupHooks::putTwitter,
        &StartupHooks::updateMainCaption, &StartupHooks::setRigDXCall,
        &StartupHooks::followFocusOnDXAtlas, &StartupHooks::followStationLocation,
        &StartupHooks::stationSettings, &StartupHooks::activeConnection,
        &StartupHooks::connectToInternet, &StartupHooks::telnetSend, &StartupHooks::telnetClose,
        &StartupHooks::telnetConnect, &StartupHooks::sendTextToTnc, &StartupHooks::setUpTncPort,
        &StartupHooks::speakDialog, &StartupHooks::exitBackup, &StartupHooks::stopWebWork,
        &StartupHooks::serverVersions, &StartupHooks::importCommand, &StartupHooks::frameCommand,
        &StartupHooks::showDXAtlas, &StartupHooks::voiceSpeak, &StartupHooks::voicePurge,
        &StartupHooks::getSyncLog, &StartupHooks::siteAccountSet,
        &StartupHooks::stopSpotManagerWave, &StartupHooks::spotWatchListChanged,
        &StartupHooks::speakActiveWindow, &StartupHooks::speakRigFrequency,
        &StartupHooks::speakRigMode, &StartupHooks::speakCurrentRig, &StartupHooks::speakBearing,
        &StartupHooks::speakSetBearing, &StartupHooks::speakInstantWebPage,
        &StartupHooks::popMessage, &StartupHooks::popStateMessage, &StartupHooks::workedBeforeSync,
        &StartupHooks::pollFldigi, &StartupHooks::playPhoneAnnouncement,
        &StartupHooks::exportCommand, &StartupHooks::restoreLogFromZip,
        &StartupHooks::offerLogUpload, &StartupHooks::settingsCommand,
        &StartupHooks::spotDialogCommand, &StartupHooks::programSettings,
        &StartupHooks::stationCommand, &StartupHooks::applyPendingRadioChanges,
        &StartupHooks::endProgram>;
    // Empty, a failed start-up stage ends the process; a test keeps running.
    using Optional = MemberList<&StartupHooks::endProgram>;
};

} // namespace velorin
