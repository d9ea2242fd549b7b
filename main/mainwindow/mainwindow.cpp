#include "main/mainwindow/mainwindow.h"

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/logviewstate.h"
#include "main/core/rigrequests.h"
#include "main/core/settingsstore.h"
#include "main/core/storedmessages.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/about.h"
#include "main/mainwindow/background.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/help/dialoghelpkey.h"
#include "main/mainwindow/help/helpviewer.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/programicon.h"
#include "main/mainwindow/selectall.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/statuspaneclick.h"
#include "main/mainwindow/wheelroute.h"
#include "main/mainwindow/windowarrangement.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowhost.h"
#include "main/mainwindow/windowopener.h"
#include "platform/golist.h"
#include "platform/mediaplayback.h"
#include "platform/screensaver.h"
#include "platform/toplevelwindows.h"

#include <QAction>
#include <QApplication>
#include <QAudioOutput>
#include <QClipboard>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtConcurrent>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace velorin {

namespace {

// Error number of a failure without one of its own (an application error).
constexpr int ApplicationError = 440;

// The start-up's wait pointer may be set more than once: all of it goes.
void RestoreDefaultPointer()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool fileExistsSafe(const QString &path)
{
    return CheckFileExists(path);
}

} // namespace

// Programs start on their own; the help pages open in the program's own
// viewer: it keeps their anchors and needs no browser on the station.
class MDIForm1::OwnDesktop final : public DesktopLaunch
{
public:
    explicit OwnDesktop(MDIForm1 &w) : m_w(w) {}
    bool startProgram(const QString &path) override
    {
        return QProcess::startDetached(path, {}, QDir::homePath());
    }
    bool startProgramWith(const QString &path, const QStringList &arguments) override
    {
        return QProcess::startDetached(path, arguments, QDir::homePath());
    }
    bool openUrl(const QUrl &url) override
    {
        if (!IsHelpPage(m_w.m_helpFolder, url))
            return QDesktopServices::openUrl(url);
        // Under a modal dialog the viewer belongs to the dialog: a window of
        // the main window's would be blocked and left behind it.
        QWidget *owner = QApplication::activeModalWidget();
        if (!owner)
            owner = &m_w;
        QPointer<HelpViewer> &viewer = m_w.m_helpViewer;
        if (!viewer)
            viewer = new HelpViewer(m_w.m_helpFolder, owner);
        else if (viewer->parentWidget() != owner)
            viewer->setParent(owner, viewer->windowFlags());
        viewer->showPage(url);
        return true;
    }

private:
    MDIForm1 &m_w;
};

// What the tick asks of this window.
class MDIForm1::TickLinks final : public MainTickLinks
{
public:
    explicit TickLinks(MDIForm1 &w) : m_w(w) {}
    bool reopenStep() override { return m_w.reopenStep(); }
    void closeSplash() override { m_w.CloseSplash(); }
    void warn(const QString &text) override
    {
        if (m_w.messageBox)
            m_w.messageBox(text, QMessageBox::Warning, QMessageBox::Ok);
    }
    QString activeCaption() override { return ActiveFormCaption(&m_w); }
    QString activeFormName() override { return m_w.activeFormName(); }

private:
    MDIForm1 &m_w;
};

// The band spotter or the Tuner while it is the active window.
class MDIForm1::WheelTaker final : public WheelTarget
{
public:
    explicit WheelTaker(const MDIForm1 &w) : m_w(w) {}
    QWidget *target() override
    {
        return WheelTakingForm(*m_w.m_opener, m_w.activeFormName(), m_w.m_g.BandSpotters.active());
    }

private:
    const MDIForm1 &m_w;
};

MDIForm1::MDIForm1(Globals &g, QWidget *parent)
    : QMainWindow(parent), m_g(g), m_alertQueues(std::make_unique<AlertQueues>()),
      m_logView(std::make_unique<LogViewState>()), m_internet(std::make_unique<InternetState>())
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Velorin"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
    new SubWindowActivationGuard(m_mdi);
    m_bars = new CommandBars(this);
    m_status = new MainStatusBar(statusBar());
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    m_opener = new WindowOpener(m_g, m_mdi, this);
    m_tick = std::make_unique<MainTick>(m_g, *m_internet, *m_status, hooks,
                                        std::make_unique<TickLinks>(*this));
    connect(m_tick.get(), &MainTick::openWindow, this, [this](const QString &name) {
        // The modem windows open through the engine choice.
        if (name == QLatin1String("OpenRTTY"))
            OpenRTTY();
        else
            m_opener->open(name);
    });
    // The wheel follows the band spotter or the Tuner while it is the active window.
    qApp->installEventFilter(new WheelRoute(std::make_unique<WheelTaker>(*this), this));
    auto *helpKey = new DialogHelpKey(m_g, this);
    connect(helpKey, &DialogHelpKey::showHelp, this, &MDIForm1::CWF1_Click);
    qApp->installEventFilter(helpKey);
    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(100);
    m_tickSoon = new QTimer(this);
    m_tickSoon->setSingleShot(true);
    m_tickSoon->setInterval(0);
    const auto tick = [this] {
        m_tickSoon->stop();
        m_tick->Timer1_Timer();
        // The start's own steps follow each other without waiting a tick each.
        if (m_tick->startStepWaiting())
            tickSoon();
    };
    connect(m_timer1, &QTimer::timeout, this, tick);
    connect(m_tickSoon, &QTimer::timeout, this, tick);
    connect(m_bars, &CommandBars::commandExecuted, this, &MDIForm1::onCommand);
    routeFrameCommands();
    connect(m_status, &MainStatusBar::paneClicked, this, &MDIForm1::StatusBar_PaneClick);
    // logind announces suspend and resume on the system bus.
    QDBusConnection::systemBus().connect(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
        SLOT(onPrepareForSleep(bool)));
    m_desktop = std::make_unique<OwnDesktop>(*this);
    connect(m_tick.get(), &MainTick::showHelp, this, &MDIForm1::showHelpTopic);
    messageBox = [this](const QString &text, int icon, int buttons) {
        // The splash stays on top: a box under it could not be answered.
        CloseSplash();
        return ShowProgramMessage(this, QMessageBox::Icon(icon), text,
                                  QMessageBox::StandardButtons(buttons));
    };
}

MDIForm1::~MDIForm1()
{
    m_timer1->stop();
    m_opener->destroyOutsideHosts();
    // The frame's windows go before the log view they read and tell.
    if (m_mdi)
        qDeleteAll(m_mdi->subWindowList());
    // A look for fldigi still running must not answer into a half-destroyed
    // frame: its process ends here, unheard.
    if (m_fldigiCheck) {
        m_fldigiCheck->disconnect(this);
        delete m_fldigiCheck.data();
    }
    RestoreDefaultPointer();
    if (m_splash)
        delete m_splash;
}

void MDIForm1::traceAlways(const QString &text) const
{
    if (const std::shared_ptr<TraceLog> &log = m_g.TraceFile ? m_g.TraceFile : globals().TraceFile)
        log->writeLine(text);
}

QString MDIForm1::setting(const QString &key, const QString &def) const
{
    return m_g.Settings ? m_g.Settings->get(QStringLiteral("Settings"), key, def) : def;
}

void MDIForm1::setStage(int number, const QString &text)
{
    m_stage.number = number;
    m_stage.text = text;
    m_stagesRun.append(number);
    DebugTrace(QStringLiteral("Start-up stage ") + QString::number(number) + QLatin1Char(' ') +
               text);
}

void MDIForm1::stage(int number, const QString &text)
{
    setStage(number, text);
}

void MDIForm1::load()
{
    m_stage = {};
    m_stagesRun.clear();
    try {
        runStages();
        m_loaded = true;
        PaintBackground(false);
    } catch (const StartupError &e) {
        hooks.servers->endServersAhead();
        failurePath(e.number(), e.text(), e.source());
    } catch (const std::exception &e) {
        hooks.servers->endServersAhead();
        failurePath(ApplicationError, QString::fromLocal8Bit(e.what()), QStringLiteral("Velorin"));
    }
}

void MDIForm1::runStages()
{
    // Block A: the prelude and the command bars.
    prelude();
    stage(100, QStringLiteral("Error cmnExternal"));
    stage(101, QStringLiteral("prevent sleep"));
    DisableScreenSaver();
    stage(102, QStringLiteral("Error oSniff"));
    hooks.radio->rigRequests().serverReady(false);
    stage(31, QStringLiteral("Error loading CommandBars"));
    m_bars->build();
    bool firstRun = false;
    if (m_g.Settings && !m_bars->loadLayout(*m_g.Settings, &firstRun))
        traceAlways(QStringLiteral("The saved command-bar layout could not be read; the bars "
                                   "start with their first-run layout."));
    m_tick->s.bNoTimer = true;
    m_status->CreateStatusPanes();
    // The clipboard is the desktop's: what the operator copied elsewhere stays.
    m_g.Sound.setSpeechAvailable(true);
    m_connectorError = 0;
    m_firstActivationDone = false;

    // Block B: failures are skipped.
    stage(0, QStringLiteral("Init variables"));
    try {
        const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        m_g.CaptionHeightDelta = qint16((title - 19) * TwipsPerPixel);
        // The keying speed of the last run is the one in use.
        if (m_g.CodeInterval > 0)
            m_g.Keying.setCwElementMs(m_g.CodeInterval);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } catch (...) {
    }

    // Block C.
    stage(100, QStringLiteral("Errors beyond here go to exit"));
    // The tick ends the start once the current radio is up.
    m_tick->s.bStartupPending = true;
    hooks.databases->prepareDatabases(*this);
    stage8();
    stage9();
    stage(10, QStringLiteral("Set variable"));
    emit firstFrequencyAwaited();
    servers();
    stage(13, QStringLiteral("Init Pellum"));
    DebugTrace(QStringLiteral("Initializing Pellum"));
    hooks.servers->initPellum();
    stage(14, QStringLiteral("Clean up spots in SpotList.mdb"));
    DebugTrace(QStringLiteral("Cleaning up spots"));
    hooks.web->cleanUpSpots();
    stage(141, QStringLiteral("Check op system version"));
    hooks.radio->rigRequests().frequencyKnown(0);
    hooks.radio->rigRequests().tune(0);
    m_g.OSPlatformNumber = 2;
    stage(142, m_stage.text);
    stage(143, QStringLiteral("Update Velorin time variables"));
    if (!hooks.databases->updateTimeData())
        // the system's own zone until the time-zone settings take over
        m_g.TimeZone.useOffset(QDateTime::currentDateTime().offsetFromUtc() / 3600.0);
    stage(144, QStringLiteral("Loading buttons"));
    stage(145, m_stage.text);
    m_g.AllowPings = false;
    stage(16, QStringLiteral("Configure menus"));
    stage(17, QStringLiteral("Update rig toolbar"));
    hooks.radio->updateRigToolbar(m_g.Rig().sRadioLetter);
    stage(171, QStringLiteral("Set GoList"));
    stage(172, m_stage.text);
    // The manager list learns its folder; its answer is not needed here.
    if (m_g.GoListUse)
        platform::GoSetPath(m_g.GoListPath);
    stage(18, QStringLiteral("Set up DX Atlas"));
    for (int n = 181; n <= 185; ++n)
        stage(n, m_stage.text);
    QString dxAtlasPath;
    CheckDXAtlasParms(setting(QStringLiteral("DXAtlasParms")), m_g.DXAtlasEnabled, dxAtlasPath,
                      &fileExistsSafe);
    stage(186, QStringLiteral("Set up log list from logbook.mdb"));
    stage(19, QStringLiteral("Find latest 4 contacts in logbook.mdb"));
    hooks.databases->loadLogList(*this);
    stage(20, QStringLiteral("Set up Dymo printer"));
    hooks.frame->setupDymoPrinter();
    stage(21, m_stage.text);
    stage(22, QStringLiteral("Load recorder"));
    hooks.web->createRecorder();
    stage(23, m_stage.text);
    stage(24, QStringLiteral("Set up text to speech engine"));
    // Block D: speech is optional.
    bool speech = false;
    try {
        speech = hooks.speech->createSpeechEngine();
    } catch (...) {
        speech = false;
    }
    if (!speech) {
        traceAlways(QStringLiteral("Text to speech initialization has encountered an error."));
        m_g.Sound.setSpeechAvailable(false);
    }
    // Block E.
    stage25();
    stage(25, QStringLiteral("Set up DDE"));
}

void MDIForm1::prelude()
{
    // Outside programs find the automation object before anything else.
    hooks.outside->createExternal();
    m_bNoSplash = m_g.NoSplash;
    if (!m_bNoSplash) {
        m_splash = new frmSplash1(m_g.DataPath);
        m_splash->show();
        QApplication::processEvents();
    }
    InitGlobals(m_g);
    // Every window without an icon of its own shows the program's.
    QApplication::setWindowIcon(ProgramIcon());
    setWindowIcon(ProgramIcon());
    m_helpFolder = FindHelpFolder(QCoreApplication::applicationDirPath());
    m_bNoInit = m_g.NoInit;
    m_bExpressDone = m_g.NoExpress;
    m_tick->s.bExpressDone = m_bExpressDone;
    m_placement = MainWindowPlacement();
    if (!m_g.Settings || !LoadGlobalSettings(*m_g.Settings, m_g, m_placement))
        settingsNotLoaded();
    if (m_g.Settings &&
        m_g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("SkinIndex")))
        ApplySkinStyle(setting(QStringLiteral("SkinIndex")).toInt());
    if (m_g.Settings) {
        LoadOpenWindowFlags(*m_g.Settings, m_reopen);
        LoadLoaderOpenFlags(*m_g.Settings, m_reopen);
        m_notepadParms = setting(QStringLiteral("NotepadParms"));
    }
}

void MDIForm1::settingsNotLoaded()
{
    m_g.LoadErrorDetected = true;
    const QString file = m_g.Settings ? m_g.Settings->fileName() : QString();
    TraceAlways(QStringLiteral("Settings could not be loaded: ") + file);
    if (!m_g.Settings) {
        messageBox(QStringLiteral("A load error was detected: please restart Velorin."),
                   QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (m_g.Settings->status() == SettingsStore::Status::Linked) {
        messageBox(LinkedSettingsText(file), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    if (m_g.Settings->status() != SettingsStore::Status::Malformed) {
        messageBox(UnreadableSettingsText(file), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    const QString aside = SetAsideSettingsPath(file, QDateTime::currentDateTime());
    if (messageBox(MalformedSettingsQuestion(file, aside), QMessageBox::Warning,
                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    QString error;
    if (!m_g.Settings->setAside(aside, &error)) {
        TraceAlways(QStringLiteral("Settings file not set aside: ") + error);
        messageBox(SettingsNotSetAsideText(file, error), QMessageBox::Warning, QMessageBox::Ok);
        return;
    }
    TraceAlways(QStringLiteral("Settings file set aside as ") + aside);
    m_g.LoadErrorDetected = false;
    m_placement = MainWindowPlacement();
    LoadGlobalSettings(*m_g.Settings, m_g, m_placement);
}

void MDIForm1::stage8()
{
    stage(8, QStringLiteral("Check log integrity, modem port, parse filters, assign rig"));
    if (m_g.Devel) {
        DebugTrace(QStringLiteral("Velorin version ") +
                   ProgramVersionText(QCoreApplication::applicationVersion()).mid(8) +
                   QLatin1Char(' ') + QDateTime::currentDateTime().toString());
        DebugTrace(QStringLiteral("Velorin help is ") + m_helpFolder);
        DebugTrace(QStringLiteral("Got Global Settings"));
    }
    m_logCheckName = m_g.Log.logName();
    m_logCheckResult = hooks.databases->checkLogIntegrity(m_logCheckName);
    DebugTrace(m_logCheckResult ? QStringLiteral("Log check passed")
                                : QStringLiteral("Log check failed"));
    // The setting itself reads "xxxx" from now on (and is written back so).
    if (m_g.ModemPort.isEmpty())
        m_g.ModemPort = QStringLiteral("xxxx");
    m_modemPort = m_g.ModemPort;
    DebugTrace(QStringLiteral("Modem port is ") + m_modemPort);
    if (!hooks.spotManager->restoreQuickFilter())
        DebugTrace(QStringLiteral("UnpackOptionFlags: a quick-filter position could not be read"));
    m_logView->setAllContacts(m_g.LogAllContacts);
    m_logView->setSidePanel(m_g.ALShortcut);
    hooks.radio->assignCurrentRig(m_g.NoRadio ? QStringLiteral("Z") : m_g.Rig().sRadioLetter);
}

void MDIForm1::stage9()
{
    stage(9, QStringLiteral("Set Main window size, position, toolbars. variables"));
    applyPlacement(m_placement);
    if (m_g.Settings && !m_bNoInit)
        ReadMainWindowOptions(*m_g.Settings, m_options);
    RepairBarStatus(m_options);
    KeepBarStatus(m_options, m_g);
    // The station settings dialog changes both while the program runs.
    m_g.UseMMTTY.choose(m_options.UseMMTTY);
    m_g.LogAllCaps = m_options.logAllCaps;
    m_g.MainWindowHeight = height() * TwipsPerPixel;
    m_g.MainWindowWidth = width() * TwipsPerPixel;
}

void MDIForm1::servers()
{
    // A server that cannot be created leaves the start-up running; the
    // station then comes ready without it.
    auto create = [this](int (ServerStages::*connect)(), const QString &name, bool &answered) {
        DebugTrace(QStringLiteral("Initializing ") + name);
        m_connectorError = (*hooks.servers.*connect)();
        if (m_connectorError > 0) {
            DebugTrace(QStringLiteral("Error ") + QString::number(m_connectorError) +
                       QStringLiteral(" Initializing ") + name);
            RestoreDefaultPointer();
            answered = true;
            m_connectorError = 0;
        }
    };
    stage(11, QStringLiteral("Init Nimbrel"));
    create(&ServerStages::createWebServer, QStringLiteral("Nimbrel"), m_tick->s.bWebOK);
    stage(12, QStringLiteral("Init Tavrix"));
    create(&ServerStages::createRigServer, QStringLiteral("Tavrix"), m_tick->s.bRigOK);
    create(&ServerStages::initTnc, QStringLiteral("Dunmere"), m_tick->s.bTNCOK);
}

void MDIForm1::stage25()
{
    stage(25, QStringLiteral("Set up speech engine, HTTP, VelorinLive and propagation"));
    if (m_g.Settings && !m_bNoInit)
        ReadPhoneLinkOptions(*m_g.Settings, m_options);
    // The line is asked for now; its figures come with the site's answer.
    m_bars->setPropagationText(QStringLiteral("Sendora Propagation:"));
    hooks.web->updatePropagationText();
    // The command toggles the global: it starts from what the bars show.
    m_g.ButtonText = m_options.ButtonText;
    m_bars->setButtonText(m_g.ButtonText);
    bool tips = true;
    ParseStoredBool(setting(QStringLiteral("DisplayToolTips"), QStringLiteral("True")), tips);
    m_bars->setDisplayToolTips(tips);
    bool voip = false;
    ParseStoredBool(setting(QStringLiteral("VoIPEnabled"), QStringLiteral("False")), voip);
    if (m_options.lMobileEnabled == 1 || voip) {
        if (m_options.lMobileEnabled == 1)
            hooks.outside->startMobile(m_options.lPort);
        bool live = false;
        ParseStoredBool(setting(QStringLiteral("VelorinLive"), QStringLiteral("False")), live);
        if (live)
            hooks.outside->startVoip();
    }
}

void MDIForm1::failurePath(int errorNumber, const QString &errorText, const QString &source)
{
    m_startupFailed = true;
    if (!m_bNoSplash)
        CloseSplash();
    m_g.LoadErrorDetected = true;
    const QString line = StartupFailureLine(m_stage, errorNumber, errorText, source);
    const std::shared_ptr<TraceLog> log = m_g.TraceFile ? m_g.TraceFile : globals().TraceFile;
    traceAlways(line);
    // No box: the trace log holds the stage; a start from a terminal reads it there too.
    const QString notice = StartupFailureNotice(m_stage, errorText, log ? log->path() : QString());
    std::fprintf(stderr, "%s\n", notice.toLocal8Bit().constData());
    std::fflush(stderr);
    if (log)
        log->close();
    RestoreDefaultPointer();
    if (hooks.endProgram)
        hooks.endProgram(1);
    else
        std::exit(1);
}

void MDIForm1::CloseSplash()
{
    if (m_splash) {
        m_splash->close();
        delete m_splash;
    }
    RestoreDefaultPointer();
}

bool MDIForm1::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_loaded && !m_g.ShuttingDown)
        Form_Activate();
    return QMainWindow::event(e);
}

void MDIForm1::showAtStart()
{
    show();
    activateWindow();
    // The activation event, where one comes, arrives on the same turns; the
    // first activation runs once either way.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_firstActivationDone)
                Form_Activate();
        },
        Qt::QueuedConnection);
}

void MDIForm1::tickSoon()
{
    // Only while the tick runs: not before the first activation, nor once
    // the shutdown has stopped it.
    if (m_timer1->isActive())
        m_tickSoon->start();
}

void MDIForm1::Form_Activate()
{
    // A box of the first activation runs its own loop, in which the
    // activation event or the start fallback would come here again.
    if (!m_loaded || m_activating)
        return;
    m_activating = true;
    const auto done = qScopeGuard([this] { m_activating = false; });
    RestoreDefaultPointer();
    m_tick->s.bNoTimer = true;
    // Windows opened without a stored place sit by the size it has now.
    m_g.MainWindowHeight = height() * TwipsPerPixel;
    m_g.MainWindowWidth = width() * TwipsPerPixel;
    if (!m_firstActivationDone) {
        hooks.servers->greetServers();
        if (!m_logCheckResult) {
            const QString text =
                m_logCheckName + QStringLiteral(" logbook not found in current log "
                                                "file.  Reverting to Main");
            CloseSplash();
            hooks.speech->speakDialog(text, true, false);
            messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        }
        hooks.web->checkNewVersion();
        const QString greeting = setting(QStringLiteral("SpeakGreeting"));
        if (!greeting.isEmpty() && m_g.Sound.speechAvailable() && !m_options.NoAudio)
            hooks.speech->speakQueued(greeting);
    }
    m_firstActivationDone = true;
    m_tick->s.bWasActivated = true;
    m_timer1->start(500);
    hooks.servers->setWatchDogHandle(this);
    m_tick->s.bNoTimer = false;
    CloseSplash();
    if (hooks.setLiveStatus) {
        bool live = false;
        ParseStoredBool(setting(QStringLiteral("VelorinLive"), QStringLiteral("False")), live);
        hooks.setLiveStatus(live);
    }
}

bool MDIForm1::reopenStep()
{
    const ReopenChoice c = NextReopen(
        m_reopen, m_notepadParms,
        setting(QStringLiteral("LogPreferred"), QStringLiteral("1")).toInt(), m_g.outside().text());
    if (c.kind == ReopenChoice::Kind::Done)
        return false;
    {
        // The window is up once the opener returns; one that could not be
        // built does not hold back the rest of the list.
        const QScopedValueRollback loading(m_tick->s.bWindowLoading, c.setsLoadPending);
        if (c.opener == QLatin1String("OpenRTTY"))
            OpenRTTY();
        else
            m_opener->open(c.opener);
    }
    return true;
}

bool MDIForm1::SaveOpenWindows()
{
    m_reopen[ReopenIndex("SpotsOpen")] = false;
    // The Notepad writes its placement when it closes: start from that.
    if (m_g.Settings &&
        m_g.Settings->contains(QStringLiteral("Settings"), QStringLiteral("NotepadParms")))
        m_notepadParms = setting(QStringLiteral("NotepadParms"));
    m_notepadParms.replace(QLatin1Char('Y'), QLatin1Char('N'));
    bool spotsOpen = false;
    for (const QString &form : m_opener->loadedForms()) {
        if (form == QLatin1String("Form6") || form == QLatin1String("Form76")) {
            m_opener->closeForm(form);
            if (m_opener->loadedForm(form))
                return false;
            spotsOpen = true;
            break;
        }
    }
    const QStringList loaded = m_opener->loadedForms();
    m_reopen = RecordOpenForms(loaded);
    m_reopen[ReopenIndex("SpotsOpen")] = spotsOpen;
    if (loaded.contains(QStringLiteral("Form74")))
        m_notepadParms += QLatin1Char('Y');
    // The settings' own save writes the global after this.
    m_g.Notepad.keep(m_notepadParms);
    if (m_g.Settings && !m_g.LoadErrorDetected) {
        WriteOpenWindowFlags(*m_g.Settings, m_reopen);
        m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("NotepadParms"),
                           m_notepadParms);
    }
    m_opener->closeAll();
    return true;
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    if (m_startupFailed || m_closingDone) {
        event->accept();
        return;
    }
    // A second close while the exit backup or the radio runs waits for the
    // same end.
    if (m_exitBackupRunning || m_closingRadioWait) {
        event->ignore();
        return;
    }
    emit closingStarted();
    m_g.ShuttingDown = true;
    // The virtual port utility goes with the program.
    platform::CloseTopLevelWindow(QStringLiteral("Velorin VP"));
    // A voice message must not leave the transmitter keyed.
    stopVoiceMessage();
    EnableScreenSaver();
    // The link as it is now (the Live pane and Program Settings switch it).
    if (m_g.VelorinLive) {
        m_internet->setLiveStatus(7); // QRT
        if (!m_tick->s.bRemote)
            hooks.web->sendFlash();
    }
    if (!SaveOpenWindows()) {
        event->ignore();
        m_g.ShuttingDown = false;
        return;
    }
    emit closingWindowsClosed();
    if (m_g.Settings && !m_g.LoadErrorDetected)
        m_bars->saveLayout(*m_g.Settings);
    hooks.servers->stopWebWork();
    RestoreDefaultPointer();
    // The backup and the radio run without holding the window; a closing
    // that ends at once closes within this event, a later one closes the
    // window again.
    auto state = std::make_shared<int>(0); // 0 waiting, 1 ended now, 2 later
    QPointer<MDIForm1> self(this);
    auto closed = [self, state] {
        if (*state == 0) {
            *state = 1;
            return;
        }
        if (self)
            QTimer::singleShot(0, self, &QWidget::close);
    };
    if (!hooks.exitBackup) {
        finishClosing(closed);
    } else {
        m_exitBackupRunning = true;
        hooks.exitBackup([self, state, closed](bool goOn) {
            if (!self)
                return;
            self->m_exitBackupRunning = false;
            if (!goOn) {
                *state = -1;
                self->m_g.ShuttingDown = false;
                self->DisableScreenSaver();
                return;
            }
            // A backup that ends later ends in its own timer's slot: the
            // rest of the closing (servers asked, settings saved) runs in a
            // turn of its own.
            if (*state == 0)
                self->finishClosing(closed);
            else
                QMetaObject::invokeMethod(
                    self,
                    [self, closed] {
                        if (self)
                            self->finishClosing(closed);
                    },
                    Qt::QueuedConnection);
        });
    }
    if (*state == 1) {
        event->accept();
        return;
    }
    if (*state == 0)
        *state = 2;
    event->ignore();
}

void MDIForm1::finishClosing(std::function<void()> closed)
{
    QPointer<MDIForm1> self(this);
    auto rest = [self, closed = std::move(closed)] {
        if (!self)
            return;
        self->m_closingRadioWait = false;
        self->m_closingDone = true;
        self->closeRadioAndSave();
        closed();
    };
    m_closingRadioWait = true;
    hooks.radio->radioCwToUsb(std::move(rest));
}

void MDIForm1::closeRadioAndSave()
{
    hooks.radio->stopKeying();
    m_timer1->stop();
    traceClosing();
    emit closingDecided();
    hooks.spotManager->keepQuickFilter();
    // The main tool bar's status is kept empty over an exit; a settings
    // dialog's save keeps it as loaded.
    m_g.ToolbarStatus.clear();
    m_g.CodeInterval = m_g.Keying.cwElementMs();
    if (!m_g.MyCall.isEmpty() && !SaveGlobalSettings())
        DebugTrace(QStringLiteral("SaveGlobalSettings failed"));
    // Radio "Z" is no radio: the record's model reads "none" from here on.
    hooks.radio->assignCurrentRig(QStringLiteral("Z"));
    hooks.radio->shutDownRig();
    CloseSplash();
}

void MDIForm1::traceClosing()
{
    // The servers are asked only for a trace that is written.
    if (!globals().Devel)
        return;
    DebugTrace(QStringLiteral("Velorin is shutting down"));
    for (const QString &line : hooks.servers->serverVersions())
        DebugTrace(line);
    for (const char *letter : {"A", "B", "C"})
        DebugTrace(
            QStringLiteral("Rig %1 is ").arg(QLatin1String(letter)) +
            setting(QStringLiteral("CurrentRig") + QLatin1String(letter), QStringLiteral("none")) +
            QStringLiteral(" on ") +
            setting(QStringLiteral("RigPort") + QLatin1String(letter), QStringLiteral("none")));
    DebugTrace(QStringLiteral("TNC is ") +
               setting(QStringLiteral("TNCModel"), QStringLiteral("none")) +
               QStringLiteral(" on ") + setting(QStringLiteral("TNCPort"), QStringLiteral("none")));
    for (int rotor = 1; rotor <= 4; ++rotor)
        DebugTrace(QStringLiteral("Rotor %1 is %2")
                       .arg(rotor)
                       .arg(m_g.Antennas.rotorReady(size_t(rotor - 1)) ? 1 : 0));
    DebugTrace(QStringLiteral("Velorin stopped"));
}

void MDIForm1::onCommand(int id, const QString &name)
{
    Q_UNUSED(name)
    if (!m_commands.execute(id))
        DebugTrace(QStringLiteral("Command ") + QString::number(id) +
                   QStringLiteral(" has no action"));
}

bool MDIForm1::windowAvailable(const QString &opener, int commandId)
{
    if (m_opener->isRegistered(opener))
        return true;
    // A menu entry never does nothing without a word.
    QString caption = m_bars->action(commandId) ? m_bars->action(commandId)->text() : opener;
    caption.remove(QLatin1Char('&'));
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    DebugTrace(QStringLiteral("No window for ") + opener);
    messageBox(QStringLiteral("%1 is not available in this version of Velorin.").arg(caption),
               QMessageBox::Information, QMessageBox::Ok);
    return false;
}

void MDIForm1::openNamed(const QString &opener)
{
    m_opener->open(opener);
}

void MDIForm1::CWF1_Click()
{
    ShowContextHelp(true);
}

QString MDIForm1::playerStateText() const
{
    if (m_mp31 && m_mp31->playbackState() == QMediaPlayer::PlayingState)
        return QStringLiteral("play");
    return m_recorderRecording ? QStringLiteral("record") : QStringLiteral("stop");
}

// The rows the frame acts on itself: its openers, the deferred opens, the
// window commands and the hooks of the subsystems wired in main/app.
CommandTable::Action MDIForm1::windowCommand(const QString &opener)
{
    return [this, opener](int id) {
        if (windowAvailable(opener, id))
            openNamed(opener);
    };
}

void MDIForm1::routeFrameCommands()
{
    CommandTable &t = m_commands;
    auto opener = [this](const char *name) { return windowCommand(QLatin1String(name)); };
    auto deferred = [this](MainTick::State::Request MainTick::State::*request, const char *name) {
        const QString n = QLatin1String(name);
        return [this, request, n](int id) {
            if (windowAvailable(n, id))
                (m_tick->s.*request).pending = true;
        };
    };

    // Windows of the openers.
    t.route(1026, opener("OpenSpectrum"));
    t.route(1030, [this](int) {
        openNamed(PreferredLogOpener(
            setting(QStringLiteral("LogPreferred"), QStringLiteral("1")).toInt()));
    });
    t.route(1031, opener("OpenDXTracker"));
    t.route(1032, opener("OpenBandSpotter"));
    t.route(1033, [this](int) { OpenMorseCode(); });
    t.route(1197, opener("OpenAdvancedLog"));
    t.route(1198, opener("OpenBasicLog"));
    // Windows shown directly, modeless.
    t.route(1046, opener("OpenNotepad"));
    t.route(1077, opener("OpenEntityGrid"));
    t.route(1078, opener("OpenActivePrefixGrid"));
    t.route(1079, opener("OpenInactivePrefixGrid"));
    t.route(1084, opener("frmBandPlan"));
    t.route(1093, opener("OpenConnectionTest"));
    t.route(1100, opener("OpenInternetCluster"));
    t.route(1098, opener("OpenPacketCluster"));
    t.route(1151, opener("OpenRecorder"));
    t.route(1221, opener("Form95"));
    t.route(1209, opener("OpenClock"));
    t.route(1148, opener("OpenLiveWindow"));
    t.route(1150, [this](int) {
        if (m_opener->open(QStringLiteral("OpenListManager")))
            if (QWidget *w = QApplication::activeWindow())
                w->setFocus();
    });
    // Brought to the front.
    t.route(1094, opener("OpenLogDesigner"));
    t.route(1095, [this](int) {
        m_g.bPreviewFlag = true;
        openNamed(QStringLiteral("OpenQslDesigner"));
    });
    t.route(1096, opener("OpenLabelDesigner"));
    t.route(1099, opener("OpenTelnet"));
    // Deferred opens: the main tick opens them on its third tick.
    t.route(1025, deferred(&MainTick::State::bOpenTuner, "OpenTuner"));
    t.route(1034, deferred(&MainTick::State::bOpenInstant, "OpenInstantWebPage"));
    t.route(1036, deferred(&MainTick::State::bOpenMap, "OpenMap"));
    t.route(1037, [this](int) { m_tick->s.bRunMixW.pending = true; });
    t.route(1201, [this](int id) {
        if (m_g.UseMMTTY.engine() <= 0 || !windowAvailable(QStringLiteral("OpenRTTY"), id))
            return;
        m_tick->s.bOpenRTTY.pending = true;
        if (m_g.UseMMTTY.engine() < 3)
            m_g.DigitalMode->setWindowActive(true);
    });
    t.route(1028, [this](int) {
        // From a key, F6 belongs to the digital window the operator works in.
        const QString form = activeFormName();
        const bool rtty = m_g.DigitalMode->openWindow() == 1 &&
                          (form == QLatin1String("Form400") || form == QLatin1String("Form104"));
        const bool psk = m_g.DigitalMode->openWindow() == 2 &&
                         (form == QLatin1String("Form401") || form == QLatin1String("Form402"));
        if ((rtty || psk) && !m_g.bDXSMMenuSelected) {
            if (QWidget *target = m_opener->loadedForm(form)) {
                QWidget *receiver = target->focusWidget() ? target->focusWidget() : target;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
                QApplication::sendEvent(receiver, &press);
            }
            return;
        }
        m_tick->s.bOpenDXSM.pending = true;
    });
    // Reference data.
    t.route(1075, opener("OpenEntityEditor"));
    t.route(1085, opener("OpenFCCConversion"));
    t.route(1076, opener("OpenCtyComparator"));
    // Settings and set-up dialogs.
    t.route(1070, [this](int) {
        if (hooks.stationSettings)
            hooks.stationSettings(QString());
    });
    t.route({1064, 1065, 1066, 1067, 1068, 1071, 1193},
            [this](int id) { hooks.radio->radioCommand(id); });
    t.route({1072, 1073}, [this](int id) { hooks.settings->settingsCommand(id); });
    t.route(1074, opener("OpenLiveSettings"));
    t.route(1092, [this](int id) { hooks.spotManager->spotDialogCommand(id); });
    t.route({1061, 1097}, opener("OpenReportSettings"));
    // Log dialogs.
    t.route(1089, [this](int) {
        // Without the station site's restore window, the local ZIP restore.
        if (m_opener->isRegistered(QStringLiteral("OpenRestoreLogbook")))
            openNamed(QStringLiteral("OpenRestoreLogbook"));
        else
            hooks.logbook->restoreLogFromZip(false, QString());
    });
    auto logDialog = [this](const char *name) {
        const QString n = QLatin1String(name);
        return [this, n](int) {
            openNamed(n);
            hooks.databases->checkLogIntegrity(m_g.Log.logName());
        };
    };
    t.route(1049, logDialog("OpenNewLog"));
    t.route(1051, logDialog("OpenOpenLog"));
    t.route(1052, opener("OpenSaveLogAs"));
    t.route(1053, [this](int id) {
        hooks.logbook->importCommand(id);
        if (hooks.applyPendingRadioChanges)
            hooks.applyPendingRadioChanges();
    });
    t.route({1090, 1207}, [this](int id) { hooks.logbook->importCommand(id); });
    t.route({1054, 1088, 1199}, [this](int id) { hooks.logbook->exportCommand(id); });
    // Frame links, speech and general commands.
    t.route({1042, 1047, 1147, 1181}, [this](int id) { hooks.frame->frameCommand(id); });
    t.route(1048, [this](int) {
        if (QClipboard *clip = QGuiApplication::clipboard())
            hooks.speech->speakQueued(clip->text());
    });
    t.route(1029, [this](int) {
        m_g.ButtonText = !m_g.ButtonText;
        m_bars->setButtonText(m_g.ButtonText);
    });
    t.route({1050, CommandId::Exit}, [this](int) { close(); });
    t.route(1063, [this](int) { PrintActiveWindow(m_mdi); });
    t.route(CommandId::About, [this](int) {
        frmAbout about(m_g.MyCall, QString(), m_g.Rig().sRigModel, this);
        about.exec();
    });
    t.route(CommandId::WindowCascade, [this](int) { m_mdi->cascadeSubWindows(); });
    t.route(CommandId::WindowTileHorizontal,
            [this](int) { TileSubWindows(m_mdi, Qt::Horizontal); });
    t.route(CommandId::WindowTileVertical, [this](int) { TileSubWindows(m_mdi, Qt::Vertical); });
    t.route(CommandId::WindowArrange, [this](int) { ArrangeIcons(m_mdi); });
    // The station services, help and web.
    t.route({1044,
             1045,
             1115,
             1116,
             1117,
             1118,
             1119,
             1120,
             1121,
             1122,
             1141,
             1142,
             1143,
             1144,
             1145,
             1146,
             1163,
             1164,
             1190,
             1191,
             1192,
             1194,
             1195,
             1196,
             1210,
             CommandId::ContextHelp,
             CommandId::HelpContents},
            [this](int id) { hooks.web->stationCommand(id); });
    t.route(CommandId::SelectAll, [this](int) {
        QWidget *active = m_mdi->activeSubWindow() ? m_mdi->activeSubWindow()->widget() : nullptr;
        QWidget *control = active ? active->focusWidget() : nullptr;
        if (active && CanSelectAll(active, control))
            SelectAllText(control);
        // Then the log window's own Select All (its grid), inside or outside.
        const QString form = activeFormName();
        if (form == QLatin1String("Form23") || form == QLatin1String("Form85")) {
            QWidget *host = this->opener().loadedForm(form);
            QWidget *log = host ? host->findChild<QWidget *>(QStringLiteral("Form23")) : nullptr;
            if (log)
                QMetaObject::invokeMethod(log, "DoTBDSelectAll", Qt::DirectConnection);
        }
    });
}

QString MDIForm1::activeFormName() const
{
    if (QWidget *top = QApplication::activeWindow(); top && top != this && top->isWindow())
        return top->objectName();
    // The opener names the window it hosts the content in after the form.
    if (QMdiSubWindow *sub = m_mdi->activeSubWindow(); sub && sub->widget())
        return sub->objectName().isEmpty() ? sub->widget()->objectName() : sub->objectName();
    return objectName();
}

void MDIForm1::showHelpTopic(const QString &topic)
{
    const QUrl url = HelpPageUrl(m_helpFolder, topic);
    if (url.isEmpty()) {
        DebugTrace(QStringLiteral("No help folder for ") + topic);
        if (messageBox)
            messageBox(QStringLiteral("The help pages are not installed, so there is no page to "
                                      "show for this window."),
                       QMessageBox::Information, QMessageBox::Ok);
        return;
    }
    openPage(url);
}

std::unique_ptr<DesktopLaunch> MDIForm1::replaceDesktop(std::unique_ptr<DesktopLaunch> desktop)
{
    Q_ASSERT(desktop);
    std::swap(m_desktop, desktop);
    return desktop;
}

bool MDIForm1::openPage(const QUrl &url)
{
    if (openUrl(url))
        return true;
    if (messageBox)
        messageBox(QStringLiteral("No web browser could be started to show this page. Install "
                                  "one (such as firefox-esr) or open the address yourself:\n\n") +
                       url.toDisplayString(),
                   QMessageBox::Information, QMessageBox::Ok);
    return false;
}

void MDIForm1::ShowContextHelp(bool force)
{
    if (!force && !m_g.HelpIsF1) {
        SendStoredMessageF1(0);
        return;
    }
    const QString name = activeFormName();
    QString key;
    if (HelpFollowsTree(name)) {
        QWidget *top = QApplication::activeWindow();
        if (!top || top->objectName() != name)
            if (QMdiSubWindow *sub = m_mdi->activeSubWindow())
                top = sub->widget();
        if (top)
            if (auto *tree = top->findChild<QTreeWidget *>(); tree && tree->currentItem()) {
                const QVariant data = tree->currentItem()->data(0, Qt::UserRole);
                key = data.isValid() ? data.toString() : tree->currentItem()->text(0);
            }
    }
    const std::optional<QString> topic = HelpTopicFor(name, key);
    if (!topic)
        return;
    if (name == QLatin1String("Form65") || name == QLatin1String("Form81"))
        DebugTrace(QStringLiteral("Attempting to open Quick Log Help"));
    showHelpTopic(*topic);
}

void MDIForm1::PaintBackground(bool clearMe)
{
    if (clearMe) {
        m_mdi->setBackground(palette().brush(QPalette::Dark));
        return;
    }
    if (!m_g.DisplayBackgroundPicture || !QFileInfo(m_g.DisplayPicturePath).isFile())
        return;
    // A file that is no picture leaves a blank background.
    const QImage picture(m_g.DisplayPicturePath);
    const QImage composed = ComposeBackground(picture, m_mdi->viewport()->size(),
                                              m_g.DisplayPictureScale, m_g.DisplayPicturePosition);
    if (!composed.isNull())
        m_mdi->setBackground(QBrush(composed));
}

void MDIForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (m_loaded)
        PaintBackground(false);
}

void MDIForm1::onPrepareForSleep(bool sleeping)
{
    m_g.SpotList->setHold(sleeping);
}

void MDIForm1::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::WindowStateChange)
        return;
    const bool wasMinimized =
        static_cast<QWindowStateChangeEvent *>(e)->oldState() & Qt::WindowMinimized;
    if (isMinimized() != wasMinimized)
        emit minimizedChanged(isMinimized());
    if (!isMinimized()) {
        lCurrentWindowState = windowState();
        return;
    }
    bool toTray = false;
    ParseStoredBool(setting(QStringLiteral("RunInSystemTray"), QStringLiteral("False")), toTray);
    // Without a tray to bring it back, the window stays on the task bar.
    if (!toTray || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setObjectName(QStringLiteral("TrayIcon"));
        m_tray->setToolTip(QStringLiteral("Velorin"));
        auto *mTray = new QMenu(this);
        mTray->setObjectName(QStringLiteral("mTray"));
        auto restore = [this] {
            m_tray->hide();
            setWindowState(lCurrentWindowState & ~Qt::WindowMinimized);
            show();
            activateWindow();
        };
        mTray->addAction(QStringLiteral("&Restore"), this, restore);
        mTray->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
        m_tray->setContextMenu(mTray);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [restore](QSystemTrayIcon::ActivationReason r) {
                    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
                        restore();
                });
    }
    m_tray->show();
    QTimer::singleShot(0, this, &QWidget::hide);
}

void MDIForm1::OfferWebConnect(std::function<void(bool connected)> done)
{
    if (!m_internet->offline())
        return done(false);
    CloseSplash();
    const int answer = messageBox(QStringLiteral("Velorin is not connected to the Web.\n\n"
                                                 "Connect now?"),
                                  QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return done(false);
    hooks.servers->connectToInternet(std::move(done));
}

void MDIForm1::StatusBar_PaneClick(int id)
{
    auto speak = [this](const QString &text, bool escape, bool accept) {
        hooks.speech->speakDialog(text, escape, accept);
    };
    auto ask = [&](const QString &text) {
        speak(text, true, true);
        return messageBox(text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel) ==
               QMessageBox::Ok;
    };
    auto tell = [&](const QString &text, int buttons = QMessageBox::Ok) {
        speak(text, true, false);
        messageBox(text, QMessageBox::Information, buttons);
    };
    MainTick::State &t = m_tick->s;
    switch (id) {
    case MainStatusBar::Net: {
        // The answer comes without holding the window; a second click while
        // it is awaited starts nothing.
        if (m_netCheckPending)
            break;
        const auto tellConnected = [self = QPointer<MDIForm1>(this)](bool connected) {
            if (!self || !connected)
                return;
            const QString text = QStringLiteral("Velorin is connected to the Internet.");
            self->hooks.speech->speakDialog(text, true, false);
            self->messageBox(text, QMessageBox::Information, QMessageBox::Ok);
        };
        const auto answered = [this, tellConnected](bool connected) {
            m_netCheckPending = false;
            if (connected)
                tellConnected(true);
            else
                OfferWebConnect(tellConnected);
        };
        if (!hooks.activeConnection) {
            answered(false);
            break;
        }
        m_netCheckPending = true;
        hooks.activeConnection(answered);
        break;
    }
    case MainStatusBar::Live: {
        const bool live = m_g.VelorinLive;
        const QString question =
            live ? QStringLiteral("VelorinLive is on, do you want to disable it?")
                 : QStringLiteral("VelorinLive is off. Do you want it enabled?");
        const int answer =
            messageBox(question, live ? QMessageBox::Information : QMessageBox::Question,
                       QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            break;
        // Kept at once, and in the program's value the exit writes again.
        m_g.VelorinLive = !live;
        if (m_g.Settings && !m_g.LoadErrorDetected)
            m_g.Settings->save(QStringLiteral("Settings"), QStringLiteral("VelorinLive"), !live);
        if (hooks.setLiveStatus)
            hooks.setLiveStatus(!live);
        if (live) {
            m_status->setPanePicture(MainStatusBar::Live, PanePicture::Neutral);
            m_status->setPaneText(MainStatusBar::Live, QStringLiteral("Live Waiting..."));
        }
        break;
    }
    case MainStatusBar::Telnet: {
        // The node list and the node chosen as they are now: the Telnet
        // window may have moved to another node since the start.
        const TelnetNode node = ChooseTelnetNode(
            OpenSecret(m_g, QStringLiteral("TelnetURL"), m_g.TelnetURL), m_g.TelnetNode.current());
        m_g.TelnetNode.choose(qint16(node.currentUrl));
        if (m_status->paneText(MainStatusBar::Telnet) == QLatin1String("Telnet On")) {
            if (ask(QStringLiteral("Telnet is connected to ") + node.node +
                    QStringLiteral(".\n\nDisconnect now?"))) {
                hooks.cluster->telnetSend(QStringLiteral("Q"));
                t.bTelnetOpen = false;
                m_status->setPaneText(MainStatusBar::Telnet, QStringLiteral("Telnet Closed"));
                m_status->setPanePicture(MainStatusBar::Telnet, PanePicture::Off);
            }
        } else if (node.node.isEmpty()) {
            tell(QStringLiteral("Telnet URL not specified."),
                 QMessageBox::Ok | QMessageBox::Cancel);
        } else if (ask(QStringLiteral("Telnet is closed.\n\nConnect to ") + node.node +
                       QStringLiteral(" now?"))) {
            hooks.cluster->telnetClose();
            hooks.cluster->telnetConnect(node.host, 23);
            t.bTelnetOpen = true;
            // The operator types to the node next.
            if (m_opener->open(QStringLiteral("OpenTelnet")))
                if (QWidget *telnet = m_opener->loadedForm(QStringLiteral("Form64")))
                    if (auto *local = telnet->findChild<QWidget *>(QStringLiteral("LocalText")))
                        local->setFocus();
        }
        break;
    }
    case MainStatusBar::Tnc: {
        // The packet settings as they are now (Program Settings may have
        // changed them since the start).
        const QString &node = m_g.PacketNode;
        const QString prefix = QStringLiteral("TNC (") + m_g.TNCModel;
        if (t.bTNCPortOnline && t.bNodeConnected) {
            if (ask(prefix +
                    QStringLiteral(") is connected to Packet Cluster.\n\nDisconnect now?")))
                hooks.cluster->sendTextToTnc(PacketNodeCommand(m_g.PacketDisconnect, node));
        } else if (t.bTNCPortOnline) {
            if (ask(prefix + QStringLiteral(") is online.\n\nConnect to Packet Cluster now?")))
                hooks.cluster->sendTextToTnc(PacketNodeCommand(m_g.PacketConnect, node));
        } else if (ask(prefix + QStringLiteral(") is offline.\n\nRestart TNC?"))) {
            hooks.servers->initTnc();
        }
        break;
    }
    case MainStatusBar::Radio: {
        const QString iface = m_g.Rig().sRigModel;
        if (iface == QLatin1String("none"))
            break;
        const QString rig = QStringLiteral("Rig (") + iface + QStringLiteral(") is ");
        if (m_g.RigRetryStopped) {
            speak(rig + QStringLiteral("offline. Retry connection? Note: This will also "
                                       "reinitialize the rotors."),
                  true, true);
            if (messageBox(rig + QStringLiteral("offline. Retry connection?\n\n(This will also "
                                                "reinitialize the rotors.)"),
                           QMessageBox::Information,
                           QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
                t.lRigRetryAt = 0;
                m_g.RigRetryStopped = false;
                // The rotors' ports are set up again with the radio.
                m_g.Antennas.forgetRotorPorts();
                m_g.Antennas.enableRotor(true);
                m_g.Antennas.dropRotor();
            }
        } else if (m_g.Rig().bServerReady && m_g.Rig().bRadioOK) {
            tell(rig + QStringLiteral("online."));
            m_status->setPanePicture(MainStatusBar::Radio, PanePicture::On);
        } else {
            tell(rig + QStringLiteral("offline."));
        }
        break;
    }
    default:
        break;
    }
}

bool MDIForm1::OpenSpectrum()
{
    return m_opener->open(QStringLiteral("OpenSpectrum"));
}
bool MDIForm1::OpenClock()
{
    return m_opener->open(QStringLiteral("OpenClock"));
}
bool MDIForm1::OpenSpotManager()
{
    return m_opener->open(QStringLiteral("OpenSpotManager"));
}
bool MDIForm1::OpenDXCCEntityStatus()
{
    return m_opener->open(QStringLiteral("OpenDXCCEntityStatus"));
}
bool MDIForm1::OpenDXTracker()
{
    return m_opener->open(QStringLiteral("OpenDXTracker"));
}
bool MDIForm1::OpenInstantWebPage()
{
    return m_opener->open(QStringLiteral("OpenInstantWebPage"));
}
bool MDIForm1::OpenRTTY()
{
    bool shown = false;
    switch (m_g.UseMMTTY.engine()) {
    case 1: // the RTTY terminal
        shown = m_opener->open(QStringLiteral("OpenRTTY"));
        break;
    case 2: // the PSK terminal, same token
        shown = m_opener->open(QStringLiteral("OpenPSK"));
        break;
    case 3: // fldigi: started unless it runs already
        startFldigiUnlessRunning();
        break;
    default:
        break;
    }
    hooks.radio->setMode();
    return shown;
}
void MDIForm1::startFldigiUnlessRunning(const QString &program,
                                        std::function<void(bool running)> done)
{
    const QString path = program.isEmpty() ? setting(QStringLiteral("FldigiPath")) : program;
    if (path.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    // One look at a time; the window goes on meanwhile. A caller asking
    // during a look hears its outcome.
    if (done)
        m_fldigiWaiters.push_back(std::move(done));
    if (m_fldigiCheck)
        return;
    // fldigi's XML-RPC port is asked, not the process list: another fldigi
    // of the user, serving elsewhere or not at all, does not count.
    const int port = setting(QStringLiteral("FldigiPort")).toInt();
    const int fldigiPort = port > 0 && port <= 65535 ? port : 7362;
    auto *check = new QFutureWatcher<bool>(this);
    check->setObjectName(QStringLiteral("FldigiCheck"));
    m_fldigiCheck = check;
    connect(check, &QFutureWatcher<bool>::finished, this, [this, check, path, fldigiPort] {
        check->deleteLater();
        const bool running = check->result();
        bool ok = running;
        if (!running)
            ok = startProgramWith(
                path, {QStringLiteral("--xmlrpc-server-address"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("--xmlrpc-server-port"), QString::number(fldigiPort)});
        for (const auto &waiter : std::exchange(m_fldigiWaiters, {}))
            waiter(ok);
    });
    check->setFuture(QtConcurrent::run([fldigiPort] {
        return FldigiEndpoint(QStringLiteral("127.0.0.1"), fldigiPort, 2000)
            .query(QStringLiteral("fldigi.name"))
            .has_value();
    }));
}

bool MDIForm1::OpenBasicLog()
{
    return m_opener->open(QStringLiteral("OpenBasicLog"));
}
bool MDIForm1::OpenMorseCode()
{
    return m_opener->open(QStringLiteral("OpenMorseCode"));
}
bool MDIForm1::OpenWASStatus()
{
    return m_opener->open(QStringLiteral("OpenWASStatus"));
}
bool MDIForm1::OpenTuner()
{
    return m_opener->open(QStringLiteral("OpenTuner"));
}
bool MDIForm1::OpenMap()
{
    return m_opener->open(QStringLiteral("OpenMap"));
}
bool MDIForm1::OpenAdvancedLog()
{
    return m_opener->open(QStringLiteral("OpenAdvancedLog"));
}
bool MDIForm1::OpenBandSpotter()
{
    return m_opener->open(QStringLiteral("OpenBandSpotter"));
}

void MDIForm1::applyPlacement(const MainWindowPlacement &p)
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const int width = qMax(p.width / TwipsPerPixel, 200);
    const int height = p.height == 0 ? 600 : qMax(p.height / TwipsPerPixel, 150);
    const QRect r =
        PlaceOnVisibleArea(QRect(p.left / TwipsPerPixel, p.top / TwipsPerPixel, width, height),
                           areas, QSize(width, height));
    move(r.topLeft());
    resize(r.size());
    if (p.height == 0) {
        // Fill the screen also where no window manager maximises.
        if (!areas.isEmpty())
            setGeometry(areas.first());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

MainWindowPlacement MDIForm1::placement() const
{
    MainWindowPlacement p;
    p.minimized = isMinimized();
    p.maximized = isMaximized();
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    // The place is the frame's, as applyPlacement moves the frame there; the
    // size is the client area's, as it resizes that.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    p.left = (r.x() - frameOffset.x()) * TwipsPerPixel;
    p.top = (r.y() - frameOffset.y()) * TwipsPerPixel;
    p.width = r.width() * TwipsPerPixel;
    p.height = r.height() * TwipsPerPixel;
    return p;
}

bool MDIForm1::SaveGlobalSettings()
{
    if (!m_g.Settings)
        return false;
    m_g.LogAllContacts = m_logView->allContacts();
    m_g.ALShortcut = m_logView->sidePanel();
    return velorin::SaveGlobalSettings(*m_g.Settings, m_g, placement());
}

void MDIForm1::SendStoredMessage(qint32 message)
{
    sendStoredMessage(message, 0);
}

void MDIForm1::SendStoredMessageF1(qint16 shift)
{
    sendStoredMessage(1, shift);
}

void MDIForm1::sendStoredMessage(qint32 message, qint16 shift)
{
    const StoredMessageAction action =
        ChooseStoredMessageAction(m_g.Rig().sMode, m_g.DataPath, message);
    switch (action.kind) {
    case StoredMessageAction::Kind::SendCw:
        emit sendCwMacro(action.message, shift);
        break;
    case StoredMessageAction::Kind::PlayVoice:
        playVoiceMessage(message);
        break;
    case StoredMessageAction::Kind::OutOfRange:
        DebugTrace(
            QStringLiteral("SendStoredMessage: message number %1 out of range").arg(message));
        break;
    case StoredMessageAction::Kind::None:
        break;
    }
}

void MDIForm1::playVoiceMessage(qint32 message)
{
    const QString file = VoiceMessageFile(m_g.DataPath, message);
    if (!QFileInfo::exists(file))
        return;
    if (m_voiceOutput) {
        m_voiceOutput->voicePlay(file);
        return;
    }
    QMediaPlayer *player = mainPlayer();
    if (!player) {
        DebugTrace(platform::MediaPlaybackProblem());
        return;
    }
    player->setSource(QUrl::fromLocalFile(file));
    player->play();
}

QMediaPlayer *MDIForm1::mainPlayer()
{
    // Without its plug-ins the media back end would take the program down.
    if (!platform::MediaPlaybackProblem().isEmpty())
        return nullptr;
    if (!m_mp31) {
        m_mp31 = new QMediaPlayer(this);
        m_mp31->setObjectName(QStringLiteral("mp31"));
        m_audioOut = new QAudioOutput(this);
        m_mp31->setAudioOutput(m_audioOut);
        connect(m_mp31, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    emit voicePlaybackChanged(state == QMediaPlayer::PlayingState);
                });
        connect(m_mp31, &QMediaPlayer::errorOccurred, this,
                [this] { emit voicePlaybackChanged(false); });
    }
    return m_mp31;
}

void MDIForm1::stopVoiceMessage()
{
    if (m_voiceOutput)
        m_voiceOutput->voiceStop();
    if (m_mp31)
        m_mp31->stop();
    // A stop always ends the message, whoever plays it.
    emit voicePlaybackChanged(false);
}

void MDIForm1::DisableScreenSaver()
{
    m_screenSaver = std::make_unique<platform::ScreenSaverInhibitor>(
        QStringLiteral("Velorin"), QStringLiteral("Operating the station"));
}

void MDIForm1::EnableScreenSaver()
{
    m_screenSaver.reset();
}

} // namespace velorin
