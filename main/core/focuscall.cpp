#include "main/core/focuscall.h"

#include "main/core/globals.h"

namespace velorin {

void SetFocusCallSign(Globals &g, const QString &call)
{
    g.focus().choose(call);
}

QString GetFocusCallSign(const Globals &g)
{
    return g.focus().current();
}

namespace {
QString token(qint32 window)
{
    return QLatin1Char('|') + QString::number(window) + QLatin1Char('|');
}
} // namespace

bool IsWindowOutside(const Globals &g, qint32 window)
{
    return g.MoveOutside.contains(token(window));
}

void ToggleWindowOutside(Globals &g, qint32 window)
{
    if (IsWindowOutside(g, window))
        g.MoveOutside.replace(token(window), QStringLiteral("||")); // neighbours keep their bars
    else
        g.MoveOutside += token(window);
}

} // namespace velorin
