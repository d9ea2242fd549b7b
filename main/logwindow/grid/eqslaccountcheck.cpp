#include "main/logwindow/grid/eqslaccountcheck.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"

namespace velorin {

EqslAccountParts EqslAccountOf(const QString &opened)
{
    const qsizetype bar = opened.indexOf(QLatin1Char('|'));
    return {bar >= 0, bar >= 0 ? !opened.mid(bar + 1).isEmpty() : !opened.isEmpty()};
}

bool EqslAccountCheck::passwordSet(bool userNeeded)
{
    if (m_seen != m_g.EQSLParms || !m_known) {
        m_seen = m_g.EQSLParms;
        m_known = true;
        m_parts = EqslAccountOf(OpenSecret(m_g, QStringLiteral("EQSLParms"), m_g.EQSLParms));
    }
    return m_parts.hasPassword && (m_parts.hasUser || !userNeeded);
}

} // namespace velorin
