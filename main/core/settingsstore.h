#pragma once

#include <QHash>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

#include "platform/dataprotection.h"

namespace velorin {

struct Globals;

// The program's settings area: one INI file with the sections "Settings" and
// "RigA".."RigD". Every value is text; section and key names are compared
// without regard to letter case, and a key keeps the spelling under which it
// was first written. Keys holding a password or PIN are kept protected.
class SettingsStore
{
public:
    // Linked: a symbolic link stands in the file's place; the store keeps
    // its defaults and writes nothing through it.
    enum class Status { Ok, Unreadable, Malformed, Linked };

    // The application area every caller names.
    static QString applicationName() { return QStringLiteral("Velorin"); }

    explicit SettingsStore(
        const QString &iniPath,
        platform::DataProtection::Backend backend = platform::DataProtection::Backend::Automatic);
    // Pending changes are written as `sync` writes them.
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    // The file's state when it was opened. A store that could not be read is
    // never written, so the operator's file stays as it was.
    Status status() const { return m_status; }
    bool isWritable() const { return m_status == Status::Ok; }
    QString fileName() const { return m_settings->fileName(); }

    // Stores the text form of `value`, a protected key's sealed (whatever its
    // text). False when the store refuses the write or the value has no text
    // form.
    bool save(const QString &section, const QString &key, const QVariant &value);
    // Stores a value as the program holds it: a protected key's sealed form
    // as it stands (one held in clear is sealed); other keys as `save`.
    bool saveHeld(const QString &section, const QString &key, const QVariant &value);

    // The stored text, also when empty; the default's text when the key is
    // missing.
    QString get(const QString &section, const QString &key, const QVariant &def = {}) const;

    bool contains(const QString &section, const QString &key) const;

    // A protected key's stored text as it stands in the file (its sealed
    // form), so the program can hold it without the secret in clear; other
    // keys as `get` reads them.
    QString sealedText(const QString &section, const QString &key, const QVariant &def = {}) const;
    // The secret in a sealed text, for one use; a text that is not sealed
    // (a default, a value in clear) as it is.
    QString openSealed(const QString &section, const QString &key, const QString &held) const;
    // A secret's sealed form, written as it is by `saveHeld`; none when it could
    // not be sealed. Other keys' texts as they are.
    std::optional<QString> seal(const QString &section, const QString &key,
                                const QString &clear) const;

    // A protected key still in clear text (written by hand or by an older
    // version) is stored protected from now on; true when it was.
    bool protectClearValue(const QString &section, const QString &key);

    // Writes pending changes to disk; false when that failed. Every
    // protected value the file holds in clear (written by hand or by an older
    // version) is sealed before the file is written, here or by the first
    // change QSettings writes by itself; one that cannot be sealed stays as it
    // stands, neither lost nor written anew in clear.
    bool sync();

    // Ends the store's use for this run, once every window has stored its
    // settings: what is pending is written as `sync` writes it, and from
    // then on nothing more is. A later write is refused and named in
    // `writesAfterClose` ("section/key"); reading goes on.
    bool close();
    bool isClosed() const { return m_closed; }
    QStringList writesAfterClose() const { return m_writesAfterClose; }

    // The protected keys ("section/key" as in the file) whose value the file
    // holds in clear.
    QStringList clearSecretKeys() const;
    // Writes the file at once when it still holds a secret in clear (one
    // sealed only in memory so far included): a program killed before its
    // next write leaves none clear. False when the write failed.
    bool sealClearSecretsNow();

    // The key file secrets are sealed with, and whether a symbolic link
    // stands in its place: then it is not used, and a secret only it could
    // seal is not saved.
    QString keyFilePath() const { return m_protection.keyFilePath(); }
    bool keyFileIsLink() const { return m_protection.keyFileIsLink(); }

    // Counts the changes made through this store: a reader that keeps values
    // reads them again only when it has moved on.
    quint64 revision() const { return m_revision; }

    // Moves a file that could not be read out of the way (renamed to
    // `asidePath`, never deleted) and goes on as an empty, writable store at
    // the same place. False, with the store unchanged, when the rename fails.
    bool setAside(const QString &asidePath, QString *error = nullptr);

    // The text form of a value as the store writes it.
    static std::optional<QString> textForm(const QVariant &value);

    static bool isProtectedKey(const QString &key);

private:
    QString storedKey(const QString &section, const QString &key) const;
    bool write(const QString &section, const QString &key, const QString &text);
    // The file's text of a key that is there, as written.
    QString storedText(const QString &section, const QString &key) const;
    QString storedSection(const QString &section) const;
    void indexFile() const;
    void sealClearValues();
    // True (and the write noted) once the store is closed.
    bool refusedAfterClose(const QString &section, const QString &key);

    std::unique_ptr<QSettings> m_settings;
    platform::DataProtection m_protection;
    Status m_status = Status::Ok;
    // Lower-cased "section/key" and "section" to the spelling in the file.
    mutable QHash<QString, QString> m_keys;
    mutable QHash<QString, QString> m_sections;
    mutable bool m_indexed = false;
    quint64 m_revision = 0;
    bool m_unsynced = false;        // written since the last sync
    bool m_sealedUnwritten = false; // secrets sealed in memory, clear in the file
    bool m_closed = false;
    QStringList m_writesAfterClose;
};

// The name of a protected key's entry in the desktop's secret store: one
// spelling whatever letter case the caller used for section and key.
QString SecretEntryName(const QString &section, const QString &key);

// The two operations through which the program reads and writes settings,
// over the process's store.
bool SaveSettingValue(const QString &application, const QString &section, const QString &key,
                      const QVariant &value);
QString GetSettingValue(const QString &application, const QString &section, const QString &key,
                        const QVariant &def = {});

// The program's secrets ("Settings" keys such as QRZPassword) stay sealed in
// its state: opened for one use, sealed when the operator changes them. A
// secret that cannot be sealed is never held in clear: the stored (sealed)
// value stands instead, and the trace says so. Without a store (tests) the
// text is taken as it is.
QString OpenSecret(const Globals &g, const QString &key, const QString &held);
QString SealSecret(const Globals &g, const QString &key, const QString &clear);

// The store's file for this user: ~/.config/Quorvane/Velorin.ini.
QString DefaultSettingsPath();

} // namespace velorin
