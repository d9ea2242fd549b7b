#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::platform {

// Per-user protection of secrets typed by the operator (passwords, PINs).
// A secret goes to the desktop's secret store when one answers on the session
// bus; otherwise it is encrypted with a per-user key kept in a file that only
// the user can read. Either way the text kept in the settings file is a marked
// form that never holds the secret itself.
class DataProtection
{
public:
    enum class Backend { Automatic, KeyFileOnly };

    DataProtection(QString keyFilePath, QString serviceName, Backend backend = Backend::Automatic);

    // The marked form to store in place of `plain`; nullopt when neither the
    // secret store nor the key file could be used.
    std::optional<QString> protect(const QString &name, const QString &plain) const;

    // The secret behind a marked form; nullopt when it cannot be recovered.
    std::optional<QString> unprotect(const QString &name, const QString &stored) const;

    // The per-user key file, and whether a symbolic link stands in its place
    // (then no key is read or made: secrets sealed with it cannot be opened,
    // and only the desktop's secret store can seal).
    QString keyFilePath() const { return m_keyFilePath; }
    bool keyFileIsLink() const;

    // True for a marked form, false for a plain value written earlier.
    static bool isProtectedForm(const QString &stored);

    // The secret-store entries to read for `name`, first to last: `name`
    // itself and, when the stored form records the same name in another
    // letter case (written by an earlier version), that spelling too.
    static QStringList entryNamesToRead(const QString &name, const QString &stored);

private:
    bool secretServiceAnswers() const;
    std::optional<QByteArray> key(bool create) const;

    QString m_keyFilePath;
    QString m_serviceName;
    Backend m_backend;
};

} // namespace velorin::platform
