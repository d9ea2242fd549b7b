/*
 * Reads and writes settings by key: a key with an entry from GlobalSettingKey goes to its field in
 * Globals, any other to the settings store. The flag functions go through the text ones, so both
 * kinds share one route.
 */
#include "main/settings/globalsetting.h"

#include "main/core/globals.h"
#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"

namespace velorin::settings {

namespace {

const SettingKey *KeyOf(const QString &key)
{
    return GlobalSettingKey(key);
}

} // namespace

QString GlobalSettingText(const Globals &g, const QString &key, const QString &def)
{
    // The default is not used for such a key: a field value without a text form gives an empty
    // string.
    if (const SettingKey *k = KeyOf(key))
        return SettingsStore::textForm(SettingFieldValue(*k, g)).value_or(QString());
    return g.Settings ? StoredSetting(*g.Settings, key, def) : def;
}

bool GlobalSettingFlag(const Globals &g, const QString &key, bool def)
{
    // The default serves twice: as text for a missing setting, and again when the text found does
    // not read as a bool.
    return SettingToBool(
               GlobalSettingText(g, key, def ? QStringLiteral("True") : QStringLiteral("False")))
        .value_or(def);
}

bool SetGlobalSetting(Globals &g, const QString &key, const QString &text)
{
    if (const SettingKey *k = KeyOf(key))
        return SetSettingField(*k, g, text);
    return g.Settings && StoreSetting(*g.Settings, key, text);
}

bool SetGlobalFlag(Globals &g, const QString &key, bool on)
{
    return SetGlobalSetting(g, key, on ? QStringLiteral("True") : QStringLiteral("False"));
}

bool SaveSettingNow(Globals &g, const QString &key, const QString &text)
{
    // The result tells only whether the store was written.
    if (const SettingKey *k = KeyOf(key))
        SetSettingField(*k, g, text);
    return g.Settings && StoreSetting(*g.Settings, key, text);
}

} // namespace velorin::settings
