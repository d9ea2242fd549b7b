#include "netservers/common/clusterlogin.h"

namespace velorin::netservers {

namespace {
// Enough to hold any prompt split across packets.
constexpr qsizetype kSeenLimit = 4096;
} // namespace

ClusterLogin::ClusterLogin(ClusterLoginSettings settings) : m_settings(std::move(settings)) {}

void ClusterLogin::reset()
{
    m_state = State::WaitingForLoginPrompt;
    m_seen.clear();
}

bool ClusterLogin::holdsPasswordPrompt(const QString &text) const
{
    if (m_settings.passwordPrompt.isEmpty())
        return text.contains(QLatin1String("password:"), Qt::CaseInsensitive);
    return text.contains(m_settings.passwordPrompt);
}

QStringList ClusterLogin::feed(const QString &received)
{
    QStringList answers;
    if (m_state == State::CheckedIn)
        return answers;
    m_seen += received;
    if (m_seen.size() > kSeenLimit)
        m_seen = m_seen.right(kSeenLimit);

    if (m_state == State::WaitingForLoginPrompt &&
        (m_settings.loginPrompt.isEmpty() || m_seen.contains(m_settings.loginPrompt))) {
        answers << m_settings.login;
        m_seen.clear();
        m_state =
            m_settings.password.isEmpty() ? State::CheckedIn : State::WaitingForPasswordPrompt;
        return answers;
    }
    if (m_state == State::WaitingForPasswordPrompt && holdsPasswordPrompt(m_seen)) {
        answers << m_settings.password;
        m_seen.clear();
        m_state = State::CheckedIn;
    }
    return answers;
}

} // namespace velorin::netservers
