#include "main/mainwindow/mainwindow.h"

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/logviewstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/programmessage.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/background.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/help/dialoghelpkey.h"
#include "main/mainwindow/help/helpviewer.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/panelstatusbar.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/wheelroute.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowhost.h"
#include "main/mainwindow/windowopener.h"
#include "platform/screensaver.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>
#include <memory>
#include <utility>

namespace velorin {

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
        if (m_w.noticeBox)
            m_w.noticeBox(text, QMessageBox::Warning);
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
    QList<QWidget *> takers() override { return WheelTakingForms(*m_w.m_opener); }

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
    m_sbStatusBar = new PanelStatusBar(this);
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
    connect(m_bars, &CommandBars::controlSelected, this,
            [this](int id) { m_g.bDXSMMenuSelected = id == CommandId::SpotManager; });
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
    noticeBox = [this](const QString &text, int icon) {
        CloseSplash();
        ShowProgramNotice(this, QMessageBox::Icon(icon), text);
    };
}

MDIForm1::~MDIForm1()
{
    m_timer1->stop();
    m_opener->destroyOutsideHosts();
    // The frame's windows go before the log view they read and tell, also
    // one the area holds but no longer lists (a window on its way out).
    if (m_mdi) {
        qDeleteAll(m_mdi->subWindowList());
        qDeleteAll(m_mdi->viewport()->findChildren<QMdiSubWindow *>(Qt::FindDirectChildrenOnly));
    }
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
    return m_g.Settings ? StoredSetting(*m_g.Settings, key, def) : def;
}

bool MDIForm1::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate && m_loaded && !m_g.ShuttingDown)
        Form_Activate();
    return QMainWindow::event(e);
}

void MDIForm1::tickSoon()
{
    // Only while the tick runs: not before the first activation, nor once
    // the shutdown has stopped it.
    if (m_timer1->isActive())
        m_tickSoon->start();
}

std::unique_ptr<DesktopLaunch> MDIForm1::replaceDesktop(std::unique_ptr<DesktopLaunch> desktop)
{
    Q_ASSERT(desktop);
    std::swap(m_desktop, desktop);
    return desktop;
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
    // Without a tray to bring it back, the window stays on the task bar.
    if (!m_g.RunInSystemTray || !QSystemTrayIcon::isSystemTrayAvailable())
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
