#pragma once

#include <QString>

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

struct MailMessage
{
    QString to;
    QString subject;
    QString body;       // plain text
    QString attachment; // file path, or empty
};

// Sends one message straight to the SMTP server. Blocks until it is handed
// over or has failed; safe to call from a worker thread.
class MailClient
{
public:
    explicit MailClient(MailSettings settings) : m_settings(std::move(settings)) {}

    // "ok", or the description of what stopped the message.
    QString send(const MailMessage &message) const;

private:
    MailSettings m_settings;
};

} // namespace velorin
