#include "main/app/startupwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/awardwiring.h"
#include "main/app/clusterwiring.h"
#include "main/app/commandwiring.h"
#include "main/app/displaystyles.h"
#include "main/app/externalwiring.h"
#include "main/app/framewiring.h"
#include "main/app/instantwebwiring.h"
#include "main/app/livesettingswiring.h"
#include "main/app/livewiring.h"
#include "main/app/logexportwiring.h"
#include "main/app/logfileswiring.h"
#include "main/app/logimportwiring.h"
#include "main/app/logwindowwiring.h"
#include "main/app/modeswiring.h"
#include "main/app/phonelinkwiring.h"
#include "main/app/radiolinks.h"
#include "main/app/settingswiring.h"
#include "main/app/spotmanagerwiring.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationwebwiring.h"
#include "main/app/voipwiring.h"
#include "main/app/websitewiring.h"
#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/internetconnection.h"
#include "main/core/internetstate.h"
#include "main/core/programstart.h"
#include "main/core/settingsstore.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/accessiblecombo.h"
#include "main/core/widgets/backupdialog.h"
#include "main/core/widgets/exitbackup.h"
#include "main/core/widgets/pasteguard.h"
#include "main/core/widgets/programmessage.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/labels/labeldesignerwindow.h"
#include "main/designers/log/logdesignerwindow.h"
#include "main/designers/qsl/qsldesignerwindow.h"
#include "main/logbook/databaseprep.h"
#include "main/logbook/import/importwindow.h"
#include "main/logbook/netlogrecord.h"
#include "main/logbookwindows/editor/editoropeners.h"
#include "main/logbookwindows/editor/photoviewer.h"
#include "main/logcompanions/quicklog/quicklogopener.h"
#include "main/logwindow/grid/labelprinting.h"
#include "main/logwindow/grid/labelqueue.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/grid/loggridmodel.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/qrzpassword.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/modes/analyzer/analyzerwindows.h"
#include "main/radio/busserverlink.h"
#include "main/radio/config/radioconfigwiring.h"
#include "main/radio/ddelink.h"
#include "main/radio/frameradiowindow.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigconnector.h"
#include "main/radio/serveranswer.h"
#include "main/radio/tuner/tunerwindow.h"
#include "main/radio/tuner/tuningwindows.h"
#include "main/radio/webconnector.h"
#include "main/radio/windowconnectors.h"
#include "main/settings/referencedata.h"
#include "main/settings/station/stationsettings.h"
#include "main/spots/map/mapwindows.h"
#include "main/spots/rules/ruleengine.h"
#include "main/spots/spotintake.h"
#include "main/spots/tracker/trackerwindows.h"
#include "main/website/phonelink/phonelink.h"
#include "main/website/voip/voiplink.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDateTime>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>
#include <future>

namespace velorin {

namespace {

// Error number of a database preparation that found no usable logbook.
constexpr int DatabasePreparationFailed = 440;

// How long the closing window waits for the radio server to stop.
constexpr int ShutDownRigWaitMs = 2000;

// Creates a connector into `slot` (the new one before the old one goes, so a
// server held by both stays) and answers the connector error number.
template <typename Connector> int CreateConnector(std::unique_ptr<Connector> &slot)
{
    auto fresh = std::make_unique<Connector>();
    const bool created = fresh->server() != nullptr;
    const int shown = fresh->failureNumber();
    slot = std::move(fresh);
    if (created)
        return 0;
    return shown > 0 ? shown : radio::CannotCreateServer;
}

std::shared_ptr<TavrixProxy> rigServer(const StationServices &s)
{
    return s.cctTavrix ? s.cctTavrix->clsTavrix() : nullptr;
}

// The callsign control uses the program's data folder when that is the one
// in the documents folder, else the program folder's rule.
calldata::PellumEnvironment PellumFolders(const Globals &g, const ProgramFolders &folders)
{
    static const QLatin1String suite("/Quorvane/Velorin");
    calldata::PellumEnvironment env;
    if (g.DataPath.endsWith(suite))
        env.documentsFolder = g.DataPath.chopped(suite.size());
    env.dataFolder = g.DataPath;
    return env;
}

// The callsign control's beacon clock and the web server's time look-up,
// found when the Tuner asks (both start after the wiring).
class StationTuningServices final : public radio::TuningServices
{
public:
    explicit StationTuningServices(StationServices &s) : m_s(s) {}

    qint16 beaconBaseSlot() override
    {
        return m_s.Pellum ? m_s.Pellum->GetBeaconCurrentBaseSlot() : 0;
    }
    void setBeaconBandOffset(qint16 offset) override
    {
        if (m_s.Pellum)
            m_s.Pellum->SetBeaconBandOffset(offset);
    }
    QString beaconData(qint16 slot, qint16 field) override
    {
        return m_s.Pellum ? m_s.Pellum->GetBeaconData(slot, field) : QString();
    }
    void onBeaconChange(radio::tuner::TunerWindow &tuner) override
    {
        radio::tuner::TunerWindow *t = &tuner;
        calldata::PellumControl *own = m_s.windowCallsignControl(t);
        if (!own)
            return;
        QObject::connect(own, &calldata::PellumControl::BeaconChange, t,
                         [t](const QString &slot, const QString &call, const QString &entity,
                             const QString &, const QString &,
                             const QString &) { t->BeaconChange(slot, call, entity); });
    }
    void startTimeFind(const QString &timeServer) override
    {
        if (const std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
            web->StartTimeFind(timeServer);
    }
    void onNewLocalTime(radio::tuner::TunerWindow &tuner) override
    {
        radio::tuner::TunerWindow *t = &tuner;
        if (const std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
            QObject::connect(web.get(), &NimbrelProxy::NewLocalTime, t,
                             [t](const QString &time) { t->cmnWeb_NewLocalTime(time); });
    }

private:
    StationServices &m_s;
};

// Ties a receiver to the beacon changes of a callsign control of its own
// (its first comes at once, and no other window's Stop silences it):
// `changed` gets the beacon's call.
void ConnectBeaconCall(const StationServices &s, QObject *receiver,
                       std::function<void(const QString &)> changed)
{
    calldata::PellumControl *own = s.windowCallsignControl(receiver);
    if (!own)
        return;
    QObject::connect(own, &calldata::PellumControl::BeaconChange, receiver,
                     [changed = std::move(changed)](
                         const QString &, const QString &call, const QString &, const QString &,
                         const QString &, const QString &) { changed(call); });
}

// The callsign control's beacon schedule and clock, found when the map asks.
class StationMapServices final : public radio::map::MapServices
{
public:
    explicit StationMapServices(StationServices &s) : m_s(s) {}

    int beaconSlots() override { return m_s.Pellum ? m_s.Pellum->GetBeaconSlots() : 0; }
    QString beaconData(int slot, int item) override
    {
        return m_s.Pellum ? m_s.Pellum->GetBeaconData(qint16(slot), qint16(item)) : QString();
    }
    void onBeaconChange(QObject *receiver, std::function<void(const QString &)> changed) override
    {
        ConnectBeaconCall(m_s, receiver, std::move(changed));
    }

private:
    StationServices &m_s;
};

// The callsign control's beacon clock and the notify rules, found when the
// DX Tracker asks (both start after the wiring).
class StationTrackerServices final : public radio::tracker::TrackerServices
{
public:
    explicit StationTrackerServices(StationServices &s) : m_s(s) {}

    void setBeaconBandOffset(qint16 offset) override
    {
        if (m_s.Pellum)
            m_s.Pellum->SetBeaconBandOffset(offset);
    }
    void onBeaconChange(QObject *receiver, std::function<void(const QString &)> changed) override
    {
        ConnectBeaconCall(m_s, receiver, std::move(changed));
    }
    void applyRules() override
    {
        if (!m_s.ruleEngine)
            return;
        m_s.ruleEngine->loadActiveRules();
        m_s.ruleEngine->applySpotRules();
    }

private:
    StationServices &m_s;
};

// The radio control does the radio's stages; the radio settings, the
// express set-up and the radio windows answer their commands.
class ControlRadioStages final : public RadioStages
{
public:
    ControlRadioStages(radio::RadioControl &radio, MDIForm1 &window, Globals &g,
                       StationServices &services)
        : m_radio(radio), m_w(window), m_g(g), m_s(services)
    {}
    void assignCurrentRig(const QString &letter) override { m_radio.AssignCurrentRig(letter); }
    void updateRigToolbar(const QString &letter) override { m_radio.UpdateRigToolbar(letter); }
    int setUpRig() override { return int(m_radio.SetUpRig()); }
    void rigNotResponding() override { radio::config::PromptRigNotResponding(m_radio, m_w, m_g); }
    void expressSetup(std::function<void(bool cancelled)> closed) override
    {
        radio::config::OpenExpressSetup(m_radio, m_w, m_g, std::move(closed));
    }
    void setMode() override { m_radio.SetMode(); }
    void radioTick(RadioTickStep step) override { m_radio.mainTickStep(step); }
    void setRadioPolling(bool on) override { m_radio.SetRigComm(on); }
    void askRigMode() override { m_radio.RequestMode(); }
    void passCwSettings() override { m_radio.PassCwSettings(); }
    void setPassiveCwPitch() override { m_radio.SendPassiveCwPitch(); }
    void radioConfirmed() override { m_radio.RadioConfirmed(); }
    void setSignalMeterOn(bool on) override
    {
        if (TavrixProxy *rig = m_radio.server())
            rig->SetSignalMeterOn(on);
    }
    QString rigManufacturerName(qint16 number) override
    {
        TavrixProxy *rig = m_radio.server();
        return rig ? radio::answer(rig->GetRigManufacturer(number), "GetRigManufacturer")
                         .value_or(QString())
                   : QString();
    }
    bool radioCommand(int id) override
    {
        if (radio::TuningWindowCommand(m_w, id))
            return true;
        if (id == CommandId::RadioSettings) {
            radio::config::OpenRadioSettings(m_radio, m_w, m_g);
            return true;
        }
        if (id == CommandId::ExpressSetup) {
            radio::config::OpenExpressSetup(m_radio, m_w, m_g);
            return true;
        }
        return m_radio.radioCommand(id);
    }
    // A radio left in CW goes back to USB when its set-up asks for it;
    // without a radio there is nothing to switch.
    void radioCwToUsb(std::function<void()> done) override
    {
        TavrixProxy *rig = m_radio.server();
        const QString mode = m_g.Rig().sMode.toLower();
        if (!rig || !m_g.Rig().bNoCWOnExit ||
            m_g.Rig().sRigModel.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0 ||
            (mode != QLatin1String("cw") && mode != QLatin1String("cwr"))) {
            done();
            return;
        }
        m_radio.requests().awaitModeConfirm();
        rig->SetMode(QStringLiteral("USB"));
        // The server sends the mode at its next poll of the radio: the exit
        // waits for the radio to report USB, at most a second, before the
        // server is told to close the radio's port. Nothing waits in place:
        // the closing goes on from the report or the timeout.
        radio::RadioControl *radio = &m_radio;
        auto *wait = new QObject(radio);
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        auto finish = [wait, once, radio] {
            if (!*once)
                return;
            const std::function<void()> go = std::exchange(*once, {});
            wait->deleteLater();
            radio->requests().modeKnown(QStringLiteral("usb"));
            // Not from within the radio server's signal or the timer: the
            // rest of the closing asks the servers and saves.
            QMetaObject::invokeMethod(radio, go, Qt::QueuedConnection);
        };
        QObject::connect(rig, &TavrixProxy::RigMode, wait, [finish](const QString &mode) {
            if (mode.compare(QLatin1String("usb"), Qt::CaseInsensitive) == 0)
                finish();
        });
        QTimer::singleShot(1000, wait, finish);
    }
    void stopKeying() override
    {
        if (TavrixProxy *rig = m_radio.server())
            rig->SendCW(QString(QChar(27)), 0);
        m_radio.RigKeyUp();
        if (m_radio.bPTT)
            m_radio.SetPTT(false);
    }
    // The radio server stops its work, then the window lets it go. The wait
    // runs no event loop and is short: a server that does not answer in
    // time is let go all the same.
    void shutDownRig() override
    {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(m_s)) {
            const QDBusMessage call = QDBusMessage::createMethodCall(
                rig->service(), rig->path(), rig->interface(), QStringLiteral("ShutDownRig"));
            rig->connection().asyncCall(call, ShutDownRigWaitMs).waitForFinished();
        }
        m_radio.setServer(nullptr);
        m_s.cctTavrix.reset();
    }
    RigRequests &rigRequests() override { return m_radio.requests(); }

private:
    radio::RadioControl &m_radio;
    MDIForm1 &m_w;
    Globals &m_g;
    StationServices &m_s;
};

// The radio control behind the window's radio hooks, keys and messages.
void WireRadioControl(StationServices &s, MDIForm1 &window, Globals &g)
{
    auto *radio =
        new radio::RadioControl(g, RadioWindowOf(window), StationRadioLinks(window, s, g));
    s.radio = radio;
    QObject::connect(&window, &MDIForm1::firstFrequencyAwaited, radio,
                     [radio] { radio->bFirstReport = true; });
    MDIForm1 *w = &window;
    window.hooks.radio = std::make_unique<ControlRadioStages>(*radio, window, g, s);
    QObject::connect(&window, &MDIForm1::sendCwMacro, radio,
                     [radio](qint16 message, qint16 shift) { radio->SendCWMacro(message, shift); });
    QObject::connect(&window, &MDIForm1::playVoiceMacro, radio,
                     [radio](qint16 message) { radio->playVoice(message); });
    s.ddeLink = new radio::DdeLink(&window);
    QObject::connect(s.ddeLink, &radio::DdeLink::linkTextSet, radio,
                     [radio](const QString &text) { radio->SetLinkText(text); });
    s.ddeLink->publish();
    radio::RegisterTuningWindows(window, g, *radio, std::make_shared<StationTuningServices>(s));
    radio::tracker::RegisterTrackerWindows(window, g, *radio,
                                           std::make_shared<StationTrackerServices>(s));
    WireModeWindows(window, g, s, *radio);
    s.dxTracker = [w] { return radio::tracker::LoadedTrackerMeters(w->opener()); };
    radio::map::RegisterMapWindows(window, g, *radio, s.quickFilter,
                                   std::make_shared<StationMapServices>(s));
    modes::analyzer::RegisterSpectrumWindow(window, g, *radio);
}

// The Station Settings dialog's links in the program: the callsign control,
// the radio and web servers and the main window. The web server is the one
// running when the dialog opens.
class ProgramStationSettingsLinks final : public station::StationSettingsLinks
{
public:
    ProgramStationSettingsLinks(StationServices &s, MDIForm1 &window)
        : m_s(s), m_w(window), m_web(WebServer(s))
    {}

    QString gridLocator(const QVariant &longitude, const QVariant &latitude) override
    {
        return m_s.Pellum ? m_s.Pellum->GetGridLocator(longitude, latitude) : QString();
    }
    QString cqZone(const QString &call) override
    {
        return m_s.Pellum ? m_s.Pellum->GetCQZone(call) : QString();
    }
    QString ituZone(const QString &call) override
    {
        return m_s.Pellum ? m_s.Pellum->GetITUZone(call) : QString();
    }
    void setEqslParms(const QString &user, const QString &password) override
    {
        if (m_s.Pellum)
            m_s.Pellum->SetEQSLParms(user, password);
    }
    void initPellum() override { m_w.hooks.servers->initPellum(); }
    void tellRadio(const station::RadioStationSettings &r) override
    {
        std::shared_ptr<TavrixProxy> rig = rigServer(m_s);
        if (!rig)
            return;
        rig->SetMyCall(r.myCall);
        rig->SetSidetoneMode(r.sidetone);
        rig->SetCWInterval(r.cwInterval);
        rig->SetFastCWInterval(r.fastCwInterval);
        rig->SetFarnsworthOn(r.farnsworth);
        rig->SetSerialNumber(r.serialNumber);
        rig->SetSend0AsT(r.send0AsT);
    }
    bool saveGlobalSettings() override { return m_w.SaveGlobalSettings(); }
    void markClockPane() override
    {
        m_w.statusPanes().setPanePicture(MainStatusBar::Time, PanePicture::Off);
    }
    bool canPostToService() override { return m_web != nullptr; }
    void postToService(const QString &address) override
    {
        if (m_web)
            m_web->PostMessage(address, QString());
    }
    void showHelp(const QString &topic) override { emit m_w.tick().showHelp(topic); }
    QList<QObject *> digitalWindows() override
    {
        QList<QObject *> found;
        for (const QString &form : m_w.opener().loadedForms()) {
            QWidget *host = m_w.opener().loadedForm(form);
            if (!host)
                continue;
            QList<QObject *> candidates{host};
            for (QWidget *child : host->findChildren<QWidget *>())
                candidates << child;
            for (QObject *o : candidates)
                if (o->property("bUnloadMe").isValid() || o->property("bMMVARIExit").isValid())
                    found << o;
        }
        return found;
    }
    std::optional<QString> askQrzPassword(const QString &current, QWidget *parent) override
    {
        return AskQrzPassword(current, parent);
    }

private:
    StationServices &m_s;
    MDIForm1 &m_w;
    const std::shared_ptr<NimbrelProxy> m_web;
};

// The reference-data windows' call resolutions: the callsign control, found
// when a window asks.
class PellumCallResolution final : public settings::CallResolution
{
public:
    explicit PellumCallResolution(StationServices &s) : m_s(s) {}

    QString quickMasterPrefix(const QString &call) override
    {
        return m_s.Pellum ? m_s.Pellum->GetQuickMasterPrefix(call) : QString();
    }
    QString masterPrefix(const QString &call) override
    {
        return m_s.Pellum ? m_s.Pellum->GetPrefixMasterPrefix(call).toString() : QString();
    }

private:
    StationServices &m_s;
};

// The Photo Viewer prints a picture through the QSL card designer.
class DesignerPicturePrinter final : public PicturePrinter
{
public:
    DesignerPicturePrinter(MDIForm1 &window, Globals &g) : m_w(window), m_g(g) {}
    void printPicture(const QImage &picture) override
    {
        designers::qsl::PrintPictureInDesigner(m_w, picture);
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
};

// What the QSL card and label designers, the report settings and the log
// designer ask of the log window, the callsign control and the print server.
class MainDesignerServices final : public designers::qsl::QslDesignerServices,
                                   public designers::labels::LabelDesignerServices,
                                   public designers::log::LogReportServices
{
public:
    MainDesignerServices(MDIForm1 &w, StationServices &s) : m_w(w), m_s(s) {}
    int logSelectionCount() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log && log->grid() ? log->grid()->selectedCount() : 0;
    }
    QList<qint64> logSelectionIds() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log && log->grid() ? log->grid()->selectedIds() : QList<qint64>();
    }
    QList<qint64> selectedIds() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log && log->grid() ? log->grid()->selectedIds() : QList<qint64>();
    }
    std::optional<QJsonObject> logGridLayout() override
    {
        Form23 *log = LiveLogWindow(m_w);
        if (!log || !log->grid())
            return std::nullopt;
        return log->grid()->currentLayout();
    }
    bool printerInstalled() override { return QslDesignerServices::printerInstalled(); }
    // A Dymo label printer among the print server's queues.
    void askDymo(QObject *context, std::function<void(bool)> answer) override
    {
        AskPrintQueues(context, [answer = std::move(answer)](const QList<PrintQueue> &queues) {
            answer(!ChooseLabelQueue(queues, LabelMaker::Dymo).isEmpty());
        });
    }
    // The Flag and Map fields' entity, as the callsign control tells it.
    QString countryAbbreviation(const QString &call) override
    {
        if (!m_s.Pellum)
            return QString();
        m_s.Pellum->ClearQuickCheckCall();
        return m_s.Pellum->GetCountryAbbreviation(call);
    }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
};

// The databases prepared as the program starts: the shipped ones copied in,
// the logbook checked.
class PreparedDatabases final : public DatabaseStages
{
public:
    PreparedDatabases(StationServices &s, Globals &g, ProgramFolders folders)
        : m_s(s), m_g(g), m_folders(std::move(folders))
    {}
    void prepareDatabases(MDIForm1 &form) override
    {
        DatabasePrepOptions options;
        options.shippedDatabases = m_folders.shippedDatabases;
        options.programFolder = m_folders.programFolder;
        options.warn = [&form](const QString &text) {
            if (form.messageBox)
                form.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
        };
        options.onStage = [&form](int number, const QString &text) { form.setStage(number, text); };
        options.lastRunEndedCleanly = m_g.LastRunEndedCleanly;
        form.hooks.servers->startServersAhead();
        const DatabasePrepResult result = PrepareDatabases(m_g, options);
        m_s.logCheckPassed = result.logCheckPassed;
        if (!result.ok)
            throw StartupError(DatabasePreparationFailed, result.error,
                               QStringLiteral("Databases"));
    }
    // The preparation has already checked the log; its answer is reported.
    bool checkLogIntegrity(const QString &) override { return m_s.logCheckPassed; }
    bool updateTimeData() override
    {
        const CTimeZoneInfo zone;
        // Traces its entry, and why a zone the system cannot name is not read.
        UpdateTimeData(m_g, zone);
        if (!zone.isValid()) // such a zone: the clock's offset now
            m_g.TimeZone.useOffset(QDateTime::currentDateTime().offsetFromUtc() / 3600.0);
        return true;
    }
    // The log of the last run is the current log again: the caption names it.
    void loadLogList(MDIForm1 &form) override
    {
        // What a companion program mended while the program was closed.
        if (TakeContactsChangedOutside(m_g.Log.path()))
            m_g.Log.markChanged();
        m_s.refreshLatestContacts(m_g.Log.path());
        ShowCurrentLogInCaption(form, m_g);
    }

private:
    StationServices &m_s;
    Globals &m_g;
    const ProgramFolders m_folders;
};

// The servers' programs start on a worker thread while the databases are
// prepared: each start forks this large process and waits for the exec.
// Every attach waits for that start first, so it finds the programs started.
class ServersStartedAhead
{
public:
    ServersStartedAhead() = default;
    ServersStartedAhead(const ServersStartedAhead &) = delete;
    ServersStartedAhead &operator=(const ServersStartedAhead &) = delete;
    ~ServersStartedAhead() { wait(); }

    void start(QList<radio::BusServerSpec> specs)
    {
        wait();
        m_start = std::async(std::launch::async,
                             [specs = std::move(specs)] { radio::startBusServers(specs); });
    }
    void wait()
    {
        if (m_start.valid())
            m_start.get();
    }

private:
    std::future<void> m_start;
};

// The servers and the callsign control the station's services hold; the
// station web binds to each as it comes up.
class StationServers final : public ServerStages
{
public:
    StationServers(StationServices &s, MDIForm1 &window, Globals &g, ProgramFolders folders)
        : m_s(s), m_w(window), m_g(g), m_folders(std::move(folders))
    {}
    void startServersAhead() override { m_ahead.start(aheadSpecs()); }
    void endServersAhead() override
    {
        m_ahead.wait();
        radio::closeServersStartedAhead(aheadSpecs());
    }
    int createWebServer() override
    {
        m_ahead.wait();
        return CreateConnector(m_s.cctWeb);
    }
    int createRigServer() override
    {
        m_ahead.wait();
        const int error = CreateConnector(m_s.cctTavrix);
        m_s.radio->setServer(rigServer(m_s));
        return error;
    }
    int initTnc() override
    {
        m_ahead.wait();
        const int error = CreateConnector(m_s.cctTNC);
        if (std::shared_ptr<DunmereProxy> tnc = m_s.cctTNC->clsTNC()) {
            MDIForm1 *w = &m_w;
            QObject::connect(tnc.get(), &DunmereProxy::DunmereOK, &m_s, [w](bool) {
                w->tick().s.bTNCOK = true;
                w->tickSoon();
            });
            tnc->CheckDunmereOK();
        }
        emit m_s.packetNodeStarted();
        return error;
    }
    // The main window's control for the program's life: the spot intake and
    // the site keep it, so a later run only passes the settings again.
    void initPellum() override
    {
        if (!m_s.Pellum) {
            m_s.pellumEnvironment = PellumFolders(m_g, m_folders);
            m_s.Pellum = new calldata::PellumControl(m_s.pellumEnvironment, &m_s);
        }
        calldata::PellumControl &p = *m_s.Pellum;
        p.SetQRZPassword(OpenSecret(m_g, QStringLiteral("QRZPassword"), m_g.QRZPassword));
        p.SetVelorinPath(m_folders.programFolder);
        p.SetHomeLatitude(m_g.MyLatitude);
        p.SetHomeLongitude(m_g.MyLongitude);
        p.SetCDDrive(m_g.CDDrive);
        p.SetCDSource(m_g.CDSource);
        p.SetCDDXDrive(m_g.CDDXDrive);
        p.SetCDDXSource(m_g.CDDXSource);
        p.SetMyCall(m_g.MyCall);
        p.SetDevel(m_g.Devel);
        emit m_s.callsignControlStarted();
    }
    // Binds the radio and web sinks, then asks both servers to confirm.
    void greetServers() override
    {
        emit m_s.greetingServers();
        StationServices *s = &m_s;
        MDIForm1 *w = &m_w;
        // The radio control's sink answers the server's OK.
        if (std::shared_ptr<TavrixProxy> rig = rigServer(m_s))
            rig->TavrixOK();
        if (std::shared_ptr<NimbrelProxy> web = WebServer(m_s)) {
            QObject::connect(web.get(), qOverload<bool>(&NimbrelProxy::NimbrelOK), s, [w](bool) {
                w->tick().s.bWebOK = true;
                w->tickSoon();
            });
            web->NimbrelOK();
        }
        const bool intakeRunning = s->spotIntake != nullptr;
        StartSpotIntake(*s, m_g, s->quickFilter, m_w.internet());
        FollowRuleEngineLines(m_w, *s);
        // The web requests of the spot intake show on the connection pane.
        if (!intakeRunning && s->spotIntake)
            QObject::connect(
                s->spotIntake.get(), &spots::SpotIntake::connectionPicture, w, [w](int picture) {
                    w->statusPanes().setPanePicture(MainStatusBar::Net, PanePicture(picture));
                });
        StartEntityDateRepair(*s, m_g);
        StartZoneRepair(*s, m_g);
    }
    void setWatchDogHandle(QWidget *mainWindow) override
    {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(m_s))
            rig->SetWatchDogHandle(qint32(mainWindow->effectiveWinId()));
    }
    // Bearings and distances count from the location set in the settings
    // or the express set-up at once, not from the next start.
    void followStationLocation() override
    {
        calldata::PellumControl *p = m_s.Pellum;
        if (!p || (m_applied.first == m_g.MyLatitude && m_applied.second == m_g.MyLongitude))
            return;
        p->SetHomeLatitude(m_g.MyLatitude);
        p->SetHomeLongitude(m_g.MyLongitude);
        m_applied = {m_g.MyLatitude, m_g.MyLongitude};
    }
    // The web server dials (its answer comes as a signal), then the status
    // pane, the web server and the callsign control hear it.
    void connectToInternet(std::function<void(bool)> done) override
    {
        StationServices *s = &m_s;
        MDIForm1 *w = &m_w;
        InternetLink link;
        link.dial = [s](std::function<void(bool)> answer) {
            std::shared_ptr<NimbrelProxy> web = WebServer(*s);
            if (!web)
                return answer(false);
            auto *watcher = new QDBusPendingCallWatcher(web->DialInternet(), s);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, s,
                             [answer](QDBusPendingCallWatcher *call) {
                                 call->deleteLater();
                                 const QDBusPendingReply<bool> reply = *call;
                                 answer(reply.isValid() && reply.value());
                             });
        };
        link.showStatus = [s, w](bool online) {
            w->statusPanes().setPanePicture(MainStatusBar::Net,
                                            online ? PanePicture::On : PanePicture::Off);
            if (std::shared_ptr<NimbrelProxy> web = WebServer(*s))
                web->SetWebConnectionStatus(online);
            if (s->Pellum)
                s->Pellum->SetWebConnectionStatus(online);
        };
        CheckHooksSet(link);
        ConnectToInternet(m_w.internet(), m_g.IgnoreInternetErrors, m_g.ConnectOnStart, link,
                          std::move(done));
    }
    void stopWebWork() override
    {
        if (std::shared_ptr<NimbrelProxy> web = WebServer(m_s))
            web->CancelWebOperation();
        if (m_s.Pellum)
            m_s.Pellum->StopWeb();
        emit m_s.webWorkStopped();
    }
    // A server that is not running, or does not answer within a second,
    // says so: the closing never waits longer on a hung server.
    QStringList serverVersions() override
    {
        const auto version = [](auto server) -> QString {
            if (!server)
                return QStringLiteral("not running");
            const int usual = server->timeout();
            server->setTimeout(1000);
            QDBusPendingReply<QString> reply = server->GetVersion();
            server->setTimeout(usual);
            reply.waitForFinished();
            return reply.isValid() ? reply.value() : QStringLiteral("unknown");
        };
        return QStringList{
            QStringLiteral("Dunmere version: ") + version(PacketNodeServer(m_s)),
            QStringLiteral("Nimbrel version: ") + version(WebServer(m_s)),
            QStringLiteral("Pellum version: ") +
                (m_s.Pellum ? m_s.Pellum->GetVersion() : QStringLiteral("not running"))};
    }

private:
    StationServices &m_s;
    MDIForm1 &m_w;
    Globals &m_g;
    const ProgramFolders m_folders;
    QPair<QVariant, QVariant> m_applied;
    static QList<radio::BusServerSpec> aheadSpecs()
    {
        return {radio::NimbrelServerTraits::spec(), radio::TavrixServerTraits::spec(),
                radio::DunmereServerTraits::spec()};
    }
    ServersStartedAhead m_ahead;
};

// The log import's and export's commands; the Import window's last choice
// is kept for its next opening.
class LogbookFileCommands final : public LogbookCommands
{
public:
    LogbookFileCommands(MDIForm1 &window, Globals &g, StationServices &s)
        : m_w(window), m_g(g), m_s(s)
    {}
    bool importCommand(int id) override
    {
        return RunLogImportCommand(m_w, m_g, m_s, m_lastChoice, id);
    }
    bool exportCommand(int id) override { return RunLogExportCommand(m_w, m_g, id); }
    void restoreLogFromZip(bool quiet, const QString &startFolder) override
    {
        RestoreLogbookFromZip(m_w, m_g, quiet, startFolder);
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    StationServices &m_s;
    ImportChoice m_lastChoice;
};

// The External object, the phone app's server and the SIP voice link.
class StationOutsideLinks final : public OutsideLinks
{
public:
    StationOutsideLinks(MDIForm1 &window, StationServices &s, Globals &g,
                        phonelink::PhoneLink &phone, voip::VoipLink &voice)
        : m_w(window), m_s(s), m_g(g), m_phone(phone), m_voice(voice)
    {}
    void createExternal() override { CreateExternalHost(m_w, m_s, m_g); }
    void startMobile(qint32 port) override { m_phone.SetMobile(port); }
    void startVoip() override { m_voice.ConnectVoIP(); }
    void updateVoIPLevels() override { m_voice.UpdateVoIPLevels(); }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
    phonelink::PhoneLink &m_phone;
    voip::VoipLink &m_voice;
};

} // namespace

ProgramFolders ProgramFolders::fromRunningProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here, here + QStringLiteral("/Databases")};
}

void ShowStartOutcome(const StartOutcome &outcome)
{
    if (outcome.kind == StartOutcome::Kind::Started)
        return;
    const QMessageBox::Icon icon = outcome.kind == StartOutcome::Kind::AlreadyRunning
                                       ? QMessageBox::Warning
                                       : QMessageBox::NoIcon;
    ShowProgramMessage(nullptr, icon, outcome.message(), QMessageBox::Ok);
}

StationServices &WireStartupHooks(MDIForm1 &window, Globals &g, const ProgramFolders &folders)
{
    auto *s = new StationServices(&window, window.alertQueues());
    StartupHooks &h = window.hooks;
    MDIForm1 *w = &window;
    EnsurePasteGuard();
    EnsureComboBoxFocusAction();
    // The latest contacts follow every road that writes contacts, and a
    // switch to another logbook.
    for (const auto signal : {&OpenLogbook::logbookChanged, &OpenLogbook::logSwitched})
        QObject::connect(&g.Log, signal, s, [s, &g] { s->refreshLatestContacts(g.Log.path()); });
    QObject::connect(
        s, &StationServices::cleanUpSpots, w, [w] { w->hooks.web->cleanUpSpots(); },
        Qt::DirectConnection);

    h.databases = std::make_unique<PreparedDatabases>(*s, g, folders);

    WireRadioControl(*s, window, g);
    WireFrame(window, g, *s);
    h.servers = std::make_unique<StationServers>(*s, window, g, folders);

    // The reference-data windows resolve calls through the main callsign control.
    settings::RegisterReferenceDataWindows(window, g, std::make_shared<PellumCallResolution>(*s));
    // The dialog's Cancel flag outlives the dialog, as its other kept
    // properties do.
    auto settingsCancelled = std::make_shared<bool>(false);
    h.stationSettings = [s, w, &g, settingsCancelled](const QString &firstPage) {
        station::frmOptions dialog(g, std::make_unique<ProgramStationSettingsLinks>(*s, *w),
                                   firstPage, w);
        dialog.bCancelMe = *settingsCancelled;
        radio::HoldServers(dialog, radio::SharedServer::Tavrix | radio::SharedServer::Nimbrel);
        if (dialog.exec() == QDialog::Accepted)
            FollowDisplayStyles(*w);
        *settingsCancelled = dialog.bCancelMe;
    };
    // Ctrl+E from any window: the CW messages of the station settings.
    auto *editMacros = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), w);
    editMacros->setObjectName(QStringLiteral("ShortcutEditCWMessages"));
    editMacros->setContext(Qt::ApplicationShortcut);
    editMacros->setAutoRepeat(false);
    QObject::connect(editMacros, &QShortcut::activated, w, [w, &g] {
        if (g.SettingsDialogOpen || !w->hooks.stationSettings)
            return;
        w->hooks.stationSettings(QStringLiteral("CW Macros"));
    });

    // A backup just written may go to the station web site.
    const auto offerUpload = [w](const QString &archive) {
        w->hooks.site->offerLogUpload(archive);
    };
    // The periodic backup offer (hourly from the tick, per contact from the log).
    h.offerLogbookBackup = [w, &g, offerUpload] {
        BackupUi ui;
        ui.offerUpload = offerUpload;
        CheckHooksSet(ui);
        OfferLogbookBackup(g, w, BackupSettingsOf(g), ui);
    };
    // The exit backup of the closing window, with its own progress.
    h.exitBackup = [w, &g, offerUpload](std::function<void(bool)> done) {
        ExitBackupUi ui;
        ui.ask = [w](const QString &question) {
            return w->messageBox
                       ? w->messageBox(question, QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                       : int(QMessageBox::No);
        };
        ui.speak = [w](const QString &question) {
            w->hooks.speech->speakDialog(question, true, true);
        };
        // The same upload offer as the periodic backup; RunExitBackup itself asks
        // for none while the program closes.
        ui.backup.offerUpload = offerUpload;
        CheckHooksSet(ui);
        RunExitBackup(g, w, ui, std::move(done));
    };
    RegisterPhotoViewer(window, std::make_unique<DesignerPicturePrinter>(window, g));
    RegisterLogWindow(window, g, [s, w, &g] { return ProgramLogWindowServices(*s, *w, g); });
    const auto designerServices = std::make_shared<MainDesignerServices>(window, *s);
    designers::qsl::RegisterQslDesigner(window, g, designerServices);
    designers::log::RegisterLogReports(window, g, designerServices);
    designers::labels::RegisterLabelDesigner(window, g, designerServices);
    QObject::connect(&window.tick(), &MainTick::closeLabelDesigner, w, [w] {
        if (designers::labels::Form32 *designer = designers::labels::LoadedLabelDesigner(*w))
            designer->CloseForSheetChange();
    });
    // The Quick Log reaches the program as the log window does.
    quicklog::RegisterQuickLog(window, g,
                               [s, w, &g] { return ProgramQuickLogServices(*s, *w, g); });
    RegisterNotepad(window, g, [s, w] { return ProgramNotepadServices(*s, *w); });
    s->createLogRecord = [s, w, &g](LogRecordRequest &r) {
        const LogRecordContext c = StationLogRecordContext(*s, *w, g);
        QString failure;
        const qint32 stage = CreateLogRecord(r, c, &failure);
        // An outside program hears its status code instead. A linked
        // program's contact arrives as a radio event: the box must not hold it.
        if (!failure.isEmpty() && !r.asGiven && w->noticeBox)
            w->noticeBox(failure, QMessageBox::Warning);
        return stage;
    };

    h.activeConnection = [s](std::function<void(bool)> answer) {
        std::shared_ptr<NimbrelProxy> web = WebServer(*s);
        if (!web) {
            answer(false);
            return;
        }
        // No waiting on the window thread: the reply comes as a signal. A
        // server that does not answer counts as no connection.
        auto *watcher = new QDBusPendingCallWatcher(web->ActiveConnection(), s);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, s,
                         [answer](QDBusPendingCallWatcher *w) {
                             w->deleteLater();
                             const QDBusPendingReply<bool> reply = *w;
                             answer(reply.isValid() && reply.value());
                         });
    };
    QObject::connect(&window.tick(), &MainTick::webConnectionStatus, s, [s](bool connected) {
        if (std::shared_ptr<NimbrelProxy> web = WebServer(*s))
            web->SetWebConnectionStatus(connected);
    });
    WireLogImport(window, g, *s);
    WireLogExport(window, g);
    h.logbook = std::make_unique<LogbookFileCommands>(window, g, *s);
    WireLogFiles(window, g);
    WireClusterWindows(window, *s, g);
    WireSpotManager(window, *s, g, folders.programFolder);
    WireSettingsDialogs(window, *s, g);
    StationWeb &web = WireStationWeb(window, *s, g);
    WireWebsite(window, web, g);
    WireLiveSettings(window, web, *s, g);
    WireLiveWindows(window, web, *s, g);
    WireInstantWebPage(window, web, *s, g);
    WireExternal(window, *s, g);
    phonelink::PhoneLink &phone = WirePhoneLink(window, web, *s, g);
    voip::VoipLink &voice = WireVoip(window, web, *s, g);
    h.outside = std::make_unique<StationOutsideLinks>(window, *s, g, phone, voice);
    WireMainCommands(window, web, *s, g);
    WireAwards(window, g, *s);
    CheckHooksSet(window);
    CheckHooksSet(*s);
    return *s;
}

} // namespace velorin
