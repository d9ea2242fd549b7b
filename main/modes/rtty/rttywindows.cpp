#include "main/modes/rtty/rttywindows.h"

#include "main/core/tracelog.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"

namespace velorin::modes::rtty {

void RegisterRttyWindow(MDIForm1 &window, Globals &g, std::function<RttyLinks()> links)
{
    WindowKind kind;
    kind.opener = QStringLiteral("OpenRTTY");
    kind.caption = QStringLiteral("RTTY");
    kind.tokens = {QStringLiteral("400")};
    kind.insideForm = QStringLiteral("Form400");
    kind.outsideForm = QStringLiteral("Form104");
    kind.placementKey = QStringLiteral("vlMMTTY_");
    kind.create = [&g, links]() -> QWidget * {
        return new Form400(g, links ? links() : RttyLinks());
    };
    window.opener().registerWindow(kind);
}

Form400 *LoadedRttyWindow(const WindowOpener &opener)
{
    for (const char *form : {"Form400", "Form104"})
        if (auto *w = FormContent<Form400>(opener.loadedForm(QString::fromLatin1(form))))
            return w;
    return nullptr;
}

} // namespace velorin::modes::rtty
