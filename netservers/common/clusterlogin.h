#pragma once

#include <QString>
#include <QStringList>

namespace velorin::netservers {

// The answers a telnet cluster node expects after connecting. The password is
// held only in memory and never written anywhere.
struct ClusterLoginSettings
{
    QString loginPrompt; // empty: answer the node's first text
    // Usually the station's call. Empty: an empty line answers the login
    // prompt; with the prompt empty too there is no login step.
    QString login;
    QString passwordPrompt; // empty: the node's own "password:" prompt
    QString password;       // empty: the node asks for none
};

// Automatic login on a telnet cluster node. Feed it the received text; it
// tells which lines to send. The password goes out only after the login was
// sent and the password prompt then arrived, never to arbitrary text.
class ClusterLogin
{
public:
    explicit ClusterLogin(ClusterLoginSettings settings);

    // Lines to send (without line end) in answer to `received`.
    QStringList feed(const QString &received);
    bool checkedIn() const { return m_state == State::CheckedIn; }
    void reset();
    // The text shown so far is gone: prompts are looked for in later text only.
    void forgetSeen() { m_seen.clear(); }

private:
    enum class State { WaitingForLoginPrompt, WaitingForPasswordPrompt, CheckedIn };
    bool holdsPasswordPrompt(const QString &text) const;

    ClusterLoginSettings m_settings;
    State m_state = State::WaitingForLoginPrompt;
    QString m_seen; // text since the last answer, bounded
};

} // namespace velorin::netservers
