#pragma once

#include <QString>
#include <mutex>

namespace velorin {

// The operator's mail settings; port 0 means the protocol's default.
struct MailSettings
{
    QString host;
    qint32 port = 0;
    // Require TLS; without it TLS is still used when offered, and required
    // all the same once a user name is set (a login is sent).
    bool ssl = true;
    QString userName;
    QString password;
    QString from;
    int timeoutSeconds = 30;
};

// "MailHost" and "MailMyAddress" come from the global state; port, SSL,
// user name and the protected password are read from the store each time.
MailSettings MailSettingsFromStore(const QString &mailHost, const QString &myAddress);
// The stored encryption switch ("eMailSSL"): on unless it reads "False" or 0
// (the station settings store -1 or 0, older files "True" or "False").
bool MailSslSwitch(const QString &stored);

struct MailMessage
{
    QString to;
    QString subject;
    QString body;       // plain text
    QString attachment; // file path, or empty
};

// Ends a sending in flight from any thread: its connection is shut down,
// so the sending returns at once instead of waiting for the server's
// time-outs.
class MailAbort
{
public:
    void abort();
    bool aborted() const;

    // The sending's connection while it is open; false once aborted, so
    // none opens afterwards.
    bool connectionOpened(int socket);
    void connectionClosing(int socket);

private:
    mutable std::mutex m_lock;
    bool m_aborted = false;
    int m_socket = -1;
};

// Sends one message straight to the SMTP server. Blocks until it is handed
// over, has failed or `abort` ended it; safe to call from a worker thread.
class MailClient
{
public:
    explicit MailClient(MailSettings settings) : m_settings(std::move(settings)) {}

    // "ok", or the description of what stopped the message.
    QString send(const MailMessage &message, MailAbort *abort = nullptr) const;

private:
    MailSettings m_settings;
};

// The trace line of a mail that did not go: "Mail error:" and why. Every
// road that sends mail writes it, on the window thread, when the answer
// is not "ok".
void TraceMailFailure(const QString &result);

} // namespace velorin
