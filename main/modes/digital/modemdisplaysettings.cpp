/*
 * Moves the modem windows' colours, font and lookup number between the settings store and one
 * plain value object. Both directions walk the same table, which ties each colour key to its
 * field, so a colour added there is loaded and saved alike. Load begins with the struct's defaults
 * and replaces only what the store holds in usable form, while save tries each entry and joins the
 * results into one answer.
 */
#include "main/modes/digital/modemdisplaysettings.h"

#include "main/core/settingkeys.h"
#include "main/core/settingsstore.h"
#include "main/core/tracelog.h"

#include <cmath>
#include <optional>

namespace velorin::modes {

namespace {

// The field is a pointer to member: Load applies it to the object it is filling and save to
// `this`, so neither needs code for a single colour.
struct ColourKey
{
    const char *key;
    QColor ModemDisplaySettings::*field;
};

constexpr ColourKey ColourKeys[] = {
    {"vlMMTTYRXBackColor", &ModemDisplaySettings::rxBack},
    {"vlMMTTYRXTextColor", &ModemDisplaySettings::rxText},
    {"vlMMTTYRXSentColor", &ModemDisplaySettings::rxSent},
    {"vlMMTTYRXCallColor", &ModemDisplaySettings::rxCall},
    {"vlMMTTYRXWorkedColor", &ModemDisplaySettings::rxWorked},
    {"vlMMTTYTXTextColor", &ModemDisplaySettings::txText},
    {"vlMMTTYTXBackColor", &ModemDisplaySettings::txBack},
    {"vlMMTTYTXSentColor", &ModemDisplaySettings::txSent},
    {"vlMMTTYWaterfallColor", &ModemDisplaySettings::waterfall},
    {"vlMMTTYWaterfallBackColor", &ModemDisplaySettings::waterfallBack},
};

} // namespace

std::optional<QColor> ColourFromSetting(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > 0xFFFFFF)
        return std::nullopt;
    // Red comes from the lowest byte, the reverse of the usual RRGGBB order: 255 gives pure red,
    // and 65280 (255 << 8) pure green.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QString ColourSetting(const QColor &c)
{
    // Packs the bytes as ColourFromSetting unpacks them: blue (0, 0, 255) becomes 255 << 16 =
    // 16711680. Alpha is not stored.
    return QString::number(qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16));
}

ModemDisplaySettings ModemDisplaySettings::Load(const SettingsStore *store)
{
    ModemDisplaySettings s;
    if (!store)
        return s;
    for (const ColourKey &k : ColourKeys) {
        const QString key = QString::fromLatin1(k.key);
        // Skipping a missing key here keeps the trace line below for values that are present but
        // unreadable.
        if (!HasStoredSetting(*store, key))
            continue;
        const QString text = StoredSetting(*store, key);
        if (const std::optional<QColor> c = ColourFromSetting(text))
            s.*k.field = *c;
        else
            DebugTrace(key + QStringLiteral(" is no colour: ") + text);
    }
    const QString name =
        StoredSetting(*store, QStringLiteral("MMTTYFontName"), s.fontName).trimmed();
    if (!name.isEmpty())
        s.fontName = name;
    const std::optional<qint32> size =
        StoredWhole(*store, QStringLiteral("MMTTYFontSize"), s.fontSize);
    // Sizes 1 to 400 are taken; 0 or 401 leaves the default of 10 in place.
    if (size && *size > 0 && *size <= 400)
        s.fontSize = *size;
    s.bold = StoredFlag(*store, QStringLiteral("MMTTYFontBold"), false);
    s.italic = StoredFlag(*store, QStringLiteral("MMTTYFontItalic"), false);
    s.lookup = StoredWhole(*store, QStringLiteral("MMTTYLookup"), 0).value_or(0);
    return s;
}

bool ModemDisplaySettings::save(SettingsStore *store) const
{
    if (!store)
        return false;
    bool ok = true;
    // The store call stands to the left of `&&`, so it runs even after an earlier failure. With
    // `ok` first, one refused value would skip the rest.
    for (const ColourKey &k : ColourKeys)
        ok = StoreSetting(*store, QString::fromLatin1(k.key), ColourSetting(this->*k.field)) && ok;
    ok = StoreSetting(*store, QStringLiteral("MMTTYFontName"), fontName) && ok;
    ok = StoreSetting(*store, QStringLiteral("MMTTYFontSize"), QString::number(fontSize)) && ok;
    ok = StoreSetting(*store, QStringLiteral("MMTTYFontBold"),
                      bold ? QStringLiteral("True") : QStringLiteral("False")) &&
         ok;
    ok = StoreSetting(*store, QStringLiteral("MMTTYFontItalic"),
                      italic ? QStringLiteral("True") : QStringLiteral("False")) &&
         ok;
    return StoreSetting(*store, QStringLiteral("MMTTYLookup"), QString::number(lookup)) && ok;
}

QFont ModemDisplaySettings::font() const
{
    QFont f(fontName, fontSize);
    f.setBold(bold);
    f.setItalic(italic);
    // The hint makes Qt prefer a typewriter-like face when the named family is not installed.
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QString FontDescription(const QString &name, int size, bool bold, bool italic)
{
    QString text = name + QLatin1Char(' ') + QString::number(size) + QLatin1Char(' ');
    if (bold)
        text += QStringLiteral("Bold ");
    if (italic)
        text += QStringLiteral("Italic");
    return text;
}

int StoredFontSize(double pointSize)
{
    // In the default rounding mode 10.5 becomes 10 and 11.5 becomes 12.
    return int(std::nearbyint(pointSize));
}

} // namespace velorin::modes
