#include "main/app/startupwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "dunmereproxy.h"
#include "main/app/clusterwiring.h"
#include "main/app/spotwiring.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/timezones.h"
#include "main/logbook/databaseprep.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mdiform1.h"
#include "main/radio/busserverlink.h"
#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMessageBox>

namespace velorin {

namespace {

// Error number of a database preparation that found no usable logbook.
constexpr int DatabasePreparationFailed = 440;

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

std::shared_ptr<NimbrelProxy> webServer(const StationServices &s)
{
    return s.cctWeb ? s.cctWeb->clsWeb() : nullptr;
}

// The callsign control uses the program's data folder when that is the one
// in the documents folder, else the program folder's rule.
calldata::PellumEnvironment PellumFolders(const Globals &g, const ProgramFolders &folders)
{
    static const QLatin1String suite("/Quorvane/Velorin");
    calldata::PellumEnvironment env;
    if (g.DataPath.endsWith(suite))
        env.documentsFolder = g.DataPath.chopped(suite.size());
    env.ownFolder = folders.programFolder;
    return env;
}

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

    h.prepareDatabases = [s, &g, folders](MDIForm1 &form) {
        DatabasePrepOptions options;
        options.shippedDatabases = folders.shippedDatabases;
        options.programFolder = folders.programFolder;
        options.warn = [&form](const QString &text) {
            if (form.messageBox)
                form.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
        };
        options.onStage = [&form](int number, const QString &text) { form.setStage(number, text); };
        const DatabasePrepResult result = PrepareDatabases(g, options);
        s->logCheckPassed = result.logCheckPassed;
        if (!result.ok)
            throw StartupError(DatabasePreparationFailed, result.error,
                               QStringLiteral("Databases"));
    };
    // The preparation has already checked the log; its answer is reported.
    h.checkLogIntegrity = [s](const QString &) { return s->logCheckPassed; };

    h.createWebServer = [s] { return CreateConnector(s->cctWeb); };
    h.createRigServer = [s] { return CreateConnector(s->cctTavrix); };
    h.initTnc = [s, w] {
        const int error = CreateConnector(s->cctTNC);
        if (std::shared_ptr<DunmereProxy> tnc = s->cctTNC->clsTNC()) {
            QObject::connect(tnc.get(), &DunmereProxy::DunmereOK, s,
                             [w](bool) { w->tick().s.bTNCOK = true; });
            tnc->CheckDunmereOK();
        }
        return error;
    };

    // First activation: bind the radio and web sinks, then ask both servers
    // to confirm.
    h.greetServers = [s, w, &g] {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(*s)) {
            TavrixProxy *proxy = rig.get();
            QObject::connect(proxy, qOverload<bool>(&TavrixProxy::TavrixOK), s,
                             [w, &g, proxy](bool status) {
                                 MainTick::State &t = w->tick().s;
                                 t.bRigOK = status;
                                 t.bRigOKPending = status;
                                 g.RadioPollOn = status;
                                 if (status) {
                                     t.bRadioIniting = false;
                                     proxy->SetDevel(g.Devel);
                                 }
                             });
            proxy->TavrixOK();
        }
        if (std::shared_ptr<NimbrelProxy> web = webServer(*s)) {
            QObject::connect(web.get(), qOverload<bool>(&NimbrelProxy::NimbrelOK), s,
                             [w](bool) { w->tick().s.bWebOK = true; });
            web->NimbrelOK();
        }
        StartSpotIntake(*s, g);
    };
    h.setWatchDogHandle = [s](QWidget *mainWindow) {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(*s))
            rig->SetWatchDogHandle(qint32(mainWindow->effectiveWinId()));
    };

    h.initPellum = [s, &g, folders] {
        delete s->Pellum;
        s->Pellum = new calldata::PellumControl(PellumFolders(g, folders), s);
    };
    h.updateTimeData = [&g] {
        const CTimeZoneInfo zone;
        if (zone.isValid())
            UpdateTimeData(g, zone);
        else // a zone the system cannot name: its offset now
            g.UtcOffsetHours = QDateTime::currentDateTime().offsetFromUtc() / 3600.0;
    };

    h.activeConnection = [s] {
        std::shared_ptr<NimbrelProxy> web = webServer(*s);
        if (!web)
            return false;
        QDBusPendingReply<bool> reply = web->ActiveConnection();
        reply.waitForFinished();
        return reply.isValid() && reply.value();
    };
    h.stopWebWork = [s] {
        if (std::shared_ptr<NimbrelProxy> web = webServer(*s))
            web->CancelWebOperation();
        if (s->Pellum)
            s->Pellum->StopWeb();
    };
    // Closing: the radio server stops its work, then the window lets it go.
    h.shutDownRig = [s] {
        if (std::shared_ptr<TavrixProxy> rig = rigServer(*s))
            rig->ShutDownRig().waitForFinished();
        s->cctTavrix.reset();
    };
    WireClusterWindows(window, *s, g);
    return *s;
}

} // namespace velorin
