#include "main/logwindow/logwindowopener.h"

#include "main/core/focuscall.h"
#include "main/logwindow/form23.h"
#include "main/mainwindow/mdiform1.h"
#include "main/mainwindow/windowopener.h"

namespace velorin {

WindowKind LogWindowKind(Globals &g, std::function<LogWindowServices()> services)
{
    WindowKind k;
    k.opener = QStringLiteral("OpenAdvancedLog");
    k.caption = QStringLiteral("Log: ") + g.CurrentLogName;
    k.tokens = {QString::number(qint32(OutsideWindowToken::LogWindow))};
    k.insideForm = QStringLiteral("Form23");
    k.outsideForm = QStringLiteral("Form85");
    k.create = [&g, services] {
        return new Form23(g, services ? services() : LogWindowServices{});
    };
    return k;
}

void RegisterLogWindow(MDIForm1 &main, Globals &g, std::function<LogWindowServices()> services)
{
    main.opener().registerWindow(LogWindowKind(g, std::move(services)));
}

} // namespace velorin
