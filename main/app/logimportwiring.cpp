#include "main/app/logimportwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/logbook/import/importeditor.h"
#include "main/logbook/import/importwindow.h"
#include "main/logbook/import/logupdatewindow.h"
#include "main/logbook/import/lotwdownloadwindow.h"
#include "main/logbook/import/lotwusers.h"

#include "main/logbook/import/pellumentities.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"
#include <QDialog>
#include <QVBoxLayout>

namespace velorin {

namespace {

// The log window on the call: the focus call is set, the log window shows
// its contacts when it comes up.
void ShowCallInLog(MDIForm1 &window, Globals &g, const QString &call)
{
    g.FocusCall = call;
    window.opener().open(QStringLiteral("OpenAdvancedLog"));
}

} // namespace

void WireLogImport(MDIForm1 &window, Globals &g, StationServices &services)
{
    MDIForm1 *w = &window;
    WindowKind logUpdate;
    logUpdate.opener = QStringLiteral("Form91");
    logUpdate.caption = QStringLiteral("Log Update");
    logUpdate.insideForm = QStringLiteral("Form91");
    logUpdate.create = [w, &g]() -> QWidget * {
        auto *form = new Form91(g);
        form->showInLog = [w, &g](const QString &call) { ShowCallInLog(*w, g, call); };
        return form;
    };
    window.opener().registerWindow(logUpdate);

    StationServices *s = &services;
    WindowKind editor;
    editor.opener = QStringLiteral("Form60");
    editor.caption = QStringLiteral("Import Editor");
    editor.insideForm = QStringLiteral("Form60");
    editor.create = [w, &g, s]() -> QWidget * {
        ImportEditorServices e;
        e.prefixOf = [s](const QString &call) {
            return s->Pellum ? s->Pellum->GetPrefixWPX(call).toString() : QString();
        };
        e.entityText = [s](const QString &call) {
            if (!s->Pellum)
                return QString();
            const QString blanks(5, QLatin1Char(' '));
            return s->Pellum->GetQuickPrefixCountry(call) + blanks + QLatin1Char('#') +
                   s->Pellum->GetQuickPrefixDXCCNumber(call) + blanks +
                   s->Pellum->GetQuickPrefixContinent(call);
        };
        e.cqZoneFromDxcc = [s](qint16 dxcc) {
            return s->Pellum ? s->Pellum->GetCQZoneFromDXCC(dxcc) : QString();
        };
        e.ituZoneFromDxcc = [s](qint16 dxcc) {
            return s->Pellum ? s->Pellum->GetITUZoneFromDXCC(dxcc) : QString();
        };
        e.showLogbook = [w, &g](const QString &call) { ShowCallInLog(*w, g, call); };
        return new Form60(g, e);
    };
    window.opener().registerWindow(editor);

    window.hooks.importCommand = [w, &g, s](int id) {
        switch (id) {
        case CommandId::ImportLog: {
            PellumEntitySource entities(s->Pellum, g.BandPlanDb);
            Form26 dialog(g, entities, w);
            dialog.downloadLotw = [&dialog, &g, s]() -> QString {
                return DownloadLotwReport(g, s->Pellum, &dialog);
            };
            dialog.updateMainCaption = [w, &g] { ShowCurrentLogInCaption(*w, g); };
            dialog.refreshLatestContacts = [s, &g] { s->refreshLatestContacts(g.LogbookPath); };
            dialog.exec();
            // The Import Editor the import asked for.
            if (g.bShowImportEditor) {
                g.bShowImportEditor = false;
                w->opener().open(QStringLiteral("Form60"));
            }
            return true;
        }
        case CommandId::ImportLotwUsers: {
            QDialog dialog(w);
            dialog.setWindowTitle(QStringLiteral("Import LoTW Users"));
            auto *layout = new QVBoxLayout(&dialog);
            const QString address =
                g.Settings
                    ? g.Settings->get(QStringLiteral("Settings"), QStringLiteral("LoTWUsersUrl"),
                                      QStringLiteral("https://lotw.arrl.org/"
                                                     "lotw-user-activity.csv"))
                    : QString();
            auto *form = new Form105(g, address, &dialog);
            form->isLotw = [s](const QString &call) {
                return s->Pellum ? s->Pellum->GetIsLoTW(call) : QStringLiteral("N");
            };
            layout->addWidget(form);
            dialog.exec();
            return true;
        }
        case CommandId::ImportEditor:
            w->opener().open(QStringLiteral("Form60"));
            return true;
        default:
            return false;
        }
    };
}

} // namespace velorin
