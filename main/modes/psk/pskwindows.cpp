#include "main/modes/psk/pskwindows.h"

#include "main/mainwindow/windowopener.h"
#include "main/modes/digital/modewindowkind.h"

namespace velorin::modes::psk {

namespace {

ModeWindowNames PskWindowNames()
{
    return {QStringLiteral("OpenPSK"),
            QStringLiteral("PSK"),
            QString::fromLatin1(ModemWindowToken),
            QStringLiteral("Form401"),
            QStringLiteral("Form402"),
            QString::fromLatin1(ModemPlacementKey)};
}

} // namespace

void RegisterPskWindow(MDIForm1 &window, Globals &g, std::function<PskLinks()> links)
{
    RegisterModeWindow(window, PskWindowNames(), [&g, links]() -> QWidget * {
        return new Form401(g, links ? links() : PskLinks());
    });
}

Form401 *LoadedPskWindow(const WindowOpener &opener)
{
    return FormContent<Form401>(LoadedModeWindow(opener, PskWindowNames()));
}

} // namespace velorin::modes::psk
