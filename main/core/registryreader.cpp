/*
 * Looks up one stored value by section and key, falling back to the caller's default when either
 * name is empty or nothing usable is stored.
 */
#include "main/core/registryreader.h"

#include "main/core/settingsstore.h"

#include <QRegularExpression>

namespace velorin {

QVariant ReadRegistryValue(const SettingsStore &store, const QString &subkey,
                           const QString &valueName, const QVariant &defaultValue)
{
    const QStringList parts =
        subkey.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    if (parts.isEmpty() || valueName.isEmpty() || !store.contains(parts.last(), valueName))
        return defaultValue;
    QString text = store.get(parts.last(), valueName);
    // Text from the first NUL on is cut off, before the empty test.
    text = text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)));
    return text.isEmpty() ? defaultValue : QVariant(text);
}

} // namespace velorin
