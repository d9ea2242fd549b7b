/*
 * Describes the Quick Log to the window opener and finds the open one again. Inside and outside
 * use different form names, but the create callback builds a Form65 for both.
 */
#include "main/logcompanions/quicklog/quicklogopener.h"

#include "main/core/focuscall.h"
#include "main/logcompanions/quicklog/quicklog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

namespace velorin::quicklog {

WindowKind QuickLogKind(Globals &g, std::function<std::unique_ptr<QuickLogServices>()> services)
{
    WindowKind k;
    k.opener = QStringLiteral("OpenBasicLog");
    k.caption = QStringLiteral("Quick Log");
    k.tokens = {QString::number(qint32(OutsideWindowToken::QuickLog)),
                QString::number(qint32(OutsideWindowToken::LogWindow))};
    k.insideForm = QStringLiteral("Form65");
    k.outsideForm = QStringLiteral("Form81");
    // g is captured by reference and must outlive the registered kind. The services function is
    // copied and called anew for each window, which then owns the result; an empty function gives
    // DefaultQuickLogServices.
    k.create = [&g, services] {
        return new Form65(g, services ? services() : std::make_unique<DefaultQuickLogServices>());
    };
    return k;
}

void RegisterQuickLog(MDIForm1 &main, Globals &g,
                      std::function<std::unique_ptr<QuickLogServices>()> services)
{
    main.opener().registerWindow(QuickLogKind(g, std::move(services)));
}

Form65 *LiveQuickLog(MDIForm1 &main)
{
    for (const char *form : {"Form65", "Form81"}) {
        QWidget *host = main.opener().loadedForm(QLatin1String(form));
        if (!host)
            continue;
        // The loaded form may be the Quick Log itself or a host around it, so its children are
        // searched next.
        if (auto *w = qobject_cast<Form65 *>(host))
            return w;
        if (auto *w = host->findChild<Form65 *>())
            return w;
    }
    return nullptr;
}

} // namespace velorin::quicklog
