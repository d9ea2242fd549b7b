/*
 * Connects the main window's commands to the objects that carry them out, through four port
 * classes: radio, log, logbook and backup. WireMainCommands builds one object of each, puts its
 * own steps into two window hooks and hands the ports to AddMainCommands. A command then calls a
 * port method, which forwards to the radio control, a server, the settings or a dialog, and gives
 * a harmless answer where its target may be missing. The ports hold references to the window, the
 * services and the globals, so those must outlive them. The one answer kept between calls is the
 * radio server's slice B reply, asked for without blocking.
 */
#include "main/app/commandwiring.h"
#include "main/website/voip/voiplink.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/app/stationweb.h"
#include "main/core/currentradio.h"
#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/speechtext.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/backupdialog.h"
#include "main/logbook/export/backup/backupfolderdialog.h"
#include "main/logbook/logoperations.h"
#include "main/mainwindow/commands/maincommands.h"
#include "main/mainwindow/commands/manualbackup.h"
#include "main/mainwindow/links/desktopshortcut.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/rigconnector.h"
#include "main/radio/rigdesk.h"
#include "main/radio/serverrotorlink.h"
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
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace velorin {

namespace {

NimbrelProxy *webOf(StationServices &s)
{
    // The connector keeps its server: the pointer outlives this call.
    return WebServer(s).get();
}

// The radio server's answer whether a SmartSDR radio transmits on slice B.
// It changes only with SmartSDRUseTX and with a radio set up again, so it is
// asked once and again only after one of those or of another server: the
// command states' refresh every five seconds does not cross to the server.
// The window thread never waits for it: the last answer stands until the
// next comes.
class SliceBAnswer final : public QObject
{
public:
    // Gives the last answer at once and starts a new question when one is due. No value means
    // unknown: no server, no reply yet, or a failed one. On a new server the first call returns no
    // value and sends the question, the reply fills m_last, and later calls return it without
    // asking until changed() is called.
    std::optional<bool> current(TavrixProxy *rig, bool radioChosen)
    {
        // Another server makes everything known about the earlier one void. Its RigChanged
        // connection goes too, or it would go on marking this answer stale.
        if (rig != m_askedOf) {
            // On the first call the connection is still a default one, and disconnecting that does
            // nothing.
            disconnect(m_rigChanged);
            m_askedOf = rig;
            m_last.reset();
            m_stale = true;
            if (rig)
                m_rigChanged = connect(rig, &TavrixProxy::RigChanged, this, [this] { changed(); });
        }
        if (!rig)
            return std::nullopt;
        // Without a radio no slice is in use: the idle station asks nothing.
        if (!radioChosen) {
            // Left stale so that the first refresh after a radio is chosen asks at once, whatever
            // was answered before.
            m_stale = true;
            return false;
        }
        // One question at a time: while a reply is awaited, further refreshes only return the last
        // answer.
        if (m_stale && !m_asking) {
            // Cleared before asking, not when the reply comes. If changed() is called while the
            // question is out, the flag is true again, the reply does not clear it, and the next
            // refresh asks once more.
            m_stale = false;
            m_asking = true;
            // The watcher is a child of this object, so it goes with it and its handler cannot run
            // on a destroyed SliceBAnswer.
            auto *watcher = new QDBusPendingCallWatcher(rig->SmartSDRUsingSliceB(), this);
            connect(watcher, &QDBusPendingCallWatcher::finished, this,
                    [this](QDBusPendingCallWatcher *w) {
                        const QDBusPendingReply<bool> reply = *w;
                        m_asking = false;
                        // A failed call makes the answer unknown rather than false, so an error
                        // does not pass for "slice A".
                        m_last =
                            reply.isValid() ? std::optional<bool>(reply.value()) : std::nullopt;
                        // A question not answered is asked again at the next refresh.
                        if (!reply.isValid())
                            m_stale = true;
                        // The watcher is still emitting its signal here, so it may only be deleted
                        // once control is back in the event loop.
                        w->deleteLater();
                    });
        }
        return m_last;
    }
    // The answer may have changed: the next refresh asks again.
    void changed() { m_stale = true; }

private:
    // Becomes null when the server object is deleted, so a new server is noticed even if it is
    // created at the same address.
    QPointer<TavrixProxy> m_askedOf;
    QMetaObject::Connection m_rigChanged;
    std::optional<bool> m_last;
    // True from the start, so the first call with a server and a chosen radio asks.
    bool m_stale = true;
    bool m_asking = false;
};

// The radio commands in the program: the radio control and its server
// when there is one (without it those commands do nothing), the program
// folder's outside programs and the frame's warnings.
class StationRadioPorts final : public RadioCommandPorts
{
public:
    // The radio control is taken once, as it stands at wiring, and may be null for good. The
    // services are kept beside it because the slice B question looks its server up through them at
    // each call.
    StationRadioPorts(MDIForm1 &window, radio::RadioControl *radio, Globals &g,
                      const StationServices *services)
        : m_w(window), m_radio(radio), m_g(g), m_services(services)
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
    // Without a radio control nothing can be transmitting, so the answer is false.
    bool pttOn() override { return m_radio && m_radio->bPTT; }
    void handleMessageKey(qint16 keyCode, qint16 shift) override
    {
        if (m_radio)
            m_radio->HandleMessageKey(keyCode, shift);
    }
    bool voiceMessageUnderway() override { return m_w.voiceMessageUnderway(); }
    void turnRotorTo(qint16 rotor, qint16 degrees) override
    {
        if (!m_radio)
            return;
        // The link is built anew for each turn from the present radio control and the window's
        // speech hook, and is checked for unset hooks before TurnRotorTo uses it.
        const RotorLink link = radio::ServerRotorLink(m_radio, *m_w.hooks.speech);
        CheckHooksSet(link);
        TurnRotorTo(link, m_g.Link.remote(), m_g.Antennas.rotorEnabled(), m_g.Map.trackRotor(),
                    rotor, degrees);
    }
    void setRotorStop(qint16 rotor) override
    {
        if (TavrixProxy *rig = server())
            rig->SetRotorStop(rotor);
    }
    void clearMapRotorTurn() override { m_g.Antennas.clearMapBearing(); }
    void smartSdrUseTx(bool sliceB) override
    {
        // The answer is marked stale only after the switch has been sent, so the next question
        // follows the change. Without a server nothing was switched and the last answer stands.
        if (TavrixProxy *rig = server()) {
            rig->SmartSDRUseTX(sliceB);
            m_sliceB.changed();
        }
    }
    std::optional<bool> smartSdrUsingSliceB() override
    {
        // RadioChosen is worked out at every call, so choosing or dropping a radio takes effect at
        // the next refresh without a signal.
        return m_sliceB.current(RigServer(m_services), RadioChosen(m_g.Rig()));
    }
    bool programFileExists(const QString &commandLine) override
    {
        return ProgramFileExists(commandLine, QCoreApplication::applicationDirPath());
    }
    bool fileExists(const QString &path) override
    {
        // A relative path is taken from the program folder, an absolute one as it is: with the
        // program in /opt/p, "help/a.txt" is looked for as /opt/p/help/a.txt. A folder of that
        // name gives false.
        return QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(path)).isFile();
    }
    bool startProgram(const QString &commandLine) override
    {
        // The first word is the program and the rest are its arguments, passed on as a list, so
        // they are not split again at spaces. A line without words starts nothing and gives false.
        QStringList words = CommandLineWords(commandLine, QCoreApplication::applicationDirPath());
        if (words.isEmpty())
            return false;
        const QString program = words.takeFirst();
        // Started detached, so the program goes on when this one ends; true says that it started,
        // not that it did its work.
        return QProcess::startDetached(program, words);
    }
    QString setting(const char *key, const QString &def) override
    {
        // The default also answers before a settings store exists.
        return m_g.Settings ? StoredSetting(*m_g.Settings, QLatin1String(key), def) : def;
    }
    void trace(const QString &text) override { DebugTrace(text); }
    void warn(const QString &text) override
    {
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }
    // The requests wait in the record with or without a radio control.
    RigRequests &rigRequests() override { return m_requests; }

private:
    // Looked up at every use rather than kept, since the radio control may have no server or get
    // another one.
    TavrixProxy *server() const { return m_radio ? m_radio->server() : nullptr; }

    MDIForm1 &m_w;
    radio::RadioControl *const m_radio;
    Globals &m_g;
    // Built from m_g, so it must stay declared after it: members are initialised in the order of
    // declaration.
    radio::RigDesk m_requests{m_g};
    const StationServices *const m_services;
    SliceBAnswer m_sliceB;
};

// The log, spot and station-service commands in the program: the frame's
// boxes and caption, the spot rules, the station web site's servers and
// the SIP link.
class StationLogPorts final : public LogCommandPorts
{
public:
    StationLogPorts(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
        : m_w(window), m_web(web), m_s(s), m_g(g)
    {}

    // The frame's message box titles its boxes "Velorin"; a box under a
    // title of its own (Log Sync's) is the desktop's titled box.
    int ask(const QString &text, int icon, int buttons, const QString &title) override
    {
        // A title other than "Velorin" goes to the desktop's box even when the frame has no
        // message box. Only the frame's own path falls back to Cancel, so a question nobody could
        // see is not taken as agreed.
        if (title != QLatin1String("Velorin"))
            return m_web.desk().box(title, text, icon, buttons);
        return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }
    void rebuildSpotListQuery() override
    {
        // The grid's order is read at the time of the call, so the query follows the sorting in
        // force now.
        if (m_s.ruleEngine)
            m_s.ruleEngine->buildSpotListQuery(m_g.SpotGrid.order());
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
        // The web server and the call lookup each keep their own status. Either may be missing,
        // and the other is still told.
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
    bool voipLineUp() override
    {
        // No link counts as no line in use.
        auto *link = voip();
        return link && link->lineBusy();
    }
    void busyCursor(bool busy) override
    {
        // Qt stacks override cursors, so each call with true needs one with false: after two with
        // true and one with false the wait cursor still shows.
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    }
    void setCaption(const QString &caption) override { m_w.setWindowTitle(caption); }

private:
    // Searched among the window's children at each use, so a link created after the wiring is
    // found too; null while there is none.
    voip::VoipLink *voip() const { return m_w.findChild<voip::VoipLink *>(); }

    MDIForm1 &m_w;
    StationWeb &m_web;
    StationServices &m_s;
    Globals &m_g;
};

// Switching the master logbook through the main window's dialogs and the servers.
class StationLogbookPorts final : public LogbookSwitchPorts
{
public:
    StationLogbookPorts(MDIForm1 &window, StationServices &s, Globals &g)
        : m_w(window), m_s(s), m_g(g)
    {}
    // Gives the chosen path, or an empty string when the operator cancels. A new logbook needs a
    // dialog of its own, because the static open call accepts only files that exist.
    QString chooseFile(const QString &title, const QString &folder, bool forNew) override
    {
        const QString filter = QStringLiteral("Logbook (*.db)");
        if (forNew) {
            QFileDialog dialog(&m_w, title, folder, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            // A name typed without an ending gets one: "field" becomes "field.db".
            dialog.setDefaultSuffix(QStringLiteral("db"));
            // The command itself refuses an existing name.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                       ? dialog.selectedFiles().constFirst()
                       : QString();
        }
        return QFileDialog::getOpenFileName(&m_w, title, folder, filter);
    }
    int ask(const QString &text, int icon, int buttons) override
    {
        // Falls back to No where the log and backup ports fall back to Cancel.
        return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::No);
    }
    // Three sources in order: the call given for this start, the stored "MyCall", and the call in
    // memory. The last also serves as the default when the store has no such key.
    QString startupCall() override
    {
        // A first start's express set-up stores the call after the load.
        if (!m_g.StartCall.isEmpty())
            return m_g.StartCall;
        return m_g.Settings ? StoredSetting(*m_g.Settings, QStringLiteral("MyCall"), m_g.MyCall)
                            : m_g.MyCall;
    }
    void saveOpenWindows() override { m_w.SaveOpenWindows(); }
    void closeOtherWindows() override { m_w.opener().closeAll(); }
    void reopenWindows(bool savedList) override
    {
        // The flags must be loaded before the tick is told to reopen, since they say which windows
        // come back. With savedList false the flags already in memory are used.
        if (savedList && m_g.Settings)
            LoadOpenWindowFlags(*m_g.Settings, m_w.reopenFlags());
        // Nothing is opened here: the call only leaves a mark for the main tick and returns.
        m_w.tick().s.ReopenPending = true;
    }
    void setMyCall(const QString &call) override
    {
        // The lookup control and the radio server are told separately, so one of them missing does
        // not keep the call from the other.
        if (m_s.Pellum)
            m_s.Pellum->SetMyCall(call);
        if (m_s.radio)
            if (TavrixProxy *rig = m_s.radio->server())
                rig->SetMyCall(call);
    }
    void updateCaption() override { ShowCurrentLogInCaption(m_w, m_g); }
    // Returns the reason for a failure as text, not a success flag. Both steps write into the same
    // whyNot, and a desktop folder that could not be had ends the method before the second.
    QString createShortcut(const QString &name, const QString &logbookPath) override
    {
        QString whyNot;
        const QString desktop = MadeDesktopFolder(&whyNot);
        if (desktop.isEmpty())
            return whyNot;
        // The logbook goes in one argument with its path in single quotes: /home/op/a.db gives
        // log-'/home/op/a.db'.
        CreateDesktopShortcut(desktop, name, QCoreApplication::applicationFilePath(),
                              {QStringLiteral("log-'") + logbookPath + QLatin1Char('\'')},
                              QCoreApplication::applicationDirPath(), nullptr, &whyNot);
        return whyNot;
    }
    bool checkLogIntegrity(const QString &logbookPath) override
    {
        return CheckLogIntegrity(logbookPath, m_g);
    }

private:
    MDIForm1 &m_w;
    StationServices &m_s;
    Globals &m_g;
};

// The manual backup through the main window's boxes and the backup of the databases.
class StationBackupPorts final : public ManualBackupPorts
{
public:
    StationBackupPorts(MDIForm1 &window, Globals &g)
        : m_w(window), m_g(g), m_steps(&window, QStringLiteral("Moving file"))
    {}
    int ask(const QString &text, int icon, int buttons) override
    {
        return m_w.messageBox ? m_w.messageBox(text, icon, buttons) : int(QMessageBox::Cancel);
    }
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }
    // The dialog opens on its own views, whatever the manual folder is.
    std::optional<QString> chooseFolder(const QString &) override
    {
        // The dialog lives on the stack and runs modally, so the chosen folder has to be read
        // before it goes out of scope.
        Form108 dialog(4, true, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       &m_w);
        dialog.setWindowTitle(QStringLiteral("Specify Logbook Backup Folder"));
        dialog.exec();
        return dialog.chosenFolder();
    }
    // The outcome is reported through `done`, which is moved on to the backup and must not be used
    // here afterwards.
    void makeArchive(const QString &archive, BackupDone done) override
    {
        BackupUi ui;
        MDIForm1 *w = &m_w;
        // Captures the window rather than this object, so the offer does not depend on the ports
        // still being there. The inner `archive` is the one the backup passes in, not this
        // method's parameter.
        ui.offerUpload = [w](const QString &archive) { w->hooks.site->offerLogUpload(archive); };
        CheckHooksSet(ui);
        BackupDatabases(m_g, &m_w, false, archive, BackupSettingsOf(m_g), ui, std::move(done));
    }
    void showProgress(int done, int total, const QString &text) override
    {
        m_steps.show(done, total, text);
    }
    void stopProgress() override { m_steps.stop(); }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    // Kept as a member so that successive showProgress calls update the same display until
    // stopProgress.
    ShellProgressSteps m_steps;
};

} // namespace

void WireMainCommands(MDIForm1 &window, StationWeb &web, StationServices &s, Globals &g)
{
    StationServices *services = &s;
    MainCommandPorts ports;
    ports.log = std::make_unique<StationLogPorts>(window, web, s, g);
    ports.logbook = std::make_shared<StationLogbookPorts>(window, s, g);
    ports.backup = std::make_shared<StationBackupPorts>(window, g);
    // s.radio is copied here, so the radio control has to be in place before this function runs if
    // the radio commands are to reach it.
    ports.radio = std::make_unique<StationRadioPorts>(window, s.radio, g, services);
    // The service switch as the operator last set it (start-up, the status
    // pane, Program Settings).
    window.hooks.setLiveStatus = [previous = window.hooks.setLiveStatus, &g](bool live) {
        // The switch is set before the earlier hook runs, so whatever that hook does already finds
        // the new state. The earlier hook is copied before the assignment replaces it, and calling
        // this function twice would chain the step twice.
        g.Live.switchOn(live);
        if (previous)
            previous(live);
    };
    window.hooks.applyPendingRadioChanges = [services] {
        // Unlike the radio ports, this looks the control up at each call and so follows a later
        // change in the services.
        if (services->radio)
            services->radio->ApplyCommandTuning();
    };
    // The ports are moved away here, so anything to be added to them must come before this call.
    AddMainCommands(window, g, std::move(ports));
}

} // namespace velorin
