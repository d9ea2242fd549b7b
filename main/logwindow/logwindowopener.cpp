#include "main/logwindow/logwindowopener.h"

#include "main/core/focuscall.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

namespace velorin {

WindowKind LogWindowKind(Globals &g, std::function<LogWindowServices()> services)
{
    WindowKind k = NamedWindowKind(
        QStringLiteral("OpenAdvancedLog"), QStringLiteral("Log: ") + g.CurrentLogName,
        QStringLiteral("Form23"), QString::number(qint32(OutsideWindowToken::LogWindow)),
        QStringLiteral("Form85"));
    k.create = [&g, services] {
        return new Form23(g, services ? services() : LogWindowServices{});
    };
    return k;
}

void RegisterLogWindow(MDIForm1 &main, Globals &g, std::function<LogWindowServices()> services)
{
    main.opener().registerWindow(LogWindowKind(g, std::move(services)));
}

Form23 *LiveLogWindow(MDIForm1 &main)
{
    for (const char *form : {"Form23", "Form85"})
        if (Form23 *w = FormContent<Form23>(main.opener().loadedForm(QLatin1String(form))))
            return w;
    return nullptr;
}

void RegisterNotepad(MDIForm1 &main, Globals &g, std::function<NotepadServices()> services)
{
    WindowKind k = NamedWindowKind(QStringLiteral("OpenNotepad"), QStringLiteral("Notepad"),
                                   QStringLiteral("Form74"));
    // The Notepad keeps its own placement ("NotepadParms").
    k.create = [&g, services] { return new Form74(g, services ? services() : NotepadServices{}); };
    main.opener().registerWindow(k);
}

Form74 *LoadedNotepad(MDIForm1 &main)
{
    return FormContent<Form74>(main.opener().loadedForm(QStringLiteral("Form74")));
}

} // namespace velorin
