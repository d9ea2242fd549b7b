#include "main/app/logfileswiring.h"

#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/maincaption.h"
#include "main/core/namedlayouts.h"
#include "main/logbook/logoperations.h"
#include "main/logbookwindows/logfiles/newlog.h"
#include "main/logbookwindows/logfiles/openlog.h"
#include "main/logbookwindows/logfiles/savelogas.h"
#include "main/logwindow/entryrules.h"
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

// The log dialogs' reach into the main window and the open log window.
class StationLogFileServices final : public LogFileServices
{
public:
    StationLogFileServices(MDIForm1 &window, Globals &g) : m_w(window), m_g(g) {}

    void updateMainCaption() override { ShowCurrentLogInCaption(m_w, m_g); }
    void startLogEdit() override { m_w.tick().s.bStartLogEdit = true; }
    // The open log window shows the log just made current as its All
    // Contacts toggle leaves it: the contacts of the call in the box, made
    // the focus call, or all of them when the box holds none.
    void logAllContacts() override
    {
        Form23 *log = LiveLogWindow(m_w);
        if (!log || !log->grid())
            return;
        m_w.logView().setAllContacts(false);
        const QString call = log->boxText(QStringLiteral("Calltext")).trimmed().toUpper();
        if (!IsNoCall(call))
            SetFocusCallSign(m_g, call);
        log->grid()->ShowCurrentLog();
    }
    LogViewState &logView() override { return m_w.logView(); }
    QList<qint64> selectedContacts() override
    {
        Form23 *log = LiveLogWindow(m_w);
        return log && log->grid() ? log->grid()->selectedIds() : QList<qint64>();
    }

private:
    MDIForm1 &m_w;
    Globals &m_g;
};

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
        StationLogFileServices services(*w, g);
        Form25 dialog(g, services, QApplication::activeWindow());
        dialog.exec();
        CheckLogIntegrity(g.Log.path(), g);
    });
    RegisterModal(window, "OpenNewLog", "Form24", "New Log", [w, &g] {
        StationLogFileServices services(*w, g);
        Form24 dialog(g, services,
                      NamedLayoutStore::pathFor(g.DataPath, QCoreApplication::applicationDirPath(),
                                                QStringLiteral("VelorinLog")),
                      QApplication::activeWindow());
        dialog.exec();
        CheckLogIntegrity(g.Log.path(), g);
    });
    RegisterModal(window, "OpenSaveLogAs", "Form69", "Save Log As", [w, &g] {
        StationLogFileServices services(*w, g);
        Form69 dialog(g, services, QApplication::activeWindow());
        dialog.exec();
    });
}

} // namespace velorin
