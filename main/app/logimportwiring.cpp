/*
 * Puts the log import's windows and commands in the program's reach and runs two repairs that are
 * marked as done in the logbook itself. WireLogImport registers the factories for Form91 and
 * Form60; RunLogImportCommand and the Import window's signals open them later by those names, so
 * the wiring has to come first. The two repairs take the same path: check the mark, work on a
 * worker thread, then trace, mark and announce the result in a handler on the thread of the
 * services. A pass keeps the logbook path it began with, because the current log may change while
 * it runs.
 */
#include "main/app/logimportwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/logfileswiring.h"
#include "main/app/stationservices.h"
#include "main/core/contactchanges.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"
#include "main/logbook/import/entityrepair.h"
#include "main/logbook/import/importeditor.h"
#include "main/logbook/import/importwindow.h"
#include "main/logbook/import/logupdatewindow.h"
#include "main/logbook/import/lotwdownloadwindow.h"
#include "main/logbook/import/lotwusers.h"

#include "main/core/settingkeys.h"
#include "main/logbook/import/pellumentities.h"
#include "main/logbook/import/zonerepair.h"
#include "main/logbook/repairmarks.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>

namespace velorin {

namespace {

// The log window on the call: the focus call is chosen, the log window shows
// its contacts when it comes up.
void ShowCallInLog(MDIForm1 &window, Globals &g, const QString &call)
{
    // The opener takes a window name and no call, so the call travels through the focus call. It
    // has to be set first, or the log window would come up on the previous one.
    SetFocusCallSign(g, call);
    window.opener().open(QStringLiteral("OpenAdvancedLog"));
}

// The Import Editor's look-ups through the callsign control (empty while it
// is not there) and the log window on a call.
class MainImportEditorServices final : public ImportEditorServices
{
public:
    // Keeps references only. The callsign control is read from the services at each look-up, so an
    // editor that stays open follows a control that comes or goes later.
    MainImportEditorServices(MDIForm1 &w, Globals &g, StationServices &s) : m_w(w), m_g(g), m_s(s)
    {}
    QString prefixOf(const QString &call) override
    {
        return m_s.Pellum ? m_s.Pellum->GetPrefixWPX(call).toString() : QString();
    }
    QString entityText(const QString &call) override
    {
        if (!m_s.Pellum)
            return QString();
        // Five blanks part the three fields. A country "Japan" with number "339" and continent
        // "AS" reads "Japan     #339     AS".
        const QString blanks(5, QLatin1Char(' '));
        return m_s.Pellum->GetQuickPrefixCountry(call) + blanks + QLatin1Char('#') +
               m_s.Pellum->GetQuickPrefixDXCCNumber(call) + blanks +
               m_s.Pellum->GetQuickPrefixContinent(call);
    }
    QString continentFromDxcc(qint16 dxcc) override
    {
        return m_s.Pellum ? m_s.Pellum->GetContinentFromDXCC(dxcc) : QString();
    }
    QString cqZoneFromDxcc(qint16 dxcc) override
    {
        return m_s.Pellum ? m_s.Pellum->GetCQZoneFromDXCC(dxcc) : QString();
    }
    QString ituZoneFromDxcc(qint16 dxcc) override
    {
        return m_s.Pellum ? m_s.Pellum->GetITUZoneFromDXCC(dxcc) : QString();
    }
    void showLogbook(const QString &call) override { ShowCallInLog(m_w, m_g, call); }
    // As in the program's dialogs: F1 is the help key only when it is set so.
    void showHelp() override
    {
        if (m_g.HelpIsF1)
            m_w.ShowContextHelp(true);
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
    StationServices &m_s;
};

} // namespace

void WireLogImport(MDIForm1 &window, Globals &g, StationServices &services)
{
    // The factories below run long after this function has returned. They hold the window and the
    // services by pointer and the globals by reference, so all three must outlive the
    // registrations.
    MDIForm1 *w = &window;
    WindowKind logUpdate = NamedWindowKind(QStringLiteral("Form91"), QStringLiteral("Log Update"),
                                           QStringLiteral("Form91"));
    logUpdate.create = [w, &g]() -> QWidget * {
        // The Import window shows the reading of its log, then makes way:
        // the warnings of its import are worked here.
        auto *import = w->findChild<Form26 *>();
        // findChild also finds a window that is hidden. Such a one counts as no import: no
        // progress bar is borrowed and nothing is closed.
        if (import && !import->isVisible())
            import = nullptr;
        // The form is built while the Import window is still open, since it is handed that
        // window's progress bar; close() may only follow. Closing also ends the exec() in
        // RunLogImportCommand, where the Import window is a local.
        auto *form = new Form91(g, w->logView(), import ? import->progressBar() : nullptr);
        if (import)
            import->close();
        // The window has made the call the focus call already.
        QObject::connect(form, &Form91::showInLog, form,
                         [w] { w->opener().open(QStringLiteral("OpenAdvancedLog")); });
        return form;
    };
    window.opener().registerWindow(logUpdate);

    StationServices *s = &services;
    WindowKind editor = NamedWindowKind(QStringLiteral("Form60"), QStringLiteral("Import Editor"),
                                        QStringLiteral("Form60"));
    // A window of its own beside the main window, where the log window it
    // opens on a call stays in view.
    editor.topLevel = true;
    // Every opening gets a services object of its own, which the editor owns.
    editor.create = [w, &g, s]() -> QWidget * {
        return new Form60(g, std::make_unique<MainImportEditorServices>(*w, g, *s));
    };
    window.opener().registerWindow(editor);
}

namespace {

// The repairs' names. Earlier runs marked a mended logbook by its full path
// under the same key in the settings; such a mark still counts, and moves
// into the logbook.
const QString RepairedLogsKey = QStringLiteral("EntityDatesRepaired");
// The text is both the repair's name in the logbook and its key in the settings. With another
// text, logbooks already mended would count as unmended and be gone through again.
const QString ZonesRepairedLogsKey = QStringLiteral("PrefixZonesRepaired");

// One spelling for one file, since the paths are compared as plain text: "/logs/old/../home.log"
// becomes "/logs/home.log". A relative path is resolved against the current directory.
QString LogbookKey(const Globals &g)
{
    return QDir::cleanPath(QFileInfo(g.Log.path()).absoluteFilePath());
}

// A mark that can't be written is only traced. The mended contacts stay as they are, and the next
// start runs the repair again.
void MarkRepaired(const QString &repair, const QString &logbook)
{
    QString error;
    if (!MarkLogbookRepairDone(logbook, repair, &error))
        TraceAlways(QStringLiteral("Repair mark not kept: ") + error);
}

// More than a question: a mark found only in the settings is written into the logbook on the way.
bool Repaired(const Globals &g, const QString &repair, const QString &logbook)
{
    if (LogbookRepairDone(logbook, repair))
        return true;
    // The setting is a list of paths parted by "|"; empty parts are dropped, so "/a.log||/b.log"
    // gives two paths.
    const QStringList byPath =
        g.Settings ? StoredSetting(*g.Settings, repair).split(QLatin1Char('|'), Qt::SkipEmptyParts)
                   : QStringList();
    if (!byPath.contains(logbook))
        return false;
    // The entry in the settings is left in place, so if this write fails the logbook is still
    // recognised next time.
    MarkRepaired(repair, logbook);
    return true;
}

// A pass of the start that mended contacts of the logbook still open
// changed the log, as a save does.
void ContactsRepaired(Globals &g, const QString &logbook, int repaired)
{
    // The path is asked afresh, as another log may have been opened while the worker ran; the
    // count then belongs to a file that is no longer current. A count of 0 changed nothing and is
    // not announced either.
    if (repaired > 0 && LogbookKey(g) == logbook)
        ContactsWritten(g.Log);
}

} // namespace

bool RunLogImportCommand(MDIForm1 &window, Globals &g, StationServices &services,
                         ImportChoice &lastChoice, int id)
{
    MDIForm1 *w = &window;
    StationServices *s = &services;
    switch (id) {
    case CommandId::ImportLog: {
        // Declared before the dialog that is given it, so it is destroyed after the dialog.
        PellumEntitySource entities(s->Pellum, g.BandPlanDb);
        Form26 dialog(g, entities, w);
        dialog.restoreChoice(lastChoice);
        dialog.downloadLotw = [&dialog, &g, s]() -> QString {
            return DownloadLotwReport(g, s->Pellum, &dialog);
        };
        QObject::connect(&dialog, &Form26::updateMainCaption, w,
                         [w, &g] { ShowCurrentLogInCaption(*w, g); });
        QObject::connect(&dialog, &Form26::refreshLatestContacts, w,
                         [s, &g] { s->refreshLatestContacts(g.Log.path()); });
        // Opened once the import's own closing steps are done.
        QObject::connect(
            &dialog, &Form26::logUpdateWanted, w,
            [w] { w->opener().open(QStringLiteral("Form91")); }, Qt::QueuedConnection);
        // Runs its own event loop, in which the queued logUpdateWanted can arrive while this
        // window is still visible. That is how the Form91 factory finds it.
        dialog.exec();
        // Read however the dialog was closed, so a cancelled import also leaves its format and
        // file for the next opening.
        lastChoice = dialog.choice();
        // Opened after exec() has returned, because the modal dialog would block input to the
        // editor.
        if (dialog.importEditorWanted())
            w->opener().open(QStringLiteral("Form60"));
        return true;
    }
    case CommandId::ImportLotwUsers: {
        QDialog dialog(w);
        dialog.setWindowTitle(QStringLiteral("Import LoTW Users"));
        auto *layout = new QVBoxLayout(&dialog);
        // Without settings the address is empty; the address written here is not used then.
        const QString address = g.Settings
                                    ? StoredSetting(*g.Settings, QStringLiteral("LoTWUsersUrl"),
                                                    QStringLiteral("https://lotw.arrl.org/"
                                                                   "lotw-user-activity.csv"))
                                    : QString();
        auto *form = new Form105(g, address, &dialog);
        // Asks the control at each call; while there is none, every call counts as "N".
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
}

void StartEntityDateRepair(StationServices &services, Globals &g)
{
    StationServices *s = &services;
    const QString logbook = LogbookKey(g);
    // Repaired comes last because it looks into the logbook and may write there. A pass left out
    // for want of the control or the settings sets no mark, so a later start can still run it.
    if (!s->Pellum || !g.Settings || Repaired(g, RepairedLogsKey, logbook))
        return;
    // Shared, because the finished handler needs the look-ups and the entity ends after this
    // function has returned.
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
    // A child of the services, which are also the handler's context: if they go first, the handler
    // does not run.
    auto *watcher = new QFutureWatcher<Read>(s);
    // The pass's contacts and caches are gone with the watcher.
    QObject::connect(watcher, &QObject::destroyed, [] { ReturnFreedMemory(); });
    QObject::connect(
        watcher, &QFutureWatcher<Read>::finished, s, [s, &g, watcher, entities, ends, logbook] {
            // Asked for first, so the early return below is covered too. The deletion waits for
            // the event loop, and the result can still be read.
            watcher->deleteLater();
            const Read read = watcher->result();
            QString error = read.error;
            // -1 stands for failure until the write succeeds. 0 is a success with nothing to mend,
            // and it sets the mark as well.
            int repaired = -1;
            if (error.isEmpty() && s->Pellum) {
                // Resolving the entities needs the callsign control, so it is done here and not on
                // the worker, which only reads contacts.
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
            // Set only after the write has succeeded; a mark set earlier would keep contacts
            // unmended for good if the write failed.
            MarkRepaired(RepairedLogsKey, logbook);
            ContactsRepaired(g, logbook, repaired);
        });
    // The worker gets copies of the list and the path and touches neither the control nor the
    // globals.
    const QList<EndedEntity> ended = ends->ended;
    const QFuture<Read> read =
        QtConcurrent::run([logbook, ended, stop = s->repairPasses.stopToken()] {
            Read r;
            r.contacts = ReadContactsPastEntityEnd(logbook, ended, &r.error, stop);
            return r;
        });
    s->repairPasses.keep(read);
    // Given its future only after the handler is connected, so a pass that ends at once is not
    // missed.
    watcher->setFuture(read);
}

// Needs no callsign control, only the settings and the band plan's path. Here the worker also
// writes, so the handler is left with the trace, the mark and the notice.
void StartZoneRepair(StationServices &services, Globals &g)
{
    const QString logbook = LogbookKey(g);
    const QString bandPlan = g.BandPlanDb;
    if (!g.Settings || bandPlan.isEmpty() || Repaired(g, ZonesRepairedLogsKey, logbook))
        return;
    struct Pass
    {
        // Negative means failed, with the reason in `error`; such a pass leaves no mark and is
        // tried again at a later start.
        int repaired = -1;
        QString error;
    };
    auto *watcher = new QFutureWatcher<Pass>(&services);
    QObject::connect(watcher, &QObject::destroyed, [] { ReturnFreedMemory(); });
    QObject::connect(watcher, &QFutureWatcher<Pass>::finished, &services, [&g, watcher, logbook] {
        watcher->deleteLater();
        const Pass pass = watcher->result();
        if (pass.repaired < 0) {
            TraceAlways(QStringLiteral("Zone repair failed: ") + pass.error);
            return;
        }
        TraceAlways(QStringLiteral("Zone repair: ") + QString::number(pass.repaired) +
                    QStringLiteral(" contacts given their prefix's zones"));
        MarkRepaired(ZonesRepairedLogsKey, logbook);
        // With 12 contacts mended the open log is told of the change; with 0 the logbook is marked
        // but nothing is announced.
        ContactsRepaired(g, logbook, pass.repaired);
    });
    const QFuture<Pass> pass =
        QtConcurrent::run([logbook, bandPlan, stop = services.repairPasses.stopToken()] {
            Pass p;
            p.repaired = RepairZonesOfPrefixes(logbook, bandPlan, &p.error, stop);
            return p;
        });
    services.repairPasses.keep(pass);
    watcher->setFuture(pass);
}

} // namespace velorin
