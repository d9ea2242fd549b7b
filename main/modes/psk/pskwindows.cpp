#include "main/modes/psk/pskwindows.h"

#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"

namespace velorin::modes::psk {

void RegisterPskWindow(MDIForm1 &window, Globals &g, std::function<PskLinks()> links)
{
    WindowKind kind;
    kind.opener = QStringLiteral("OpenPSK");
    kind.caption = QStringLiteral("PSK");
    kind.tokens = {QStringLiteral("400")};
    kind.insideForm = QStringLiteral("Form401");
    kind.outsideForm = QStringLiteral("Form402");
    kind.placementKey = QStringLiteral("vlMMTTY_");
    kind.create = [&g, links]() -> QWidget * {
        return new Form401(g, links ? links() : PskLinks());
    };
    window.opener().registerWindow(kind);
}

Form401 *LoadedPskWindow(const WindowOpener &opener)
{
    for (const char *form : {"Form401", "Form402"})
        if (auto *w = FormContent<Form401>(opener.loadedForm(QString::fromLatin1(form))))
            return w;
    return nullptr;
}

} // namespace velorin::modes::psk
