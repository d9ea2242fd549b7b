#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace velorin {

class SettingsStore;
struct Globals;

// One recorded window: its key, the forms whose presence records it, the
// value when the key is missing, and how it comes back (an opener, or a
// form shown directly).
struct ReopenEntry
{
    const char *key;
    QStringList forms;
    bool byDefault;
    const char *opener;
};

constexpr int ReopenEntryCount = 21;

// The recorded windows in the order they are reopened; "WebOpen" last, with
// no reopen step of its own.
const std::array<ReopenEntry, ReopenEntryCount> &ReopenEntries();

using ReopenFlags = std::array<bool, ReopenEntryCount>;

// Index of a key in ReopenEntries(), or -1.
int ReopenIndex(const char *key);

// Reads the 19 keys of the reopen list ("MMTTYOpenOnStart" and
// "ClockOpenOnStart" belong to the settings loader).
void LoadOpenWindowFlags(const SettingsStore &store, ReopenFlags &flags);
// Reads the two keys the settings loader owns.
void LoadLoaderOpenFlags(const SettingsStore &store, ReopenFlags &flags);

// The flags for the loaded forms (spot manager left to the caller).
ReopenFlags RecordOpenForms(const QStringList &loadedForms);

// Writes the 21 keys as "True" or "False".
void WriteOpenWindowFlags(SettingsStore &store, const ReopenFlags &flags);
// Gives the record to the globals of the keys the settings writer writes
// as well, so its later full save stores the record and not the start's
// value.
void KeepOpenWindowFlags(Globals &g, const ReopenFlags &flags);

// One step of the reopening: the Notepad first, then the first recorded
// window; clears what it returns.
// The opener of the operator's preferred log window: the log window when
// "LogPreferred" is 1, the Quick Log for any other value.
QString PreferredLogOpener(qint32 logPreferred);
// "LogPreferred" read back from the store, converted as the settings loader
// converts it: its default 1 when the text is no whole number.
qint32 StoredLogPreferred(const QString &stored);

struct ReopenChoice
{
    enum class Kind { Notepad, Window, Done } kind = Kind::Done;
    QString opener; // opener name or form to show
    bool setsLoadPending = false;
};
ReopenChoice NextReopen(ReopenFlags &flags, QString &notepadParms, qint32 logPreferred,
                        const QString &moveOutside);

} // namespace velorin
