#include "main/mainwindow/mdiform1.h"

#include "main/core/globals.h"
#include "main/core/optionflags.h"
#include "main/core/settingsstore.h"
#include "main/core/storedmessages.h"
#include "main/core/tracelog.h"
#include "main/logbook/databaseprep.h"
#include "platform/screensaver.h"

#include <QAudioOutput>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QUrl>

namespace velorin {

MDIForm1::MDIForm1(Globals &g, QWidget *parent) : QMainWindow(parent), m_g(g)
{
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Velorin"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(m_mdi);
}

MDIForm1::~MDIForm1() = default;

void MDIForm1::load()
{
    InitGlobals(m_g);
    MainWindowPlacement p;
    if (!m_g.Settings || !LoadGlobalSettings(*m_g.Settings, m_g, p)) {
        m_g.LoadErrorDetected = true;
        TraceAlways(QStringLiteral("Settings could not be loaded: ") +
                    (m_g.Settings ? m_g.Settings->fileName() : QString()));
        QMessageBox::warning(this, QStringLiteral("Velorin"),
                             QStringLiteral("A load error was detected: please restart Velorin."));
    }
    applyPlacement(p);
    prepareDatabases();
    if (!UnpackSpotBandFilter(m_g) || !UnpackSpotModeFilter(m_g))
        DebugTrace(QStringLiteral("UnpackOptionFlags: a quick-filter position could not be read"));
    DisableScreenSaver();
}

void MDIForm1::prepareDatabases()
{
    DatabasePrepOptions o;
    o.programFolder = QCoreApplication::applicationDirPath();
    o.shippedDatabases = o.programFolder + QStringLiteral("/Databases");
    o.warn = [this](const QString &text) {
        QMessageBox::warning(this, QStringLiteral("Velorin"), text);
    };
    const DatabasePrepResult r = PrepareDatabases(m_g, o);
    if (!r.ok) {
        m_g.LoadErrorDetected = true;
        const QString stage = QString::number(r.stage) + QLatin1Char(' ') + r.stageText;
        TraceAlways(QStringLiteral(" Startup ") + stage + QStringLiteral(": ") + r.error);
        QMessageBox::critical(this, QStringLiteral("Velorin"),
                              QStringLiteral("Startup error at stage ") + stage +
                                  QStringLiteral(":\n") + r.error);
    }
}

void MDIForm1::applyPlacement(const MainWindowPlacement &p)
{
    const int width = qMax(p.width / TwipsPerPixel, 200);
    move(p.left / TwipsPerPixel, p.top / TwipsPerPixel);
    if (p.height == 0) {
        resize(width, 600);
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        resize(width, qMax(p.height / TwipsPerPixel, 150));
    }
}

MainWindowPlacement MDIForm1::placement() const
{
    MainWindowPlacement p;
    p.minimized = isMinimized();
    p.maximized = isMaximized();
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.x() * TwipsPerPixel;
    p.top = r.y() * TwipsPerPixel;
    p.width = r.width() * TwipsPerPixel;
    p.height = r.height() * TwipsPerPixel;
    return p;
}

bool MDIForm1::SaveGlobalSettings()
{
    if (!m_g.Settings)
        return false;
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
        ChooseStoredMessageAction(m_g.CurrentRadioMode, m_g.DataPath, message);
    switch (action.kind) {
    case StoredMessageAction::Kind::SendCw:
        if (sendCwMacro)
            sendCwMacro(action.message, shift);
        break;
    case StoredMessageAction::Kind::PlayVoice:
        if (!m_mp31) {
            m_mp31 = new QMediaPlayer(this);
            m_mp31->setObjectName(QStringLiteral("mp31"));
            m_audioOut = new QAudioOutput(this);
            m_mp31->setAudioOutput(m_audioOut);
        }
        m_mp31->setSource(QUrl::fromLocalFile(action.voiceFile));
        m_mp31->play();
        break;
    case StoredMessageAction::Kind::OutOfRange:
        DebugTrace(
            QStringLiteral("SendStoredMessage: message number %1 out of range").arg(message));
        break;
    case StoredMessageAction::Kind::None:
        break;
    }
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

bool MDIForm1::isScreenSaverInhibited() const
{
    return m_screenSaver && m_screenSaver->isActive();
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    EnableScreenSaver();
    PackSpotBandFilter(m_g);
    PackSpotModeFilter(m_g);
    if (!m_g.MyCall.isEmpty() && !SaveGlobalSettings())
        DebugTrace(QStringLiteral("SaveGlobalSettings failed"));
    event->accept();
}

} // namespace velorin
