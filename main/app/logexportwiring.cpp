/*
 * Connects the main window to the log export, the duplicate removal, the spot-data backup, the
 * prefix grids and the restore from a zip. WireLogExport registers the two grid windows under
 * their opener names, and RunLogExportCommand later opens them by those names, so the wiring has
 * to come first. The other commands build their window or worker on demand: the Export window and
 * the backup outlive the call and delete themselves when finished, while the duplicates dialog and
 * the restore are done when the call returns.
 */
#include "main/app/logexportwiring.h"

#include "main/core/contactchanges.h"
#include "main/core/globals.h"
#include "main/core/mailclient.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/storedtables.h"
#include "main/core/widgets/backupdialog.h"
#include "main/core/widgets/programmessage.h"
#include "main/designers/common/reportsettingsopener.h"
#include "main/logbook/export/backup/backupcommands.h"
#include "main/logbook/export/backup/backupfolderdialog.h"
#include "main/logbook/export/dupes/deleteduplicates.h"
#include "main/logbook/export/exportwindow.h"
#include "main/logbook/export/grids/prefixgrid.h"
#include "main/logbook/export/lotwsigning.h"
#include "main/logbook/import/lotwupload.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/referencedata.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace velorin {

namespace {

// The spot-data backup's voice and progress window, those of the main
// window; it goes with its command.
class MainWindowSpotFeedback final : public QObject, public SpotBackupFeedback
{
public:
    // Parented to the main window at first; the backup command takes it over as soon as that
    // exists.
    explicit MainWindowSpotFeedback(MDIForm1 &window)
        : QObject(&window), m_w(window), m_steps(&window, QStringLiteral("Back up file"))
    {}
    void speakDialog(const QString &text, bool escapeToClose, bool okToAccept) override
    {
        m_w.hooks.speech->speakDialog(text, escapeToClose, okToAccept);
    }
    void showProgress(int done, int total, const QString &text) override
    {
        m_steps.show(done, total, text);
    }
    void stopProgress() override { m_steps.stop(); }

private:
    MDIForm1 &m_w;
    ShellProgressSteps m_steps;
};

// The restore's boxes and file dialog over the main window, which closes
// for the restart.
class MainRestoreHooks final : public RestoreHooks
{
public:
    explicit MainRestoreHooks(MDIForm1 &w) : m_w(w) {}
    int messageBox(const QString &text, int icon, int buttons) override
    {
        return ShowProgramMessage(&m_w, QMessageBox::Icon(icon), text,
                                  QMessageBox::StandardButtons(buttons));
    }
    QString openArchive(const QString &folder) override
    {
        return QFileDialog::getOpenFileName(&m_w, QStringLiteral("Restore Log From"), folder,
                                            QStringLiteral("Zip (Compressed) File (*.zip *.ZIP)"));
    }
    void closeWindow() override { m_w.close(); }

private:
    MDIForm1 &m_w;
};

} // namespace

void WireLogExport(MDIForm1 &window, Globals &g)
{
    MDIForm1 *w = &window;
    const auto openEditor = [w](const QString &prefix) {
        settings::OpenEntityEditorOn(*w, prefix);
    };
    // Registers one window kind. The create function only runs when the opener needs the window,
    // so no grid is built at start-up.
    const auto grid = [&window](const char *opener, const char *caption, const char *form,
                                std::function<QWidget *()> create) {
        WindowKind k =
            NamedWindowKind(QLatin1String(opener), QLatin1String(caption), QLatin1String(form));
        k.create = std::move(create);
        window.opener().registerWindow(k);
    };
    // A prefix grid's double-click opens the Entity Editor; its edits in
    // place reach the holders of the entity tables.
    const auto linked = [openEditor, &g](PrefixGridWindow *form) -> QWidget * {
        // With the form as both sender and receiver, the connection ends with the form, and the
        // copied openEditor goes with it.
        QObject::connect(form, &PrefixGridWindow::openEditor, form, openEditor);
        // The tables are the receiver here, so the connection goes when either the form or the
        // tables are destroyed.
        QObject::connect(form, &PrefixGridWindow::entitiesEdited, g.Tables.get(),
                         [&g] { g.Tables->tellSaved(StoredTable::Entities); });
        // An entity saved in the Entity Editor or another grid shows here too.
        RereadWhenSaved(*g.Tables, StoredTable::Entities, form->grid(),
                        [grid = form->grid()] { grid->reread(); });
        return form;
    };
    grid("OpenActivePrefixGrid", "Active Prefix Grid", "Form58",
         [&g, linked] { return linked(new Form58(g.BandPlanDb)); });
    grid("OpenInactivePrefixGrid", "Inactive Prefix Grid", "Form59",
         [&g, linked] { return linked(new Form59(g.BandPlanDb)); });
}

// Returns true once a command is recognised, even if the operator then cancels it; false means the
// id belongs to some other handler.
bool RunLogExportCommand(MDIForm1 &window, Globals &g, int id)
{
    MDIForm1 *w = &window;
    switch (id) {
    case CommandId::ExportLog: {
        // One Export window, beside the others: the spot manager, the log
        // window and the rest go on taking input while it is open.
        if (auto *open = w->findChild<Form33 *>(QStringLiteral("Form33"))) {
            open->raise();
            open->activateWindow();
            return true;
        }
        auto *dialog = new Form33(g, w);
        // Closing the dialog only hides it; this deletes it once control is back in the event
        // loop, and the next command then builds a fresh one.
        QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
        dialog->showUploadWindow = [&g](QWidget *parent,
                                        std::function<void(std::optional<QString>)> answer) {
            ShowLotwUploadWindow(g.DataPath, parent, std::move(answer));
        };
        dialog->mailTq8 = [&g, dialog](const QString &file,
                                       std::function<void(const QString &)> answer) {
            // LoTW's own log-submission address: no setting redirects it.
            MailSignedFile(MailSettingsFromStore(g.MailHost, g.MailMyAddress),
                           QStringLiteral("lotw-logs@arrl.org"), g.MyCall, dialog, file,
                           std::move(answer));
        };
        // A changed log is announced through the same call as newly written contacts, so whoever
        // follows the log hears of both.
        QObject::connect(dialog, &Form33::logChanged, dialog, [&g] { ContactsWritten(g.Log); });
        QObject::connect(dialog, &Form33::openReportSettings, dialog,
                         [w, &g] { OpenReportSettingsAt(w->opener(), g.Report, 0); });
        // The log window's selection, when it is open.
        dialog->selectedIds = [w]() -> std::optional<QList<qint64>> {
            // Asked afresh at each call, as the log window can open or close while the export
            // window stays up. nullopt means there is no grid to ask; an empty list means a grid
            // with nothing selected.
            Form23 *log = LiveLogWindow(*w);
            if (!log || !log->grid())
                return std::nullopt;
            return log->grid()->selectedIds();
        };
        dialog->setModal(false);
        dialog->show();
        return true;
    }
    case CommandId::DeleteDuplicates: {
        // No owner, nothing handed over, nothing done afterwards.
        vlDupes dialog(g);
        // Runs modally, so the dialog can live on the stack and is gone before the command
        // returns.
        dialog.exec();
        return true;
    }
    case CommandId::BackupSpotData: {
        auto *feedback = new MainWindowSpotFeedback(*w);
        auto *command = new SpotBackupCommand(g, w, *feedback, w);
        // The command holds a reference to the feedback, so the feedback becomes its child and is
        // deleted along with it, not before.
        feedback->setParent(command);
        // The dialog opens on its own views; Cancel keeps the preset.
        command->pickFolder = [w](const QString &) -> std::optional<QString> {
            Form108 dialog(3, true,
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), w);
            dialog.exec();
            return dialog.chosenFolder();
        };
        // Connected before the start, so that a backup that finishes at once inside
        // BackupSpotData() is still cleaned up. deleteLater lets that call return before the
        // command is destroyed.
        QObject::connect(command, &SpotBackupCommand::finished, command, &QObject::deleteLater);
        command->BackupSpotData();
        return true;
    }
    case CommandId::ActivePrefixGrid:
        w->opener().open(QStringLiteral("OpenActivePrefixGrid"));
        return true;
    case CommandId::InactivePrefixGrid:
        w->opener().open(QStringLiteral("OpenInactivePrefixGrid"));
        return true;
    default:
        return false;
    }
}

void RestoreLogbookFromZip(MDIForm1 &window, Globals &g, bool quiet, const QString &startFolder)
{
    // Lives on the stack, so the hooks are valid only until the restore call returns.
    MainRestoreHooks h(window);
    RestoreLogFromZip(g, quiet, startFolder, h);
}

} // namespace velorin
