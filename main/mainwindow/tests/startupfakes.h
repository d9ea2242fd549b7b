/*
 * Lets a test take over single calls that the main window makes through its hooks, while the rest
 * go on to the implementation that was there before. An accessor such as DatabaseFake hands the
 * matching slot in the window's hooks to FakeIn, which wraps the held object in a fake and puts
 * the fake in its place. The test then assigns handlers to the members of the fake's `on`. When
 * the window calls through the slot, the fake runs the handler if one is set and otherwise
 * forwards to `base`. The window owns the fake and the fake owns `base`, so both live as long as
 * the slot holds the fake.
 */
#pragma once

#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/startuphooks.h"

#include <QString>
#include <functional>
#include <memory>

namespace velorin {

// The main window's stages as a test sets them: each member of `on` a test
// sets answers in place of what the window held before.
struct TestDatabaseStages final : DatabaseStages
{
    // The handlers start out empty and are looked at afresh on each call, so a test may set, swap
    // or clear one while the window is running. Assigning nullptr to a member sends later calls to
    // `base` again. A handler that captures test locals by reference needs those locals to outlive
    // the last call the window makes.
    struct
    {
        std::function<void(MDIForm1 &window)> prepareDatabases;
        std::function<bool(const QString &logName)> checkLogIntegrity;
        std::function<bool()> updateTimeData;
        std::function<void(MDIForm1 &window)> loadLogList;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<DatabaseStages> base;
    // A handler replaces the earlier implementation and does not run beside it. A test that wants
    // both can call `base->prepareDatabases(window)` from inside its handler; calling the fake's
    // own method there would come straight back to the handler and recurse without end.
    void prepareDatabases(MDIForm1 &window) override
    {
        // Calling an empty std::function throws std::bad_function_call, so the member is tested
        // before it is used.
        if (on.prepareDatabases)
            on.prepareDatabases(window);
        else
            base->prepareDatabases(window);
    }
    bool checkLogIntegrity(const QString &logName) override
    {
        // The condition asks whether a handler is set, not what it answers. With a handler that
        // returns false the window gets false and `base` is not asked; false does not mean "fall
        // through".
        return on.checkLogIntegrity ? on.checkLogIntegrity(logName)
                                    : base->checkLogIntegrity(logName);
    }
    bool updateTimeData() override
    {
        return on.updateTimeData ? on.updateTimeData() : base->updateTimeData();
    }
    void loadLogList(MDIForm1 &window) override
    {
        if (on.loadLogList)
            on.loadLogList(window);
        else
            base->loadLogList(window);
    }
};

// Stands in for the server stages. The methods share no state here, so replacing one leaves the
// others going to `base`: with only `createWebServer` set, `createRigServer` still runs the
// earlier implementation.
struct TestServerStages final : ServerStages
{
    struct
    {
        std::function<void()> startServersAhead;
        std::function<int()> createWebServer;
        std::function<int()> createRigServer;
        std::function<int()> initTnc;
        std::function<void()> initPellum;
        std::function<void()> greetServers;
        std::function<void(QWidget *mainWindow)> setWatchDogHandle;
        std::function<void()> followStationLocation;
        // The handler receives the callback itself and takes over the duty of calling it. Calling
        // `done(true)` at once plays an immediate online answer, storing it lets the test answer
        // later, and dropping it means that the caller hears nothing.
        std::function<void(std::function<void(bool online)> done)> connectToInternet;
        std::function<void()> stopWebWork;
        std::function<QStringList()> serverVersions;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<ServerStages> base;
    void startServersAhead() override
    {
        if (on.startServersAhead)
            on.startServersAhead();
        else
            base->startServersAhead();
    }
    // This stage has no member in `on`, so it goes to `base` even when a test has replaced
    // `startServersAhead`. The earlier implementation then sees an end without having seen the
    // start.
    void endServersAhead() override { base->endServersAhead(); }
    int createWebServer() override
    {
        // The number comes back unchanged from whichever side answered. A handler returning 0
        // counts as an answer, because the choice depends on the member being set and not on its
        // result.
        return on.createWebServer ? on.createWebServer() : base->createWebServer();
    }
    int createRigServer() override
    {
        return on.createRigServer ? on.createRigServer() : base->createRigServer();
    }
    int initTnc() override { return on.initTnc ? on.initTnc() : base->initTnc(); }
    void initPellum() override
    {
        if (on.initPellum)
            on.initPellum();
        else
            base->initPellum();
    }
    void greetServers() override
    {
        if (on.greetServers)
            on.greetServers();
        else
            base->greetServers();
    }
    void setWatchDogHandle(QWidget *mainWindow) override
    {
        if (on.setWatchDogHandle)
            on.setWatchDogHandle(mainWindow);
        else
            base->setWatchDogHandle(mainWindow);
    }
    void followStationLocation() override
    {
        if (on.followStationLocation)
            on.followStationLocation();
        else
            base->followStationLocation();
    }
    void connectToInternet(std::function<void(bool online)> done) override
    {
        // Just one branch runs, so the callback is moved once and ends up with a single owner.
        // Nothing in this method may use `done` after the move.
        if (on.connectToInternet)
            on.connectToInternet(std::move(done));
        else
            base->connectToInternet(std::move(done));
    }
    void stopWebWork() override
    {
        if (on.stopWebWork)
            on.stopWebWork();
        else
            base->stopWebWork();
    }
    QStringList serverVersions() override
    {
        return on.serverVersions ? on.serverVersions() : base->serverVersions();
    }
};

// Stands in for the radio stages. Methods with a result pass back what the handler or `base`
// returned; the others only choose which of the two runs.
struct TestRadioStages final : RadioStages
{
    struct
    {
        std::function<void(const QString &letter)> assignCurrentRig;
        std::function<void(const QString &letter)> updateRigToolbar;
        std::function<int()> setUpRig;
        std::function<void()> rigNotResponding;
        // The handler plays the part of the setup dialog and reports its outcome through `closed`:
        // `closed(true)` says cancelled, `closed(false)` says not cancelled. The fake does not
        // call it on the handler's behalf.
        std::function<void(std::function<void(bool cancelled)> closed)> expressSetup;
        std::function<void()> setMode;
        // One handler receives the ticks for every step, so setting it replaces them all. To
        // replace a single step, compare `step` in the handler and pass the remaining ones to
        // `base->radioTick(step)`.
        std::function<void(RadioTickStep step)> radioTick;
        std::function<void(bool value)> setRadioPolling;
        std::function<void()> askRigMode;
        std::function<void()> passCwSettings;
        std::function<void()> setPassiveCwPitch;
        std::function<void()> radioConfirmed;
        std::function<void(bool value)> setSignalMeterOn;
        std::function<bool(int commandId)> radioCommand;
        std::function<void(std::function<void()> done)> radioCwToUsb;
        std::function<void()> stopKeying;
        std::function<void()> shutDownRig;
        // The handler must return a reference to an object that outlives the caller's use of it,
        // such as one owned by the test. A lambda needs the explicit return type `-> RigRequests
        // &`, since a plain lambda deduces a value and would not hand out the test's own object.
        std::function<RigRequests &()> rigRequests;
        std::function<QString(qint16 number)> rigManufacturerName;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<RadioStages> base;
    void assignCurrentRig(const QString &letter) override
    {
        if (on.assignCurrentRig)
            on.assignCurrentRig(letter);
        else
            base->assignCurrentRig(letter);
    }
    void updateRigToolbar(const QString &letter) override
    {
        if (on.updateRigToolbar)
            on.updateRigToolbar(letter);
        else
            base->updateRigToolbar(letter);
    }
    int setUpRig() override { return on.setUpRig ? on.setUpRig() : base->setUpRig(); }
    void rigNotResponding() override
    {
        if (on.rigNotResponding)
            on.rigNotResponding();
        else
            base->rigNotResponding();
    }
    void expressSetup(std::function<void(bool cancelled)> closed) override
    {
        if (on.expressSetup)
            on.expressSetup(std::move(closed));
        else
            base->expressSetup(std::move(closed));
    }
    void setMode() override
    {
        if (on.setMode)
            on.setMode();
        else
            base->setMode();
    }
    void radioTick(RadioTickStep step) override
    {
        if (on.radioTick)
            on.radioTick(step);
        else
            base->radioTick(step);
    }
    void setRadioPolling(bool value) override
    {
        if (on.setRadioPolling)
            on.setRadioPolling(value);
        else
            base->setRadioPolling(value);
    }
    void askRigMode() override
    {
        if (on.askRigMode)
            on.askRigMode();
        else
            base->askRigMode();
    }
    void passCwSettings() override
    {
        if (on.passCwSettings)
            on.passCwSettings();
        else
            base->passCwSettings();
    }
    void setPassiveCwPitch() override
    {
        if (on.setPassiveCwPitch)
            on.setPassiveCwPitch();
        else
            base->setPassiveCwPitch();
    }
    void radioConfirmed() override
    {
        if (on.radioConfirmed)
            on.radioConfirmed();
        else
            base->radioConfirmed();
    }
    void setSignalMeterOn(bool value) override
    {
        if (on.setSignalMeterOn)
            on.setSignalMeterOn(value);
        else
            base->setSignalMeterOn(value);
    }
    bool radioCommand(int commandId) override
    {
        return on.radioCommand ? on.radioCommand(commandId) : base->radioCommand(commandId);
    }
    // As with `expressSetup`, a set handler owns the callback. A test that only counts calls and
    // never runs `done` leaves whatever the caller put in it undone.
    void radioCwToUsb(std::function<void()> done) override
    {
        if (on.radioCwToUsb)
            on.radioCwToUsb(std::move(done));
        else
            base->radioCwToUsb(std::move(done));
    }
    void stopKeying() override
    {
        if (on.stopKeying)
            on.stopKeying();
        else
            base->stopKeying();
    }
    void shutDownRig() override
    {
        if (on.shutDownRig)
            on.shutDownRig();
        else
            base->shutDownRig();
    }
    RigRequests &rigRequests() override
    {
        // Both arms are lvalues of the same type, so the conditional yields a reference to the
        // chosen object and makes no copy. Changes made through the result reach the object that
        // the handler or `base` supplied.
        return on.rigRequests ? on.rigRequests() : base->rigRequests();
    }
    QString rigManufacturerName(qint16 number) override
    {
        return on.rigManufacturerName ? on.rigManufacturerName(number)
                                      : base->rigManufacturerName(number);
    }
};

// Stands in for the window's speech. Only calls that arrive through the slot are seen: if the
// earlier implementation calls another of its own methods while it works, that call stays inside
// `base` and does not reach a handler set here. A test that wants to catch speech has to set the
// member the window itself calls.
struct TestWindowSpeech final : WindowSpeech
{
    struct
    {
        std::function<bool()> createSpeechEngine;
        std::function<void(const QString &text)> speakQueued;
        // The two flags are both bool, so a handler that lists them the wrong way round still
        // compiles. `escapeToClose` comes first and `okToAccept` second, in the same order as the
        // override passes them.
        std::function<void(const QString &text, bool escapeToClose, bool okToAccept)> speakDialog;
        std::function<void()> speakTime;
        std::function<void(const QString &text)> voiceSpeak;
        std::function<void()> voicePurge;
        std::function<void(const QString &caption)> speakActiveWindow;
        std::function<void()> speakRigFrequency;
        std::function<void(const QString &reportedMode)> speakRigMode;
        std::function<void()> speakCurrentRig;
        // This and `speakSetBearing` take the same argument but are separate members. A handler on
        // one does not hear the other, so a test recording both has to set both.
        std::function<void(qint16 degrees)> speakBearing;
        std::function<void(qint16 degrees)> speakSetBearing;
        std::function<void(const QString &text)> speakInstantWebPage;
        std::function<void()> playPhoneAnnouncement;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<WindowSpeech> base;
    bool createSpeechEngine() override
    {
        return on.createSpeechEngine ? on.createSpeechEngine() : base->createSpeechEngine();
    }
    // The text is passed by reference and is only sure to exist during the call. A handler that
    // records what was spoken should store a QString copy, not the reference or its address.
    void speakQueued(const QString &text) override
    {
        if (on.speakQueued)
            on.speakQueued(text);
        else
            base->speakQueued(text);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        if (on.speakDialog)
            on.speakDialog(text, escapeToClose, okToAccept);
        else
            base->speakDialog(text, escapeToClose, okToAccept);
    }
    void speakTime() override
    {
        if (on.speakTime)
            on.speakTime();
        else
            base->speakTime();
    }
    void voiceSpeak(const QString &text) override
    {
        if (on.voiceSpeak)
            on.voiceSpeak(text);
        else
            base->voiceSpeak(text);
    }
    void voicePurge() override
    {
        if (on.voicePurge)
            on.voicePurge();
        else
            base->voicePurge();
    }
    void speakActiveWindow(const QString &caption) override
    {
        if (on.speakActiveWindow)
            on.speakActiveWindow(caption);
        else
            base->speakActiveWindow(caption);
    }
    void speakRigFrequency() override
    {
        if (on.speakRigFrequency)
            on.speakRigFrequency();
        else
            base->speakRigFrequency();
    }
    void speakRigMode(const QString &reportedMode) override
    {
        if (on.speakRigMode)
            on.speakRigMode(reportedMode);
        else
            base->speakRigMode(reportedMode);
    }
    void speakCurrentRig() override
    {
        if (on.speakCurrentRig)
            on.speakCurrentRig();
        else
            base->speakCurrentRig();
    }
    void speakBearing(qint16 degrees) override
    {
        if (on.speakBearing)
            on.speakBearing(degrees);
        else
            base->speakBearing(degrees);
    }
    void speakSetBearing(qint16 degrees) override
    {
        if (on.speakSetBearing)
            on.speakSetBearing(degrees);
        else
            base->speakSetBearing(degrees);
    }
    void speakInstantWebPage(const QString &text) override
    {
        if (on.speakInstantWebPage)
            on.speakInstantWebPage(text);
        else
            base->speakInstantWebPage(text);
    }
    void playPhoneAnnouncement() override
    {
        if (on.playPhoneAnnouncement)
            on.playPhoneAnnouncement();
        else
            base->playPhoneAnnouncement();
    }
};

// Stands in for the links of the main frame. `popMessage` and `popStateMessage` are switched
// separately, so replacing one still lets the other through to `base`.
struct TestFrameLinks final : FrameLinks
{
    struct
    {
        std::function<void()> setupDymoPrinter;
        std::function<void()> updateMainCaption;
        std::function<void(const QString &call)> setRigDXCall;
        std::function<void(const QString &call)> followFocusOnDXAtlas;
        std::function<bool(const QString &call, qint32 colour)> showDXAtlas;
        // The handler gets every command id that comes this way, and its answer is final. To take
        // over one id, return `base->frameCommand(commandId)` for the rest; a handler that returns
        // a constant swallows them all.
        std::function<bool(int commandId)> frameCommand;
        std::function<void(const QString &what)> popMessage;
        std::function<void(const QString &what)> popStateMessage;
        std::function<void(const QString &call)> workedBeforeSync;
        std::function<void()> pollFldigi;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<FrameLinks> base;
    void setupDymoPrinter() override
    {
        if (on.setupDymoPrinter)
            on.setupDymoPrinter();
        else
            base->setupDymoPrinter();
    }
    void updateMainCaption() override
    {
        if (on.updateMainCaption)
            on.updateMainCaption();
        else
            base->updateMainCaption();
    }
    void setRigDXCall(const QString &call) override
    {
        if (on.setRigDXCall)
            on.setRigDXCall(call);
        else
            base->setRigDXCall(call);
    }
    void followFocusOnDXAtlas(const QString &call) override
    {
        if (on.followFocusOnDXAtlas)
            on.followFocusOnDXAtlas(call);
        else
            base->followFocusOnDXAtlas(call);
    }
    bool showDXAtlas(const QString &call, qint32 colour) override
    {
        return on.showDXAtlas ? on.showDXAtlas(call, colour) : base->showDXAtlas(call, colour);
    }
    bool frameCommand(int commandId) override
    {
        return on.frameCommand ? on.frameCommand(commandId) : base->frameCommand(commandId);
    }
    void popMessage(const QString &what) override
    {
        if (on.popMessage)
            on.popMessage(what);
        else
            base->popMessage(what);
    }
    void popStateMessage(const QString &what) override
    {
        if (on.popStateMessage)
            on.popStateMessage(what);
        else
            base->popStateMessage(what);
    }
    void workedBeforeSync(const QString &call) override
    {
        if (on.workedBeforeSync)
            on.workedBeforeSync(call);
        else
            base->workedBeforeSync(call);
    }
    void pollFldigi() override
    {
        if (on.pollFldigi)
            on.pollFldigi();
        else
            base->pollFldigi();
    }
};

// Stands in for the station's web links. Two of its calls carry a completion callback, and
// `sendClosingFlash` also needs a result that its handler does not supply.
struct TestStationWebLinks final : StationWebLinks
{
    struct
    {
        std::function<void()> cleanUpSpots;
        std::function<void()> createRecorder;
        std::function<void()> checkNewVersion;
        std::function<void()> sendFlash;
        std::function<void(std::function<void()> sent)> sendClosingFlash;
        std::function<void()> sendOrlimb;
        std::function<void()> updatePropagationText;
        std::function<void(const NetLogRecord &record)> putNetLog;
        // `text` is a reference while `done` is passed by value. A handler that keeps `done` to
        // finish later may store it as it is, but must copy the text if it still needs it then.
        // What it passes to `done` is the error text.
        std::function<void(const QString &text, std::function<void(const QString &error)> done)>
            putTwitter;
        std::function<bool(int id)> stationCommand;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<StationWebLinks> base;
    void cleanUpSpots() override
    {
        if (on.cleanUpSpots)
            on.cleanUpSpots();
        else
            base->cleanUpSpots();
    }
    void createRecorder() override
    {
        if (on.createRecorder)
            on.createRecorder();
        else
            base->createRecorder();
    }
    void checkNewVersion() override
    {
        if (on.checkNewVersion)
            on.checkNewVersion();
        else
            base->checkNewVersion();
    }
    void sendFlash() override
    {
        if (on.sendFlash)
            on.sendFlash();
        else
            base->sendFlash();
    }
    // The handler type returns void although the method returns bool, so this override cannot use
    // the plain either-or form of the others and settles the result itself.
    bool sendClosingFlash(std::function<void()> sent) override
    {
        // The unset case leaves first and hands back the answer of `base`, true or false.
        // Returning here also keeps `sent` from being moved a second time below.
        if (!on.sendClosingFlash)
            return base->sendClosingFlash(std::move(sent));
        on.sendClosingFlash(std::move(sent));
        // With a handler set the answer is true whatever the handler did, even if it has not
        // called `sent`. A test that needs false here has to leave the member unset and let `base`
        // give it.
        return true;
    }
    void sendOrlimb() override
    {
        if (on.sendOrlimb)
            on.sendOrlimb();
        else
            base->sendOrlimb();
    }
    void updatePropagationText() override
    {
        if (on.updatePropagationText)
            on.updatePropagationText();
        else
            base->updatePropagationText();
    }
    void putNetLog(const NetLogRecord &record) override
    {
        if (on.putNetLog)
            on.putNetLog(record);
        else
            base->putNetLog(record);
    }
    void putTwitter(const QString &text, std::function<void(const QString &error)> done) override
    {
        if (on.putTwitter)
            on.putTwitter(text, std::move(done));
        else
            base->putTwitter(text, std::move(done));
    }
    bool stationCommand(int id) override
    {
        return on.stationCommand ? on.stationCommand(id) : base->stationCommand(id);
    }
};

// Stands in for the cluster links. The fake keeps no connection state: with `telnetSend` set and
// `telnetConnect` unset, text goes to the test while a connect still reaches `base`. A test that
// wants no connection made through `base` must set `telnetConnect` as well.
struct TestClusterLinks final : ClusterLinks
{
    struct
    {
        std::function<void(const QString &text)> telnetSend;
        std::function<void()> telnetClose;
        std::function<void(const QString &host, int port)> telnetConnect;
        std::function<void(const QString &text)> sendTextToTnc;
        std::function<void()> setUpTncPort;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<ClusterLinks> base;
    void telnetSend(const QString &text) override
    {
        if (on.telnetSend)
            on.telnetSend(text);
        else
            base->telnetSend(text);
    }
    void telnetClose() override
    {
        if (on.telnetClose)
            on.telnetClose();
        else
            base->telnetClose();
    }
    void telnetConnect(const QString &host, int port) override
    {
        if (on.telnetConnect)
            on.telnetConnect(host, port);
        else
            base->telnetConnect(host, port);
    }
    void sendTextToTnc(const QString &text) override
    {
        if (on.sendTextToTnc)
            on.sendTextToTnc(text);
        else
            base->sendTextToTnc(text);
    }
    void setUpTncPort() override
    {
        if (on.setUpTncPort)
            on.setUpTncPort();
        else
            base->setUpTncPort();
    }
};

// Stands in for the spot manager links. Nothing passes between `keepQuickFilter` and
// `restoreQuickFilter` here; a test that replaces both and wants a kept filter to come back has to
// hold it in a variable that both handlers capture.
struct TestSpotManagerLinks final : SpotManagerLinks
{
    struct
    {
        std::function<void()> stopSpotManagerWave;
        std::function<bool(int commandId)> spotDialogCommand;
        std::function<bool()> restoreQuickFilter;
        std::function<void()> keepQuickFilter;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<SpotManagerLinks> base;
    void stopSpotManagerWave() override
    {
        if (on.stopSpotManagerWave)
            on.stopSpotManagerWave();
        else
            base->stopSpotManagerWave();
    }
    bool spotDialogCommand(int commandId) override
    {
        return on.spotDialogCommand ? on.spotDialogCommand(commandId)
                                    : base->spotDialogCommand(commandId);
    }
    bool restoreQuickFilter() override
    {
        return on.restoreQuickFilter ? on.restoreQuickFilter() : base->restoreQuickFilter();
    }
    void keepQuickFilter() override
    {
        if (on.keepQuickFilter)
            on.keepQuickFilter();
        else
            base->keepQuickFilter();
    }
};

// Stands in for the logbook commands. Import and export ids go to separate handlers of the same
// shape, so setting one leaves the other family of commands with `base`.
struct TestLogbookCommands final : LogbookCommands
{
    struct
    {
        std::function<bool(int commandId)> importCommand;
        std::function<bool(int commandId)> exportCommand;
        std::function<void(bool quiet, const QString &startFolder)> restoreLogFromZip;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<LogbookCommands> base;
    bool importCommand(int commandId) override
    {
        return on.importCommand ? on.importCommand(commandId) : base->importCommand(commandId);
    }
    bool exportCommand(int commandId) override
    {
        return on.exportCommand ? on.exportCommand(commandId) : base->exportCommand(commandId);
    }
    void restoreLogFromZip(bool quiet, const QString &startFolder) override
    {
        if (on.restoreLogFromZip)
            on.restoreLogFromZip(quiet, startFolder);
        else
            base->restoreLogFromZip(quiet, startFolder);
    }
};

// Stands in for the settings dialogs. `settingsCommand` and `programSettings` are independent, so
// a test that must keep `base` out of both has to set both.
struct TestSettingsDialogs final : SettingsDialogs
{
    struct
    {
        std::function<bool(int commandId)> settingsCommand;
        std::function<void(const QString &page)> programSettings;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<SettingsDialogs> base;
    bool settingsCommand(int commandId) override
    {
        return on.settingsCommand ? on.settingsCommand(commandId)
                                  : base->settingsCommand(commandId);
    }
    void programSettings(const QString &page) override
    {
        if (on.programSettings)
            on.programSettings(page);
        else
            base->programSettings(page);
    }
};

// Stands in for the links to outside programs. None of its methods returns a result, so a handler
// can show that it ran only through what it captures, such as a counter.
struct TestOutsideLinks final : OutsideLinks
{
    struct
    {
        std::function<void()> createExternal;
        std::function<void(qint32 port)> startMobile;
        std::function<void()> startVoip;
        std::function<void()> updateVoIPLevels;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<OutsideLinks> base;
    void createExternal() override
    {
        if (on.createExternal)
            on.createExternal();
        else
            base->createExternal();
    }
    void startMobile(qint32 port) override
    {
        if (on.startMobile)
            on.startMobile(port);
        else
            base->startMobile(port);
    }
    void startVoip() override
    {
        if (on.startVoip)
            on.startVoip();
        else
            base->startVoip();
    }
    void updateVoIPLevels() override
    {
        if (on.updateVoIPLevels)
            on.updateVoIPLevels();
        else
            base->updateVoIPLevels();
    }
};

// Stands in for the site account links. `siteAccountSet` does not affect the other two methods
// here: a handler answering false does not stop `offerLogUpload` from being run or forwarded.
struct TestSiteAccountLinks final : SiteAccountLinks
{
    struct
    {
        std::function<void(const QString &changeType, std::function<void(int contacts)> done)>
            getSyncLog;
        std::function<bool()> siteAccountSet;
        std::function<void(const QString &archivePath)> offerLogUpload;
    } on;
    // What the window held before: it answers what `on` leaves unset.
    std::unique_ptr<SiteAccountLinks> base;
    void getSyncLog(const QString &changeType, std::function<void(int contacts)> done) override
    {
        // A handler can answer at once or keep the callback for later; `done(3)`, for instance,
        // reports three contacts to the caller. Without a handler, `base` gets the callback and
        // the fake has no further part in it.
        if (on.getSyncLog)
            on.getSyncLog(changeType, std::move(done));
        else
            base->getSyncLog(changeType, std::move(done));
    }
    bool siteAccountSet() override
    {
        return on.siteAccountSet ? on.siteAccountSet() : base->siteAccountSet();
    }
    void offerLogUpload(const QString &archivePath) override
    {
        if (on.offerLogUpload)
            on.offerLogUpload(archivePath);
        else
            base->offerLogUpload(archivePath);
    }
};

// Puts a fake in front of what the slot holds, once; answers the fake.
template <class Fake, class Stages> Fake &FakeIn(std::unique_ptr<Stages> &slot)
{
    // Finding the fake already in place is what keeps a second call from wrapping it again, and
    // the handlers set earlier stay set. Only the outermost object is looked at. If something else
    // was put in the slot since, that object gets a new fake with empty handlers.
    if (auto *fake = dynamic_cast<Fake *>(slot.get()))
        return *fake;
    // An empty slot also arrives here, because dynamic_cast gives null for a null pointer. The new
    // fake then has a null `base`, so a test must set each handler the window will reach; an unset
    // one would call through the null pointer.
    auto fake = std::make_unique<Fake>();
    // The old object has to move into `base` before the slot is assigned below. In the other order
    // the assignment would destroy it, and the fake would have nothing to forward to.
    fake->base = std::move(slot);
    // The reference is taken while `fake` still owns the object, since the pointer is null after
    // the next move. Moving a unique_ptr does not move the object it points to, so the reference
    // stays good until the slot drops the fake.
    Fake &held = *fake;
    slot = std::move(fake);
    return held;
}

// Calling an accessor changes the window even if no handler is then set, because it puts the fake
// in the slot. With all handlers empty, calls still reach the earlier implementation. Only the
// fake type is named here; the type held by the slot is deduced from the argument.
inline TestDatabaseStages &DatabaseFake(MDIForm1 &w)
{
    return FakeIn<TestDatabaseStages>(w.hooks.databases);
}

inline TestServerStages &ServerFake(MDIForm1 &w)
{
    return FakeIn<TestServerStages>(w.hooks.servers);
}

inline TestRadioStages &RadioFake(MDIForm1 &w)
{
    return FakeIn<TestRadioStages>(w.hooks.radio);
}

inline TestWindowSpeech &SpeechFake(MDIForm1 &w)
{
    return FakeIn<TestWindowSpeech>(w.hooks.speech);
}

inline TestFrameLinks &FrameFake(MDIForm1 &w)
{
    return FakeIn<TestFrameLinks>(w.hooks.frame);
}

inline TestStationWebLinks &WebFake(MDIForm1 &w)
{
    return FakeIn<TestStationWebLinks>(w.hooks.web);
}

inline TestClusterLinks &ClusterFake(MDIForm1 &w)
{
    return FakeIn<TestClusterLinks>(w.hooks.cluster);
}

inline TestSpotManagerLinks &SpotManagerFake(MDIForm1 &w)
{
    return FakeIn<TestSpotManagerLinks>(w.hooks.spotManager);
}

inline TestLogbookCommands &LogbookFake(MDIForm1 &w)
{
    return FakeIn<TestLogbookCommands>(w.hooks.logbook);
}

inline TestSettingsDialogs &SettingsFake(MDIForm1 &w)
{
    return FakeIn<TestSettingsDialogs>(w.hooks.settings);
}

inline TestOutsideLinks &OutsideFake(MDIForm1 &w)
{
    return FakeIn<TestOutsideLinks>(w.hooks.outside);
}

// Accessors can be called again wherever they are needed. `SiteFake(w).on.siteAccountSet = [] {
// return true; };` followed later by a second `SiteFake(w)` that sets `offerLogUpload` leaves one
// fake with both handlers, as long as the slot has not been refilled in between.
inline TestSiteAccountLinks &SiteFake(MDIForm1 &w)
{
    return FakeIn<TestSiteAccountLinks>(w.hooks.site);
}

} // namespace velorin
