#include "main/app/logimportwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/import/entityrepair.h"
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
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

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
    WindowKind logUpdate = NamedWindowKind(QStringLiteral("Form91"), QStringLiteral("Log Update"),
                                           QStringLiteral("Form91"));
    logUpdate.create = [w, &g]() -> QWidget * {
        auto *form = new Form91(g);
        form->showInLog = [w, &g](const QString &call) { ShowCallInLog(*w, g, call); };
        return form;
    };
    window.opener().registerWindow(logUpdate);

    StationServices *s = &services;
    WindowKind editor = NamedWindowKind(QStringLiteral("Form60"), QStringLiteral("Import Editor"),
                                        QStringLiteral("Form60"));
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

namespace {

// The logbooks already mended, by their full paths.
const QString RepairedLogsKey = QStringLiteral("EntityDatesRepaired");

QStringList RepairedLogs(const Globals &g)
{
    return g.Settings ? g.Settings->get(QStringLiteral("Settings"), RepairedLogsKey)
                            .split(QLatin1Char('|'), Qt::SkipEmptyParts)
                      : QStringList();
}

} // namespace

void StartEntityDateRepair(StationServices &services, Globals &g)
{
    StationServices *s = &services;
    const QString logbook = QDir::cleanPath(QFileInfo(g.LogbookPath).absoluteFilePath());
    if (!s->Pellum || !g.Settings || RepairedLogs(g).contains(logbook))
        return;
    auto entities = std::make_shared<PellumEntitySource>(s->Pellum, g.BandPlanDb);
    QString error;
    auto ends = std::make_shared<EntityEnds>(ReadEntityEnds(g.BandPlanDb, *entities, &error));
    if (!error.isEmpty()) {
        TraceAlways(QStringLiteral("Entity date repair not run: ") + error);
        return;
    }
    struct Read
    {
        QList<ContactPastEntityEnd> contacts;
        QString error;
    };
    auto *watcher = new QFutureWatcher<Read>(s);
    QObject::connect(
        watcher, &QFutureWatcher<Read>::finished, s, [s, watcher, entities, ends, logbook, &g] {
            watcher->deleteLater();
            const Read read = watcher->result();
            QString error = read.error;
            int repaired = -1;
            if (error.isEmpty() && s->Pellum) {
                const QList<EntityRepair> repairs =
                    ResolveEntityRepairs(read.contacts, ends->dxccOfId, *entities);
                if (WriteEntityRepairs(logbook, repairs, &error))
                    repaired = int(repairs.size());
            }
            if (repaired < 0) {
                TraceAlways(QStringLiteral("Entity date repair failed: ") + error);
                return;
            }
            TraceAlways(QStringLiteral("Entity date repair: ") + QString::number(repaired) +
                        QStringLiteral(" contacts given the entity of their date"));
            QStringList done = RepairedLogs(g);
            done << logbook;
            g.Settings->save(QStringLiteral("Settings"), RepairedLogsKey,
                             done.join(QLatin1Char('|')));
        });
    const QList<EndedEntity> ended = ends->ended;
    watcher->setFuture(QtConcurrent::run([logbook, ended] {
        Read r;
        r.contacts = ReadContactsPastEntityEnd(logbook, ended, &r.error);
        return r;
    }));
}

} // namespace velorin
