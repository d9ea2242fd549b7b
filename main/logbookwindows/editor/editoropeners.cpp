/*
 * Finds the log window in use, hands the Logbook Editor what it needs of it, and opens the editor
 * and the picture viewer. The editor's services look the log window up anew at each call instead
 * of keeping a pointer to it, since that window may close or change places while the editor is
 * open. Windows are found through the main window's opener by form name, and a lookup may give
 * null, which the callers here test before use.
 */
#include "main/logbookwindows/editor/editoropeners.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/logbook/addmodewindow.h"
#include "main/logbookwindows/editor/photoviewer.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QPointer>

namespace velorin {

Form23 *LogWindowInUse(MDIForm1 &main, const Globals &g)
{
    const bool outside = g.outside().holdsLogWindows();
    return FormContent<Form23>(
        main.opener().loadedForm(outside ? QStringLiteral("Form85") : QStringLiteral("Form23")));
}

EditorLogWindow EditorSideOf(Form23 &window, const QString &logbookPath)
{
    EditorLogWindow e;
    // Without a grid the caller gets the struct with nothing filled in.
    LogGrid *grid = window.grid();
    if (!grid)
        return e;
    e.columns = grid->columnInfos();
    e.selected = grid->selectedIds();
    e.hasQuery = grid->model().hasQuery();
    e.hasRecords = grid->model().rowCount() > 0;
    // The callbacks below outlive this call. Listing holds its path and query by value and does
    // not touch the window; resync holds a QPointer, so it does nothing once the window is gone.
    const QPointer<Form23> w(&window);
    const BuiltQuery query = grid->model().query();
    e.listedIds = [logbookPath, query] { return ListedContactIds(logbookPath, query); };
    e.resync = [w](qint64 id) {
        if (w && w->grid())
            w->grid()->resyncTo(id);
    };
    if (calldata::PellumControl *p = window.services().pellum())
        e.callbook = std::make_shared<PellumGetters>(*p);
    return e;
}

namespace {

// The editor beside the log window in use: its grid, callsign control and
// the main window's voice.
class StationEditorServices final : public LogbookEditorServices
{
public:
    StationEditorServices(MDIForm1 &main, Globals &g) : m_main(main), m_g(g) {}

    std::optional<EditorLogWindow> logWindow() override
    {
        Form23 *w = LogWindowInUse(m_main, m_g);
        if (!w)
            return std::nullopt;
        return EditorSideOf(*w, m_g.Log.path());
    }
    EntityFacts entity(qint16 dxcc) override
    {
        EntityFacts f;
        Form23 *w = LogWindowInUse(m_main, m_g);
        // No log window, or one without this control, gives facts whose texts are all empty.
        calldata::PellumControl *p = w ? w->services().pellum() : nullptr;
        if (!p)
            return f;
        f.country = p->GetCountryFromDXCC(dxcc);
        f.continent = p->GetContinentFromDXCC(dxcc);
        f.cqZone = p->GetCQZoneFromDXCC(dxcc);
        f.ituZone = p->GetITUZoneFromDXCC(dxcc);
        return f;
    }
    QString addMode(QWidget *parent, const QString &mode) override
    {
        Form46 add(m_g.BandPlanDb, mode, parent);
        if (add.exec() == QDialog::Accepted)
            m_g.Tables->tellSaved(StoredTable::Modes);
        return add.sTransfer();
    }
    void speak(const QString &text) override
    {
        m_main.hooks.speech->voicePurge();
        m_main.hooks.speech->speakQueued(text);
    }

private:
    MDIForm1 &m_main;
    Globals &m_g;
};

} // namespace

void OpenLogbookEditor(MDIForm1 &main, Globals &g)
{
    // One editor, beside the log window: rows can be picked there while it
    // is open.
    if (Form89 *open = main.findChild<Form89 *>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The parent matters: the search above looks among the children of `main`, so an editor with
    // another parent would be opened twice. WA_DeleteOnClose removes it from there, and the next
    // call builds a new one.
    auto *dialog = new Form89(g, std::make_unique<StationEditorServices>(main, g), &main);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void RegisterPhotoViewer(MDIForm1 &main, std::unique_ptr<PicturePrinter> printer)
{
    WindowKind k = NamedWindowKind(QStringLiteral("OpenPhotoViewer"),
                                   QStringLiteral("Photo Viewer"), QStringLiteral("Form88"));
    // The lambda owns the printer and the viewer gets a bare pointer, null when no printer was
    // given. A shared_ptr is used because a lambda holding a unique_ptr could not be copied.
    k.create = [printer = std::shared_ptr<PicturePrinter>(std::move(printer))] {
        auto *viewer = new Form88;
        viewer->setPrinter(printer.get());
        return viewer;
    };
    main.opener().registerWindow(k);
}

Form88 *LoadedPhotoViewer(MDIForm1 &main)
{
    return FormContent<Form88>(main.opener().loadedForm(QStringLiteral("Form88")));
}

void ShowInPhotoViewer(MDIForm1 &main, const QImage &picture, bool open)
{
    if (picture.isNull())
        return;
    Form88 *viewer = LoadedPhotoViewer(main);
    // The viewer is looked up a second time because open() is asked for success, not for the
    // window. A viewer that is closed stays closed when `open` is false.
    if (!viewer && open && main.opener().open(QStringLiteral("OpenPhotoViewer")))
        viewer = LoadedPhotoViewer(main);
    if (viewer)
        viewer->DisplayPic(picture);
}

} // namespace velorin
