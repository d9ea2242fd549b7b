/*
 * Turns the port names clients use into device paths. devicePathForPort handles COM names through
 * comPortNumber and a lookup the caller passes in, for which configuredComDevice reads the
 * settings file; other names become a path under /dev or are refused with an empty string.
 */
#include "rigserver/host/portnames.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace tavrix {

// The name com3: gives 3. COM0 gives 0, the same as no match, and four digits do not match at all.
int comPortNumber(const QString &name)
{
    static const QRegularExpression com(QStringLiteral("^COM([0-9]{1,3}):?$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(name.trimmed());
    if (!match.hasMatch())
        return 0;
    return match.captured(1).toInt();
}

QString devicePathForPort(const QString &name,
                          const std::function<QString(const QString &)> &configured)
{
    QString trimmed = name.trimmed();
    if (const int n = comPortNumber(trimmed); n > 0) {
        // The name is rebuilt from the number, so COM003 is looked up as COM3. With nothing
        // configured, COM3 becomes /dev/ttyS2.
        const QString comName = QStringLiteral("COM%1").arg(n);
        const QString set = configured ? configured(comName) : QString();
        if (!set.isEmpty())
            return set;
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    // The port lists end every name with ":" as Windows spells a device; no
    // device path here ends so.
    if (trimmed.endsWith(QLatin1Char(':')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return {};
    if (trimmed.startsWith(QLatin1Char('/')))
        return trimmed.contains(QLatin1String("/../")) ? QString() : trimmed;
    // A bare device name; nothing that could climb out of /dev.
    if (trimmed.contains(QLatin1Char('/')) || trimmed.startsWith(QLatin1Char('.')))
        return {};
    return QStringLiteral("/dev/") + trimmed;
}

QString configuredComDevice(const QString &settingsFile, const QString &comName)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    for (const QString &group : settings.childGroups()) {
        // QSettings treats INI names as case-sensitive, so groups and keys are walked and compared
        // by hand; the first matching key wins.
        if (group.compare(QLatin1String("Ports"), Qt::CaseInsensitive) != 0)
            continue;
        settings.beginGroup(group);
        for (const QString &key : settings.childKeys()) {
            if (key.compare(comName, Qt::CaseInsensitive) == 0)
                return settings.value(key).toString().trimmed();
        }
        settings.endGroup();
    }
    return {};
}

QString defaultSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvane/Velorin.ini");
}

} // namespace tavrix
