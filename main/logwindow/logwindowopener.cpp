#include "main/logwindow/logwindowopener.h"

#include "main/core/focuscall.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/statusbar.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/windowconnectors.h"

#include <QPointer>

namespace velorin {

WindowKind LogWindowKind(Globals &g, LogViewState &view,
                         std::function<std::unique_ptr<LogWindowServices>()> services)
{
    WindowKind k = NamedWindowKind(
        QStringLiteral("OpenAdvancedLog"), QStringLiteral("Log: ") + g.Log.logName(),
        QStringLiteral("Form23"), QString::number(qint32(OutsideWindowToken::LogWindow)),
        QStringLiteral("Form85"));
    // The Quick Log's old token stands for the log window too, and is folded
    // into the log window's at the first opening of either.
    k.tokens << QString::number(qint32(OutsideWindowToken::QuickLog));
    k.create = [&g, &view, services] {
        return new Form23(g, view,
                          services ? services() : std::make_unique<DefaultLogWindowServices>());
    };
    return k;
}

namespace {

// The log window shows the web's state on the main window's net pane, and
// asks the main window's web link whether there is a connection.
void LinkToMainWindow(Form23 &log, MDIForm1 &main)
{
    QObject::connect(
        &log, &Form23::netPaneChanged, &main, [&main](int picture, const QString &text) {
            main.statusPanes().showOnPane(MainStatusBar::Net, PanePicture(picture), text);
        });
    QObject::connect(&log, &Form23::internetCheckWanted, &main,
                     [&main, window = QPointer<Form23>(&log)] {
                         // Without a web link there is nobody to ask.
                         if (!main.hooks.activeConnection)
                             return;
                         main.hooks.activeConnection([window](bool connected) {
                             if (window)
                                 window->InternetCheckAnswered(connected);
                         });
                     });
}

} // namespace

void RegisterLogWindow(MDIForm1 &main, Globals &g,
                       std::function<std::unique_ptr<LogWindowServices>()> services)
{
    WindowKind k = LogWindowKind(g, main.logView(), std::move(services));
    k.create = [create = std::move(k.create), &main]() -> QWidget * {
        QWidget *w = create();
        if (auto *log = qobject_cast<Form23 *>(w)) {
            LinkToMainWindow(*log, main);
            // None of the web server's events concern the log window; its
            // connector keeps the server up while the window is open, and one
            // that failed at start is tried again, its box shown again.
            radio::HoldServers(*log, radio::SharedServer::Nimbrel);
        }
        return w;
    };
    main.opener().registerWindow(k);
}

Form23 *LiveLogWindow(MDIForm1 &main)
{
    for (const char *form : {"Form23", "Form85"})
        if (Form23 *w = FormContent<Form23>(main.opener().loadedForm(QLatin1String(form))))
            return w;
    return nullptr;
}

void RegisterNotepad(MDIForm1 &main, Globals &g,
                     std::function<std::unique_ptr<NotepadServices>()> services)
{
    Q_ASSERT(services);
    WindowKind k = NamedWindowKind(QStringLiteral("OpenNotepad"), QStringLiteral("Notepad"),
                                   QStringLiteral("Form74"));
    // The Notepad keeps its own placement ("NotepadParms").
    k.create = [&g, services] { return new Form74(g, services()); };
    main.opener().registerWindow(k);
}

Form74 *LoadedNotepad(MDIForm1 &main)
{
    return FormContent<Form74>(main.opener().loadedForm(QStringLiteral("Form74")));
}

} // namespace velorin
