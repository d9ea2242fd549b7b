#include "main/app/awardwiring.h"

#include "calldata/lookup/pellumcontrol.h"
#include "main/app/stationservices.h"
#include "main/awards/dxccaward.h"
#include "main/core/globals.h"
#include "main/mainwindow/links/awardforms.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/virtualkeys.h"

#include <QKeyEvent>
#include <QMessageBox>

namespace velorin {

AwardFormHost AwardFormHostOf(MDIForm1 &window)
{
    MDIForm1 *w = &window;
    AwardFormHost host;
    host.openUrl = [w](const QUrl &url) { return w->openUrl && w->openUrl(url); };
    host.message = [w](const QString &text, int icon) {
        if (w->messageBox)
            w->messageBox(text, icon, QMessageBox::Ok);
    };
    return host;
}

void WireAwards(MDIForm1 &window, Globals &g, StationServices &s)
{
    MDIForm1 *w = &window;
    StationServices *services = &s;
    WindowKind k;
    k.opener = QStringLiteral("OpenDXCCAward");
    k.caption = QStringLiteral("DXCC Award");
    k.insideForm = QStringLiteral("Form70");
    // The window places itself (its own saved state and the award windows'
    // shared position), so the opener keeps no placement for it.
    k.create = [w, &g, services]() -> QWidget * {
        awards::Form70Services f;
        f.openWindow = [w](const QString &opener) { return w->opener().open(opener); };
        f.openUrl = [w](const QUrl &url) { return w->openUrl && w->openUrl(url); };
        f.handleFunctionKey = [services](const QKeyEvent &key) {
            radio::VirtualKey vk = radio::ToVirtualKey(key);
            if (services->radio && vk.code != 0)
                services->radio->HandleFunctionKey(vk.code, vk.shift);
        };
        f.quickDxccNumber = [services](const QString &call) {
            return services->Pellum ? services->Pellum->GetQuickPrefixDXCCNumber(call) : QString();
        };
        auto *form = new awards::Form70(g, std::move(f));
        awards::AwardPrompts prompts;
        prompts.message = [w](QMessageBox::Icon icon, const QString &text,
                              QMessageBox::StandardButtons buttons) {
            return w->messageBox ? QMessageBox::StandardButton(w->messageBox(text, icon, buttons))
                                 : QMessageBox::Ok;
        };
        form->setPrompts(std::move(prompts));
        return form;
    };
    window.opener().registerWindow(k);
}

} // namespace velorin
