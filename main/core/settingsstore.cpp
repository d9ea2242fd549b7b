/*
 * Keeps settings as text in a QSettings INI file, finding names through a lower-cased index and
 * sealing protected values on their way in. Callers write through save or saveHeld, which end in
 * write; get reads the text back and opens it if it is sealed. QSettings may put changes on disk
 * by itself, so write seals any clear secrets before the first change after a sync, and sync does
 * so again. The status set at opening decides whether the store may be written, and close ends
 * writing for good. The functions at the end reach the process's store through the globals and
 * also work without one.
 */
#include "main/core/settingsstore.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/tracelog.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <array>

namespace velorin {

namespace {

// Serves as both the index key and the secret's entry name: "Settings" and "QRZPassword" give
// "settings/qrzpassword". A change here would also change the names under which secrets are sealed
// and opened.
QString lowerPath(const QString &section, const QString &key)
{
    return section.toLower() + QLatin1Char('/') + key.toLower();
}

// A stored value's text: a hand-edited value with unquoted commas comes back
// as a list.
QString TextOf(const QVariant &raw)
{
    // QSettings splits an unquoted a,b into the list "a" and "b"; the join makes it "a,b" again.
    return raw.typeId() == QMetaType::QStringList ? raw.toStringList().join(QLatin1Char(','))
                                                  : raw.toString();
}

// The section and key of a full "section/key" name as the file spells it.
std::pair<QString, QString> SplitStoredKey(const QString &full)
{
    // Without a slash the index is -1, so the section is empty and mid(0) returns the whole name
    // as the key.
    const qsizetype slash = full.indexOf(QLatin1Char('/'));
    return {slash < 0 ? QString() : full.left(slash), full.mid(slash + 1)};
}

} // namespace

// The same name must go to protect and to unprotect, so callers that spell a key differently still
// reach one entry.
QString SecretEntryName(const QString &section, const QString &key)
{
    return lowerPath(section, key);
}

QString DefaultSettingsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvane/Velorin.ini");
}

// The key file is placed in the INI file's own folder, so a store opened on another path uses
// another key file.
SettingsStore::SettingsStore(const QString &iniPath, platform::DataProtection::Backend backend)
    : m_settings(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)),
      m_protection(QFileInfo(iniPath).absolutePath() + QStringLiteral("/Velorin.key"),
                   applicationName(), backend)
{
    // The link test comes first because the other tests would judge the link's target. A file that
    // does not exist leaves the status at Ok, which gives an empty store that can be written.
    const QFileInfo info(iniPath);
    // QSettings would write through a link to whatever it names.
    if (info.isSymLink())
        m_status = Status::Linked;
    else if (info.exists() && !info.isReadable())
        m_status = Status::Unreadable;
    else if (m_settings->status() == QSettings::AccessError)
        m_status = Status::Unreadable;
    else if (m_settings->status() == QSettings::FormatError)
        m_status = Status::Malformed;
}

SettingsStore::~SettingsStore()
{
    // QSettings would write what is pending as it goes, unsealed.
    if (m_unsynced && isWritable())
        sync();
}

// The key's name alone decides, whatever its section: "qrzpassword" under "RigA" is protected too.
bool SettingsStore::isProtectedKey(const QString &key)
{
    // A constant table with nothing to destroy: a store released at the
    // program's exit still reads it.
    static constexpr std::array protectedKeys = {
        QLatin1StringView("QRZPassword"),
        QLatin1StringView("TelnetURL"),
        QLatin1StringView("EQSLParms"),
        QLatin1StringView("PagerPIN"),
        QLatin1StringView("eMailPassword"),
        QLatin1StringView("LiveFtpPassword"),
        QLatin1StringView("FtpPassword"),
        QLatin1StringView("MobilePairingCode"),
        QLatin1StringView("VoIPDefaultPassword"),
        QLatin1StringView("TwitterToken"),
        // Kept with the pairing code the networks paired with.
        QLatin1StringView("MobilePairedNetworks"),
    };
    return std::any_of(protectedKeys.begin(), protectedKeys.end(), [&key](QLatin1StringView k) {
        return key.compare(k, Qt::CaseInsensitive) == 0;
    });
}

// Numbers are written with a point in any locale, but dates follow the default locale's short
// format. An invalid QVariant, such as the default argument of get, has no text form.
std::optional<QString> SettingsStore::textForm(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    // QString::number keeps six significant digits here, so 14.0745 stays "14.0745" without the
    // digits that widening a float to double would add.
    case QMetaType::Float:
        return QString::number(value.toFloat());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return std::nullopt;
    }
}

// Runs once, at the first lookup; after that write keeps the index up to date and setAside resets
// it. If the file spells one name in two ways, the later one listed replaces the earlier in the
// index.
void SettingsStore::indexFile() const
{
    if (m_indexed)
        return;
    m_indexed = true;
    for (const QString &full : m_settings->allKeys()) {
        const qsizetype slash = full.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : full.left(slash);
        m_sections.insert(section.toLower(), section);
        m_keys.insert(full.toLower(), full);
    }
}

QString SettingsStore::storedSection(const QString &section) const
{
    indexFile();
    return m_sections.value(section.toLower(), section);
}

// A new key joins its section as the file spells it: "Foo" saved under "settings" becomes
// "Settings/Foo" when the file has "Settings", so no second section appears.
QString SettingsStore::storedKey(const QString &section, const QString &key) const
{
    indexFile();
    const QString found = m_keys.value(lowerPath(section, key));
    return found.isEmpty() ? storedSection(section) + QLatin1Char('/') + key : found;
}

bool SettingsStore::contains(const QString &section, const QString &key) const
{
    indexFile();
    return m_keys.contains(lowerPath(section, key));
}

// Callers test this before isWritable, so a late write is noted even when the store could not be
// written anyway.
bool SettingsStore::refusedAfterClose(const QString &section, const QString &key)
{
    if (m_closed)
        m_writesAfterClose << section + QLatin1Char('/') + key;
    return m_closed;
}

// An empty secret is stored as empty text without sealing, which is how a password is erased.
bool SettingsStore::save(const QString &section, const QString &key, const QVariant &value)
{
    if (refusedAfterClose(section, key) || !isWritable())
        return false;
    std::optional<QString> text = textForm(value);
    if (!text)
        return false;
    // A secret is the operator's text, whatever it looks like: it is sealed.
    if (isProtectedKey(key) && !text->isEmpty()) {
        text = m_protection.protect(SecretEntryName(section, key), *text);
        if (!text)
            return false; // never fall back to the clear text
    }
    return write(section, key, *text);
}

// Text already in sealed form is taken at its word here, so fresh operator input belongs in save,
// which seals it whatever it looks like.
bool SettingsStore::saveHeld(const QString &section, const QString &key, const QVariant &value)
{
    if (!isProtectedKey(key))
        return save(section, key, value);
    if (refusedAfterClose(section, key) || !isWritable())
        return false;
    const std::optional<QString> text = textForm(value);
    if (!text)
        return false;
    // The program's own sealed form stands as it is; a secret it could not
    // seal when it was read is sealed now.
    if (text->isEmpty() || platform::DataProtection::isProtectedForm(*text))
        return write(section, key, *text);
    return save(section, key, value);
}

// True means that QSettings holds the change, not that it is on disk; sync reports a failed write.
bool SettingsStore::write(const QString &section, const QString &key, const QString &text)
{
    // QSettings writes the file by itself once it holds a change: what it
    // holds in clear is sealed before the first.
    if (!m_unsynced)
        sealClearValues();
    const QString full = storedKey(section, key);
    m_settings->setValue(full, text);
    const qsizetype slash = full.indexOf(QLatin1Char('/'));
    // The index is not built a second time, so a new name has to be added here for contains and
    // storedKey to find it.
    m_sections.insert(section.toLower(), full.left(slash));
    m_keys.insert(full.toLower(), full);
    ++m_revision;
    m_unsynced = true;
    return true;
}

// A key stored empty gives empty text, not the default. A sealed value that cannot be opened also
// gives empty text, and the default is not used for it either.
QString SettingsStore::get(const QString &section, const QString &key, const QVariant &def) const
{
    if (!contains(section, key))
        return textForm(def).value_or(QString());
    const QString text = storedText(section, key);
    if (isProtectedKey(key) && platform::DataProtection::isProtectedForm(text))
        return m_protection.unprotect(SecretEntryName(section, key), text).value_or(QString());
    return text;
}

QString SettingsStore::sealedText(const QString &section, const QString &key,
                                  const QVariant &def) const
{
    if (!isProtectedKey(key) || !contains(section, key))
        return get(section, key, def);
    return storedText(section, key);
}

QString SettingsStore::storedText(const QString &section, const QString &key) const
{
    return TextOf(m_settings->value(storedKey(section, key)));
}

// Works on text the caller holds and does not read the file. The section and key must be those it
// was sealed under, since they form the entry name.
QString SettingsStore::openSealed(const QString &section, const QString &key,
                                  const QString &held) const
{
    if (!isProtectedKey(key) || !platform::DataProtection::isProtectedForm(held))
        return held;
    return m_protection.unprotect(SecretEntryName(section, key), held).value_or(QString());
}

// Gives nullopt just when protect fails; empty text passes through unsealed, so a caller can tell
// an erased secret from a failed one.
std::optional<QString> SettingsStore::seal(const QString &section, const QString &key,
                                           const QString &clear) const
{
    if (!isProtectedKey(key) || clear.isEmpty())
        return clear;
    return m_protection.protect(SecretEntryName(section, key), clear);
}

// Returns false for a value that is already sealed, so calling it again changes nothing.
bool SettingsStore::protectClearValue(const QString &section, const QString &key)
{
    if (!isProtectedKey(key) || !contains(section, key) || !isWritable())
        return false;
    const QString stored = m_settings->value(storedKey(section, key)).toString();
    if (stored.isEmpty() || platform::DataProtection::isProtectedForm(stored))
        return false;
    return save(section, key, stored);
}

// Goes through QSettings' own keys rather than the index, so two spellings of one secret are both
// found.
QStringList SettingsStore::clearSecretKeys() const
{
    QStringList clear;
    for (const QString &full : m_settings->allKeys()) {
        if (!isProtectedKey(SplitStoredKey(full).second))
            continue;
        const QString text = TextOf(m_settings->value(full));
        if (!text.isEmpty() && !platform::DataProtection::isProtectedForm(text))
            clear << full;
    }
    return clear;
}

// Sets the values directly in QSettings: write calls this while m_unsynced is still false, so
// going through write would recurse without end. The revision stays as it is because get returns
// the same text as before.
void SettingsStore::sealClearValues()
{
    for (const QString &full : clearSecretKeys()) {
        const auto [section, key] = SplitStoredKey(full);
        const std::optional<QString> sealed =
            m_protection.protect(SecretEntryName(section, key), TextOf(m_settings->value(full)));
        if (sealed) {
            m_settings->setValue(full, *sealed);
            m_sealedUnwritten = true;
        }
    }
}

// The flag is needed because clearSecretKeys looks at the values in memory: once sealed there they
// no longer count as clear, though the file may still hold the old text.
bool SettingsStore::sealClearSecretsNow()
{
    if (!isWritable() || (!m_sealedUnwritten && clearSecretKeys().isEmpty()))
        return true;
    return sync();
}

bool SettingsStore::sync()
{
    if (!isWritable())
        return false;
    sealClearValues();
    m_settings->sync();
    m_unsynced = false;
    const bool written = m_settings->status() == QSettings::NoError;
    // The flag stays set after a failed write, so the next sealClearSecretsNow tries again.
    if (written)
        m_sealedUnwritten = false;
    return written;
}

// A store that is not writable has nothing to write and counts as success. The store is closed
// even when the sync fails, and the result tells the caller so.
bool SettingsStore::close()
{
    const bool written = !isWritable() || sync();
    m_closed = true;
    return written;
}

// The path is taken first because fileName reads m_settings, which is about to be released. A
// missing file counts as moved; QFile::rename does not overwrite, so an existing file at asidePath
// makes the move fail.
bool SettingsStore::setAside(const QString &asidePath, QString *error)
{
    const QString path = fileName();
    // The old reader goes first, so nothing of it is written after the rename.
    m_settings.reset();
    QFile file(path);
    const bool moved = !file.exists() || file.rename(asidePath);
    if (!moved && error)
        *error = file.errorString();
    // QSettings is opened again in both cases, since the other methods use m_settings without a
    // null test. After a failed move the old status stays, so the store still refuses writes.
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (!moved)
        return false;
    m_status = Status::Ok;
    // The index describes the file that was moved away; clearing it makes the next lookup read the
    // new one, and the higher revision tells readers to drop the values they keep.
    m_keys.clear();
    m_sections.clear();
    m_indexed = false;
    ++m_revision;
    return true;
}

bool SaveSettingValue(const QString &application, const QString &section, const QString &key,
                      const QVariant &value)
{
    Q_UNUSED(application); // one area: the program's own
    const auto &store = globals().Settings;
    return store && store->save(section, key, value);
}

QString GetSettingValue(const QString &application, const QString &section, const QString &key,
                        const QVariant &def)
{
    Q_UNUSED(application);
    const auto &store = globals().Settings;
    return store ? store->get(section, key, def) : SettingsStore::textForm(def).value_or(QString());
}

} // namespace velorin

namespace velorin {

// SettingSection supplies the section here and in SealSecret, so both arrive at the same entry
// name.
QString OpenSecret(const Globals &g, const QString &key, const QString &held)
{
    const auto &store = g.Settings;
    return store ? store->openSealed(SettingSection(key), key, held) : held;
}

// The result is meant to be held in the program's state and stored with saveHeld, which writes a
// sealed form unchanged.
QString SealSecret(const Globals &g, const QString &key, const QString &clear)
{
    const auto &store = g.Settings;
    if (!store)
        return clear;
    const QString section = SettingSection(key);
    if (const std::optional<QString> sealed = store->seal(section, key, clear))
        return *sealed;
    // Not kept in clear; the stored value, sealed as it was, stands instead
    // of an empty one that would wipe it at the next save.
    const QString line =
        key + QStringLiteral(" could not be sealed (") +
        (store->keyFileIsLink() ? QStringLiteral("the key file ") + store->keyFilePath() +
                                      QStringLiteral(" is a symbolic link")
                                : QStringLiteral("no secret store or key file could be used")) +
        QStringLiteral("): the new value is not saved, the stored one is kept");
    if (const auto &log = g.TraceFile ? g.TraceFile : globals().TraceFile)
        log->writeLine(line);
    // Empty when the key was never stored, as no default is passed.
    return store->sealedText(section, key);
}

} // namespace velorin
