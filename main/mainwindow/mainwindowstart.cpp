#include "main/mainwindow/mainwindow.h"

#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/core/logviewstate.h"
#include "main/core/rigrequests.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/help/contexthelp.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/programicon.h"
#include "main/mainwindow/splash.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowopener.h"
#include "platform/golist.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace velorin {

namespace {

// Error number of a failure without one of its own (an application error).
constexpr int ApplicationError = 440;

bool fileExistsSafe(const QString &path)
{
    return CheckFileExists(path);
}

} // namespace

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
    CheckDXAtlasParms(m_g.DXAtlasParms, m_g.DXAtlasEnabled, dxAtlasPath, &fileExistsSafe);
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
    else if (m_g.Settings->keyFileIsLink())
        keyFileLinked();
    else if (!m_g.Settings->sealClearSecretsNow())
        // A secret planted in clear is sealed now, not at the first write:
        // a run killed before that would leave it clear.
        traceAlways(QStringLiteral("The settings file could not be written to seal the "
                                   "secrets it holds in clear: ") +
                    m_g.Settings->fileName());
    // The skin the loader read, as Program Settings shows it; a start that
    // never chose one keeps the desktop's own look.
    if (m_g.Settings && HasStoredSetting(*m_g.Settings, QStringLiteral("SkinIndex")))
        ApplySkinStyle(m_g.SkinIndex);
    if (m_g.Settings) {
        // "noinit" starts with no window recorded as open.
        if (!m_bNoInit) {
            LoadOpenWindowFlags(*m_g.Settings, m_reopen);
            LoadLoaderOpenFlags(*m_g.Settings, m_reopen);
        }
        m_notepadParms = setting(QStringLiteral("NotepadParms"));
    }
}

void MDIForm1::keyFileLinked()
{
    const QString key = m_g.Settings->keyFilePath();
    const QStringList clear = m_g.Settings->clearSecretKeys();
    traceAlways(QStringLiteral("The key file ") + key +
                QStringLiteral(" is a symbolic link: secrets are not sealed with it; held in "
                               "clear in the settings file: ") +
                (clear.isEmpty() ? QStringLiteral("none") : clear.join(QStringLiteral(", "))));
    messageBox(LinkedKeyFileText(key, clear), QMessageBox::Warning, QMessageBox::Ok);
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
                   QLatin1Char(' ') + GeneralDateTimeText(QDateTime::currentDateTime()));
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
    // Only with "Devel" on does a position that cannot be read fail the
    // unpacking; the start then ends as for any failure of its own.
    if (!hooks.spotManager->restoreQuickFilter())
        throw StartupError(TypeMismatch,
                           QStringLiteral("Type mismatch in the quick filter: ") +
                               m_g.QuickFilterStored.bands() + QLatin1Char(' ') +
                               m_g.QuickFilterStored.modes(),
                           QStringLiteral("Velorin"));
    m_logView->setAllContacts(m_g.LogAllContacts);
    m_logView->setSidePanel(m_g.ALShortcut);
    hooks.radio->assignCurrentRig(m_g.NoRadio ? QStringLiteral("Z") : m_g.Rig().sRadioLetter);
}

void MDIForm1::stage9()
{
    stage(9, QStringLiteral("Set Main window size, position, toolbars. variables"));
    applyPlacement(m_placement);
    // Read also with "noinit": it fixes only the loader's first group, and
    // the next save writes these back.
    if (m_g.Settings)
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
    if (m_g.Settings)
        ReadPhoneLinkOptions(*m_g.Settings, m_options);
    // The line is asked for now; its figures come with the site's answer.
    m_bars->setPropagationText(QStringLiteral("Sendora Propagation:"));
    hooks.web->updatePropagationText();
    // The bars take the stored option; Large Buttons then turns what they show.
    m_g.ButtonText = m_options.ButtonText;
    m_bars->setButtonText(m_g.ButtonText);
    // The loaded values: with "noinit" they are the defaults the rest of the
    // program follows, not what the file holds.
    m_bars->setDisplayToolTips(m_g.DisplayToolTips);
    // The loaded option, as the link itself reads it: "noinit" keeps it off.
    const bool voip = m_g.Live.voipEnabled();
    if (m_options.lMobileEnabled == 1 || voip) {
        if (m_options.lMobileEnabled == 1)
            hooks.outside->startMobile(m_options.lPort);
        if (m_g.VelorinLive)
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
    if (hooks.endProgram) {
        hooks.endProgram(1);
        return;
    }
    // The exit's handlers release the program-wide state: the store is
    // closed before.
    if (m_g.Settings)
        m_g.Settings->close();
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
        // The settings' greeting, their default when none was ever stored.
        if (!m_g.SpeakGreeting.isEmpty() && m_g.Sound.speechAvailable() && !m_g.Sound.noAudio())
            hooks.speech->speakQueued(m_g.SpeakGreeting);
    }
    m_firstActivationDone = true;
    m_tick->s.bWasActivated = true;
    m_timer1->start(500);
    hooks.servers->setWatchDogHandle(this);
    m_tick->s.bNoTimer = false;
    CloseSplash();
    // The program's value: the Live pane changes it also when the settings
    // could not be loaded and so are not stored.
    if (hooks.setLiveStatus)
        hooks.setLiveStatus(m_g.VelorinLive);
}

bool MDIForm1::reopenStep()
{
    const ReopenChoice c =
        NextReopen(m_reopen, m_notepadParms,
                   StoredLogPreferred(setting(QStringLiteral("LogPreferred"), QStringLiteral("1"))),
                   m_g.outside().text());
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

} // namespace velorin
