/*
 * Passes each request straight on to the focus call state or the outside-window set in Globals,
 * and keeps no state of its own.
 */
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

bool IsWindowOutside(const Globals &g, qint32 window)
{
    return g.outside().contains(window);
}

void ToggleWindowOutside(Globals &g, qint32 window)
{
    g.outside().toggle(window);
}

} // namespace velorin
