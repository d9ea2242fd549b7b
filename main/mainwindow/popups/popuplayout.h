#pragma once

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace velorin {

// One element of an alert pop-up, drawn in the order added. Rectangles are
// left, top, right, bottom inside the pop-up.
struct PopupItem
{
    QRect rect;
    QString text;
    std::optional<QColor> fill, border;
    QColor textColour = Qt::black;
    int alignment = 0; // 0 left, 1 centred, 2 right, 16 left with word wrap
    bool bold = true;
    bool link = true;
    // The columns of a spot alert answer a click; other items do not.
    enum class Role { Other, Calls, Frequencies } role = Role::Other;
};

// What a pop-up shows and how.
struct PopupLayout
{
    QList<PopupItem> items;
    std::optional<QSize> size;
    int theme = 0; // 2 the two Office styles, 5 the colour styles; 0 not set
    std::optional<int> opacity;
    std::optional<bool> animated;
    std::optional<int> displayMs;
    std::optional<QPoint> position;
};

// The height of a text wrapped to a width, in pixels.
using PopupTextHeight = std::function<int(const QString &text, int width)>;

// The spot alert ("DX Alert"): calls left, frequencies right, from the
// "|"-separated pairs in `what`; the look from the "PopupInfo" setting.
PopupLayout ComposeSpotAlert(const QString &what, const QString &popupInfo,
                             const PopupTextHeight &height);
// The state notice ("Alert") of one free text.
PopupLayout ComposeStateNotice(const QString &what, const QString &popupInfo,
                               const PopupTextHeight &height);

// A click on an item: a frequency text tunes (10 Hz units), read as the
// program writes frequencies in the operator's style (FormatFrequency):
// one point before two figures is the kHz point in styles 0 and 2, any
// other single point the MHz point ...
std::optional<qint32> PopupClickFrequency(const QString &itemText, qint32 frequencyFormat);
// ... and the calls column becomes the watch list ("CALLA,CALLB,").
QString PopupClickCalls(const QString &itemText);

} // namespace velorin
