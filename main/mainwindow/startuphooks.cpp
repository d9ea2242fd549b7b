/*
 * Supplies the do-nothing implementations behind the main window's links to radio, speech,
 * servers, databases and the rest. Each interface has a class hidden in the unnamed namespace, a
 * factory that hands it out as a unique_ptr to the interface, and an IsUnwired overload that
 * recognises it later. StartupHooks calls the factories in its member initialisers, so callers can
 * use a link without a null check until real wiring replaces it. The return values matter most
 * here: they steer the caller onto its path for an absent subsystem, and callbacks that are run
 * are run before the call returns.
 */
#include "main/mainwindow/startuphooks.h"

#include "main/core/logsyncresult.h"
#include "main/core/rigrequests.h"
#include "main/core/tracelog.h"
#include "main/logbook/netlogrecord.h"

namespace velorin {

namespace {

// No radio: nothing carries a request out.
class NoRigRequests final : public RigRequests
{
public:
    void tune(qint32) override {}
    void tuneSplit(qint32) override {}
    void endSplit() override {}
    void keepSplit() override {}
    void splitOnlyFrequency(bool) override {}
    void dualReceive(bool) override {}
    void dualReceiveNextReport() override {}
    void newMode(const QString &) override {}
    void commandMode(const QString &) override {}
    void markModeCommanded() override {}
    void retune() override {}
    void holdMode(bool) override {}
    void awaitModeConfirm() override {}
    void bandwidth(const QString &) override {}
    void edsp(qint16, const QString &) override {}
    void frequencyChangeSeen() override {}
    void frequencyKnown(qint32) override {}
    void splitKnown(qint32) override {}
    void splitOn(bool) override {}
    void modeKnown(const QString &) override {}
    void bandKnown(const QString &) override {}
    void rigPower(const QString &) override {}
    void radioAnswers(bool) override {}
    void serverReady(bool) override {}
    void modemWindow(qint32) override {}
    void modemMode(const QString &) override {}
    void modemTuning(bool) override {}
    void parkFrequency(qint32) override {}
};

// Keeps no state except the request sink it lends out, so its calls may come in any order and be
// repeated.
class UnwiredRadio final : public RadioStages
{
public:
    void assignCurrentRig(const QString &) override {}
    void updateRigToolbar(const QString &) override {}
    // Success is 1, so 0 sends the caller down its failed set-up path.
    int setUpRig() override { return 0; }
    void rigNotResponding() override {}
    void expressSetup(std::function<void(bool)>) override {}
    void setMode() override {}
    void radioTick(RadioTickStep) override {}
    void setRadioPolling(bool) override {}
    void askRigMode() override {}
    void passCwSettings() override {}
    void setPassiveCwPitch() override {}
    void radioConfirmed() override {}
    void setSignalMeterOn(bool) override {}
    // False means not handled, which leaves the command id to the caller.
    bool radioCommand(int) override { return false; }
    // There is no radio to wait for, so the closing continues inside this call, before it returns.
    // The callback is called unchecked and must not be empty.
    void radioCwToUsb(std::function<void()> done) override { done(); }
    void stopKeying() override {}
    void shutDownRig() override {}
    // The reference points into this object. It must not be kept after the stages are replaced or
    // destroyed.
    RigRequests &rigRequests() override { return m_none; }
    QString rigManufacturerName(qint16) override { return QString(); }

private:
    // Held as a member so that rigRequests can return a reference that lives as long as the
    // stages.
    NoRigRequests m_none;
};

// With no engine created, the speaking calls fall silent instead of reporting an error, so callers
// need no test before they speak.
class UnwiredSpeech final : public WindowSpeech
{
public:
    bool createSpeechEngine() override { return false; }
    void speakQueued(const QString &) override {}
    void speakDialog(const QString &, bool, bool) override {}
    void speakTime() override {}
    void voiceSpeak(const QString &) override {}
    void voicePurge() override {}
    void speakActiveWindow(const QString &) override {}
    void speakRigFrequency() override {}
    void speakRigMode(const QString &) override {}
    void speakCurrentRig() override {}
    void speakBearing(qint16) override {}
    void speakSetBearing(qint16) override {}
    void speakInstantWebPage(const QString &) override {}
    void playPhoneAnnouncement() override {}
};

class UnwiredFrame final : public FrameLinks
{
public:
    void setupDymoPrinter() override {}
    void updateMainCaption() override {}
    void setRigDXCall(const QString &) override {}
    void followFocusOnDXAtlas(const QString &) override {}
    // Tells the caller that the map program could not be started, so no station is shown.
    bool showDXAtlas(const QString &, qint32) override { return false; }
    bool frameCommand(int) override { return false; }
    void popMessage(const QString &) override {}
    void popStateMessage(const QString &) override {}
    void workedBeforeSync(const QString &) override {}
    void pollFldigi() override {}
};

class UnwiredStationWeb final : public StationWebLinks
{
public:
    void cleanUpSpots() override {}
    void createRecorder() override {}
    void checkNewVersion() override {}
    void sendFlash() override {}
    // False also means that the callback is dropped and will never run. The caller has to carry on
    // with the closing itself, since waiting for the callback would never end.
    bool sendClosingFlash(std::function<void()>) override { return false; }
    void sendOrlimb() override {}
    void updatePropagationText() override {}
    void putNetLog(const NetLogRecord &record) override
    {
        // The trace line is the only sign that a stored contact did not go out, as the function
        // returns nothing.
        DebugTrace(QStringLiteral("AL net log: ") + record.call + QStringLiteral(" not sent"));
    }
    void putTwitter(const QString &, std::function<void(const QString &)> done) override
    {
        // An empty string would report success, so the failure has to carry a text. The callback
        // is optional and is tested first.
        if (done)
            done(QStringLiteral("posting is not available"));
    }
    bool stationCommand(int) override { return false; }
};

class UnwiredDatabases final : public DatabaseStages
{
public:
    void prepareDatabases(MDIForm1 &) override {}
    // The log counts as sound, because false would report a damaged log when in fact none was
    // examined.
    bool checkLogIntegrity(const QString &) override { return true; }
    // False makes the caller fall back on the time offset it sees itself.
    bool updateTimeData() override { return false; }
    void loadLogList(MDIForm1 &) override {}
};

class UnwiredCluster final : public ClusterLinks
{
public:
    void telnetSend(const QString &) override {}
    void telnetClose() override {}
    void telnetConnect(const QString &, int) override {}
    void sendTextToTnc(const QString &) override {}
    void setUpTncPort() override {}
};

// The number a connector answers when it cannot create its object.
constexpr int CannotCreateObject = 429;

// The three connectors report failure by a non-zero number, while the other steps return quietly,
// so a start without servers can run through them.
class UnwiredServers final : public ServerStages
{
public:
    void startServersAhead() override {}
    void endServersAhead() override {}
    int createWebServer() override { return CannotCreateObject; }
    int createRigServer() override { return CannotCreateObject; }
    int initTnc() override { return CannotCreateObject; }
    void initPellum() override {}
    void greetServers() override {}
    void setWatchDogHandle(QWidget *) override {}
    void followStationLocation() override {}
    void connectToInternet(std::function<void(bool)> done) override
    {
        // The offline answer arrives before connectToInternet returns. A caller must have its own
        // state ready before making the call.
        if (done)
            done(false);
    }
    void stopWebWork() override {}
    QStringList serverVersions() override { return {}; }
};

class UnwiredSpotManager final : public SpotManagerLinks
{
public:
    void stopSpotManagerWave() override {}
    bool spotDialogCommand(int) override { return false; }
    // False is reserved for a stored position that could not be read. Having nothing to restore is
    // no failure, so this answers true although the dialog command above answers false.
    bool restoreQuickFilter() override { return true; }
    void keepQuickFilter() override {}
};

// Import and export commands are both declined, so an id offered to one and then the other comes
// back unhandled.
class UnwiredLogbook final : public LogbookCommands
{
public:
    bool importCommand(int) override { return false; }
    bool exportCommand(int) override { return false; }
    void restoreLogFromZip(bool, const QString &) override {}
};

class UnwiredSettings final : public SettingsDialogs
{
public:
    bool settingsCommand(int) override { return false; }
    void programSettings(const QString &) override {}
};

class UnwiredOutside final : public OutsideLinks
{
public:
    void createExternal() override {}
    void startMobile(qint32) override {}
    void startVoip() override {}
    void updateVoIPLevels() override {}
};

class UnwiredSite final : public SiteAccountLinks
{
public:
    void getSyncLog(const QString &, std::function<void(int)> done) override
    {
        DebugTrace(QStringLiteral("Log sync: the station web site window is not built yet"));
        // The no-answer code keeps this apart from a sync that ran and found 0 contacts. It is
        // delivered at once on the calling thread, after the trace line that gives the reason.
        if (done)
            done(LogSyncNoAnswer);
    }
    // Without an account the caller can skip the site's work altogether.
    bool siteAccountSet() override { return false; }
    void offerLogUpload(const QString &) override {}
};

} // namespace

// The caller owns the object. Its class cannot be named outside this source file, so this is the
// only way to get one.
std::unique_ptr<RadioStages> UnwiredRadioStages()
{
    return std::make_unique<UnwiredRadio>();
}

// The pointer form of dynamic_cast gives null on a mismatch, where the reference form would throw.
// The argument is a reference, so a caller holding a unique_ptr must be sure it is not empty
// before dereferencing it.
bool IsUnwired(const RadioStages &stages)
{
    return dynamic_cast<const UnwiredRadio *>(&stages) != nullptr;
}

std::unique_ptr<WindowSpeech> UnwiredWindowSpeech()
{
    return std::make_unique<UnwiredSpeech>();
}

// The overloads are chosen by interface type, so one name serves them all. A new interface needs
// its own class, factory and overload together.
bool IsUnwired(const WindowSpeech &speech)
{
    return dynamic_cast<const UnwiredSpeech *>(&speech) != nullptr;
}

std::unique_ptr<FrameLinks> UnwiredFrameLinks()
{
    return std::make_unique<UnwiredFrame>();
}

bool IsUnwired(const FrameLinks &links)
{
    return dynamic_cast<const UnwiredFrame *>(&links) != nullptr;
}

std::unique_ptr<StationWebLinks> UnwiredStationWebLinks()
{
    return std::make_unique<UnwiredStationWeb>();
}

bool IsUnwired(const StationWebLinks &links)
{
    return dynamic_cast<const UnwiredStationWeb *>(&links) != nullptr;
}

std::unique_ptr<DatabaseStages> UnwiredDatabaseStages()
{
    return std::make_unique<UnwiredDatabases>();
}

// This asks for the object's real type, not its behaviour: another implementation that also does
// nothing is not counted as unwired.
bool IsUnwired(const DatabaseStages &stages)
{
    return dynamic_cast<const UnwiredDatabases *>(&stages) != nullptr;
}

std::unique_ptr<ClusterLinks> UnwiredClusterLinks()
{
    return std::make_unique<UnwiredCluster>();
}

bool IsUnwired(const ClusterLinks &links)
{
    return dynamic_cast<const UnwiredCluster *>(&links) != nullptr;
}

std::unique_ptr<ServerStages> UnwiredServerStages()
{
    return std::make_unique<UnwiredServers>();
}

// The answer holds for the object passed in. Once the hook's pointer is given a real
// implementation, the same question yields false.
bool IsUnwired(const ServerStages &stages)
{
    return dynamic_cast<const UnwiredServers *>(&stages) != nullptr;
}

std::unique_ptr<SpotManagerLinks> UnwiredSpotManagerLinks()
{
    return std::make_unique<UnwiredSpotManager>();
}

bool IsUnwired(const SpotManagerLinks &links)
{
    return dynamic_cast<const UnwiredSpotManager *>(&links) != nullptr;
}

std::unique_ptr<LogbookCommands> UnwiredLogbookCommands()
{
    return std::make_unique<UnwiredLogbook>();
}

bool IsUnwired(const LogbookCommands &commands)
{
    return dynamic_cast<const UnwiredLogbook *>(&commands) != nullptr;
}

std::unique_ptr<SettingsDialogs> UnwiredSettingsDialogs()
{
    return std::make_unique<UnwiredSettings>();
}

bool IsUnwired(const SettingsDialogs &dialogs)
{
    return dynamic_cast<const UnwiredSettings *>(&dialogs) != nullptr;
}

std::unique_ptr<OutsideLinks> UnwiredOutsideLinks()
{
    return std::make_unique<UnwiredOutside>();
}

bool IsUnwired(const OutsideLinks &links)
{
    return dynamic_cast<const UnwiredOutside *>(&links) != nullptr;
}

std::unique_ptr<SiteAccountLinks> UnwiredSiteAccount()
{
    return std::make_unique<UnwiredSite>();
}

bool IsUnwired(const SiteAccountLinks &account)
{
    return dynamic_cast<const UnwiredSite *>(&account) != nullptr;
}

} // namespace velorin
