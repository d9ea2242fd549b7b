#include "main/mainwindow/openwindows.h"

#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"

#include <cstring>

namespace velorin {

namespace {

QStringList forms(std::initializer_list<const char *> names)
{
    QStringList l;
    for (const char *n : names)
        l << QString::fromLatin1(n);
    return l;
}

bool readFlag(const SettingsStore &store, const char *key, bool def)
{
    return StoredFlag(store, QString::fromLatin1(key), def);
}

} // namespace

const std::array<ReopenEntry, ReopenEntryCount> &ReopenEntries()
{
    static const std::array<ReopenEntry, ReopenEntryCount> entries = {{
        {"WorkedBeforeOpen", forms({"Form95"}), false, "Form95"},
        {"QSLDesignerOpen", forms({"Form28"}), false, "OpenQslDesigner"},
        {"PacketOpen", forms({"Form3"}), false, "Form3"},
        {"TelnetOpen", forms({"Form64"}), false, "Form64"},
        {"TunerOpen", forms({"Form4", "Form83"}), false, "OpenTuner"},
        {"WASStatusOpen", forms({"Form86"}), false, "OpenWASStatus"},
        {"LogOpen", forms({"Form23", "Form85", "Form65", "Form81"}), false, "OpenAdvancedLog"},
        {"DXCCEntityStatusOpen", forms({"Form49", "Form77"}), false, "OpenDXCCEntityStatus"},
        {"AwardDXCCSumOpen", forms({"Form27"}), false, "Form27"},
        // Either modem window, inside or outside, is reopened by OpenRTTY.
        {"MMTTYOpenOnStart", forms({"Form401", "Form402", "Form400", "Form104"}), false,
         "OpenRTTY"},
        {"ClockOpenOnStart", forms({"Form106", "Form107"}), false, "OpenClock"},
        {"DXTrackerOpen", forms({"Form57", "Form78"}), false, "OpenDXTracker"},
        {"BandSpotterOpen", forms({"Form62", "Form79"}), false, "OpenBandSpotter"},
        {"MapOpen", forms({"Form8", "Form84"}), false, "OpenMap"},
        {"InstantOpen", forms({"Form7", "Form80"}), false, "OpenInstantWebPage"},
        {"CodeOpen", forms({"Form2", "Form82"}), false, "OpenMorseCode"},
        {"SpectrumOpen", forms({"Form1", "Form75"}), false, "OpenSpectrum"},
        {"LiveOpen", forms({"Form20", "Form45"}), false, "OpenLiveWindow"},
        {"ListManagerOpen", forms({"vlListManager", "Form100"}), false, "OpenListManager"},
        {"SpotsOpen", forms({"Form6", "Form76"}), true, "OpenSpotManager"},
        {"WebOpen", forms({"Form5"}), false, ""},
    }};
    return entries;
}

int ReopenIndex(const char *key)
{
    const auto &e = ReopenEntries();
    for (int i = 0; i < ReopenEntryCount; ++i)
        if (std::strcmp(e[i].key, key) == 0)
            return i;
    return -1;
}

void LoadOpenWindowFlags(const SettingsStore &store, ReopenFlags &flags)
{
    static const char *const order[] = {
        "QSLDesignerOpen",  "TunerOpen",     "WorkedBeforeOpen",     "WASStatusOpen",
        "SpotsOpen",        "WebOpen",       "InstantOpen",          "MapOpen",
        "PacketOpen",       "TelnetOpen",    "SpectrumOpen",         "LogOpen",
        "CodeOpen",         "DXTrackerOpen", "DXCCEntityStatusOpen", "BandSpotterOpen",
        "AwardDXCCSumOpen", "LiveOpen",      "ListManagerOpen"};
    for (const char *key : order) {
        const int i = ReopenIndex(key);
        flags[i] = readFlag(store, key, ReopenEntries()[i].byDefault);
    }
}

void LoadLoaderOpenFlags(const SettingsStore &store, ReopenFlags &flags)
{
    for (const char *key : {"MMTTYOpenOnStart", "ClockOpenOnStart"})
        flags[ReopenIndex(key)] = readFlag(store, key, false);
}

ReopenFlags RecordOpenForms(const QStringList &loadedForms)
{
    ReopenFlags flags{};
    const auto &e = ReopenEntries();
    for (const QString &form : loadedForms)
        for (int i = 0; i < ReopenEntryCount; ++i)
            if (std::strcmp(e[i].key, "SpotsOpen") != 0 && e[i].forms.contains(form))
                flags[i] = true;
    return flags;
}

void WriteOpenWindowFlags(SettingsStore &store, const ReopenFlags &flags)
{
    static const char *const order[] = {
        "QSLDesignerOpen",      "BandSpotterOpen",  "TunerOpen",
        "WASStatusOpen",        "CodeOpen",         "LogOpen",
        "DXCCEntityStatusOpen", "DXTrackerOpen",    "SpectrumOpen",
        "PacketOpen",           "TelnetOpen",       "MapOpen",
        "InstantOpen",          "SpotsOpen",        "WebOpen",
        "AwardDXCCSumOpen",     "MMTTYOpenOnStart", "ClockOpenOnStart",
        "WorkedBeforeOpen",     "LiveOpen",         "ListManagerOpen"};
    for (const char *key : order)
        StoreSetting(store, QString::fromLatin1(key),
                     flags[ReopenIndex(key)] ? QStringLiteral("True") : QStringLiteral("False"));
}

void KeepOpenWindowFlags(Globals &g, const ReopenFlags &flags)
{
    const auto &e = ReopenEntries();
    for (int i = 0; i < ReopenEntryCount; ++i)
        if (const SettingKey *key = GlobalSettingKey(QLatin1String(e[i].key));
            key && key->written())
            SetSettingField(*key, g, flags[i] ? QStringLiteral("True") : QStringLiteral("False"));
}

QString PreferredLogOpener(qint32 logPreferred)
{
    return logPreferred == 1 ? QStringLiteral("OpenAdvancedLog") : QStringLiteral("OpenBasicLog");
}

qint32 StoredLogPreferred(const QString &stored)
{
    return qint32(SettingToWhole(stored, -32768, 32767).value_or(1));
}

ReopenChoice NextReopen(ReopenFlags &flags, QString &notepadParms, qint32 logPreferred,
                        const QString &moveOutside)
{
    ReopenChoice c;
    if (notepadParms.contains(QLatin1Char('Y'))) {
        notepadParms.replace(QLatin1Char('Y'), QLatin1Char('N'));
        c.kind = ReopenChoice::Kind::Notepad;
        c.opener = QStringLiteral("Form74");
        return c;
    }
    const auto &e = ReopenEntries();
    for (int i = 0; i < ReopenEntryCount - 1; ++i) {
        if (!flags[i])
            continue;
        flags[i] = false;
        c.kind = ReopenChoice::Kind::Window;
        c.opener = QString::fromLatin1(e[i].opener);
        if (c.opener == QLatin1String("OpenAdvancedLog"))
            c.opener = PreferredLogOpener(logPreferred);
        c.setsLoadPending = std::strcmp(e[i].key, "ClockOpenOnStart") != 0;
        return c;
    }
    return c;
}

} // namespace velorin
