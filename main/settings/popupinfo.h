#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velorin::settings {

// "PopupInfo": fields each followed by "|": left, top, style token,
// transparency 0..255, fade "Y"/"N", display seconds.
QStringList PopupInfoFields(const QString &info);
QString JoinPopupInfo(const QStringList &fields);

// "Office 2003" <-> "2003", "Black" <-> "black", ...; empty when unknown.
QString PopupStyleToken(const QString &caption);
QString PopupStyleCaption(const QString &token);
QStringList PopupStyleCaptions();

// The setting with the page's look in fields 2 to 5; left and top kept.
QString PopupInfoWithLook(const QString &info, const QString &styleCaption, int transparencyPercent,
                          bool fade, int timeoutSeconds);

// A stored number as the position of a slider from `minimum` to `maximum`:
// rounded, as a whole-number property takes it; none when it is no number or
// lies outside the range, which the slider refuses, keeping its own.
std::optional<int> SliderPositionOf(double value, int minimum, int maximum);

// A setting without any "|" is replaced by the default; any other is kept.
QString RepairedPopupInfo(const QString &info);

} // namespace velorin::settings
