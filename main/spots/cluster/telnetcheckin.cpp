#include "main/spots/cluster/telnetcheckin.h"

namespace velorin::cluster {

void TelnetCheckIn::start(const TelnetNodeEntry &node)
{
    m_checkedIn = false;
    m_login.reset();
    // A node without a login prompt may still ask for a password; one that
    // asks for neither is never checked in.
    if (!node.loginPrompt.isEmpty() || !node.password.isEmpty())
        m_login = std::make_unique<netservers::ClusterLogin>(netservers::ClusterLoginSettings{
            node.loginPrompt, node.loginPrompt.isEmpty() ? QString() : node.login,
            node.passwordPrompt, node.password});
}

void TelnetCheckIn::stop()
{
    m_checkedIn = false;
    m_login.reset();
}

QStringList TelnetCheckIn::feed(const QString &shown, bool autoSend)
{
    if (!m_checkedIn) {
        if (!m_login)
            return {};
        const QStringList answers = m_login->feed(shown);
        m_checkedIn = m_login->checkedIn();
        return answers;
    }
    if (autoSend && !m_autoSendDone) {
        m_autoSendDone = true;
        return {QStringLiteral("sh/dx/50")};
    }
    return {};
}

QStringList TakeCompleteLines(QString &pending, qsizetype maxLine)
{
    QStringList lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const QChar c = pending[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        // An empty piece is the LF of a CR LF pair, maybe split over chunks.
        if (i > from)
            lines << pending.mid(from, i - from);
        from = i + 1;
    }
    pending.remove(0, from);
    if (pending.size() > maxLine)
        pending.clear();
    return lines;
}

} // namespace velorin::cluster
