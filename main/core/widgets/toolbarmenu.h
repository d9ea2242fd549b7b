#pragma once

#include <QString>
#include <initializer_list>

class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace velorin {

// The drop-down menu of a tool bar: a child of `window`, named `objectName`,
// and known to assistive tools by its caption (without the "&"), as the
// menus of a menu bar are known by theirs.
QMenu *ToolBarMenu(QWidget *window, const QString &caption, const QString &objectName);

// Puts the menus on `bar` as a bar of drop-down menus: they open from it as
// from a window's menu bar, and assistive tools find them in the window's
// tree (a plain tool button's pop-up menu has no place there).
QMenuBar *AddToolBarMenus(QToolBar *bar, std::initializer_list<QMenu *> menus);

// One such menu in a bar of its own named `name`; its caption takes no Alt
// key, for windows whose own keys open the menu.
QMenu *AddBarMenu(QToolBar &bar, const QString &name, const QString &caption,
                  const QString &menuName);

} // namespace velorin
