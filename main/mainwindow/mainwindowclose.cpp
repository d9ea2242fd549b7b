#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowopener.h"
#include "platform/toplevelwindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

namespace velorin {

bool MDIForm1::SaveOpenWindows()
{
    m_reopen[ReopenIndex("SpotsOpen")] = false;
    // The Notepad writes its placement when it closes: start from that.
    if (m_g.Settings && HasStoredSetting(*m_g.Settings, QStringLiteral("NotepadParms")))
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
    // The settings' own save writes these globals after this.
    m_g.Notepad.keep(m_notepadParms);
    KeepOpenWindowFlags(m_g, m_reopen);
    if (m_g.Settings && !m_g.LoadErrorDetected) {
        WriteOpenWindowFlags(*m_g.Settings, m_reopen);
        StoreSetting(*m_g.Settings, QStringLiteral("NotepadParms"), m_notepadParms);
    }
    m_opener->closeAll();
    return true;
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    if (m_startupFailed) {
        closeOwnWindows();
        event->accept();
        return;
    }
    if (m_closingDone) {
        endClosing();
        event->accept();
        return;
    }
    // A second close while the site, the exit backup or the radio is
    // waited for waits for the same end.
    if (m_closingFlashWait || m_exitBackupRunning || m_closingRadioWait) {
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
    // The flash, the backup and the radio run without holding the window; a
    // closing that ends at once closes within this event, a later one
    // closes the window again.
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
    // The site hears the QRT before the windows close and the web work
    // stops (the Telnet window's close shuts the web server's work down):
    // the rest of the closing waits for it.
    bool flashOut = false;
    // The link as it is now (the Live pane and Program Settings switch it).
    if (m_g.VelorinLive) {
        m_internet->setLiveStatus(7); // QRT
        if (!m_tick->s.bRemote)
            flashOut = hooks.web->sendClosingFlash([self, closed] {
                if (!self)
                    return;
                self->m_closingFlashWait = false;
                self->closeWindowsAndGoOn(closed);
            });
    }
    if (flashOut)
        m_closingFlashWait = true;
    else
        closeWindowsAndGoOn(closed);
    if (*state == 1) {
        endClosing();
        event->accept();
        return;
    }
    if (*state == 0)
        *state = 2;
    event->ignore();
}

void MDIForm1::closeWindowsAndGoOn(std::function<void()> closed)
{
    if (!SaveOpenWindows()) {
        cancelClosing();
        return;
    }
    emit closingWindowsClosed();
    if (m_g.Settings && !m_g.LoadErrorDetected)
        m_bars->saveLayout(*m_g.Settings);
    hooks.servers->stopWebWork();
    RestoreDefaultPointer();
    if (!hooks.exitBackup) {
        finishClosing(closed);
        return;
    }
    m_exitBackupRunning = true;
    // Ended within this call: the rest follows at once; later, in a turn
    // of its own (the backup ends in its own timer's slot), so the servers
    // are asked and the settings saved outside it.
    auto now = std::make_shared<bool>(true);
    QPointer<MDIForm1> self(this);
    hooks.exitBackup([self, now, closed](bool goOn) {
        if (!self)
            return;
        self->m_exitBackupRunning = false;
        if (!goOn) {
            self->cancelClosing();
            return;
        }
        if (*now)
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
    *now = false;
}

void MDIForm1::cancelClosing()
{
    m_g.ShuttingDown = false;
    // The closing let the screen saver go; the station is on the air again.
    DisableScreenSaver();
}

void MDIForm1::closeOwnWindows()
{
    // The windows the closing kept (captions holding the program's name)
    // and any other free-standing one: one left open would keep the
    // process alive after the main window has gone.
    QList<QPointer<QWidget>> others;
    // The frame's own windows too: each stores its settings as it closes,
    // before the settings are closed.
    if (m_mdi)
        for (QMdiSubWindow *sub : m_mdi->subWindowList())
            others << sub;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top != this && top->isVisible())
            others << top;
    for (const QPointer<QWidget> &top : others)
        if (top && !top->close() && top)
            top->hide();
}

void MDIForm1::endClosing()
{
    closeOwnWindows();
    if (m_g.Settings && !m_g.Settings->close())
        DebugTrace(QStringLiteral("The settings could not be written at the closing"));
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

} // namespace velorin
