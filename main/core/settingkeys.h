#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <span>

namespace velorin {

struct Globals;
class SettingsStore;

// How a key's text is converted to its global.
enum class SettingKind : quint8 {
    Boolean, // "True"/"False" in any case, or a number (0 is false)
    Int16,   // decimal, a fraction rounded half to even, -32768..32767
    Int32,
    Float,
    Text,    // as stored, also when empty
    Variant, // the stored text kept as it is
};

// Who writes and who reads a key.
enum class SettingRole : quint8 {
    Both,       // SaveGlobalSettings writes it, LoadGlobalSettings reads it
    Placement,  // the main window's position and size (MainWindowPlacement)
    FocusCall,  // "DXCall": read only when "RestoreDXCall" is true
    Staged,     // read by the main window's staged load (LoadStagedSettings)
    WriterOnly, // written, never read back: each run starts without it
    LoaderOnly, // read at start; its own window or dialog writes it
};

// What the "noinit" switch does to a key that it skips.
enum class NoInitRule : quint8 {
    Read,    // read as usual
    Default, // set to the key's default without reading
    Zero,    // set to 0, false or empty
    Keep,    // left as it was before the load
};

// One settings key: its spelling, section, kind, default, the global it
// fills and its quirks. Both the writer and the loader run from the table
// of these, so a key's name, default and conversion live in one place.
struct SettingKey
{
    qint16 position = 0;       // place in the writer's order; 0 when not written
    const char *key = nullptr; // as the writer spells it
    SettingKind kind = SettingKind::Text;
    const char *defaultText = nullptr; // nullptr: computed by defaultFn
    void *(*field)(Globals &) = nullptr;
    qint8 rig = -1; // 0..3 for the sections "RigA".."RigD"
    SettingRole role = SettingRole::Both;
    NoInitRule noInit = NoInitRule::Read;
    const char *readKey = nullptr; // the loader's spelling when it differs
    QString (*defaultFn)(const Globals &) = nullptr;
    bool (*isValid)(const QString &) = nullptr; // rejects a damaged text
    void (*afterRead)(Globals &) = nullptr;     // repair or override
    // A key the loader reads but the writer does not: the window or dialog
    // that stores it, and when, or why nothing does.
    const char *writtenBy = nullptr;

    QString name() const { return QLatin1String(key); }
    QString loaderName() const { return QLatin1String(readKey ? readKey : key); }
    QString section() const;
    bool written() const { return position > 0; }
    bool read() const { return role != SettingRole::WriterOnly; }
    // The first thirty writes keep their stored values while minimized.
    bool skippedWhenMinimized() const { return position >= 1 && position <= 30; }
};

// Every key, in the writer's order, then the keys only the loader reads.
std::span<const SettingKey> SettingKeys();

// The "Settings" section's key named `name` (any case) that fills a
// global; nullptr when none does.
const SettingKey *GlobalSettingKey(const QString &name);

// The section a stored key lives in: its row's ("RigA".."RigD" for a
// radio's keys), "Settings" for every other key, the ones windows and
// dialogs keep for themselves included. Every read and write of the store
// takes its section from here, so a reader always looks where the writer
// wrote.
QString SettingSection(const QString &name);

// A stored key under its section: the text, also when empty, or the
// default's text when it is missing.
QString StoredSetting(const SettingsStore &store, const QString &name, const QVariant &def = {});
bool StoreSetting(SettingsStore &store, const QString &name, const QVariant &value);
bool HasStoredSetting(const SettingsStore &store, const QString &name);
// A stored key read as a 32-bit whole number, as the settings loader converts
// it (" 1" and "1.0" are 1); nullopt when the text is not one.
std::optional<qint32> StoredWhole(const SettingsStore &store, const QString &name, qint32 def);
// A stored key read as a flag, as the settings loader converts it ("True",
// "1", "-1" and "2" are on); `def` when missing or neither.
bool StoredFlag(const SettingsStore &store, const QString &name, bool def);
// The same over the process's store (GetSettingValue, SaveSettingValue).
QString GetSetting(const QString &name, const QVariant &def = {});
bool SaveSetting(const QString &name, const QVariant &value);

// The default's text for `key`; computed defaults look at `g` (data
// folder, values read just before).
QString SettingDefault(const SettingKey &key, const Globals &g);

// The global's current value in the kind the store writes.
QVariant SettingFieldValue(const SettingKey &key, const Globals &g);

// Converts `text` to the key's kind into its global; false, and the global
// untouched, when the text does not convert or fails the key's check.
bool SetSettingField(const SettingKey &key, Globals &g, const QString &text);

// Sets the key's global to 0, false or empty.
void ClearSettingField(const SettingKey &key, Globals &g);

// The conversions, for callers that read a key of their own.
std::optional<bool> SettingToBool(const QString &text);
std::optional<qint64> SettingToWhole(const QString &text, qint64 min, qint64 max);

} // namespace velorin
