#pragma once

#include <QString>
#include <QVariant>

namespace velorin {

class SettingsStore;

// Reads one value of the program's settings store: the last part of subkey
// names the section, valueName the key. A missing or empty value gives the
// default; the store is never changed.
QVariant ReadRegistryValue(const SettingsStore &store, const QString &subkey,
                           const QString &valueName, const QVariant &defaultValue);

} // namespace velorin
