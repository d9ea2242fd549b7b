/*
 * Registers four window kinds with the main window's opener and carries a prefix to the entity
 * editor. The prefix travels in an EntityEditorCall object, which registration creates as a child
 * of the main window and OpenEntityEditorOn looks up there. Registration therefore has to come
 * before a prefix can be handed over.
 */
#include "main/settings/referencedata.h"

#include "main/core/globals.h"
#include "main/core/storedtables.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/settings/ctycomparator.h"
#include "main/settings/entityeditor.h"
#include "main/settings/entitygrid.h"
#include "main/settings/fccconversionwindow.h"

namespace velorin::settings {

void RegisterReferenceDataWindows(MDIForm1 &window, Globals &g,
                                  std::shared_ptr<CallResolution> calls)
{
    Q_ASSERT(calls);
    MDIForm1 *w = &window;
    // Owned by the main window, so the pointer captured below lives as long as the window does.
    const auto *handed = new EntityEditorCall(w);
    // The call is read when the editor opens, not at registration, so a prefix set later is seen;
    // until one is set it is empty.
    const auto editor = [w, &g, calls, handed] {
        OpenEntityEditor(
            g, handed->call(),
            [calls](const QString &call) { return calls->quickMasterPrefix(call); }, w);
    };
    WindowOpener &opener = window.opener();
    // The modal windows run inside their opener; no child window stays.
    const auto modal = [&opener](const char *name, const char *form, const char *caption,
                                 std::function<void()> run) {
        WindowKind k =
            NamedWindowKind(QLatin1String(name), QLatin1String(caption), QLatin1String(form));
        // `run` is copied into the closure because the parameter is gone by the time the opener
        // calls it.
        k.create = [run]() -> QWidget * {
            run();
            return nullptr;
        };
        opener.registerWindow(k);
    };
    modal("OpenEntityEditor", "Form48", "Entity Editor", editor);
    modal("OpenCtyComparator", "Form47", "CTY Entity Comparator",
          [w, &g] { OpenCtyComparator(g, w, Prompts::forWindow(w)); });
    modal("OpenFCCConversion", "Form52", "FCC Data Conversion",
          [w, &g] { OpenFccConversion(g, w); });

    WindowKind grid = NamedWindowKind(QStringLiteral("OpenEntityGrid"),
                                      QStringLiteral("Entity Grid"), QStringLiteral("Form53"));
    grid.create = [&g, w]() -> QWidget * {
        auto *form = new Form53(g);
        // With the form as context, the connection ends when the grid is destroyed.
        QObject::connect(form, &Form53::openEditor, form,
                         [w](const QString &prefix) { OpenEntityEditorOn(*w, prefix); });
        RereadWhenSaved(*g.Tables, StoredTable::Entities, form, [form] { form->reread(); });
        return form;
    };
    opener.registerWindow(grid);
}

bool OpenEntityEditorOn(MDIForm1 &window, const QString &prefix)
{
    // The prefix has to be stored before open(), since the editor reads it while opening. If no
    // holder is found, the prefix is dropped and the open is still attempted.
    if (auto *handed = window.findChild<EntityEditorCall *>(QString(), Qt::FindDirectChildrenOnly))
        handed->setCall(prefix);
    return window.opener().open(QStringLiteral("OpenEntityEditor"));
}

} // namespace velorin::settings
