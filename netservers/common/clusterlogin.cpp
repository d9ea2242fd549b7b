/*
 * Works through a node's login as a small state machine that collects received text until the
 * awaited prompt appears, then returns the line to send. One call can yield both login and
 * password when both prompts arrive together. After check-in it ignores further text until
 * reset().
 */
#include "netservers/common/clusterlogin.h"

namespace velorin::netservers {

namespace {
// Enough to hold any prompt split across packets.
constexpr qsizetype kSeenLimit = 4096;
} // namespace

ClusterLogin::ClusterLogin(ClusterLoginSettings settings) : m_settings(std::move(settings))
{
    reset();
}

void ClusterLogin::reset()
{
    const bool loginStep = !m_settings.login.isEmpty() || !m_settings.loginPrompt.isEmpty();
    m_state = loginStep ? State::WaitingForLoginPrompt : State::WaitingForPasswordPrompt;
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
    // Later text that happens to contain a password prompt draws no second answer.
    if (m_state == State::CheckedIn)
        return answers;
    m_seen += received;
    // The newest text is kept, so a prompt split as "logi" and "n:" is still found.
    if (m_seen.size() > kSeenLimit)
        m_seen = m_seen.right(kSeenLimit);

    if (m_state == State::WaitingForLoginPrompt) {
        const qsizetype at =
            m_settings.loginPrompt.isEmpty() ? 0 : m_seen.indexOf(m_settings.loginPrompt);
        if (at < 0)
            return answers;
        answers << m_settings.login;
        // A password prompt after the login prompt in the same text counts.
        m_seen.remove(0, at + m_settings.loginPrompt.size());
        // Without a password the login is complete here, since no further answer is due.
        m_state =
            m_settings.password.isEmpty() ? State::CheckedIn : State::WaitingForPasswordPrompt;
    }
    // A node without a password never gets one made up.
    if (m_state == State::WaitingForPasswordPrompt && !m_settings.password.isEmpty() &&
        holdsPasswordPrompt(m_seen)) {
        answers << m_settings.password;
        m_seen.clear();
        m_state = State::CheckedIn;
    }
    return answers;
}

} // namespace velorin::netservers
