/*
 * Maps command numbers to actions in one table and runs them from it. A command enters at
 * onCommand, which hands its number to the table; the rows are closures that open a window by
 * opener name, leave a pending request for the main tick, call a subsystem's hook or act on the
 * frame itself. The closures hold only the window pointer and a few names, so opener, tick state
 * and hooks are looked up when a command runs, not when the row is made. They must therefore be in
 * place before the first command, but need not be when the table is filled.
 */
#include "main/mainwindow/mainwindow.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/mainwindow/about.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/selectall.h"
#include "main/mainwindow/windowarrangement.h"
#include "main/mainwindow/windowhelpers.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>

namespace velorin {

// The number alone picks the row; the name plays no part. When the table reports that it did not
// execute the number, the operator's command is reported as unknown instead of vanishing.
void MDIForm1::onCommand(int id, const QString &name)
{
    Q_UNUSED(name)
    if (!m_commands.execute(id))
        ReportUnknownCommand(*this, id);
}

// Callers open or queue the window only on true. On false the operator has already been told, so
// they add no message of their own.
bool MDIForm1::windowAvailable(const QString &opener, int commandId)
{
    if (m_opener->isRegistered(opener))
        return true;
    // A menu entry never does nothing without a word.
    QString caption = m_bars->action(commandId) ? m_bars->action(commandId)->text() : opener;
    // Menu texts carry mnemonic marks and a shortcut after a tab: "&Clock\tF9" becomes "Clock" for
    // the message. Without an action for the number, the opener's own name stands in.
    caption.remove(QLatin1Char('&'));
    caption = caption.section(QLatin1Char('\t'), 0, 0);
    DebugTrace(QStringLiteral("No window for ") + opener);
    messageBox(QStringLiteral("%1 is not available in this version of Velorin.").arg(caption),
               QMessageBox::Information, QMessageBox::Ok);
    return false;
}

// Makes no availability check and shows no message; rows that need one call windowAvailable first.
void MDIForm1::openNamed(const QString &opener)
{
    m_opener->open(opener);
}

// The rows the frame acts on itself: its openers, the deferred opens, the
// window commands and the hooks of the subsystems wired in main/app.
CommandTable::Action MDIForm1::windowCommand(const QString &opener)
{
    // The name is captured by value because the action outlives this call. The number arrives with
    // each run, so one action can serve several rows, as for 1061 and 1097, and a message still
    // names the entry that was chosen.
    return [this, opener](int id) {
        if (windowAvailable(opener, id))
            openNamed(opener);
    };
}

void MDIForm1::routeFrameCommands()
{
    CommandTable &t = m_commands;
    auto opener = [this](const char *name) { return windowCommand(QLatin1String(name)); };
    // The member pointer selects which request of the tick's state is raised. The window is
    // checked at the command, while the operator is looking, and not when the tick gets to it.
    // Raising a request that is still pending changes nothing, so repeated commands leave a single
    // one.
    auto deferred = [this](MainTick::State::Request MainTick::State::*request, const char *name) {
        const QString n = QLatin1String(name);
        return [this, request, n](int id) {
            if (windowAvailable(n, id))
                (m_tick->s.*request).pending = true;
        };
    };

    // Windows of the openers.
    t.route(1026, opener("OpenSpectrum"));
    // The preference is read at each command, so a changed setting counts from the next one; with
    // nothing stored it is "1".
    t.route(1030, [this](int) {
        openNamed(PreferredLogOpener(
            StoredLogPreferred(setting(QStringLiteral("LogPreferred"), QStringLiteral("1")))));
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
    t.route(1150, [this](int) { m_opener->openFocused(QStringLiteral("OpenListManager")); });
    // Brought to the front.
    t.route(1094, opener("OpenLogDesigner"));
    // The flag is raised before the opener runs, so the designer finds it set while it opens.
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
    // No opener name is involved here, so the request is raised without an availability check.
    t.route(1037, [this](int) { m_tick->s.bRunMixW.pending = true; });
    // The engine is tested first: at 0 or below the command ends silently, without the message
    // about a missing window. Engines 1 and 2 also mark the digital window active at once, ahead
    // of the tick that opens it; from 3 on only the request is raised.
    t.route(1201, [this](int id) {
        if (m_g.UseMMTTY.engine() <= 0 || !windowAvailable(QStringLiteral("OpenRTTY"), id))
            return;
        m_tick->s.bOpenRTTY.pending = true;
        if (m_g.UseMMTTY.engine() < 3)
            m_g.DigitalMode->setWindowActive(true);
    });
    t.route(CommandId::SpotManager, [this](int) {
        // Not from its highlighted control: F6 belongs to the digital window the operator works in.
        const QString form = activeFormName();
        // Both the open digital mode and the active form must match: mode 1 with Form400 or
        // Form104, mode 2 with Form401 or Form402. Mode 1 with Form401 active therefore still asks
        // for the spot manager.
        const bool rtty = m_g.DigitalMode->openWindow() == 1 &&
                          (form == QLatin1String("Form400") || form == QLatin1String("Form104"));
        const bool psk = m_g.DigitalMode->openWindow() == 2 &&
                         (form == QLatin1String("Form401") || form == QLatin1String("Form402"));
        if ((rtty || psk) && !m_g.bDXSMMenuSelected) {
            if (QWidget *target = ContentOf(m_opener->loadedForm(form))) {
                // The key goes to the control with the focus inside the window, or to the window's
                // content when none has it. sendEvent delivers before it returns, which is why the
                // event can live on the stack.
                QWidget *receiver = target->focusWidget() ? target->focusWidget() : target;
                QKeyEvent press(QEvent::KeyPress, Qt::Key_F6, Qt::NoModifier);
                QApplication::sendEvent(receiver, &press);
            }
            // Once the key belongs to a digital window the command ends here, even if that window
            // had no content to receive it; the spot manager is not requested.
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
        // This hook is optional, and calling an empty std::function would throw.
        if (hooks.stationSettings)
            hooks.stationSettings(QString());
    });
    // One action serves the whole group; the number passed on tells the radio hook which command
    // was meant.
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
    // The log's name is read after the opener returns, so a log switched by then is the one
    // checked.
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
    // Unlike the other import commands, this one also applies pending radio changes, and only
    // after the import call has returned.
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
        // The bars' own option turns: Program Settings changes the setting
        // only for the next start.
        m_bars->setButtonText(!m_bars->largeButtons());
        // Read back from the bars after the switch, so the global follows what they actually show.
        m_g.ButtonText = m_bars->largeButtons();
    });
    // Both numbers go through closeEvent, which may ignore this first request and close the window
    // later, or give the closing up.
    t.route({1050, CommandId::Exit}, [this](int) { close(); });
    t.route(CommandId::Print, [this](int) { PrintWindow(ContentOf(activeFormHost())); });
    t.route(CommandId::About, [this](int) {
        frmAbout about(m_g.MyCall, hooks.radio->rigManufacturerName(m_g.Rig().iRigManufacturer),
                       m_g.Rig().sRigModel, this);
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
        // Only a child inside the MDI area is found here. For a window outside it this stays null
        // and the first step is skipped, while the form name below still covers it.
        QWidget *active = m_mdi->activeSubWindow() ? m_mdi->activeSubWindow()->widget() : nullptr;
        QWidget *control = active ? active->focusWidget() : nullptr;
        // By the name the openers know the window by: a window's own object
        // name may be another (the Morse window's).
        const QString form = activeFormName();
        if (active && CanSelectAll(form, control)) {
            // The Instant Web Page's focus rests in its keyboard sink: the
            // command selects its page instead.
            if (form == QLatin1String("Form7"))
                QMetaObject::invokeMethod(active, "SelectAllPage", Qt::DirectConnection);
            else
                SelectAllText(control);
        }
        // Then the log window's own Select All (its grid), inside or outside.
        if (form == QLatin1String("Form23") || form == QLatin1String("Form85")) {
            // The local lambda named opener hides the member function of that name, so the call
            // needs the explicit this.
            QWidget *host = this->opener().loadedForm(form);
            QWidget *log = host ? host->findChild<QWidget *>(QStringLiteral("Form23")) : nullptr;
            // The log is searched by object name among the host's descendants and called by method
            // name, so renaming either one breaks this step without a compile error.
            if (log)
                QMetaObject::invokeMethod(log, "DoTBDSelectAll", Qt::DirectConnection);
        }
    });
}

} // namespace velorin
