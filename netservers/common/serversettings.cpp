/*
 * Reads and writes one server's INI file, with secrets encoded by a key file that lies beside it.
 * Each call opens the file anew, so no settings are cached in the object.
 */
#include "netservers/common/serversettings.h"

#include "platform/dataprotection.h"
#include "platform/privatefile.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace velorin::netservers {

namespace {
QString sectionKey(const QString &key)
{
    // "LiveFtpHost" is looked up as "Settings/LiveFtpHost", which is that key in the [Settings]
    // section.
    return QLatin1String("Settings/") + key;
}

platform::DataProtection protectionFor(const QString &iniPath)
{
    // For "Dunmere.ini" the key file is "Dunmere.key" in the same folder. Renaming the INI file
    // alone therefore separates its secrets from their key.
    const QFileInfo info(iniPath);
    return platform::DataProtection(info.absolutePath() + QLatin1Char('/') +
                                        info.completeBaseName() + QLatin1String(".key"),
                                    info.completeBaseName());
}
} // namespace

ServerSettings::ServerSettings(QString iniPath) : m_path(std::move(iniPath)) {}

QString ServerSettings::defaultPath(const QString &serverName)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/Quorvane/") + serverName + QLatin1String(".ini");
}

QString ServerSettings::value(const QString &key, const QString &def) const
{
    // A link in the file's place is none of the server's settings.
    if (QFileInfo(m_path).isSymLink())
        return def;
    QSettings settings(m_path, QSettings::IniFormat);
    return settings.value(sectionKey(key), def).toString();
}

QString ServerSettings::secret(const QString &key) const
{
    const QString stored = value(key);
    if (stored.isEmpty())
        return {};
    const platform::DataProtection protection = protectionFor(m_path);
    if (platform::DataProtection::isProtectedForm(stored))
        return protection.unprotect(key.toLower(), stored).value_or(QString());
    // The result is ignored on purpose of reading: the caller gets the clear value even if storing
    // failed, and the next read tries again.
    setSecret(key, stored);
    return stored;
}

bool ServerSettings::setSecret(const QString &key, const QString &plain) const
{
    // The lower-cased key is part of the protection and must match the one in secret(), so the
    // caller's spelling does not matter. If protecting fails, nothing is written.
    const auto stored = protectionFor(m_path).protect(key.toLower(), plain);
    // Written as the program writes its own settings: never through a link,
    // and the user's alone.
    if (!stored || !platform::PrepareSettingsFile(m_path))
        return false;
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(sectionKey(key), *stored);
    // setValue() only changes memory; a write error shows in status() after sync().
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace velorin::netservers
