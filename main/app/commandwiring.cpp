#include "main/app/commandwiring.h"
#include "main/website/voip/voiplink.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/core/currentradio.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/backupdialog.h"
#include "main/logbook/export/backup/backupfolderdialog.h"
#include "main/logbook/logoperations.h"
#include "main/mainwindow/commands/maincommands.h"
#include "main/mainwindow/links/desktopshortcut.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/webconnector.h"
#include "main/spots/rules/ruleengine.h"
#include "nimbrelproxy.h"
#include "tavrixproxy.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

namespace velorin {

namespace {

NimbrelProxy *webOf(StationServices &s)
{
    // The connector keeps its server: the pointer outlives this call.
    return WebServer(s).get();
}

RadioCommandPorts RadioPortsOf(MDIForm1 &window, StationServices &s, Globals &g)
{
    RadioCommandPorts p;
    radio::RadioControl *radio = s.radio;
    MDIForm1 *w = &window;
    if (radio) {
        p.applyPending = [radio] { radio->ApplyCommandTuning(); };
        p.radioSelect = [radio](const QString &l) { radio->RadioSelect(l); };
        p.assignCurrentRig = [radio](const QString &l) { radio->AssignCurrentRig(l); };
        p.setUpRig = [radio] { radio->SetUpRig(); };
        p.updateRigToolbar = [radio](const QString &l) { radio->UpdateRigToolbar(l); };
        p.setPTT = [radio](bool on) { radio->SetPTT(on); };
        p.pttOn = [radio] { return radio->bPTT; };
        p.handleMessageKey = [radio](qint16 code, qint16 shift) {
            radio->HandleMessageKey(code, shift);
        };
        p.turnRotorTo = [radio, &g](qint16 rotor, qint16 degrees) {
            RotorLink link;
            link.setTrackRotor = [radio](bool track) {
                if (TavrixProxy *rig = radio->server())
                    rig->SetTrackRotor(track);
            };
            // Sent without waiting: the command uses no answer, and a busy radio
            // server must not hold the window.
            link.setRotorAzimuth = [radio](qint16 r, qint16 az) -> std::optional<qint16> {
                TavrixProxy *rig = radio->server();
                if (!rig)
                    return std::nullopt;
                rig->SetRotorAzimuth(r, az);
                return qint16(1);
            };
            CheckHooksSet(link);
            TurnRotorTo(link, g.bRemote, g.pRotorEnabled, g.MapTrackRotor, rotor, degrees);
        };
        p.setRotorStop = [radio](qint16 rotor) {
            if (TavrixProxy *rig = radio->server())
                rig->SetRotorStop(rotor);
        };
        p.smartSdrUseTx = [radio](bool b) {
            if (TavrixProxy *rig = radio->server())
                rig->SmartSDRUseTX(b);
        };
    }
    p.clearMapRotorTurn = [&g] { g.Antennas.PendingMapBearing = 0; };
    p.programFileExists = [](const QString &line) {
        return ProgramFileExists(line, QCoreApplication::applicationDirPath());
    };
    p.fileExists = [](const QString &path) {
        return QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(path)).isFile();
    };
    p.startProgram = [](const QString &line) {
        QStringList words = CommandLineWords(line, QCoreApplication::applicationDirPath());
        if (words.isEmpty())
            return false;
        const QString program = words.takeFirst();
        return QProcess::startDetached(program, words);
    };
    p.setting = [&g](const char *key, const QString &def) {
        return g.Settings ? g.Settings->get(QStringLiteral("Settings"), QLatin1String(key), def)
                          : def;
    };
    p.trace = [](const QString &text) { DebugTrace(text); };
    p.warn = [w](const QString &text) {
        if (w->messageBox)
            w->messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    };
    return p;
}

LogCommandPorts LogPortsOf(MDIForm1 &window, StationServices &s, Globals &g)
{
    LogCommandPorts p;
    MDIForm1 *w = &window;
    StationServices *services = &s;
    // Commands 1216 to 1219: the SIP link.
    const auto voip = [w] { return w->findChild<voip::VoipLink *>(); };
    p.registerVoIP = [voip] {
        if (auto *link = voip())
            link->ConnectVoIP();
    };
    p.applyVoIPMute = [voip](int line, bool on) {
        if (auto *link = voip())
            link->applyLineSwitch(line, on);
    };
    p.voipCallRemote = [voip] {
        if (auto *link = voip())
            link->CallHomeStation();
    };
    p.voipHangUp = [voip] {
        if (auto *link = voip())
            link->hangUp();
    };
    // Every box of the frame goes through its message box (tests answer it).
    p.ask = [w](const QString &text, int icon, int buttons, const QString &) {
        return w->messageBox ? w->messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    };
    p.speakDialog = [w](const QString &text, bool esc, bool ok) {
        if (w->hooks.speakDialog)
            w->hooks.speakDialog(text, esc, ok);
    };
    p.rebuildSpotListQuery = [services, &g] {
        if (services->ruleEngine)
            services->ruleEngine->buildSpotListQuery(g.GridIndex);
    };
    p.disconnectModem = [services] {
        if (NimbrelProxy *web = webOf(*services))
            web->DisconnectModem();
    };
    p.setWebConnectionStatus = [services](bool online) {
        if (NimbrelProxy *web = webOf(*services))
            web->SetWebConnectionStatus(online);
        if (services->Pellum)
            services->Pellum->SetWebConnectionStatus(online);
    };
    p.showOffline = [w] { w->statusPanes().setPanePicture(MainStatusBar::Net, PanePicture::Off); };
    if (window.hooks.getSyncLog)
        p.getSyncLog = [w](const QString &type, std::function<void(int)> done) {
            w->hooks.getSyncLog(type, std::move(done));
        };
    p.siteAccountSet = [w] { return w->hooks.siteAccountSet && w->hooks.siteAccountSet(); };
    p.setCaption = [w](const QString &caption) { w->setWindowTitle(caption); };
    p.busyCursor = [](bool busy) {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    return p;
}

LogbookSwitchPorts LogbookPortsOf(MDIForm1 &window, StationServices &s, Globals &g)
{
    LogbookSwitchPorts p;
    MDIForm1 *w = &window;
    StationServices *services = &s;
    p.chooseFile = [w](const QString &title, const QString &folder, bool forNew) {
        const QString filter = QStringLiteral("Logbook (*.db)");
        if (forNew) {
            QFileDialog dialog(w, title, folder, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setDefaultSuffix(QStringLiteral("db"));
            // The command itself refuses an existing name.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                       ? dialog.selectedFiles().constFirst()
                       : QString();
        }
        return QFileDialog::getOpenFileName(w, title, folder, filter);
    };
    p.ask = [w](const QString &text, int icon, int buttons) {
        return w->messageBox ? w->messageBox(text, icon, buttons) : int(QMessageBox::No);
    };
    p.startupCall = [&g] {
        return g.Settings
                   ? g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MyCall"), g.MyCall)
                   : g.MyCall;
    };
    p.saveOpenWindows = [w] { w->SaveOpenWindows(); };
    p.closeOtherWindows = [w] { w->opener().closeAll(); };
    p.reopenWindows = [w, &g](bool savedList) {
        if (savedList && g.Settings)
            LoadOpenWindowFlags(*g.Settings, w->reopenFlags());
        w->tick().s.ReopenPending = true;
    };
    p.setMyCall = [services](const QString &call) {
        if (services->Pellum)
            services->Pellum->SetMyCall(call);
        if (services->radio)
            if (TavrixProxy *rig = services->radio->server())
                rig->SetMyCall(call);
    };
    p.updateCaption = [w, &g] { ShowCurrentLogInCaption(*w, g); };
    p.createShortcut = [](const QString &name, const QString &logbookPath) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return CreateDesktopShortcut(desktop, name, QCoreApplication::applicationFilePath(),
                                     {QStringLiteral("log-'") + logbookPath + QLatin1Char('\'')},
                                     QCoreApplication::applicationDirPath());
    };
    return p;
}

} // namespace

void WireMainCommands(MDIForm1 &window, StationServices &s, Globals &g)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    MainCommandPorts ports;
    ports.radio = RadioPortsOf(window, s, g);
    ports.log = LogPortsOf(window, s, g);
    ports.voipLineUp = [w] {
        auto *link = w->findChild<voip::VoipLink *>();
        return link && link->lineBusy();
    };
    ports.logbook = LogbookPortsOf(window, s, g);
    ports.makeBackupArchive = [w, &g](const QString &archive, std::function<void(bool)> done) {
        BackupUi ui;
        ui.offerUpload = w->hooks.offerLogUpload;
        CheckHooksSet(ui);
        BackupDatabases(g, w, false, archive, BackupSettingsOf(g), ui, std::move(done));
    };
    ports.chooseBackupFolder = [w, &g](const QString &preset) -> std::optional<QString> {
        g.BackupFolderKind = 4;
        Form108 dialog(4, true, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       w);
        dialog.setWindowTitle(QStringLiteral("Specify Logbook Backup Folder"));
        dialog.goTo(preset);
        dialog.exec();
        return dialog.chosenFolder();
    };
    // The server is asked once per refresh without waiting on the window
    // thread: the answer of the last question stands until the next one comes.
    struct SliceB
    {
        std::optional<bool> last;
        bool asking = false;
    };
    auto sliceB = std::make_shared<SliceB>();
    ports.usingSliceB = [services, sliceB, &g]() -> std::optional<bool> {
        TavrixProxy *rig = RigServer(services);
        if (!rig) {
            sliceB->last.reset();
            return std::nullopt;
        }
        // Without a radio no slice is in use: the idle station asks nothing.
        if (!RadioChosen(g.Rig)) {
            sliceB->last = false;
            return sliceB->last;
        }
        if (!sliceB->asking) {
            sliceB->asking = true;
            auto *watcher = new QDBusPendingCallWatcher(rig->SmartSDRUsingSliceB(), rig);
            QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                             [sliceB](QDBusPendingCallWatcher *w) {
                                 QDBusPendingReply<bool> reply = *w;
                                 sliceB->asking = false;
                                 sliceB->last = reply.isValid() ? std::optional<bool>(reply.value())
                                                                : std::nullopt;
                                 w->deleteLater();
                             });
        }
        return sliceB->last;
    };
    ports.radio.smartSdrUsingSliceB = ports.usingSliceB;
    ports.dxAtlasReady = [&g] { return g.DXAtlasEnabled; };
    // The service switch as the operator last set it (start-up, the status
    // pane, Program Settings).
    window.hooks.setLiveStatus = [previous = window.hooks.setLiveStatus, &g](bool live) {
        g.LiveServiceEnabled = live;
        if (previous)
            previous(live);
    };
    window.hooks.applyPendingRadioChanges = [services] {
        if (services->radio)
            services->radio->ApplyCommandTuning();
    };
    if (s.radio) {
        radio::RadioControl *radio = s.radio;
        radio->contextHelp = [w] { w->CWF1_Click(); };
        w->tick().runMixW = [radio] {
            if (radio->runMixW)
                radio->runMixW();
        };
    }
    AddMainCommands(window, g, std::move(ports));
}

} // namespace velorin
