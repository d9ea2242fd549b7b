/*
 * Tells whether an eQSL password is held, and keeps the answer beside the sealed text it came from
 * until that text changes.
 */
#include "main/logwindow/grid/eqslaccountcheck.h"

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/logbook/stationrules.h"

namespace velorin {

EqslAccountParts EqslAccountOf(const QString &opened)
{
    // The password as the upload sends it.
    return {opened.contains(QLatin1Char('|')), !station::EqslPassword(opened).isEmpty()};
}

bool EqslAccountCheck::passwordSet()
{
    // m_known makes the first call open the text even if it equals the initial m_seen.
    if (m_seen != m_g.EQSLParms || !m_known) {
        m_seen = m_g.EQSLParms;
        m_known = true;
        m_parts = EqslAccountOf(OpenSecret(m_g, QStringLiteral("EQSLParms"), m_g.EQSLParms));
    }
    return m_parts.hasPassword;
}

} // namespace velorin
