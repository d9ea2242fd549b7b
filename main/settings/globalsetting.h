#pragma once

#include <QString>

namespace velorin {
struct Globals;
}

namespace velorin::settings {

// A setting by its key: the global that holds it, or, for a key without a
// global, the settings store under the key table's section.
QString GlobalSettingText(const Globals &g, const QString &key, const QString &def = {});
bool GlobalSettingFlag(const Globals &g, const QString &key, bool def = false);
// False when the text does not fit the key's global (the global is kept).
bool SetGlobalSetting(Globals &g, const QString &key, const QString &text);
bool SetGlobalFlag(Globals &g, const QString &key, bool on);
// Written to the store at once (and to the global when the key has one).
bool SaveSettingNow(Globals &g, const QString &key, const QString &text);

} // namespace velorin::settings
