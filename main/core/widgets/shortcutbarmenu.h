#pragma once

#include <QIcon>
#include <QList>
#include <QString>

class QMenu;
class QWidget;

namespace velorin {

// The expand menu of a shortcut bar (its side panels): more or fewer large
// buttons, "Add or Remove Buttons" with one show/hide entry per item, and
// the shown items the bar has no room for. Each entry carries its command
// in its data: 308 more, 309 fewer, item id + 400 show/hide, item id select.
inline constexpr int ShortcutMoreButtons = 308;
inline constexpr int ShortcutFewerButtons = 309;
inline constexpr int ShortcutShowHideBase = 400;

struct ShortcutMenuItem
{
    int id = 0;
    QString caption;
    bool shown = true;
    bool withoutRoom = false; // shown, but the bar has no room for its button
    QIcon icon;
};

QMenu *ShortcutBarMenu(QWidget *parent, int largeButtons, const QList<ShortcutMenuItem> &items);

} // namespace velorin
