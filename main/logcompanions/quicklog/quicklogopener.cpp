#include "main/logcompanions/quicklog/quicklogopener.h"

#include "main/core/focuscall.h"
#include "main/logcompanions/quicklog/quicklog.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"

namespace velorin::quicklog {

QuickLogServices QuickLogServicesFrom(const LogWindowServices &log)
{
    QuickLogServices q;
    q.pellum = log.pellum;
    q.chooseEntity = log.chooseEntity;
    q.callbook = log.callbook;
    q.sendSpot = log.sendSpot;
    q.offerBackup = log.offerBackup;
    q.refreshLatestContacts = log.refreshLatestContacts;
    q.handleFunctionKey = log.handleFunctionKey;
    q.handleGlobalKey = log.handleGlobalKey;
    q.messageBox = log.messageBox;
    return q;
}

WindowKind QuickLogKind(Globals &g, std::function<QuickLogServices()> services)
{
    WindowKind k;
    k.opener = QStringLiteral("OpenBasicLog");
    k.caption = QStringLiteral("Quick Log");
    k.tokens = {QString::number(qint32(OutsideWindowToken::QuickLog)),
                QString::number(qint32(OutsideWindowToken::LogWindow))};
    k.insideForm = QStringLiteral("Form65");
    k.outsideForm = QStringLiteral("Form81");
    k.create = [&g, services] { return new Form65(g, services ? services() : QuickLogServices{}); };
    return k;
}

void RegisterQuickLog(MDIForm1 &main, Globals &g, std::function<QuickLogServices()> services)
{
    main.opener().registerWindow(QuickLogKind(g, std::move(services)));
}

Form65 *LiveQuickLog(MDIForm1 &main)
{
    for (const char *form : {"Form65", "Form81"}) {
        QWidget *host = main.opener().loadedForm(QLatin1String(form));
        if (!host)
            continue;
        if (auto *w = qobject_cast<Form65 *>(host))
            return w;
        if (auto *w = host->findChild<Form65 *>())
            return w;
    }
    return nullptr;
}

} // namespace velorin::quicklog
