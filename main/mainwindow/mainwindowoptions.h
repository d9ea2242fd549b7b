#pragma once

#include <QString>
#include <array>

namespace velorin {

class SettingsStore;
struct Globals;

// The bars whose status text and Show flag the main window keeps.
struct BarStatus
{
    const char *statusKey;
    const char *showKey;
    QString status;
    bool show = false;
};

// The main window's layout and feature options read by the staged load.
struct MainWindowOptions
{
    qint32 UseMMTTY = 0;
    bool bRemote = false;   // "VoIPRemote"
    bool bVoIPRadio = true; // "VoipRadio"
    qint32 DXShortcut = 0;
    qint32 ALShortcut = 0;
    std::array<BarStatus, 10> bars{};
    QString TunerToolbarStatus;
    bool TunerShowToolbars = true;
    qint16 TunerSize = 1;
    bool NoAudio = false;
    bool logAllCaps = false;
    bool ButtonText = true;

    // Read at the end of the start-up.
    qint32 lMobileEnabled = 0;
    qint32 lPort = 30001;
    qint32 lPwdProt = 0;
    qint32 lDisconnectAlert = 0;

    MainWindowOptions();
};

// Reads the layout keys in their order; a value that does not convert to
// its kind throws a StartupError naming the key.
void ReadMainWindowOptions(const SettingsStore &store, MainWindowOptions &o);
void ReadPhoneLinkOptions(const SettingsStore &store, MainWindowOptions &o);

// A shown bar whose status begins with -1 gets a fresh status.
void RepairBarStatus(MainWindowOptions &o);

// The bars' status texts and Show flags as the main window holds them (a
// repaired status too) go to the globals the settings pass writes back.
void KeepBarStatus(const MainWindowOptions &o, Globals &g);

// The DX Atlas link check: parms is "DXAtlasParms". Returns true when the
// path was checked; `path` and `enabled` are updated then.
bool CheckDXAtlasParms(const QString &parms, bool &enabled, QString &path,
                       bool (*fileExists)(const QString &));

// Converts a stored Boolean text; false when it is no Boolean.
bool ParseStoredBool(const QString &text, bool &value);

} // namespace velorin
