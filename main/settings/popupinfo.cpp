/*
 * Takes the bar-separated pop-up setting apart, puts it together again and changes its look
 * fields. Splitting and joining are inverse for text that ends in a bar, so fields that are not
 * edited survive a change. One style table serves the translation in both directions and the list
 * of captions, in its own order.
 */
#include "main/settings/popupinfo.h"

#include <QLocale>
#include <cmath>

namespace velorin::settings {

namespace {
const struct
{
    const char *caption;
    const char *token;
} Styles[] = {{"Office 2003", "2003"}, {"Office 2007", "2007"}, {"Black", "black"},
              {"Red", "red"},          {"Green", "green"},      {"Blue", "blue"}};
} // namespace

QStringList PopupInfoFields(const QString &info)
{
    // "a|b|" splits into "a", "b" and an empty piece, which is dropped. Only one goes, so "a||"
    // keeps its empty second field.
    QStringList fields = info.split(QLatin1Char('|'));
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast(); // the piece after the last "|"
    return fields;
}

QString JoinPopupInfo(const QStringList &fields)
{
    QString out;
    for (const QString &f : fields)
        out += f + QLatin1Char('|');
    return out;
}

QString PopupStyleToken(const QString &caption)
{
    for (const auto &s : Styles)
        if (caption == QLatin1String(s.caption))
            return QLatin1String(s.token);
    return QString();
}

QString PopupStyleCaption(const QString &token)
{
    for (const auto &s : Styles)
        if (token == QLatin1String(s.token))
            return QLatin1String(s.caption);
    return QString();
}

QStringList PopupStyleCaptions()
{
    QStringList out;
    for (const auto &s : Styles)
        out << QLatin1String(s.caption);
    return out;
}

QString PopupInfoWithLook(const QString &info, const QString &styleCaption, int transparencyPercent,
                          bool fade, int timeoutSeconds)
{
    QStringList fields = PopupInfoFields(info);
    // A short or empty setting is padded so that fields 2 to 5 exist; fields after them are kept.
    while (fields.size() < 6)
        fields << QString();
    fields[2] = PopupStyleToken(styleCaption);
    // 100 percent becomes "255" and 50 becomes "127.5". The C locale keeps the decimal point
    // whatever the system's language.
    fields[3] = QLocale::c().toString(transparencyPercent * 255.0 / 100.0, 'g', 10);
    fields[4] = fade ? QStringLiteral("Y") : QStringLiteral("N");
    fields[5] = QString::number(timeoutSeconds);
    return JoinPopupInfo(fields);
}

std::optional<int> SliderPositionOf(double value, int minimum, int maximum)
{
    // Halves go to the even neighbour in the default rounding mode: 127.5 gives 128, 2.5 gives 2.
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < minimum || rounded > maximum)
        return std::nullopt;
    return int(rounded);
}

QString RepairedPopupInfo(const QString &info)
{
    // Only a value without any field is replaced: a short one keeps the
    // pop-up's place and look that it holds.
    if (!info.contains(QLatin1Char('|')))
        return QStringLiteral("||black|255|Y|5|");
    return info;
}

} // namespace velorin::settings
