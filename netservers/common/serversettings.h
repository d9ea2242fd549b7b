#pragma once

#include <QString>

namespace velorin::netservers {

// A server's own settings file (~/.config/Quorvane/<Name>.ini, section
// "Settings"). Secrets are kept protected: a value still in clear text is
// replaced by its protected form on first read. A link in the file's place
// is never followed: it reads as empty and is not written through. What is
// written is the user's alone.
class ServerSettings
{
public:
    explicit ServerSettings(QString iniPath);
    static QString defaultPath(const QString &serverName);

    QString value(const QString &key, const QString &def = {}) const;
    // The clear secret; empty when missing or not recoverable.
    QString secret(const QString &key) const;
    // Stores `plain` protected; false when it could not be protected.
    bool setSecret(const QString &key, const QString &plain) const;
    QString path() const { return m_path; }

private:
    QString m_path;
};

} // namespace velorin::netservers
