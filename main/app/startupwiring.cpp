#include "main/app/startupwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/awardwiring.h"
#include "main/app/clusterwiring.h"
#include "main/app/commandwiring.h"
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
#include "main/core/globals.h"
#include "main/core/internetconnection.h"
#include "main/core/settingsstore.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/backupdialog.h"
#include "main/core/widgets/exitbackup.h"
#include "main/core/widgets/pasteguard.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/labels/labeldesignerwindow.h"
#include "main/designers/log/logdesignerwindow.h"
#include "main/designers/qsl/qsldesignerwindow.h"
#include "main/logbook/databaseprep.h"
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
#include "main/radio/radiocontrol.h"
#include "main/radio/radiorules.h"
#include "main/radio/rigconnector.h"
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
    Globals &process = globals(); // the error box keeps the number there
    process.LastConnectorError = 0;
    auto fresh = std::make_unique<Connector>();
    const bool created = fresh->server() != nullptr;
    slot = std::move(fresh);
    if (created)
        return 0;
    const int number =
        process.LastConnectorError > 0 ? process.LastConnectorError : radio::CannotCreateServer;
    process.LastConnectorError = 0;
    return number;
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
        if (!m_s.Pellum)
            return;
        radio::tuner::TunerWindow *t = &tuner;
        QObject::connect(m_s.Pellum, &calldata::PellumControl::BeaconChange, t,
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

// Ties a receiver to the callsign control's beacon changes: `changed` gets
// the beacon's call.
void ConnectBeaconCall(const StationServices &s, QObject *receiver,
                       std::function<void(const QString &)> changed)
{
    if (!s.Pellum)
        return;
    QObject::connect(s.Pellum, &calldata::PellumControl::BeaconChange, receiver,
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

// The radio control behind the window's radio hooks, keys and messages.
void WireRadioControl(StationServices &s, MDIForm1 &window, Globals &g)
{
    auto *radio = new radio::RadioControl(g, window, StationRadioLinks(window, s, g));
    s.radio = radio;
    QObject::connect(&window, &MDIForm1::firstFrequencyAwaited, radio,
                     [radio] { radio->bFirstReport = true; });
    StartupHooks &h = window.hooks;
    h.assignCurrentRig = [radio](const QString &letter) { radio->AssignCurrentRig(letter); };
    h.updateRigToolbar = [radio](const QString &letter) { radio->UpdateRigToolbar(letter); };
    h.setUpRig = [radio] { return int(radio->SetUpRig()); };
    h.setMode = [radio] { radio->SetMode(); };
    h.radioTick = [radio](RadioTickStep step) { radio->mainTickStep(step); };
    h.setRadioPolling = [radio](bool on) { radio->SetRigComm(on); };
    h.askRigMode = [radio] { radio->RequestMode(); };
    h.passCwSettings = [radio] { radio->PassCwSettings(); };
    h.setPassiveCwPitch = [radio] { radio->SendPassiveCwPitch(); };
    h.radioConfirmed = [radio] { radio->RadioConfirmed(); };
    h.setSignalMeterOn = [radio](bool on) {
        if (TavrixProxy *rig = radio->server())
            rig->SetSignalMeterOn(on);
    };
    MDIForm1 *w = &window;
    radio::config::WireRadioConfiguration(*radio, window, g);
    h.radioCommand = [radio, w, &g](int id) {
        if (id == CommandId::RadioSettings) {
            radio::config::OpenRadioSettings(*radio, *w, g);
            return true;
        }
        if (id == CommandId::ExpressSetup) {
            radio::config::OpenExpressSetup(*radio, *w, g);
            return true;
        }
        return radio->radioCommand(id);
    };
    h.rigNotResponding = [radio, w, &g] { radio::config::PromptRigNotResponding(*radio, *w, g); };
    // Closing: a radio left in CW goes back to USB when its set-up asks
    // for it, then the keying stops.
    h.radioCwToUsb = [radio, &g](std::function<void()> done) {
        TavrixProxy *rig = radio->server();
        if (!rig || !g.Rig.bNoCWOnExit ||
            !g.Rig.sMode.contains(QLatin1String("cw"), Qt::CaseInsensitive)) {
            done();
            return;
        }
        g.Rig.bModeWaitConfirm = true;
        rig->SetMode(QStringLiteral("USB"));
        // The server sends the mode at its next poll of the radio: the exit
        // waits for the radio to report USB, at most a second, before the
        // server is told to close the radio's port. Nothing waits in place:
        // the closing goes on from the report or the timeout.
        auto *wait = new QObject(radio);
        auto once = std::make_shared<std::function<void()>>(std::move(done));
        auto finish = [wait, once, radio, &g] {
            if (!*once)
                return;
            const std::function<void()> go = std::exchange(*once, {});
            wait->deleteLater();
            g.Rig.sMode = QStringLiteral("usb");
            // Not from within the radio server's signal or the timer: the
            // rest of the closing asks the servers and saves.
            QMetaObject::invokeMethod(radio, go, Qt::QueuedConnection);
        };
        QObject::connect(rig, &TavrixProxy::RigMode, wait, [finish](const QString &mode) {
            if (mode.compare(QLatin1String("usb"), Qt::CaseInsensitive) == 0)
                finish();
        });
        QTimer::singleShot(1000, wait, finish);
    };
    h.stopKeying = [radio] {
        if (TavrixProxy *rig = radio->server())
            rig->SendCW(QString(QChar(27)), 0);
        radio->RigKeyUp();
        if (radio->bPTT)
            radio->SetPTT(false);
    };
    h.serverVersions = [&s] {
        // A server that is not running, or does not answer within a second,
        // says so: the closing never waits longer on a hung server.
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
        return QStringList{QStringLiteral("Dunmere version: ") + version(PacketNodeServer(s)),
                           QStringLiteral("Nimbrel version: ") + version(WebServer(s)),
                           QStringLiteral("Pellum version: ") +
                               (s.Pellum ? s.Pellum->GetVersion() : QStringLiteral("not running"))};
    };
    QObject::connect(&window, &MDIForm1::sendCwMacro, radio,
                     [radio](qint16 message, qint16 shift) { radio->SendCWMacro(message, shift); });
    s.ddeLink = new radio::DdeLink(&window);
    QObject::connect(s.ddeLink, &radio::DdeLink::linkTextSet, radio,
                     [radio](const QString &text) { radio->SetLinkText(text); });
    s.ddeLink->publish();
    radio::RegisterTuningWindows(window, g, *radio, std::make_shared<StationTuningServices>(s));
    radio::tracker::RegisterTrackerWindows(window, g, *radio,
                                           std::make_shared<StationTrackerServices>(s));
    WireModeWindows(window, g, s, *radio);
    s.dxTracker = [w] { return radio::tracker::LoadedTrackerMeters(w->opener()); };
    radio::map::RegisterMapWindows(window, g, *radio, std::make_shared<StationMapServices>(s));
    modes::analyzer::RegisterSpectrumWindow(window, g, *radio);
}

// The servers the start will attach come up side by side while the
// databases are prepared; each attach then only waits for its own.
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
    void initPellum() override
    {
        if (m_w.hooks.initPellum)
            m_w.hooks.initPellum();
    }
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

void StartServersAhead(const StartupHooks &h)
{
    QList<radio::BusServerSpec> specs;
    if (h.createWebServer)
        specs << radio::NimbrelServerTraits::spec();
    if (h.createRigServer)
        specs << radio::TavrixServerTraits::spec();
    if (h.initTnc)
        specs << radio::DunmereServerTraits::spec();
    radio::startBusServers(specs);
}

// The Photo Viewer prints a picture through the QSL card designer.
class DesignerPicturePrinter final : public PicturePrinter
{
public:
    DesignerPicturePrinter(MDIForm1 &window, Globals &g) : m_w(window), m_g(g) {}
    void printPicture(const QImage &picture) override
    {
        designers::qsl::PrintPictureInDesigner(m_w, m_g, picture);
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
        return log ? log->grid()->selectedCount() : 0;
    }
    QList<qint64> logSelectionIds() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log ? log->grid()->selectedIds() : QList<qint64>();
    }
    QList<qint64> selectedIds() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log && log->grid() ? log->grid()->selectedIds() : QList<qint64>();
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

} // namespace

ProgramFolders ProgramFolders::fromRunningProgram()
{
    const QString here = QCoreApplication::applicationDirPath();
    return {here, here + QStringLiteral("/Databases")};
}

StationServices &WireStartupHooks(MDIForm1 &window, Globals &g, const ProgramFolders &folders)
{
    auto *s = new StationServices(&window);
    StartupHooks &h = window.hooks;
    MDIForm1 *w = &window;
    EnsurePasteGuard();
    QObject::connect(
        s, &StationServices::cleanUpSpots, w,
        [w] {
            if (w->hooks.cleanUpSpots)
                w->hooks.cleanUpSpots();
        },
        Qt::DirectConnection);

    h.prepareDatabases = [s, &g, folders](MDIForm1 &form) {
        DatabasePrepOptions options;
        options.shippedDatabases = folders.shippedDatabases;
        options.programFolder = folders.programFolder;
        options.warn = [&form](const QString &text) {
            if (form.messageBox)
                form.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
        };
        options.onStage = [&form](int number, const QString &text) { form.setStage(number, text); };
        options.lastRunEndedCleanly = g.LastRunEndedCleanly;
        StartServersAhead(form.hooks);
        const DatabasePrepResult result = PrepareDatabases(g, options);
        s->logCheckPassed = result.logCheckPassed;
        if (!result.ok)
            throw StartupError(DatabasePreparationFailed, result.error,
                               QStringLiteral("Databases"));
    };
    // The preparation has already checked the log; its answer is reported.
    h.checkLogIntegrity = [s](const QString &) { return s->logCheckPassed; };

    WireRadioControl(*s, window, g);
    WireFrame(window, g, *s);
    h.createWebServer = [s] { return CreateConnector(s->cctWeb); };
    h.createRigServer = [s] {
        const int error = CreateConnector(s->cctTavrix);
        s->radio->setServer(rigServer(*s));
        return error;
    };
    h.initTnc = [s, w] {
        const int error = CreateConnector(s->cctTNC);
        if (std::shared_ptr<DunmereProxy> tnc = s->cctTNC->clsTNC()) {
            QObject::connect(tnc.get(), &DunmereProxy::DunmereOK, s, [w](bool) {
                w->tick().s.bTNCOK = true;
                w->tickSoon();
            });
            tnc->CheckDunmereOK();
        }
        return error;
    };

    // First activation: bind the radio and web sinks, then ask both servers
    // to confirm.
    h.greetServers = [s, w, &g] {
        // The radio control's sink answers the server's OK.
        if (std::shared_ptr<TavrixProxy> rig = rigServer(*s))
            rig->TavrixOK();
        if (std::shared_ptr<NimbrelProxy> web = WebServer(*s)) {
            QObject::connect(web.get(), qOverload<bool>(&NimbrelProxy::NimbrelOK), s, [w](bool) {
                w->tick().s.bWebOK = true;
                w->tickSoon();
            });
            web->NimbrelOK();
        }
        const bool intakeRunning = s->spotIntake != nullptr;
        StartSpotIntake(*s, g, w->quickFilter());
        // The web requests of the spot intake show on the connection pane.
        if (!intakeRunning && s->spotIntake)
            QObject::connect(
                s->spotIntake.get(), &spots::SpotIntake::connectionPicture, w, [w](int picture) {
                    w->statusPanes().setPanePicture(MainStatusBar::Net, PanePicture(picture));
                });
        StartEntityDateRepair(*s, g);
        StartZoneRepair(*s, g);
    };
    h.setWatchDogHandle = [s](QWidget *mainWindow) {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(*s))
            rig->SetWatchDogHandle(qint32(mainWindow->effectiveWinId()));
    };

    // Bearings and distances count from the location set in the settings
    // or the express set-up at once, not from the next start.
    h.followStationLocation = [s, &g, applied = std::make_shared<QPair<QVariant, QVariant>>()] {
        calldata::PellumControl *p = s->Pellum;
        if (!p || (applied->first == g.MyLatitude && applied->second == g.MyLongitude))
            return;
        p->SetHomeLatitude(g.MyLatitude);
        p->SetHomeLongitude(g.MyLongitude);
        *applied = {g.MyLatitude, g.MyLongitude};
    };

    // One control for the program's life: the spot intake, the log window and
    // the site keep it, so a later run only passes the settings again.
    h.initPellum = [s, &g, folders] {
        if (!s->Pellum)
            s->Pellum = new calldata::PellumControl(PellumFolders(g, folders), s);
        calldata::PellumControl &p = *s->Pellum;
        p.SetQRZPassword(OpenSecret(g, QStringLiteral("QRZPassword"), g.QRZPassword));
        p.SetVelorinPath(folders.programFolder);
        p.SetHomeLatitude(g.MyLatitude);
        p.SetHomeLongitude(g.MyLongitude);
        p.SetCDDrive(g.CDDrive);
        p.SetCDSource(g.CDSource);
        p.SetCDDXDrive(g.CDDXDrive);
        p.SetCDDXSource(g.CDDXSource);
        p.SetMyCall(g.MyCall);
        p.SetDevel(g.Devel);
    };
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
        dialog.exec();
        *settingsCancelled = dialog.bCancelMe;
    };
    // Ctrl+E from any window: the CW messages of the station settings.
    auto *editMacros = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), w);
    editMacros->setObjectName(QStringLiteral("ShortcutEditCWMessages"));
    editMacros->setContext(Qt::ApplicationShortcut);
    QObject::connect(editMacros, &QShortcut::activated, w, [w, &g] {
        if (g.SettingsDialogOpen || !w->hooks.stationSettings)
            return;
        g.OpenCwMacrosPage = true;
        w->hooks.stationSettings(QString());
    });

    // The log of the last run is the current log again: the caption names it.
    h.loadLogList = [s, &g](MDIForm1 &form) {
        s->refreshLatestContacts(g.LogbookPath);
        ShowCurrentLogInCaption(form, g);
    };
    // The periodic backup offer (hourly from the tick, per contact from the log).
    h.offerLogbookBackup = [w, &g] {
        BackupUi ui;
        ui.offerUpload = w->hooks.offerLogUpload;
        CheckHooksSet(ui);
        OfferLogbookBackup(g, w, BackupSettingsOf(g), ui);
    };
    // The exit backup of the closing window, with its own progress.
    h.exitBackup = [w, &g](std::function<void(bool)> done) {
        ExitBackupUi ui;
        ui.ask = [w](const QString &question) {
            return w->messageBox
                       ? w->messageBox(question, QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                       : int(QMessageBox::No);
        };
        ui.speak = [w](const QString &question) {
            if (w->hooks.speakDialog)
                w->hooks.speakDialog(question, true, true);
        };
        // The same upload offer as the periodic backup; RunExitBackup itself asks
        // for none while the program closes.
        ui.backup.offerUpload = w->hooks.offerLogUpload;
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
        // An outside program hears its status code instead.
        if (!failure.isEmpty() && !r.asGiven && w->messageBox)
            w->messageBox(failure, QMessageBox::Warning, QMessageBox::Ok);
        return stage;
    };
    h.updateTimeData = [&g] {
        const CTimeZoneInfo zone;
        if (zone.isValid())
            UpdateTimeData(g, zone);
        else // a zone the system cannot name: its offset now
            g.UtcOffsetHours = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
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
    // Going online: the web server dials (its answer comes as a signal),
    // then the status pane, the web server and the callsign control hear it.
    h.connectToInternet = [s, w, &g](std::function<void(bool)> done) {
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
        ConnectToInternet(g, g.IgnoreInternetErrors, g.ConnectOnStart, link, std::move(done));
    };
    h.stopWebWork = [s] {
        if (std::shared_ptr<NimbrelProxy> web = WebServer(*s))
            web->CancelWebOperation();
        if (s->Pellum)
            s->Pellum->StopWeb();
    };
    // Closing: the radio server stops its work, then the window lets it go.
    // The wait runs no event loop and is short: a server that does not
    // answer in time is let go all the same.
    h.shutDownRig = [s] {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(*s)) {
            const QDBusMessage call = QDBusMessage::createMethodCall(
                rig->service(), rig->path(), rig->interface(), QStringLiteral("ShutDownRig"));
            rig->connection().asyncCall(call, ShutDownRigWaitMs).waitForFinished();
        }
        s->radio->setServer(nullptr);
        s->cctTavrix.reset();
    };
    WireLogImport(window, g, *s);
    WireLogExport(window, g);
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
    WirePhoneLink(window, web, *s, g);
    WireVoip(window, web, *s, g);
    WireMainCommands(window, *s, g);
    WireAwards(window, g, *s);
    CheckHooksSet(window);
    CheckHooksSet(*s);
    return *s;
}

} // namespace velorin
