#pragma once

#include <QString>

class QMenu;
class QToolBar;

namespace velorin {

// A drop-down menu on a tool bar, opened by a click on its caption, that
// assistive tools reach as they reach the menus of a menu bar: it sits in a
// one-menu bar named `name` on the tool bar, so the menu has the bar's item
// as its parent and its caption (without the access mark) as its name. The
// caption grabs no Alt key: the window's own keys open the menu.
QMenu *AddBarMenu(QToolBar &bar, const QString &name, const QString &caption,
                  const QString &menuName);

} // namespace velorin
