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
    const bool outside = IsOutside(g.MoveOutside, qint32(OutsideWindowToken::LogWindow));
    return FormContent<Form23>(
        main.opener().loadedForm(outside ? QStringLiteral("Form85") : QStringLiteral("Form23")));
}

EditorLogWindow EditorSideOf(Form23 &window, const QString &logbookPath)
{
    EditorLogWindow e;
    LogGrid *grid = window.grid();
    if (!grid)
        return e;
    e.columns = grid->columnInfos();
    e.selected = grid->selectedIds();
    e.hasQuery = grid->model().hasQuery();
    e.hasRecords = grid->model().rowCount() > 0;
    const QPointer<Form23> w(&window);
    const BuiltQuery query = grid->model().query();
    e.listedIds = [logbookPath, query] { return ListedContactIds(logbookPath, query); };
    e.resync = [w](qint64 id) {
        if (w && w->grid())
            w->grid()->resyncTo(id);
    };
    if (calldata::PellumControl *p = window.services().pellum)
        e.callbook = std::make_shared<PellumGetters>(*p);
    return e;
}

void OpenLogbookEditor(MDIForm1 &main, Globals &g)
{
    MDIForm1 *m = &main;
    LogbookEditorServices s;
    s.logWindow = [m, &g]() -> std::optional<EditorLogWindow> {
        Form23 *w = LogWindowInUse(*m, g);
        if (!w)
            return std::nullopt;
        return EditorSideOf(*w, g.LogbookPath);
    };
    s.entity = [m, &g](qint16 dxcc) {
        EntityFacts f;
        Form23 *w = LogWindowInUse(*m, g);
        calldata::PellumControl *p = w ? w->services().pellum : nullptr;
        if (!p)
            return f;
        f.country = p->GetCountryFromDXCC(dxcc);
        f.continent = p->GetContinentFromDXCC(dxcc);
        f.cqZone = p->GetCQZoneFromDXCC(dxcc);
        f.ituZone = p->GetITUZoneFromDXCC(dxcc);
        return f;
    };
    // One editor, beside the log window: rows can be picked there while it
    // is open.
    if (Form89 *open = main.findChild<Form89 *>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto editor = std::make_shared<QPointer<Form89>>();
    s.addMode = [&g, editor](const QString &mode) {
        Form46 add(g.BandPlanDb, mode, editor->data());
        add.exec();
        return add.sTransfer();
    };
    s.speak = [m](const QString &text) {
        m->hooks.speech->voicePurge();
        m->hooks.speech->speakQueued(text);
    };
    CheckHooksSet(s);
    auto *dialog = new Form89(g, std::move(s), &main);
    *editor = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void RegisterPhotoViewer(MDIForm1 &main, std::function<void(const QImage &)> print)
{
    WindowKind k = NamedWindowKind(QStringLiteral("OpenPhotoViewer"),
                                   QStringLiteral("Photo Viewer"), QStringLiteral("Form88"));
    k.create = [print] {
        auto *viewer = new Form88;
        viewer->setPrintPicture(print);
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
    if (!viewer && open && main.opener().open(QStringLiteral("OpenPhotoViewer")))
        viewer = LoadedPhotoViewer(main);
    if (viewer)
        viewer->DisplayPic(picture);
}

} // namespace velorin
