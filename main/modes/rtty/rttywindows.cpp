#include "main/modes/rtty/rttywindows.h"

#include "main/mainwindow/windowopener.h"
#include "main/modes/digital/modewindowkind.h"

namespace velorin::modes::rtty {

namespace {

ModeWindowNames RttyWindowNames()
{
    return {QStringLiteral("OpenRTTY"),
            QStringLiteral("RTTY"),
            QString::fromLatin1(ModemWindowToken),
            QStringLiteral("Form400"),
            QStringLiteral("Form104"),
            QString::fromLatin1(ModemPlacementKey)};
}

} // namespace

void RegisterRttyWindow(MDIForm1 &window, Globals &g, std::function<RttyLinks()> links)
{
    RegisterModeWindow(window, RttyWindowNames(), [&g, links]() -> QWidget * {
        return new Form400(g, links ? links() : RttyLinks());
    });
}

Form400 *LoadedRttyWindow(const WindowOpener &opener)
{
    return FormContent<Form400>(LoadedModeWindow(opener, RttyWindowNames()));
}

} // namespace velorin::modes::rtty
