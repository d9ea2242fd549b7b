#include "main/app/logfileswiring.h"

#include "main/core/globals.h"
#include "main/core/maincaption.h"
#include "main/core/namedlayouts.h"
#include "main/logbook/logoperations.h"
#include "main/logbookwindows/logfiles/newlog.h"
#include "main/logbookwindows/logfiles/openlog.h"
#include "main/logbookwindows/logfiles/savelogas.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/maintick.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

#include <QApplication>
#include <QCoreApplication>

namespace velorin {

namespace {

LogFileServices ServicesFor(MDIForm1 *w, Globals &g)
{
    LogFileServices s;
    s.updateMainCaption = [w, &g] { ShowCurrentLogInCaption(*w, g); };
    s.startLogEdit = [w] { w->tick().s.bStartLogEdit = true; };
    // The open log window shows the log just made current.
    s.logAllContacts = [w] {
        if (Form23 *log = LiveLogWindow(*w); log && log->grid())
            log->grid()->ShowCurrentLog();
    };
    s.selectedContacts = [w] {
        Form23 *log = LiveLogWindow(*w);
        return log && log->grid() ? log->grid()->selectedIds() : QList<qint64>();
    };
    CheckHooksSet(s);
    return s;
}

} // namespace

void RegisterModal(MDIForm1 &window, const char *opener, const char *form, const char *caption,
                   std::function<void()> run)
{
    WindowKind k =
        NamedWindowKind(QLatin1String(opener), QLatin1String(caption), QLatin1String(form));
    k.create = [run]() -> QWidget * {
        run();
        return nullptr;
    };
    window.opener().registerWindow(k);
}

void ShowCurrentLogInCaption(MDIForm1 &window, const Globals &g)
{
    window.hooks.frame->updateMainCaption();
}

void WireLogFiles(MDIForm1 &window, Globals &g)
{
    MDIForm1 *w = &window;
    // Every road to these two ends with the log check, which repairs the
    // log's style row and rebuilds the selection table for the new log.
    RegisterModal(window, "OpenOpenLog", "Form25", "Open Log", [w, &g] {
        Form25 dialog(g, ServicesFor(w, g), QApplication::activeWindow());
        dialog.exec();
        CheckLogIntegrity(g.LogbookPath, g);
    });
    RegisterModal(window, "OpenNewLog", "Form24", "New Log", [w, &g] {
        Form24 dialog(g, ServicesFor(w, g),
                      NamedLayoutStore::pathFor(g.DataPath, QCoreApplication::applicationDirPath(),
                                                QStringLiteral("VelorinLog")),
                      QApplication::activeWindow());
        dialog.exec();
        CheckLogIntegrity(g.LogbookPath, g);
    });
    RegisterModal(window, "OpenSaveLogAs", "Form69", "Save Log As", [w, &g] {
        Form69 dialog(g, ServicesFor(w, g), QApplication::activeWindow());
        dialog.exec();
    });
}

} // namespace velorin
