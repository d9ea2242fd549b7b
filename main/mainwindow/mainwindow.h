#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "main/core/globalsettings.h"
#include "main/core/widgets/commandtable.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/mainwindowoptions.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/startuphooks.h"
#include "main/mainwindow/startupstage.h"

class QMdiArea;
class QMediaPlayer;
class QAudioOutput;
class QTimer;
class QSystemTrayIcon;

namespace velorin::platform {
class ScreenSaverInhibitor;
}

namespace velorin {

struct Globals;
class AlertQueues;
class InternetState;
class LogViewState;
class SettingsStore;
class CommandBars;
class MainStatusBar;
class PanelStatusBar;
class MainTick;
class WindowOpener;
class HelpViewer;

// Outside programs and pages, as the desktop starts and opens them.
class DesktopLaunch
{
public:
    virtual ~DesktopLaunch() = default;
    virtual bool startProgram(const QString &path) = 0;
    virtual bool startProgramWith(const QString &path, const QStringList &arguments) = 0;
    virtual bool openUrl(const QUrl &url) = 0;
};

// Where the voice keyer's messages sound instead of the window's player.
class VoiceOutput
{
public:
    virtual ~VoiceOutput() = default;
    virtual void voicePlay(const QString &file) = 0;
    virtual void voiceStop() = 0;
};

// The main window: an MDI frame that holds the program's child windows. Its
// load is the program's start-up, run as numbered stages; a failing stage
// ends the program.
class MDIForm1 : public QMainWindow, public CommandDispatch
{
    Q_OBJECT

public:
    explicit MDIForm1(Globals &g, QWidget *parent = nullptr);
    ~MDIForm1() override;

    // The seams to the subsystems built elsewhere; set before load().
    StartupHooks hooks;

    // The announcements, pop-ups and alert mail waiting for the operator.
    AlertQueues &alertQueues() const { return *m_alertQueues; }
    // What the log window shows: restored with the settings and kept at
    // each save here, changed by the log window and its side bar.
    LogViewState &logView() const { return *m_logView; }
    // The program's internet connection, live status and VoIP line.
    InternetState &internet() const { return *m_internet; }

    // The staged start-up. Returns normally, or after the failure path when
    // hooks.endProgram returns (tests).
    void load();
    bool startupFailed() const { return m_startupFailed; }

    // Sets the stage record; the database preparation sets its own stages.
    void setStage(int number, const QString &text);
    const StartupStage &stage() const { return m_stage; }
    // Numbers of the stages run, in order.
    const QList<int> &stagesRun() const { return m_stagesRun; }

    // The activation of the main window (also run by the window's activation
    // event).
    void Form_Activate();
    bool firstActivationDone() const { return m_firstActivationDone; }
    // Shows the loaded window and asks for its activation; the first
    // activation's work runs on the next turn of the event loop whether or not
    // anything activates the window (no window manager, a desktop that keeps
    // the focus elsewhere).
    void showAtStart();

    void CloseSplash();
    frmSplash1 *splash() const { return m_splash; }

    bool SaveGlobalSettings();
    MainWindowPlacement placement() const;
    // Records the open windows and closes them; false when the spot manager
    // refused to close.
    bool SaveOpenWindows();

    // Stored message n (function key n): CW text in CW modes, the voice file
    // in phone modes.
    void SendStoredMessage(qint32 message);
    void SendStoredMessageF1(qint16 shift);

    // The voice keyer: plays audio/F<n>.mp3 of the data folder on the
    // window's player; a missing file plays nothing. Stop ends it.
    void playVoiceMessage(qint32 message);
    void stopVoiceMessage();
    QMediaPlayer *voicePlayer() const { return m_mp31; }
    // The window's player (voice keyer and clips), made on first use.
    QMediaPlayer *mainPlayer();
    // "play", "stop" or "record": the state of the window's player.
    // "play", "record" or "stop", as the record and play commands show it.
    QString playerStateText() const;
    // The clip recorder's recording began or ended.
    void setRecorderRecording(bool recording) { m_recorderRecording = recording; }
    // The player started or ended a message (tests with their own player
    // report it here).
    void reportVoicePlayback(bool playing) { tellVoicePlayback(playing); }
    // A voice message was handed to the player and has not ended yet.
    bool voiceMessageUnderway() const { return m_voiceUnderway; }
    // Where the voice keyer's sound goes (tests); the window's player while none is set.
    void setVoiceOutput(std::unique_ptr<VoiceOutput> output) { m_voiceOutput = std::move(output); }

    // The openers; each opens, raises or moves its window.
    bool OpenSpectrum();
    bool OpenClock();
    bool OpenSpotManager();
    bool OpenDXCCEntityStatus();
    bool OpenDXTracker();
    bool OpenInstantWebPage();
    bool OpenRTTY();
    // Starts fldigi (`program`, else setting FldigiPath) when nothing
    // answers on its XML-RPC port (setting FldigiPort); the look is made
    // without waiting on the window thread, one at a time. `done` hears whether fldigi runs or was
    // started (false without a program), also when it asked during
    // another look.
    void startFldigiUnlessRunning(const QString &program = {},
                                  std::function<void(bool running)> done = {});
    bool OpenBasicLog();
    bool OpenMorseCode();
    bool OpenWASStatus();
    bool OpenTuner();
    bool OpenMap();
    bool OpenAdvancedLog();
    bool OpenBandSpotter();

    // A click on a status pane: reports that connection's state and offers
    // to switch it.
    void StatusBar_PaneClick(int id);
    // Asks to connect when the program knows it is offline; `done` hears
    // whether the program is online after it.
    void OfferWebConnect(std::function<void(bool connected)> done);
    // Restores the logbook from a ZIP backup at the next start (the station
    // web site's Restore Logbook dialog calls it).
    void RestoreLogFromZip(bool quiet, const QString &startFolder)
    {
        hooks.logbook->restoreLogFromZip(quiet, startFolder);
    }
    // Every message box of the frame goes through here (title "Velorin");
    // tests answer it.
    std::function<int(const QString &text, int icon, int buttons)> messageBox;
    // A box that needs no answer, shown without waiting for it (a server
    // event's or a timer's); tests record it.
    std::function<void(const QString &text, int icon)> noticeBox;
    // Starts an outside program on its own (tests record it instead).
    bool startProgram(const QString &path) { return m_desktop->startProgram(path); }
    // The same with arguments (fldigi told its XML-RPC port).
    bool startProgramWith(const QString &path, const QStringList &arguments)
    {
        return m_desktop->startProgramWith(path, arguments);
    }
    // Opens a page in the desktop's browser (tests record it instead).
    bool openUrl(const QUrl &url) { return m_desktop->openUrl(url); }
    // The desktop the three go to; a test puts its own in front of it.
    DesktopLaunch &desktop() { return *m_desktop; }
    std::unique_ptr<DesktopLaunch> replaceDesktop(std::unique_ptr<DesktopLaunch> desktop);
    // The window's hooks, its start-up hooks among them.
    using Members = MemberList<&MDIForm1::hooks, &MDIForm1::messageBox, &MDIForm1::noticeBox>;
    // Opens a page in the desktop's browser; where none opens it, a box
    // says so and names the address. False then.
    bool openPage(const QUrl &url);

    // Help for the window the operator works in (F1, the help commands).
    // Without force, "HelpIsF1" off makes it the F1 message key instead.
    void ShowContextHelp(bool force);
    // Opens the help at a topic ("::/Page.htm#anchor"; empty: its index).
    // False when no page could be shown.
    bool showHelpTopic(const QString &topic);
    QString helpFolder() const { return m_helpFolder; }
    void setHelpFolder(const QString &folder) { m_helpFolder = folder; }
    // The form name of the window the operator works in: the active child,
    // an outside window, or "MDIForm1".
    QString activeFormName() const;
    // The active window's host: its sub-window, or its outside twin; null
    // when the main window itself is active.
    QWidget *activeFormHost() const;

    // The operator's picture behind the child windows.
    void PaintBackground(bool clearMe);

    // The routing table of every command of the bars, menus and keys.
    CommandTable &commands() { return m_commands; }
    // The action of a menu command that opens a window through its opener.
    CommandTable::Action windowCommand(const QString &opener);
    // Runs a command as the bars would.
    void executeCommand(int id) { onCommand(id, QString()); }
    bool knowsCommand(int id) const override { return m_commands.routes(id); }
    // The F1 item of the function-key menu: the help topic of the active
    // window, whatever "HelpIsF1" says.
    void CWF1_Click();

    QMdiArea *mdiArea() const { return m_mdi; }
    WindowOpener &opener() const { return *m_opener; }
    MainStatusBar &statusPanes() const { return *m_status; }
    PanelStatusBar &sbStatusBar() const { return *m_sbStatusBar; }
    CommandBars &commandBars() const { return *m_bars; }
    MainTick &tick() const { return *m_tick; }
    QTimer *Timer1() const { return m_timer1; }
    // Runs the main tick in the next turn of the event loop, once however
    // often asked: an answer the start waits for is taken up at once, not
    // at the next tick.
    void tickSoon();
    const MainWindowOptions &options() const { return m_options; }
    ReopenFlags &reopenFlags() { return m_reopen; }

    // The window state to return to from the tray.
    Qt::WindowStates lCurrentWindowState = Qt::WindowNoState;
    // Suspend and resume of the computer: spots are only buffered meanwhile.
    Q_INVOKABLE void onPrepareForSleep(bool sleeping);

signals:
    // For the radio control's CW sender; until a radio is set up nothing is sent.
    void sendCwMacro(qint16 message, qint16 shift);
    // For the radio control's voice messages, which say why one plays nothing.
    void playVoiceMacro(qint16 message);
    // The voice keyer's message started (true) or ended or was stopped.
    void voicePlaybackChanged(bool playing);
    // The operator closes the program: what holds a line or a transmitter
    // lets go now, before the windows and the backup.
    void closingStarted();
    // From here on the radio's next full frequency report is its first: it
    // becomes the tune target and sets the mode of its band.
    void firstFrequencyAwaited();
    // The open windows are closed and none refused: the recorder's cycle
    // stops (a Cancel at the exit backup leaves it stopped).
    void closingWindowsClosed();
    // The closing goes on past the exit backup: a recording ends.
    void closingDecided();
    // The frame was minimized or restored (the spectrum display freezes
    // meanwhile).
    void minimizedChanged(bool minimized);

protected:
    void closeEvent(QCloseEvent *event) override;
    // The closing after the exit backup: the radio, the trace lines, the
    // settings and the radio server; `closed` once it is done.
    void finishClosing(std::function<void()> closed);
    // The closing once the site has the QRT: the windows, the web work,
    // the exit backup, then the rest; `closed` once it is done.
    void closeWindowsAndGoOn(std::function<void()> closed);
    void closeRadioAndSave();
    // The closing's trace lines, while tracing is on.
    void traceClosing();
    // A closing given up: the program runs on as before it began.
    void cancelClosing();
    // The program ends with this window: no window of its own outlives it.
    void closeOwnWindows();
    // The closing's end: every window closed (each has stored its settings),
    // then the settings store closed, so nothing is written after it.
    void endClosing();
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class TickLinks;
    class OwnDesktop;
    class WheelTaker;
    void stage(int number, const QString &text);
    void runStages();
    void prelude();
    // The settings file could not be read: says which and why, and offers to
    // set a damaged one aside and go on with the defaults.
    void settingsNotLoaded();
    // The settings' key file is a link: the operator hears what becomes of
    // the secrets.
    void keyFileLinked();
    void stage8();
    void stage9();
    void servers();
    void stage25();
    void failurePath(int errorNumber, const QString &errorText, const QString &source);
    void onCommand(int id, const QString &name);
    void routeFrameCommands();
    // Opens a window through its opener; the windows of subsystems not built
    // yet answer once they register under that name.
    // Whether the window of a menu command exists; says so when it does not.
    bool windowAvailable(const QString &opener, int commandId);
    void openNamed(const QString &opener);
    bool reopenStep();
    void sendStoredMessage(qint32 message, qint16 shift);
    void tellVoicePlayback(bool playing);
    void applyPlacement(const MainWindowPlacement &p);
    void DisableScreenSaver();
    void EnableScreenSaver();
    QString setting(const QString &key, const QString &def = {}) const;
    // A trace line whatever the debug flag, in this window's trace log.
    void traceAlways(const QString &text) const;

    Globals &m_g;
    std::unique_ptr<AlertQueues> m_alertQueues;
    std::unique_ptr<LogViewState> m_logView;
    std::unique_ptr<InternetState> m_internet;
    QMdiArea *m_mdi = nullptr;
    QMediaPlayer *m_mp31 = nullptr;
    bool m_recorderRecording = false;
    bool m_voiceUnderway = false;
    QAudioOutput *m_audioOut = nullptr;
    std::unique_ptr<platform::ScreenSaverInhibitor> m_screenSaver;
    CommandBars *m_bars = nullptr;
    MainStatusBar *m_status = nullptr;
    PanelStatusBar *m_sbStatusBar = nullptr;
    WindowOpener *m_opener = nullptr;
    std::unique_ptr<MainTick> m_tick;
    QTimer *m_timer1 = nullptr;
    QTimer *m_tickSoon = nullptr;
    QPointer<frmSplash1> m_splash;
    QSystemTrayIcon *m_tray = nullptr;

    CommandTable m_commands;
    StartupStage m_stage;
    QList<int> m_stagesRun;
    MainWindowPlacement m_placement;
    MainWindowOptions m_options;
    ReopenFlags m_reopen{};
    QString m_notepadParms;
    QString m_helpFolder;
    QPointer<HelpViewer> m_helpViewer;
    QString m_modemPort;
    QString m_logCheckName;
    bool m_logCheckResult = true;
    bool m_bNoSplash = false;
    bool m_bNoInit = false;
    bool m_bExpressDone = false;
    bool m_loaded = false;
    bool m_startupFailed = false;
    bool m_firstActivationDone = false;
    bool m_activating = false;
    bool m_netCheckPending = false;
    // The exit backup is running; the closing goes on when it ends.
    bool m_exitBackupRunning = false;
    // Everything of the closing is done: the next close event is accepted.
    bool m_closingDone = false;
    bool m_closingRadioWait = false; // the closing waits for the radio's USB
    bool m_closingFlashWait = false; // the closing waits for the site's QRT
    QPointer<QObject> m_fldigiCheck;
    std::vector<std::function<void(bool running)>> m_fldigiWaiters;
    int m_connectorError = 0;
    std::unique_ptr<VoiceOutput> m_voiceOutput;
    std::unique_ptr<DesktopLaunch> m_desktop;
};

} // namespace velorin
