#include "main/app/qsoeditwiring.h"

#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/logbook/export/grids/golistpicker.h"
#include "main/logbook/export/grids/prefixgrid.h"
#include "main/logcompanions/qsoedit/qsoedit.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/mainwindow.h"

#include <QApplication>

namespace velorin {

bool OpenQsoEditWindow(MDIForm1 &window, StationServices &s, Globals &g)
{
    MDIForm1 *w = &window;
    QsoEditServices services;
    services.logWindow = [w] { return LiveLogWindow(*w); };
    if (s.Pellum)
        services.facts = PellumCallFacts(*s.Pellum);
    services.pickEntity = [&g](const QString &wpx) -> std::pair<qint16, QString> {
        Form66 grid(g.BandPlanDb, wpx, QApplication::activeWindow());
        grid.editorLoaded = [] { return true; };
        grid.exec();
        return {grid.iNewDXCC, grid.sNewCountry};
    };
    // GoList has no library on Linux: its dialog reports no manager.
    services.goListManager = [](const QString &call) {
        UnavailableGoList none;
        QString answer;
        if (none.GoFindMgr(call, answer) == 0)
            return QString();
        QString manager;
        Dialog19 dialog(none, call, manager, QApplication::activeWindow());
        dialog.exec();
        return manager;
    };
    CheckHooksSet(services);
    return OpenQsoEdit(g, std::move(services), nullptr);
}

} // namespace velorin
