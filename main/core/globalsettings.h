#pragma once

#include <QStringList>
#include <QtGlobal>

namespace velorin {

struct Globals;
class SettingsStore;

// The main window's position and size as the settings keep them, in twips.
struct MainWindowPlacement
{
    bool minimized = false;
    bool maximized = false;
    qint32 left = 100;
    qint32 top = 100;
    qint32 width = 100;
    qint32 height = 0; // 0: open maximized
};

constexpr qint32 TwipsPerPixel = 15;

// A length in twips as whole screen pixels, the remainder dropped.
constexpr int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

// Reads every global option from the store. Returns false, with
// LoadErrorDetected set, when the store could not be read; the caller shows
// the warning. `placement` receives the stored position and size. A stored
// text that does not fit its key is traced and replaced by the key's default
// (or repair); `replacedKeys`, when given, receives those keys. With NoInit
// the first group of keys takes fixed values instead of being read. The
// loader never writes to the store.
bool LoadGlobalSettings(SettingsStore &store, Globals &g, MainWindowPlacement &placement,
                        QStringList *replacedKeys = nullptr);

// The keys that the main window's staged load reads itself (tool bar lists
// and show flags, "VoIPRemote", "Logbook", "NoAudio", "UseMMTTY", ...), with
// the same conversion and defaults as the loader. LoadGlobalSettings reads
// them too, so a pass of the writer never stores values that were not loaded.
void LoadStagedSettings(SettingsStore &store, Globals &g, QStringList *replacedKeys = nullptr);

// Writes every global option back in one pass. Writes nothing while
// LoadErrorDetected is set. With the debug flag off a failing write loses only
// its own key; with it on the first failure ends the pass and false is
// returned.
bool SaveGlobalSettings(SettingsStore &store, Globals &g, const MainWindowPlacement &placement);

// Writes the named global options now (a choice the operator made that must
// survive a crash or an end without the full pass); false when one failed.
bool SaveGlobalSettingKeys(SettingsStore &store, const Globals &g, const QStringList &keys);

} // namespace velorin
