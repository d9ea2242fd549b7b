#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

namespace velorin {
class SettingsStore;
}

namespace velorin::modes {

// The colours, font and worked-before options both modem windows share,
// kept in the program's settings (section "Settings"). Colours are stored
// as whole numbers with red in the lowest byte.
struct ModemDisplaySettings
{
    QColor rxBack{255, 255, 255};
    QColor rxText{0, 0, 0};
    QColor rxSent{255, 0, 0};
    QColor rxCall{0, 255, 0};
    QColor rxWorked{0, 0, 255};
    QColor txText{0, 0, 0};
    QColor txBack{255, 255, 255};
    QColor txSent{255, 0, 0};
    QColor waterfall{255, 255, 255};
    QColor waterfallBack{0, 0, 0};
    QString fontName = QStringLiteral("Courier");
    int fontSize = 10;
    bool bold = false;
    bool italic = false;
    qint32 lookup = 0; // MMTTYLookup

    // Missing keys take the defaults; a value that is no colour (not a
    // number, outside 0..FFFFFF hex) too, with a trace line.
    static ModemDisplaySettings Load(const SettingsStore *store);
    // False when the store refused a value.
    bool save(SettingsStore *store) const;

    QFont font() const;
};

// A stored colour value (red in the lowest byte); nothing when it is none.
std::optional<QColor> ColourFromSetting(const QString &text);
QString ColourSetting(const QColor &colour);

// The font sample of the Colors and Fonts dialog: name, size, then "Bold "
// and "Italic" when set ("Courier 10 ").
QString FontDescription(const QString &name, int size, bool bold, bool italic);

// A chosen point size as stored: rounded, halves to the even neighbour.
int StoredFontSize(double pointSize);

} // namespace velorin::modes
