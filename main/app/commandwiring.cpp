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

// The radio commands in the program: the radio control and its server
// when there is one (without it those commands do nothing), the program
// folder's outside programs and the frame's warnings.
class StationRadioPorts final : public RadioCommandPorts
{
public:
    StationRadioPorts(MDIForm1 &window, radio::RadioControl *radio, Globals &g,
                      std::function<std::optional<bool>()> usingSliceB)
        : m_w(window), m_radio(radio), m_g(g), m_usingSliceB(std::move(usingSliceB))
    {}

    void applyPending() override
    {
        if (m_radio)
            m_radio->ApplyCommandTuning();
    }
    void radioSelect(const QString &letter) override
    {
        if (m_radio)
            m_radio->RadioSelect(letter);
    }
    void assignCurrentRig(const QString &letter) override
    {
        if (m_radio)
            m_radio->AssignCurrentRig(letter);
    }
    void setUpRig() override
    {
        if (m_radio)
            m_radio->SetUpRig();
    }
    void updateRigToolbar(const QString &letter) override
    {
        if (m_radio)
            m_radio->UpdateRigToolbar(letter);
    }
    void setPTT(bool transmit) override
    {
        if (m_radio)
            m_radio->SetPTT(transmit);
    }
    bool pttOn() override { return m_radio && m_radio->bPTT; }
    void handleMessageKey(qint16 keyCode, qint16 shift) override
    {
        if (m_radio)
            m_radio->HandleMessageKey(keyCode, shift);
    }
    void turnRotorTo(qint16 rotor, qint16 degrees) override
    {
        if (!m_radio)
            return;
        radio::RadioControl *radio = m_radio;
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
        TurnRotorTo(link, m_g.bRemote, m_g.pRotorEnabled, m_g.MapTrackRotor, rotor, degrees);
    }
    void setRotorStop(qint16 rotor) override
    {
        if (TavrixProxy *rig = server())
            rig->SetRotorStop(rotor);
    }
    void clearMapRotorTurn() override { m_g.Antennas.PendingMapBearing = 0; }
    void smartSdrUseTx(bool sliceB) override
    {
        if (TavrixProxy *rig = server())
            rig->SmartSDRUseTX(sliceB);
    }
    std::optional<bool> smartSdrUsingSliceB() override { return m_usingSliceB(); }
    bool programFileExists(const QString &commandLine) override
    {
        return ProgramFileExists(commandLine, QCoreApplication::applicationDirPath());
    }
    bool fileExists(const QString &path) override
    {
        return QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(path)).isFile();
    }
    bool startProgram(const QString &commandLine) override
    {
        QStringList words = CommandLineWords(commandLine, QCoreApplication::applicationDirPath());
        if (words.isEmpty())
            return false;
        const QString program = words.takeFirst();
        return QProcess::startDetached(program, words);
    }
    QString setting(const char *key, const QString &def) override
    {
        return m_g.Settings ? m_g.Settings->get(QStringLiteral("Settings"), QLatin1String(key), def)
                            : def;
    }
    void trace(const QString &text) override { DebugTrace(text); }
    void warn(const QString &text) override
    {
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }

private:
    TavrixProxy *server() const { return m_radio ? m_radio->server() : nullptr; }

    MDIForm1 &m_w;
    radio::RadioControl *const m_radio;
    Globals &m_g;
    const std::function<std::optional<bool>()> m_usingSliceB;
};

// The log, spot and station-service commands in the program: the frame's
// boxes and caption, the spot rules, the station web site's servers and
// the SIP link.
class StationLogPorts final : public LogCommandPorts
{
public:
    StationLogPorts(MDIForm1 &window, StationServices &s, Globals &g) : m_w(window), m_s(s), m_g(g)
    {}

    // Every box of the frame goes through its message box (tests answer it).
    int ask(const QString &text, int icon, int buttons, const QString &) override
    {
        return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }
    void rebuildSpotListQuery() override
    {
        if (m_s.ruleEngine)
            m_s.ruleEngine->buildSpotListQuery(m_g.GridIndex);
    }
    void getSyncLog(const QString &changeType, std::function<void(int contacts)> done) override
    {
        m_w.hooks.site->getSyncLog(changeType, std::move(done));
    }
    bool siteAccountSet() override { return m_w.hooks.site->siteAccountSet(); }
    void disconnectModem() override
    {
        if (NimbrelProxy *web = webOf(m_s))
            web->DisconnectModem();
    }
    void setWebConnectionStatus(bool online) override
    {
        if (NimbrelProxy *web = webOf(m_s))
            web->SetWebConnectionStatus(online);
        if (m_s.Pellum)
            m_s.Pellum->SetWebConnectionStatus(online);
    }
    void showOffline() override
    {
        m_w.statusPanes().setPanePicture(MainStatusBar::Net, PanePicture::Off);
    }
    // Commands 1216 to 1219: the SIP link.
    void registerVoIP() override
    {
        if (auto *link = voip())
            link->ConnectVoIP();
    }
    void applyVoIPMute(int line, bool mute) override
    {
        if (auto *link = voip())
            link->applyLineSwitch(line, mute);
    }
    void voipCallRemote() override
    {
        if (auto *link = voip())
            link->CallHomeStation();
    }
    void voipHangUp() override
    {
        if (auto *link = voip())
            link->hangUp();
    }
    void busyCursor(bool busy) override
    {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void setCaption(const QString &caption) override { m_w.setWindowTitle(caption); }

private:
    voip::VoipLink *voip() const { return m_w.findChild<voip::VoipLink *>(); }

    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
};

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
    ports.log = std::make_unique<StationLogPorts>(window, s, g);
    ports.voipLineUp = [w] {
        auto *link = w->findChild<voip::VoipLink *>();
        return link && link->lineBusy();
    };
    ports.logbook = LogbookPortsOf(window, s, g);
    ports.makeBackupArchive = [w, &g](const QString &archive, std::function<void(bool)> done) {
        BackupUi ui;
        ui.offerUpload = [w](const QString &archive) { w->hooks.site->offerLogUpload(archive); };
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
    ports.radio = std::make_unique<StationRadioPorts>(window, s.radio, g, ports.usingSliceB);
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
