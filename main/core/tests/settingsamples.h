#pragma once

#include "main/core/globals.h"
#include "main/core/settingkeys.h"

namespace velorin::testing {

// A value of the key's kind that differs from its default and survives the
// key's own checks; floats are left as they are.
inline void SetSettingSample(const SettingKey &key, Globals &g, int index)
{
    const QString def = SettingDefault(key, g);
    switch (key.kind) {
    case SettingKind::Boolean:
        SetSettingField(
            key, g, SettingToBool(def).value() ? QStringLiteral("False") : QStringLiteral("True"));
        break;
    case SettingKind::Int16:
    case SettingKind::Int32:
        SetSettingField(key, g, QString::number((def.toLongLong() + 1 + index) % 30000));
        break;
    case SettingKind::Float:
        break;
    case SettingKind::Text:
    case SettingKind::Variant:
        SetSettingField(key, g, QStringLiteral("v%1 |a;b=c^").arg(index));
        break;
    }
}

} // namespace velorin::testing
