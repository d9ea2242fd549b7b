/*
 * Carries the grid parts' requests on to the window, its services and the program's record, and
 * settles here what a missing window, a missing box or switched-off speech means.
 */
#include "main/logwindow/grid/loggridhost.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/logwindow/logwindowport.h"
#include "main/logwindow/logwindowservices.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace velorin {

int LogGridHost::message(const QString &text, int icon, int buttons) const
{
    return services.messageBox(&window.portWidget(), text, icon, buttons);
}

bool LogGridHost::openWindow(const QString &name, const QString &page) const
{
    if (services.openWindow(name, page))
        return true;
    trace(QStringLiteral("AL window not available: ") + name);
    return false;
}

QString LogGridHost::boxText(const QString &box) const
{
    return window.boxText(box);
}

bool LogGridHost::startBoxBlack() const
{
    // A missing box counts as black, so a window without one gives true.
    const QWidget *w = window.entryBox(QStringLiteral("Time_starttext"));
    return !w || w->palette().color(QPalette::Text) == QColor(Qt::black);
}

void LogGridHost::speak(const QString &text, bool purge) const
{
    // The token counts only with both its bars; without it, or without speech, the text is dropped
    // and nothing is traced.
    if (g.Sound.speechAvailable() && g.SpeakControl.contains(QLatin1String("|al|")))
        services.speak(text, purge);
}

void LogGridHost::trace(const QString &text) const
{
    DebugTrace(text);
}

} // namespace velorin
